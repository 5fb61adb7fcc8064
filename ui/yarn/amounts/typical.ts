// Typical yards per cell, for charts that have no swatch of their own: a
// figure is always shown as an estimate.
import type { Craft } from "../../base/vocabulary";
import type { InstructionSettings } from "../../document";
import { isAboveZero, ownValue } from "./numbers";

/** A Craft Yarn Council weight, 0 lace to 7 jumbo, as the tables key it. */
export type WeightDigit = "0" | "1" | "2" | "3" | "4" | "5" | "6" | "7";

const WEIGHT_DIGITS: readonly WeightDigit[] = ["0", "1", "2", "3", "4", "5", "6", "7"];

/** Yards per cell by weight; a weight without a figure has none. */
export type YardsByWeight = Readonly<Partial<Record<WeightDigit, number>>>;

/**
 * Yards per cell by row key (a stitch key, or a craft name that wins over
 * its craft's stitch key) and weight. The tables made here have no
 * prototype, so no key finds anything but its own row.
 */
export type YardageTable = Readonly<Record<string, YardsByWeight>>;

/** What one chart cell is worked as, for the typical figures. */
export type StitchKey = "sc" | "hdc" | "dc" | "tr" | "c2cHdc" | "c2cSc" | "c2cDc" | "tss" | "knit";

function frozenTable(rows: Record<string, YardsByWeight>): YardageTable {
  const table: Record<string, YardsByWeight> = Object.create(null);
  for (const [key, row] of Object.entries(rows)) table[key] = Object.freeze(Object.assign(Object.create(null), row));
  return Object.freeze(table);
}

/** Figures by weight from 0 up; null where the weight has none. */
function byWeight(figures: readonly (number | null)[]): YardsByWeight {
  const row: Partial<Record<WeightDigit, number>> = {};
  figures.forEach((figure, weight) => {
    if (figure !== null) row[WEIGHT_DIGITS[weight]] = figure;
  });
  return row;
}

/** Weight 7 has no figure anywhere, weight 0 none for crochet; `c2cHdc`, `c2cSc` and `tr` have no row. */
export const TypicalYardage: YardageTable = frozenTable({
  sc: byWeight([null, 0.0275, 0.0405, 0.0503, 0.0584, 0.0768, 0.0912]),
  hdc: byWeight([null, 0.0406, 0.0597, 0.0742, 0.086, 0.1132, 0.1344]),
  dc: byWeight([null, 0.0551, 0.0811, 0.1006, 0.1167, 0.1536, 0.1824]),
  c2cDc: byWeight([null, 0.1652, 0.2432, 0.3019, 0.3502, 0.4608, 0.5472]),
  tss: byWeight([null, 0.0321, 0.0473, 0.0587, 0.0681, 0.0896, 0.1064]),
  knit: byWeight([0.0103, 0.0127, 0.0153, 0.0167, 0.0209, 0.0278, 0.0417]),
});

const ROW_KEY = /^[A-Za-z0-9]{1,32}$/;
const WEIGHT_KEY = /^[0-7]$/;

/** The own, plain-valued entries of a record that is not a list; nothing of anything else. */
function ownEntries(value: unknown): [string, unknown][] {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return [];
  return Object.keys(value).map((name) => [name, ownValue(value, name)]);
}

/**
 * The table with the remote `yarnTypical` override merged over it row by
 * row: each valid figure replaces that cell, the row's other cells stay. A
 * key must be 1 to 32 letters and digits, a weight "0" to "7", a figure
 * above 0 and at most 100; anything else is left out.
 */
export function mergeTypicalYardage(override: unknown, table: YardageTable = TypicalYardage): YardageTable {
  const rows: Record<string, YardsByWeight> = Object.create(null);
  for (const key of Object.keys(table)) rows[key] = table[key];
  for (const [key, cells] of ownEntries(override)) {
    if (!ROW_KEY.test(key)) continue;
    const figures: Partial<Record<WeightDigit, number>> = {};
    let valid = 0;
    for (const [weight, figure] of ownEntries(cells)) {
      if (!WEIGHT_KEY.test(weight) || !isAboveZero(figure) || figure > 100) continue;
      figures[weight as WeightDigit] = figure;
      valid++;
    }
    if (valid > 0) rows[key] = { ...(ownValue(rows, key) as YardsByWeight | undefined), ...figures };
  }
  return frozenTable(rows);
}

/** The stitch key of a craft's cells, or none for crafts that have no typical figures. */
export function stitchKeyOf(
  craft: Craft,
  instructions: Partial<Pick<InstructionSettings, "rowStitch" | "c2cTile">>,
): StitchKey | undefined {
  switch (craft) {
    case "graphghan":
    case "tapestry":
      return instructions.rowStitch ?? "sc";
    case "c2c":
      return instructions.c2cTile === "hdc" ? "c2cHdc" : instructions.c2cTile === "sc" ? "c2cSc" : "c2cDc";
    case "tunisian":
      return "tss";
    case "knitStranded":
    case "knitIntarsia":
      return "knit";
    default:
      return undefined;
  }
}

/** A yarn weight as the tables key it ("4", or 4 from the yarn library), or none. */
function weightDigit(weight: string | number | undefined): WeightDigit | undefined {
  const text = typeof weight === "number" ? String(weight) : weight?.trim();
  return text !== undefined && WEIGHT_KEY.test(text) ? (text as WeightDigit) : undefined;
}

/**
 * Typical yards per cell of a craft in a yarn weight: the figure of the row
 * named by the craft, else that of the craft's stitch key row; none without
 * a weight or a figure (the panel then asks for a swatch).
 */
export function typicalYardsPerCell(
  table: YardageTable,
  craft: Craft,
  weight: string | number | undefined,
  instructions: Partial<Pick<InstructionSettings, "rowStitch" | "c2cTile">>,
): number | undefined {
  const digit = weightDigit(weight);
  if (!digit) return undefined;
  const figure = (key: string | undefined) => (key === undefined ? undefined : ownValue(ownValue(table, key), digit));
  return [figure(craft), figure(stitchKeyOf(craft, instructions))].find(isAboveZero);
}
