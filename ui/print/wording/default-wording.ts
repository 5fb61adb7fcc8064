import { PRINT_TEXT_EN } from "./text.en";
import { buildPrintWording, upperFirst, type PrintTranslate, type PrintWording } from "./wording";

const english = new Intl.NumberFormat("en-US");

/** The index of the brace that closes the one at `open`, or -1. */
function closing(text: string, open: number): number {
  let depth = 0;
  for (let i = open; i < text.length; i++) {
    if (text[i] === "{") depth++;
    else if (text[i] === "}" && --depth === 0) return i;
  }
  return -1;
}

/**
 * The English table's messages filled in: `{name}` placeholders and the
 * one/other plural forms the print texts use, "#" standing for the count.
 */
function fill(message: string, values: Readonly<Record<string, string | number>>): string {
  let out = "";
  let i = 0;
  while (i < message.length) {
    const open = message.indexOf("{", i);
    const end = open < 0 ? -1 : closing(message, open);
    if (end < 0) return out + message.slice(i);
    out += message.slice(i, open);
    const inside = message.slice(open + 1, end);
    const plural = /^(\w+), plural, one \{(.*)\} other \{(.*)\}$/.exec(inside);
    if (plural) {
      const count = Number(values[plural[1]]);
      out += fill(count === 1 ? plural[2] : plural[3], values).replaceAll("#", english.format(count));
    } else {
      const value = values[inside];
      out += value === undefined ? `{${inside}}` : typeof value === "number" ? english.format(value) : value;
    }
    i = end + 1;
  }
  return out;
}

/** The texts of another part of the catalogue that the static wording prints as they stand. */
const UNITS: Readonly<Record<string, string>> = { "unit.cm": "cm", "unit.in": "in" };

const translateEnglish: PrintTranslate = (key, values = {}) => {
  const message = PRINT_TEXT_EN[key] ?? UNITS[key];
  return message === undefined ? key : fill(message, values);
};

const CORNERS = { topLeft: "top-left", topRight: "top-right", bottomLeft: "bottom-left", bottomRight: "bottom-right" } as const;
const WEIGHT_WORDS = ["lace", "fingering", "sport", "DK", "worsted", "bulky", "super bulky", "jumbo"];

function defaultYarnWeight(n: number): string {
  if (n === 4) return "worsted (medium, 4)";
  return Number.isInteger(n) && n >= 0 && n < WEIGHT_WORDS.length ? `${WEIGHT_WORDS[n]} (${n})` : "yarn";
}

const base = buildPrintWording(translateEnglish, "en-US", null);

/**
 * The static English wording, for documents drawn without one of their own:
 * the English texts in the "en-US" number format, with the corners
 * hyphenated, the yarn weights in the usual English words, a plain count of
 * empty cells and the gauge always called "Gauge".
 */
export const DEFAULT_PRINT_WORDING: PrintWording = Object.freeze({
  ...base,
  chartStartAt: (corner) => fill(PRINT_TEXT_EN["print.doc.chartStartAt"], { corner: CORNERS[corner] }),
  yarnWeight: defaultYarnWeight,
  anyYarn: (weight) =>
    weight === null || weight === undefined || defaultYarnWeight(weight) === "yarn"
      ? base.anyYarn(null)
      : fill(PRINT_TEXT_EN["print.doc.anyYarn"], { weight: defaultYarnWeight(weight) }),
  emptyCells: (n) => `${english.format(n)} cells have no stitch.`,
  countsFromChart: (cellNoun) => fill(PRINT_TEXT_EN["print.doc.countsFromChart"], { cell: upperFirst(cellNoun) }),
  specGauge: PRINT_TEXT_EN["print.doc.spec.gauge"],
} satisfies PrintWording);
