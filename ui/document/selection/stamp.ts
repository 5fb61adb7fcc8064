import type { CellRect } from "../../base/vocabulary";
import { clampRectToGrid } from "../cells/rect";
import type { Stamp } from "../cells/stamp";
import { checkKeyInPalette } from "../pattern/argument-checks";
import { CellWriter } from "../edits/cells-edit";
import type { DocumentCommand } from "../edits/types";
import type { Pattern } from "../pattern/types";

/** An all-empty stamp; sides are floored and at least 0. */
export function newStamp(cols: number, rows: number): Stamp {
  const c = Math.max(0, Math.floor(cols) || 0);
  const r = Math.max(0, Math.floor(rows) || 0);
  return { cols: c, rows: r, cells: new Uint16Array(c * r) };
}

export function stampCellCount(stamp: Stamp): number {
  let n = 0;
  for (const key of stamp.cells) if (key !== 0) n++;
  return n;
}

export function stampKeys(stamp: Stamp): Set<number> {
  const keys = new Set<number>();
  for (const key of stamp.cells) if (key !== 0) keys.add(key);
  return keys;
}

/** The tight rectangle of set cells, or nothing. */
export function stampBounds(stamp: Stamp): CellRect | undefined {
  let c0 = Infinity;
  let r0 = Infinity;
  let c1 = -1;
  let r1 = -1;
  for (let r = 0; r < stamp.rows; r++) {
    for (let c = 0; c < stamp.cols; c++) {
      if (stamp.cells[r * stamp.cols + c] === 0) continue;
      c0 = Math.min(c0, c);
      c1 = Math.max(c1, c);
      r0 = Math.min(r0, r);
      r1 = Math.max(r1, r);
    }
  }
  return c1 < 0 ? undefined : { col: c0, row: r0, cols: c1 - c0 + 1, rows: r1 - r0 + 1 };
}

/** The stamp cropped to its set cells, with the crop's corner as `dx`, `dy`. */
export function trimStamp(stamp: Stamp): { stamp: Stamp; dx: number; dy: number } {
  const bounds = stampBounds(stamp);
  if (!bounds) return { stamp: newStamp(0, 0), dx: 0, dy: 0 };
  const cells = new Uint16Array(bounds.cols * bounds.rows);
  for (let r = 0; r < bounds.rows; r++) {
    const from = (bounds.row + r) * stamp.cols + bounds.col;
    cells.set(stamp.cells.subarray(from, from + bounds.cols), r * bounds.cols);
  }
  return { stamp: { cols: bounds.cols, rows: bounds.rows, cells }, dx: bounds.col, dy: bounds.row };
}

/** The chart's keys in a rectangle clamped to the grid. */
export function copyRegion(pattern: Pattern, rect: CellRect): Stamp {
  const { cols, rows } = pattern.grid;
  const area = clampRectToGrid(rect, cols, rows);
  const out = newStamp(area.cols, area.rows);
  for (let r = 0; r < area.rows; r++) {
    const from = (area.row + r) * cols + area.col;
    out.cells.set(pattern.cells.subarray(from, from + area.cols), r * area.cols);
  }
  return out;
}

export interface StampCellsCommand extends DocumentCommand {
  readonly type: "stampCells";
  readonly stamp: Stamp;
  readonly col: number;
  readonly row: number;
}

/** Places a stamp's set cells with its top-left at (col, row); cells off the grid are skipped. */
export function stampCells(
  stamp: Stamp,
  col: number,
  row: number,
  options: { readonly label?: string } = {},
): StampCellsCommand {
  const copy: Stamp = { cols: stamp.cols, rows: stamp.rows, cells: stamp.cells.slice() };
  return {
    type: "stampCells",
    label: options.label ?? "Place",
    stamp: copy,
    col,
    row,
    apply({ pattern }) {
      for (const key of stampKeys(copy)) checkKeyInPalette(pattern, key);
      const { cols, rows } = pattern.grid;
      const writer = new CellWriter(pattern.cells, cols, copy.cells.length);
      for (let r = 0; r < copy.rows; r++) {
        const y = row + r;
        if (y < 0 || y >= rows) continue;
        for (let c = 0; c < copy.cols; c++) {
          const x = col + c;
          const key = copy.cells[r * copy.cols + c];
          if (key !== 0 && x >= 0 && x < cols) writer.set(y * cols + x, key);
        }
      }
      return writer.finish();
    },
  };
}
