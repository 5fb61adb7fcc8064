/**
 * The band of an outline: cells around (or just inside) a shape, as thick
 * as asked, with square corners (grown through the 8 neighbours, or the 6 of
 * a staggered grid) or rounded ones (grown through the 4 side neighbours).
 */
import type { GridOffset } from "../../base/vocabulary";
import { cellNeighbours } from "../../document";

export type OutlineSide = "outside" | "inside";
export type OutlineCorners = "square" | "rounded";

export interface BandOptions {
  readonly width: number;
  /** Rows of band at the top and bottom when they differ from `width` (stitches that are not square). */
  readonly widthRows?: number | undefined;
  readonly side: OutlineSide;
  readonly corners?: OutlineCorners | undefined;
  readonly offset?: GridOffset | undefined;
}

export function checkGridSize(cols: number, rows: number): void {
  if (!Number.isInteger(cols) || !Number.isInteger(rows) || cols < 1 || rows < 1)
    throw new RangeError(`Grid must be at least 1x1 (got ${cols}x${rows}).`);
}

export function checkMaskLength(name: string, mask: ArrayLike<number>, cols: number, rows: number): void {
  if (mask.length !== cols * rows)
    throw new RangeError(`${name} length ${mask.length} does not equal cols*rows (${cols * rows}).`);
}

export function checkWidth(name: string, width: number): void {
  if (!Number.isInteger(width) || width < 1)
    throw new RangeError(`outline ${name} must be an integer ≥ 1 (got ${width}).`);
}

/** Calls visit for each in-chart neighbour of a cell in the given neighbourhood. */
export function forNeighbours(
  i: number,
  cols: number,
  rows: number,
  mode: "edge" | "all",
  offset: GridOffset | undefined,
  visit: (j: number) => void,
  outside?: () => void,
): void {
  const col = i % cols;
  const row = (i - col) / cols;
  for (const [dr, dc] of cellNeighbours(offset, mode, row, col)) {
    const r = row + dr;
    const c = col + dc;
    if (r < 0 || c < 0 || r >= rows || c >= cols) outside?.();
    else visit(r * cols + c);
  }
}

/**
 * Band distances (1 = where the band starts, 0 = not in the band): from the
 * cells `starts` accepts, breadth first through the neighbourhood to cells
 * `spreads` lets it reach, up to `width`.
 */
export function spreadBand(
  cols: number,
  rows: number,
  width: number,
  mode: "edge" | "all",
  offset: GridOffset | undefined,
  starts: (i: number) => boolean,
  spreads: (from: number, to: number) => boolean,
): Int32Array {
  const distance = new Int32Array(cols * rows);
  const queue: number[] = [];
  for (let i = 0; i < distance.length; i++) {
    if (!starts(i)) continue;
    distance[i] = 1;
    queue.push(i);
  }
  for (let k = 0; k < queue.length; k++) {
    const i = queue[k]!;
    if (distance[i]! >= width) continue;
    forNeighbours(i, cols, rows, mode, offset, (j) => {
      if (distance[j] === 0 && spreads(i, j)) {
        distance[j] = distance[i]! + 1;
        queue.push(j);
      }
    });
  }
  return distance;
}

/** 1 where some set cell lies within `dc` columns and `dr` rows; beyond the edge counts as set when `edgeSet`. */
function dilateRect(
  mask: Uint8Array,
  cols: number,
  rows: number,
  dc: number,
  dr: number,
  edgeSet: boolean,
): Uint8Array {
  const across = new Uint8Array(mask.length);
  for (let r = 0; r < rows; r++) {
    let last = edgeSet ? -1 : -Infinity;
    for (let c = 0; c < cols; c++) {
      if (mask[r * cols + c]) last = c;
      if (c - last <= dc) across[r * cols + c] = 1;
    }
    last = edgeSet ? cols : Infinity;
    for (let c = cols - 1; c >= 0; c--) {
      if (mask[r * cols + c]) last = c;
      if (last - c <= dc) across[r * cols + c] = 1;
    }
  }
  const out = new Uint8Array(mask.length);
  for (let c = 0; c < cols; c++) {
    let last = edgeSet ? -1 : -Infinity;
    for (let r = 0; r < rows; r++) {
      if (across[r * cols + c]) last = r;
      if (r - last <= dr) out[r * cols + c] = 1;
    }
    last = edgeSet ? rows : Infinity;
    for (let r = rows - 1; r >= 0; r--) {
      if (across[r * cols + c]) last = r;
      if (last - r <= dr) out[r * cols + c] = 1;
    }
  }
  return out;
}

export function outlineBand(shape: Uint8Array, cols: number, rows: number, options: BandOptions): Uint8Array {
  checkGridSize(cols, rows);
  checkMaskLength("mask", shape, cols, rows);
  checkWidth("width", options.width);
  if (options.widthRows !== undefined) checkWidth("widthRows", options.widthRows);
  const widthRows = options.widthRows ?? options.width;
  const corners = options.corners ?? "square";
  const inside = options.side === "inside";
  // Square corners on a straight grid: the band is the cells within `width`
  // columns and `widthRows` rows of the other side, which two running
  // passes find far faster than spreading cell by cell.
  if (!options.offset && corners === "square") {
    const from = inside ? new Uint8Array(shape.length) : shape;
    if (inside) for (let i = 0; i < shape.length; i++) from[i] = shape[i] ? 0 : 1;
    const band = dilateRect(from, cols, rows, options.width, widthRows, inside);
    for (let i = 0; i < band.length; i++) band[i] = band[i] && (inside ? shape[i] : !shape[i]) ? 1 : 0;
    return band;
  }
  const width = Math.max(options.width, widthRows);
  const mode = corners === "square" ? "all" : "edge";
  const eligible = (i: number) => (inside ? shape[i] === 1 : shape[i] !== 1);
  const distance = spreadBand(
    cols,
    rows,
    width,
    mode,
    options.offset,
    (i) => {
      if (!eligible(i)) return false;
      let starts = false;
      forNeighbours(
        i,
        cols,
        rows,
        mode,
        options.offset,
        (j) => (starts ||= !eligible(j)),
        () => (starts ||= inside),
      );
      return starts;
    },
    (_from, to) => eligible(to),
  );
  const band = new Uint8Array(distance.length);
  for (let i = 0; i < distance.length; i++) band[i] = distance[i]! > 0 ? 1 : 0;
  return band;
}
