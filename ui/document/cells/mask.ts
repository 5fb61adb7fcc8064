import { type CellRect, isEmptyRect, unionRect } from "../../base/vocabulary";
import { intersectRect } from "./rect";

/**
 * A set of cells inside a bounding rectangle: one byte per cell of the
 * rectangle, row-major, non-zero for a member. Masks are values: every
 * operation returns a new mask and leaves its inputs alone (except
 * `paintMask`, which writes into the bytes it is given).
 */
export interface CellMask extends CellRect {
  readonly mask: Uint8Array;
}

export const emptyMask: CellMask = Object.freeze({ col: 0, row: 0, cols: 0, rows: 0, mask: new Uint8Array(0) });

export function maskContains(mask: CellMask, col: number, row: number): boolean {
  const c = col - mask.col;
  const r = row - mask.row;
  return c >= 0 && c < mask.cols && r >= 0 && r < mask.rows && mask.mask[r * mask.cols + c] !== 0;
}

export function isMaskEmpty(mask: CellMask | undefined | null): boolean {
  if (!mask || isEmptyRect(mask)) return true;
  return !hasSetByte(mask.mask);
}

function hasSetByte(bytes: Uint8Array): boolean {
  for (let i = 0; i < bytes.length; i++) if (bytes[i] !== 0) return true;
  return false;
}

/** The tight rectangle of set cells, in chart coordinates. */
export function maskBounds(mask: CellMask): CellRect | undefined {
  if (isEmptyRect(mask)) return undefined;
  let minCol = Infinity;
  let maxCol = -1;
  let minRow = -1;
  let maxRow = -1;
  for (let r = 0; r < mask.rows; r++) {
    const base = r * mask.cols;
    for (let c = 0; c < mask.cols; c++) {
      if (mask.mask[base + c] === 0) continue;
      if (minRow < 0) minRow = r;
      maxRow = r;
      if (c < minCol) minCol = c;
      if (c > maxCol) maxCol = c;
    }
  }
  if (minRow < 0) return undefined;
  return { col: mask.col + minCol, row: mask.row + minRow, cols: maxCol - minCol + 1, rows: maxRow - minRow + 1 };
}

/** The cells of `mask` inside `rect`, as a mask over that part of the rectangle. */
function maskOver(rect: CellRect, mask: CellMask): CellMask {
  if (isEmptyRect(rect)) return emptyMask;
  const out = new Uint8Array(rect.cols * rect.rows);
  copyInto(out, rect, mask);
  return { ...rect, mask: out };
}

function copyInto(target: Uint8Array, rect: CellRect, source: CellMask): void {
  const part = intersectRect(rect, source);
  for (let r = 0; r < part.rows; r++) {
    const from = (part.row + r - source.row) * source.cols + (part.col - source.col);
    const to = (part.row + r - rect.row) * rect.cols + (part.col - rect.col);
    for (let c = 0; c < part.cols; c++) if (source.mask[from + c] !== 0) target[to + c] = 1;
  }
}

/** The same object when already trimmed; the empty mask when nothing is set. */
export function trimMask(mask: CellMask): CellMask {
  const bounds = maskBounds(mask);
  if (!bounds) return emptyMask;
  if (bounds.col === mask.col && bounds.row === mask.row && bounds.cols === mask.cols && bounds.rows === mask.rows) {
    return mask;
  }
  return maskOver(bounds, mask);
}

/** The part inside a cols × rows grid, trimmed. */
export function clipMask(mask: CellMask, cols: number, rows: number): CellMask {
  const inside = intersectRect(mask, { col: 0, row: 0, cols, rows });
  if (isEmptyRect(inside)) return emptyMask;
  if (inside.cols === mask.cols && inside.rows === mask.rows) return trimMask(mask);
  return trimMask(maskOver(inside, mask));
}

export function translateMask(mask: CellMask, dx: number, dy: number): CellMask {
  return { col: mask.col + dx, row: mask.row + dy, cols: mask.cols, rows: mask.rows, mask: mask.mask.slice() };
}

/** Cells of either mask, over the union of their rectangles (not trimmed). */
export function unionMask(a: CellMask, b: CellMask): CellMask {
  if (isMaskEmpty(a)) return isMaskEmpty(b) ? emptyMask : b;
  if (isMaskEmpty(b)) return a;
  const rect = unionRect(a, b);
  const out = new Uint8Array(rect.cols * rect.rows);
  copyInto(out, rect, a);
  copyInto(out, rect, b);
  return { ...rect, mask: out };
}

/** Cells of `a` that `b` does not hold, trimmed. */
export function subtractMask(a: CellMask, b: CellMask): CellMask {
  if (isMaskEmpty(a)) return emptyMask;
  const out = maskOver(a, a);
  const part = intersectRect(a, b);
  for (let r = 0; r < part.rows; r++) {
    for (let c = 0; c < part.cols; c++) {
      const col = part.col + c;
      const row = part.row + r;
      if (b.mask[(row - b.row) * b.cols + (col - b.col)] !== 0) out.mask[(row - a.row) * a.cols + (col - a.col)] = 0;
    }
  }
  return trimMask(out);
}

/** Every grid cell that the mask does not hold, trimmed. */
export function invertMask(mask: CellMask, cols: number, rows: number): CellMask {
  if (!(cols > 0 && rows > 0)) return emptyMask;
  const grid: CellRect = { col: 0, row: 0, cols, rows };
  const out = new Uint8Array(cols * rows).fill(1);
  const part = intersectRect(grid, mask);
  for (let r = 0; r < part.rows; r++) {
    for (let c = 0; c < part.cols; c++) {
      const col = part.col + c;
      const row = part.row + r;
      if (mask.mask[(row - mask.row) * mask.cols + (col - mask.col)] !== 0) out[row * cols + col] = 0;
    }
  }
  return trimMask({ ...grid, mask: out });
}

/** Row-major chart indices of the set cells inside the grid, ascending. */
export function maskIndices(mask: CellMask, cols: number, rows: number): Uint32Array {
  const part = intersectRect(mask, { col: 0, row: 0, cols, rows });
  let count = 0;
  const out = new Uint32Array(part.cols * part.rows);
  for (let r = 0; r < part.rows; r++) {
    const row = part.row + r;
    const from = (row - mask.row) * mask.cols + (part.col - mask.col);
    for (let c = 0; c < part.cols; c++) {
      if (mask.mask[from + c] !== 0) out[count++] = row * cols + part.col + c;
    }
  }
  return out.slice(0, count);
}

/** Equal sets of cells; the stored non-zero values may differ. */
export function masksEqual(a: CellMask | undefined | null, b: CellMask | undefined | null): boolean {
  const emptyA = isMaskEmpty(a);
  const emptyB = isMaskEmpty(b);
  if (emptyA || emptyB) return emptyA === emptyB;
  const ta = trimMask(a!);
  const tb = trimMask(b!);
  if (ta.col !== tb.col || ta.row !== tb.row || ta.cols !== tb.cols || ta.rows !== tb.rows) return false;
  for (let i = 0; i < ta.mask.length; i++) if ((ta.mask[i] !== 0) !== (tb.mask[i] !== 0)) return false;
  return true;
}

/** The part of the mask inside `rect`, over the overlap of the two rectangles. */
export function cropMask(mask: CellMask, rect: CellRect): CellMask {
  return maskOver(intersectRect(mask, rect), mask);
}

/** Writes `value` into `target` (bytes of `targetRect`) at every set source cell inside it. */
export function paintMask(target: Uint8Array, targetRect: CellRect, source: CellMask, value: number): void {
  const part = intersectRect(targetRect, source);
  for (let r = 0; r < part.rows; r++) {
    const from = (part.row + r - source.row) * source.cols + (part.col - source.col);
    const to = (part.row + r - targetRect.row) * targetRect.cols + (part.col - targetRect.col);
    for (let c = 0; c < part.cols; c++) if (source.mask[from + c] !== 0) target[to + c] = value;
  }
}
