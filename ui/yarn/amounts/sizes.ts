// Blanket sizes, the finished size of a grid and the grid a finished size needs.
import { ChartLimits, finishedInches, type Gauge } from "../../document";
import { isAboveZero, isCountable } from "./numbers";
import { CM_PER_INCH } from "./units";

export type BlanketPresetId =
  | "lovey"
  | "baby"
  | "stroller"
  | "crib"
  | "lapghan"
  | "throw"
  | "twin"
  | "full"
  | "queen"
  | "king";

/** A standard blanket size in inches, with its English name; the user may change both sides. */
export interface BlanketPreset {
  readonly id: BlanketPresetId;
  readonly width: number;
  readonly length: number;
  readonly name: string;
}

export const BLANKET_PRESETS: readonly BlanketPreset[] = Object.freeze(
  (
    [
      ["lovey", 12, 12, "Lovey / security"],
      ["baby", 40, 40, "Baby (receiving)"],
      ["stroller", 30, 36, "Stroller"],
      ["crib", 45, 60, "Crib"],
      ["lapghan", 36, 48, "Lapghan"],
      ["throw", 50, 60, "Throw"],
      ["twin", 66, 90, "Twin"],
      ["full", 80, 90, "Full / double"],
      ["queen", 90, 100, "Queen"],
      ["king", 108, 100, "King"],
    ] as const
  ).map(([id, width, length, name]) => Object.freeze({ id, width, length, name })),
);

export function blanketPreset(id: string): BlanketPreset {
  const preset = BLANKET_PRESETS.find((p) => p.id === id);
  if (!preset) throw new RangeError(`Unknown blanket preset "${id}".`);
  return preset;
}

type GaugeFigures = Pick<Gauge, "stitchesPer4in" | "rowsPer4in" | "cellStitches" | "cellRows">;
const GAUGE_FIELDS = ["stitchesPer4in", "rowsPer4in", "cellStitches", "cellRows"] as const;

function checkGauge(gauge: GaugeFigures): void {
  for (const field of GAUGE_FIELDS) {
    const value = gauge[field];
    if (!isAboveZero(value)) throw new RangeError(`Gauge ${field} must be > 0 (got ${String(value)}).`);
  }
}

export interface FinishedSize {
  readonly widthIn: number;
  readonly lengthIn: number;
  readonly widthCm: number;
  readonly lengthCm: number;
}

export function finishedSize(cols: number, rows: number, gauge: GaugeFigures): FinishedSize {
  checkGauge(gauge);
  if (!isCountable(cols) || !isCountable(rows)) throw new RangeError("finishedSize: cols and rows must be ≥ 0.");
  const { widthIn, heightIn } = finishedInches(cols, rows, gauge);
  return { widthIn, lengthIn: heightIn, widthCm: widthIn * CM_PER_INCH, lengthCm: heightIn * CM_PER_INCH };
}

export type SizeRounding = "nearest" | "up" | "down";

export interface SizeWanted {
  readonly width: number;
  readonly length: number;
  readonly unit: "in" | "cm";
}

export interface GridForSize extends FinishedSize {
  readonly cols: number;
  readonly rows: number;
  /** Stitches across: columns × stitches per cell. */
  readonly stitches: number;
  /** Rows worked: chart rows × rows per cell. */
  readonly workedRows: number;
  /** True when a side was cut to the chart limit. */
  readonly clamped: boolean;
}

const ROUNDINGS: Readonly<Record<SizeRounding, (n: number) => number>> = {
  nearest: Math.round,
  up: Math.ceil,
  down: Math.floor,
};

/**
 * The grid that works up to a finished size at a gauge, each side at least
 * one cell and at most the chart limit; the finished size given back is the
 * grid's own.
 */
export function gridForSize(size: SizeWanted, gauge: GaugeFigures, rounding: SizeRounding = "nearest"): GridForSize {
  checkGauge(gauge);
  if (!isAboveZero(size.width) || !isAboveZero(size.length)) {
    throw new RangeError("gridForSize: width and length must be > 0.");
  }
  if (size.unit !== "in" && size.unit !== "cm") {
    throw new RangeError(`gridForSize: unit must be "in" or "cm" (got ${String(size.unit)}).`);
  }
  if (!Object.hasOwn(ROUNDINGS, rounding)) {
    throw new RangeError(`gridForSize: rounding must be "nearest", "up" or "down" (got ${String(rounding)}).`);
  }
  const inches = (side: number) => (size.unit === "cm" ? side / CM_PER_INCH : side);
  const round = ROUNDINGS[rounding];
  // A count that floating point left a hair off a whole number is that number.
  const count = (n: number) => Math.max(1, round(Math.abs(n - Math.round(n)) <= 1e-9 ? Math.round(n) : n));
  const cols = count((inches(size.width) * gauge.stitchesPer4in) / 4 / gauge.cellStitches);
  const rows = count((inches(size.length) * gauge.rowsPer4in) / 4 / gauge.cellRows);
  const clamped = cols > ChartLimits.maxCols || rows > ChartLimits.maxRows;
  const fitted = { cols: Math.min(cols, ChartLimits.maxCols), rows: Math.min(rows, ChartLimits.maxRows) };
  return {
    ...fitted,
    stitches: fitted.cols * gauge.cellStitches,
    workedRows: fitted.rows * gauge.cellRows,
    ...finishedSize(fitted.cols, fitted.rows, gauge),
    clamped,
  };
}
