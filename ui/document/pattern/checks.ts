import type { Rgb } from "../../base/vocabulary";
import { CoreError } from "./errors";
import { ChartLimits } from "./limits";
import type { CellGrid, Fabric, Gauge, PaletteEntry } from "./types";

const isFiniteNumber = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
const isWhole = (v: unknown, min: number): v is number => typeof v === "number" && Number.isInteger(v) && v >= min;

export function checkGridSize(cols: number, rows: number): void {
  if (!isWhole(cols, 1) || !isWhole(rows, 1)) {
    throw new CoreError("INVALID_ARGUMENT", `Grid size must be positive integers (got ${cols}×${rows}).`);
  }
  if (cols > ChartLimits.maxCols || rows > ChartLimits.maxRows) {
    throw new CoreError(
      "LIMIT_EXCEEDED",
      `Grid ${cols}×${rows} exceeds the ${ChartLimits.maxCols}×${ChartLimits.maxRows} limit.`,
      { cols, rows },
    );
  }
}

export function checkGauge(gauge: Gauge): void {
  const main = [gauge.stitchesPer4in, gauge.rowsPer4in, gauge.cellStitches, gauge.cellRows];
  if (!main.every((v) => isFiniteNumber(v) && v > 0)) {
    throw new CoreError("INVALID_ARGUMENT", "Gauge values must be finite numbers greater than 0.");
  }
  for (const v of [gauge.yardsPerCell, gauge.wastePercent]) {
    if (v !== undefined && !(isFiniteNumber(v) && v >= 0)) {
      throw new CoreError("INVALID_ARGUMENT", "yardsPerCell / wastePercent must be finite numbers ≥ 0.");
    }
  }
}

export function checkRgb(rgb: Rgb): void {
  const channels = rgb && typeof rgb === "object" ? [rgb.r, rgb.g, rgb.b] : [undefined];
  if (!channels.every((v) => isWhole(v, 0) && v <= 255)) {
    throw new CoreError("INVALID_ARGUMENT", "RGB channels must be integers 0..255.");
  }
}

export function checkFabric(fabric: Fabric): void {
  if (!(isFiniteNumber(fabric.count) && fabric.count > 0)) {
    throw new CoreError("INVALID_ARGUMENT", "Fabric count must be a finite number greater than 0.");
  }
  checkRgb(fabric.color);
}

export function checkPaletteEntry(entry: PaletteEntry): void {
  if (!isWhole(entry.key, 1) || entry.key > 65535) {
    throw new CoreError("INVALID_ARGUMENT", `Palette key must be an integer 1..65535 (got ${entry.key}).`);
  }
  if (typeof entry.name !== "string" || typeof entry.abbrev !== "string" || typeof entry.symbolId !== "string") {
    throw new CoreError("INVALID_ARGUMENT", "Palette entry name, abbrev and symbolId must be strings.");
  }
  if (!isFiniteNumber(entry.order)) {
    throw new CoreError("INVALID_ARGUMENT", "Palette entry order must be a finite number.");
  }
  checkRgb(entry.rgb);
  for (const c of entry.variegated ?? []) checkRgb(c);
  if (entry.printSymbolColor !== undefined) checkRgb(entry.printSymbolColor);
}

/** Guards the inputs of chart tools and workers (plain range errors). */
export function checkCellGrid(grid: CellGrid): void {
  if (!isWhole(grid.cols, 1) || !isWhole(grid.rows, 1)) {
    throw new RangeError(`Grid must be at least 1x1 with integer dimensions (got ${grid.cols}x${grid.rows}).`);
  }
  if (grid.cells.length !== grid.cols * grid.rows) {
    throw new RangeError(`Grid cells length ${grid.cells.length} does not equal cols*rows (${grid.cols * grid.rows}).`);
  }
}
