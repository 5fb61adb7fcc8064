// The gradient fill: a gradient (shape, start and end cell, colours, blend)
// turned into chart cells. The gradient tool paints and previews with it;
// lettering fills use the same rules with their own seed.

export type GradientType = "linear" | "radial" | "angle" | "reflected" | "diamond";
export type GradientBlend = "bands" | "dither" | "confetti";

export interface GradientStop {
  readonly location: number;
  readonly rgb: { readonly r: number; readonly g: number; readonly b: number };
}

export interface GradientSpec {
  readonly type: GradientType;
  readonly blend: GradientBlend;
  readonly stops: readonly GradientStop[];
  /** How many colours the gradient is painted with. */
  readonly steps: number;
  readonly name: string;
}

/** The draft a gradient tool starts from when there is no preset to start from. */
export const CUSTOM_GRADIENT: GradientSpec = {
  type: "linear",
  blend: "bands",
  stops: [
    { location: 0, rgb: { r: 255, g: 255, b: 255 } },
    { location: 1, rgb: { r: 40, g: 40, b: 40 } },
  ],
  steps: 5,
  name: "Custom gradient",
};

export interface GradientCell {
  readonly col: number;
  readonly row: number;
}

export interface GradientGeometry {
  readonly start: GradientCell;
  readonly end: GradientCell;
  /** Width of a cell over its height (default 1). */
  readonly cellAspect?: number;
  readonly seed?: number;
}

const clampUnit = (v: number): number => (v < 0 ? 0 : v > 1 ? 1 : v);

/** Where a cell lies along the gradient, 0..1. A gradient without length puts every cell at 0. */
export function gradientPosition(type: string, col: number, row: number, geometry: GradientGeometry): number {
  const a = geometry.cellAspect ?? 1;
  const { start, end } = geometry;
  const dx = (col - start.col) * a;
  const dy = row - start.row;
  const vx = (end.col - start.col) * a;
  const vy = end.row - start.row;
  const length = Math.hypot(vx, vy);
  if (length < 1e-9) return 0;
  const ux = vx / length;
  const uy = vy / length;
  const along = dx * ux + dy * uy;
  switch (type) {
    case "linear":
      return clampUnit(along / length);
    case "radial":
      return clampUnit(Math.hypot(dx, dy) / length);
    case "reflected":
      return clampUnit(Math.abs(along) / length);
    case "angle": {
      const turn = (Math.atan2(dy, dx) - Math.atan2(uy, ux)) / (2 * Math.PI);
      return clampUnit(((turn % 1) + 1) % 1);
    }
    case "diamond":
      return clampUnit(Math.max(Math.abs(along), Math.abs(-dx * uy + dy * ux)) / length);
    default:
      return 0;
  }
}

const BAYER = [
  [0, 8, 2, 10],
  [12, 4, 14, 6],
  [3, 11, 1, 9],
  [15, 7, 13, 5],
] as const;

/** A value in 0..1 fixed by the cell and the seed, the same on every machine. */
export function gradientNoise(col: number, row: number, seed: number): number {
  let h = (col * 374761393 + row * 668265263 + seed * 2246822519) | 0;
  h = h ^ (h >>> 13);
  const p = h * 1274126177;
  h = (p | 0) ^ ((p >>> 0) >>> 16);
  return ((h >>> 0) % 100000) / 100000;
}

/** Which of the gradient's colours a cell gets; dither and confetti mix a band's edge into the next colour. */
export function gradientBand(
  position: number,
  colourCount: number,
  blend: string,
  col: number,
  row: number,
  seed: number,
): number {
  const n = Math.max(1, Math.round(colourCount));
  const s = position * n;
  const c = Math.min(n - 1, Math.floor(s));
  const f = s - c;
  if (blend === "bands" || n === 1) return c;
  const next = Math.min(n - 1, c + 1);
  const threshold =
    blend === "dither" ? (BAYER[((row % 4) + 4) % 4][((col % 4) + 4) % 4] + 0.5) / 16 : gradientNoise(col, row, seed);
  return f > threshold ? next : c;
}

export interface GradientTarget {
  /** The cells painted (default: the whole grid); clipped to the grid. */
  readonly rect?: { readonly col: number; readonly row: number; readonly cols: number; readonly rows: number };
  /** One byte per cell of the rect, row-major; 0 leaves the cell unpainted. */
  readonly mask?: Uint8Array;
}

/**
 * The gradient as cells of a grid: each painted cell holds its colour's key
 * and every other cell 0, so the caller keeps its own key there.
 */
export function gradientCells(
  spec: Pick<GradientSpec, "type" | "blend">,
  target: GradientTarget,
  grid: { readonly cols: number; readonly rows: number },
  keys: readonly number[],
  geometry: GradientGeometry,
): Uint16Array {
  const out = new Uint16Array(grid.cols * grid.rows);
  if (keys.length === 0) return out;
  const rect = target.rect ?? { col: 0, row: 0, cols: grid.cols, rows: grid.rows };
  const seed = geometry.seed ?? 0;
  const fromCol = Math.max(0, rect.col);
  const toCol = Math.min(grid.cols, rect.col + rect.cols);
  const fromRow = Math.max(0, rect.row);
  const toRow = Math.min(grid.rows, rect.row + rect.rows);
  for (let row = fromRow; row < toRow; row++) {
    for (let col = fromCol; col < toCol; col++) {
      if (target.mask && target.mask[(row - rect.row) * rect.cols + (col - rect.col)] === 0) continue;
      const band = gradientBand(
        gradientPosition(spec.type, col, row, geometry),
        keys.length,
        spec.blend,
        col,
        row,
        seed,
      );
      const key = keys[band] ?? keys[keys.length - 1];
      if (key !== 0) out[row * grid.cols + col] = key;
    }
  }
  return out;
}
