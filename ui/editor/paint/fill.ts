import { cellsWithMarks, maskContains, setCells, type CellMask, type PaletteKey } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { mirrorPoints } from "../raster";
import { fillLabel } from "./labels";
import { sameCell } from "../helpers";
import { cellSession, type PointerSession, type StartCell } from "./session";
import { blockedEdit } from "../gateway/editability";
import { performCommand } from "../gateway/run";

const MARKED = 65536;

interface FillArea {
  readonly source: ArrayLike<number>;
  readonly cols: number;
  readonly rows: number;
  readonly selection: CellMask | undefined;
  readonly diagonals: boolean;
}

const inSelection = (area: FillArea, index: number): boolean =>
  !area.selection || maskContains(area.selection, index % area.cols, Math.floor(index / area.cols));

/** Every cell of the value, within the selection. */
function collectEverywhere(area: FillArea, value: number, taken: Uint8Array, out: number[]): void {
  for (let i = 0; i < area.source.length; i++) {
    if (area.source[i] === value && taken[i] === 0 && inSelection(area, i)) {
      taken[i] = 1;
      out.push(i);
    }
  }
}

/** The connected region of the seed's value, through edge neighbours (and corners with diagonals), bounded by the selection. */
function collectRegion(area: FillArea, seed: number, taken: Uint8Array, out: number[]): void {
  const { source, cols, rows } = area;
  const value = source[seed];
  const stack = [seed];
  taken[seed] = 1;
  while (stack.length > 0) {
    const i = stack.pop()!;
    out.push(i);
    const col = i % cols;
    const row = (i - col) / cols;
    for (let dr = -1; dr <= 1; dr++) {
      for (let dc = -1; dc <= 1; dc++) {
        if ((dr === 0 && dc === 0) || (!area.diagonals && dr !== 0 && dc !== 0)) continue;
        const c = col + dc;
        const r = row + dr;
        if (c < 0 || r < 0 || c >= cols || r >= rows) continue;
        const j = r * cols + c;
        if (taken[j] === 0 && source[j] === value && inSelection(area, j)) {
          taken[j] = 1;
          stack.push(j);
        }
      }
    }
  }
}

/**
 * Fills the region under a cell (and its mirror copies) with the current
 * colour, or every cell of that value (Shift or fill-everywhere). A cell
 * marked "no stitch" counts as its own value, so marked cells form their own
 * regions. Inside a contact the outer transaction takes the fill's label.
 * Answers whether anything was filled.
 */
export function fillAt(core: EditorCore, cell: CellPoint, everywhere: boolean): boolean {
  const key = core.ui.currentKey;
  if (blockedEdit(core)) return false;
  if (key === 0) return false;
  const pattern = core.pattern;
  const { cols, rows } = pattern.grid;
  const area: FillArea = {
    source: cellsWithMarks(pattern) ?? pattern.cells,
    cols,
    rows,
    selection: core.doc.selection,
    diagonals: core.ui.fillDiagonals && core.isAdvanced(),
  };
  const background = core.backgroundKey();
  const taken = new Uint8Array(cols * rows);
  const collected: number[] = [];
  for (const seed of mirrorPoints(cell.col, cell.row, cols, rows, core.ui.mirror)) {
    if (seed.col < 0 || seed.row < 0 || seed.col >= cols || seed.row >= rows) continue;
    const index = seed.row * cols + seed.col;
    if (taken[index] !== 0 || !inSelection(area, index)) continue;
    const value = area.source[index];
    const fills = (value !== key && value !== MARKED + key) || (key === background && value === key);
    if (!fills) continue;
    if (everywhere || core.ui.fillEverywhere) collectEverywhere(area, value, taken, collected);
    else collectRegion(area, index, taken, collected);
  }
  if (collected.length === 0) return false;
  const label = fillLabel(core, collected.length, key);
  if (core.doc.inTransaction) core.doc.retitleTransaction(label);
  return performCommand(core, setCells(collected, key as PaletteKey), label);
}

/** The fill of one contact: the press cell is kept while the pointer stays on it, and filled when the contact ends there. */
export function fillSession(core: EditorCore, start: StartCell, shift: boolean): PointerSession {
  return cellSession(
    start,
    (held, col, row, inside) => (inside && sameCell(held, { col, row }) ? held : null),
    (cell) => void fillAt(core, cell, shift),
  );
}
