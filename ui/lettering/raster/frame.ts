import { forNeighbours, type Mask, type OffsetGeometry } from "./geometry";
import type { CellStamp } from "./types";

/** Fake bold: every filled cell also fills the empty cell to its right; the mask grows one column. */
export function fakeBold(mask: Mask): Mask {
  const cols = mask.cols + 1;
  const cells = new Uint8Array(cols * mask.rows);
  for (let r = 0; r < mask.rows; r++)
    for (let c = 0; c < mask.cols; c++) {
      const value = mask.cells[r * mask.cols + c]!;
      if (!value) continue;
      cells[r * cols + c] = value;
      if (!cells[r * cols + c + 1]) cells[r * cols + c + 1] = value;
    }
  return { ...mask, cols, cells };
}

/** The mask grown by `by` empty cells on every side. */
export function pad(mask: Mask, by: number): Mask {
  const cols = mask.cols + 2 * by;
  const rows = mask.rows + 2 * by;
  const cells = new Uint8Array(cols * rows);
  for (let r = 0; r < mask.rows; r++)
    cells.set(mask.cells.subarray(r * mask.cols, (r + 1) * mask.cols), (r + by) * cols + by);
  return { cols, rows, col: mask.col - by, row: mask.row - by, cells };
}

/** A one-cell outline (value 3) in every empty cell next to a letter cell, corners and staggered neighbours included. */
export function outlineAround(mask: Mask, g: OffsetGeometry): Mask {
  const grown = pad(mask, 1);
  const cells = grown.cells.slice();
  for (let r = 0; r < grown.rows; r++)
    for (let c = 0; c < grown.cols; c++) {
      const at = r * grown.cols + c;
      if (grown.cells[at] === 1 || grown.cells[at] === 2)
        forNeighbours(g, grown, c, r, true, (n) => {
          if (!grown.cells[n]) cells[n] = 3;
        });
    }
  return { ...grown, cells };
}

/** The mask trimmed to its filled cells; an empty mask keeps its position. */
export function trim(mask: Mask): Mask {
  let [left, top, right, bottom] = [mask.cols, mask.rows, -1, -1];
  for (let r = 0; r < mask.rows; r++)
    for (let c = 0; c < mask.cols; c++)
      if (mask.cells[r * mask.cols + c]) {
        left = Math.min(left, c);
        right = Math.max(right, c);
        top = Math.min(top, r);
        bottom = Math.max(bottom, r);
      }
  if (right < 0) return { cols: 0, rows: 0, col: mask.col, row: mask.row, cells: new Uint8Array(0) };
  const cols = right - left + 1;
  const rows = bottom - top + 1;
  const cells = new Uint8Array(cols * rows);
  for (let r = 0; r < rows; r++)
    cells.set(mask.cells.subarray((top + r) * mask.cols + left, (top + r) * mask.cols + right + 1), r * cols);
  return { cols, rows, col: mask.col + left, row: mask.row + top, cells };
}

/** A box (value 4) behind the words: the trimmed mask padded by `padding` cells, its empty cells filled. */
export function boxAround(mask: Mask, padding: number): Mask {
  const boxed = pad(trim(mask), padding);
  return { ...boxed, cells: boxed.cells.map((v) => v || 4) };
}

/** The mask's values as palette keys: 1 main, 2 accent, 3 outline, 4 box. */
export function toStamp(mask: Mask, keys: readonly [number, number, number, number]): CellStamp {
  const cells = new Uint16Array(mask.cells.length);
  for (let k = 0; k < cells.length; k++) {
    const v = mask.cells[k]!;
    if (v) cells[k] = keys[v - 1]!;
  }
  return { cols: mask.cols, rows: mask.rows, cells };
}
