import { ChartLimits, checkPaletteEntry } from "../../document";
import type { ShadingOptions, ShadingSelection, ShadingSource } from "./types";

const isWhole = (v: number, min: number, max = Number.MAX_SAFE_INTEGER) => Number.isInteger(v) && v >= min && v <= max;
const isUnit = (v: number) => Number.isFinite(v) && v >= 0 && v <= 1;

/** Refuses input region shading cannot plan on, with the message of the first fault. */
export function validateShadingInput(
  source: ShadingSource,
  selection: ShadingSelection,
  options: ShadingOptions,
): void {
  const { cols, rows } = source.grid;
  if (
    !isWhole(cols, 1, ChartLimits.maxCols) ||
    !isWhole(rows, 1, ChartLimits.maxRows) ||
    source.cells.length !== cols * rows
  ) {
    throw new RangeError("Invalid Enhance grid");
  }
  const s = selection;
  if (
    ![s.col, s.row, s.cols, s.rows].every((v) => isWhole(v, 0)) ||
    s.col + s.cols > cols ||
    s.row + s.rows > rows ||
    s.mask.length !== s.cols * s.rows
  ) {
    throw new RangeError("Invalid Enhance selection");
  }
  const o = options;
  if (
    !Number.isFinite(o.lightAngle) ||
    !Number.isFinite(o.roundness) ||
    o.roundness < 1 ||
    o.roundness > 10 ||
    !isUnit(o.shadowDepth) ||
    !isUnit(o.highlightShine) ||
    (o.tonesPerColour !== 1 && o.tonesPerColour !== 2)
  ) {
    throw new RangeError("Invalid Enhance lighting");
  }
  if (o.reuseDeltaE !== undefined && !(Number.isFinite(o.reuseDeltaE) && o.reuseDeltaE >= 0))
    throw new RangeError("Invalid reuse threshold");
  const keys = new Set<number>();
  for (const entry of source.palette) {
    checkPaletteEntry(entry);
    if (keys.has(entry.key)) throw new RangeError("Duplicate palette key");
    keys.add(entry.key);
  }
  for (const key of source.cells) if (key !== 0 && !keys.has(key)) throw new RangeError("Unknown palette key");
  for (const key of o.outlineColours ?? []) if (!keys.has(key)) throw new RangeError("Unknown outline colour");
}
