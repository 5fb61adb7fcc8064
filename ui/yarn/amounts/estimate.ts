// Yards per cell from a swatch, skeins to buy, and the estimate per colour.
import { isAboveZero, isCountable } from "./numbers";
import { DEFAULT_WASTE_PERCENT, metersToYards, yardsToMeters } from "./units";

/** A figure per palette key: a map, or a function of the key; a figure not above 0 counts as unknown. */
export type PerKey = ReadonlyMap<number, number> | ((key: number) => number | undefined);

export interface YardageRow {
  readonly key: number;
  readonly cells: number;
  readonly yards: number;
  readonly meters: number;
  /** When the skein size is known. */
  readonly skeins?: number;
  /** When the skein's size and weight are both known. */
  readonly grams?: number;
}

export interface YardageEstimate {
  /** In ascending key order. */
  readonly perColor: readonly YardageRow[];
  readonly totalYards: number;
  readonly totalMeters: number;
  readonly yardsPerCell: number;
  readonly wastePercent: number;
}

export interface Swatch {
  readonly yarnUsed: number;
  readonly unit: "yards" | "meters";
  readonly cells: number;
}

export function yardsPerCellFromSwatch(swatch: Swatch): number {
  if (swatch.unit !== "yards" && swatch.unit !== "meters") {
    throw new RangeError(`yardsPerCellFromSwatch: unit must be "yards" or "meters" (got ${String(swatch.unit)}).`);
  }
  if (!isAboveZero(swatch.yarnUsed) || !isAboveZero(swatch.cells)) {
    throw new RangeError("yardsPerCellFromSwatch: yarn used and cell count must both be > 0.");
  }
  const yards = swatch.unit === "meters" ? metersToYards(swatch.yarnUsed) : swatch.yarnUsed;
  return yards / swatch.cells;
}

/** Skeins for an amount, as a fraction: what the whole skeins of `skeinsNeeded` round up. */
export function skeinsFor(yards: number, yardsPerSkein: number): number {
  if (!isAboveZero(yardsPerSkein)) throw new RangeError("skeinsFor: yards per skein must be > 0.");
  if (!isCountable(yards)) throw new RangeError("skeinsFor: yards must be ≥ 0.");
  return yards / yardsPerSkein;
}

/** Whole skeins for an amount; an amount a hair over a whole number of skeins (floating point) is that number. */
export function skeinsNeeded(yards: number, yardsPerSkein: number): number {
  if (!isAboveZero(yardsPerSkein)) throw new RangeError("skeinsNeeded: yards per skein must be > 0.");
  if (!isCountable(yards)) throw new RangeError("skeinsNeeded: yards must be ≥ 0.");
  return Math.max(0, Math.ceil(yards / yardsPerSkein - 1e-9));
}

/** A key's figure from a map or function, when it is above 0. */
export function figureOf(source: PerKey | undefined, key: number): number | undefined {
  const figure = typeof source === "function" ? source(key) : source?.get(key);
  return isAboveZero(figure) ? figure : undefined;
}

/** One colour's row: metres beside the yards, skeins with a known skein size, grams with its weight too. */
export function yardageRow(
  key: number,
  cells: number,
  yards: number,
  yardsPerSkein: number | undefined,
  gramsPerSkein: number | undefined,
): YardageRow {
  const row = { key, cells, yards, meters: yardsToMeters(yards) };
  if (yardsPerSkein === undefined) return row;
  const skeins = skeinsNeeded(yards, yardsPerSkein);
  return gramsPerSkein === undefined
    ? { ...row, skeins }
    : { ...row, skeins, grams: (yards / yardsPerSkein) * gramsPerSkein };
}

export function totalsOf(rows: readonly YardageRow[]): { totalYards: number; totalMeters: number } {
  let totalYards = 0;
  let totalMeters = 0;
  for (const row of rows) {
    totalYards += row.yards;
    totalMeters += row.meters;
  }
  return { totalYards, totalMeters };
}

export interface EstimateOptions {
  readonly yardsPerCell: number;
  /** Extra for tails; 10 when not given. */
  readonly wastePercent?: number;
  readonly yardsPerSkein?: PerKey;
  readonly gramsPerSkein?: PerKey;
}

/**
 * Yards per colour: cells × yards per cell, plus the extra for tails. Key 0
 * (no colour) and counts of 0 or less get no row.
 */
export function estimateYardage(counts: ReadonlyMap<number, number>, options: EstimateOptions): YardageEstimate {
  const { yardsPerCell, wastePercent = DEFAULT_WASTE_PERCENT } = options;
  if (!isAboveZero(yardsPerCell)) throw new RangeError("estimateYardage: yardsPerCell must be > 0.");
  if (!isCountable(wastePercent)) throw new RangeError("estimateYardage: wastePercent must be ≥ 0.");
  const perColor: YardageRow[] = [];
  for (const [key, cells] of [...counts].sort((a, b) => a[0] - b[0])) {
    if (!(Number.isInteger(key) && key >= 0 && key <= 65535 && Number.isFinite(cells))) {
      throw new RangeError(`estimateYardage: counts must be finite, by palette key (got ${cells} for ${key}).`);
    }
    if (key === 0 || cells <= 0) continue;
    const yards = cells * yardsPerCell * (1 + wastePercent / 100);
    perColor.push(
      yardageRow(key, cells, yards, figureOf(options.yardsPerSkein, key), figureOf(options.gramsPerSkein, key)),
    );
  }
  return { perColor, ...totalsOf(perColor), yardsPerCell, wastePercent };
}
