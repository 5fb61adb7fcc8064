import { checkCellGrid, type CellGrid, type InstructionSettings, type PaletteEntry } from "../../document";
import { InstructionError } from "../errors";
import type { InstructionWording } from "../wording/build";
import type { AdviceFamily } from "../wording/members-layout";
import { enWording } from "../wording/en-wording";
import { buildColorKey, type ColorKey } from "./color-key";
import { colorCounts } from "./counts";
import type { InstructionWarning } from "./types";

/** What every writer takes besides the chart. */
export interface WriterOptions {
  readonly wording?: InstructionWording;
  readonly title?: string;
  /** Stitches one chart cell is worked as across, and rows up; positive integers, default 1. */
  readonly cellStitches?: number;
  readonly cellRows?: number;
}

/** A positive whole number, or the default when none is given; anything else is refused with the option's name. */
export function positiveOption(name: string, value: unknown, fallback: number): number {
  if (value === undefined) return fallback;
  if (typeof value !== "number" || !Number.isInteger(value) || value < 1) {
    throw new InstructionError("invalidOption", `${name} must be a positive integer (got ${String(value)}).`);
  }
  return value;
}

/** The checks and colour key every writer starts from. */
export interface WriterStart {
  readonly wording: InstructionWording;
  readonly title: string;
  readonly cellStitches: number;
  readonly cellRows: number;
  readonly key: ColorKey;
  readonly counts: ReadonlyMap<number, number>;
  readonly topDown: boolean;
}

export function startWriter(
  grid: CellGrid,
  palette: readonly PaletteEntry[],
  settings: InstructionSettings,
  options: WriterOptions,
  noStitchMask?: ArrayLike<number>,
): WriterStart {
  checkCellGrid(grid);
  const wording = options.wording ?? enWording();
  const cellStitches = positiveOption("cellStitches", options.cellStitches, 1);
  const cellRows = positiveOption("cellRows", options.cellRows, 1);
  const counts = colorCounts(grid, noStitchMask);
  const key = buildColorKey(palette, counts, settings.colorNaming ?? "letters", wording);
  return {
    wording,
    title: options.title ?? "",
    cellStitches,
    cellRows,
    key,
    counts,
    topDown: settings.rowNumbering === "topDown",
  };
}

/** The colour key's warnings, then the blank-cell warning when there are blanks. */
export function blankWarnings(
  start: WriterStart,
  blanks: number,
  blankRows: readonly number[],
  advice: AdviceFamily,
): InstructionWarning[] {
  const warnings: InstructionWarning[] = [...start.key.warnings];
  if (blanks > 0)
    warnings.push({
      code: "emptyCells",
      message: start.wording.warnEmptyCells(blanks, blankRows, advice),
      rows: [...blankRows],
    });
  return warnings;
}

/** The chart's settings with the fill-ins every row writer makes. */
export function filledSettings(
  settings: InstructionSettings,
  changes: Partial<InstructionSettings> = {},
): InstructionSettings {
  return {
    ...settings,
    startCorner: settings.startCorner ?? "bottomRight",
    c2cTile: settings.c2cTile ?? "dc",
    rowOrder: settings.rowOrder ?? "alternating",
    rowNumbering: settings.rowNumbering ?? "bottomUp",
    ...changes,
  };
}

/** The header fields every writer fills the same way. */
export function headerBase(grid: CellGrid, start: WriterStart, rowCount: number) {
  return {
    title: start.title,
    chartCols: grid.cols,
    chartRows: grid.rows,
    rowCount,
    colorKey: start.key.entries,
    cellStitches: start.cellStitches,
    cellRows: start.cellRows,
  };
}
