// Turning a floating block by whole degrees. Sines come from a fixed-point
// table, so the same turn gives the same cells on every machine.

/** The fixed point of the sine table: sin 90° is this number. */
export const SINE_ONE = 2 ** 30;
/** round(sin(d°) × 2³⁰) for every whole degree d from 0 to 359: the program's one table of sines. */
export const SINE_TABLE: Readonly<Int32Array> = Int32Array.from({ length: 360 }, (_, d) =>
  Math.round(Math.sin((d * Math.PI) / 180) * SINE_ONE),
);
const SINES = Float64Array.from(SINE_TABLE, (v) => v / SINE_ONE);

/** Whole degrees 0..359; anything not finite is 0. */
export function normalizeDegrees(degrees: number): number {
  if (!Number.isFinite(degrees)) return 0;
  const whole = Math.round(degrees) % 360;
  return whole < 0 ? whole + 360 : whole + 0;
}

/** The same turn as −179..180. */
export function signedDegrees(degrees: number): number {
  const d = normalizeDegrees(degrees);
  return d > 180 ? d - 360 : d;
}

export function sinDegrees(degrees: number): number {
  return SINES[normalizeDegrees(degrees)];
}

export function cosDegrees(degrees: number): number {
  return SINES[normalizeDegrees(normalizeDegrees(degrees) + 90)];
}

export function rotatePoint(x: number, y: number, degrees: number): { x: number; y: number } {
  const s = sinDegrees(degrees);
  const c = cosDegrees(degrees);
  return { x: x * c - y * s, y: x * s + y * c };
}

export function inverseRotatePoint(x: number, y: number, degrees: number): { x: number; y: number } {
  const s = sinDegrees(degrees);
  const c = cosDegrees(degrees);
  return { x: x * c + y * s, y: -x * s + y * c };
}

/** The nearest multiple of max(1, round(step)), halves rounded up, as 0..359. */
export function snapAngle(degrees: number, step = 15): number {
  const s = Math.max(1, Math.round(step));
  return normalizeDegrees(Math.floor(degrees / s + 0.5) * s);
}

/** The cells covered by a block of cols × rows (cells `cellAspect` wide) turned by `degrees` about its top-left corner. */
export interface RotatedBounds {
  readonly col0: number;
  readonly row0: number;
  readonly col1: number;
  readonly row1: number;
}

const EPSILON = 1e-9;

export function rotatedBounds(cols: number, rows: number, degrees: number, cellAspect = 1): RotatedBounds {
  const width = cols * cellAspect;
  const corners = [
    rotatePoint(0, 0, degrees),
    rotatePoint(width, 0, degrees),
    rotatePoint(0, rows, degrees),
    rotatePoint(width, rows, degrees),
  ];
  const xs = corners.map((p) => p.x);
  const ys = corners.map((p) => p.y);
  return {
    col0: Math.floor(Math.min(...xs) / cellAspect + EPSILON),
    row0: Math.floor(Math.min(...ys) + EPSILON),
    col1: Math.ceil(Math.max(...xs) / cellAspect - EPSILON),
    row1: Math.ceil(Math.max(...ys) - EPSILON),
  };
}

export interface RotationSourceMap {
  readonly cols: number;
  readonly rows: number;
  readonly col0: number;
  readonly row0: number;
  /** Per destination cell the source cell index, or −1. */
  readonly source: Int32Array;
}

/** For each cell of the turned block, the source cell whose area holds its centre. */
export function rotationSourceMap(cols: number, rows: number, degrees: number, cellAspect = 1): RotationSourceMap {
  const { col0, row0, col1, row1 } = rotatedBounds(cols, rows, degrees, cellAspect);
  const outCols = Math.max(0, col1 - col0);
  const outRows = Math.max(0, row1 - row0);
  const source = new Int32Array(outCols * outRows).fill(-1);
  for (let n = 0; n < outRows; n++) {
    for (let u = 0; u < outCols; u++) {
      const back = inverseRotatePoint((col0 + u + 0.5) * cellAspect, row0 + n + 0.5, degrees);
      const c = Math.floor(back.x / cellAspect);
      const r = Math.floor(back.y);
      if (c >= 0 && r >= 0 && c < cols && r < rows) source[n * outCols + u] = r * cols + c;
    }
  }
  return { cols: outCols, rows: outRows, col0, row0, source };
}
