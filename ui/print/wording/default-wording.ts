import { printMessages } from "./format";
import { PRINT_TEXT_EN } from "./text.en";
import { buildPrintWording, upperFirst, type PrintTranslate, type PrintWording } from "./wording";

/** The English translator of printed documents: the English print texts, numbers in the "en-US" format. */
export const translatePrintEnglish: PrintTranslate = printMessages(PRINT_TEXT_EN, "en-US");

const english = new Intl.NumberFormat("en-US");
const CORNERS = {
  topLeft: "top-left",
  topRight: "top-right",
  bottomLeft: "bottom-left",
  bottomRight: "bottom-right",
} as const;
const WEIGHT_WORDS = ["lace", "fingering", "sport", "DK", "worsted", "bulky", "super bulky", "jumbo"];

function defaultYarnWeight(n: number): string {
  if (n === 4) return "worsted (medium, 4)";
  return Number.isInteger(n) && n >= 0 && n < WEIGHT_WORDS.length ? `${WEIGHT_WORDS[n]} (${n})` : "yarn";
}

const base = buildPrintWording(translatePrintEnglish, "en-US", null);
const t = translatePrintEnglish;

/**
 * The static English wording, for documents drawn without one of their own:
 * the English texts in the "en-US" number format, with the corners
 * hyphenated, the yarn weights in the usual English words, a plain count of
 * empty cells and the gauge always called "Gauge".
 */
export const DEFAULT_PRINT_WORDING: PrintWording = Object.freeze({
  ...base,
  chartStartAt: (corner) => t("print.doc.chartStartAt", { corner: CORNERS[corner] }),
  yarnWeight: defaultYarnWeight,
  anyYarn: (weight) =>
    weight === null || weight === undefined || defaultYarnWeight(weight) === "yarn"
      ? base.anyYarn(null)
      : t("print.doc.anyYarn", { weight: defaultYarnWeight(weight) }),
  emptyCells: (n) =>
    t("print.doc.emptyCells", { count: n, cells: `${english.format(n)} ${n === 1 ? "cell" : "cells"}` }),
  countsFromChart: (cellNoun) => t("print.doc.countsFromChart", { cell: upperFirst(cellNoun) }),
  specGauge: t("print.doc.spec.gauge"),
} satisfies PrintWording);
