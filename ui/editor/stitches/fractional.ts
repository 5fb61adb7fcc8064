// The fractional stitch tool: a quarter, half or three-quarter stitch in
// the quadrant under the pointer, one undo step per stroke.
import { setFractional, type PaletteKey, type Quadrant } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { performCommand } from "../gateway/run";
import type { PointerSession, StartCell } from "../paint/session";
import { visitLine } from "../raster";
import { quadrantAt } from "./geometry";
import { fractionalLabel } from "./labels";

const inGrid = (core: EditorCore, col: number, row: number): boolean =>
  col >= 0 && row >= 0 && col < core.pattern.grid.cols && row < core.pattern.grid.rows;

/** One stitch in one quadrant with the current colour (or erased): one undo step. False when nothing was done. */
export function placeFractional(core: EditorCore, cell: CellPoint, quadrant: Quadrant, erase: boolean): boolean {
  const key = (erase ? 0 : core.ui.currentKey) as PaletteKey;
  if (key === 0 && !erase) return false;
  if (!inGrid(core, cell.col, cell.row)) return false;
  const { fractionalKind: kind, fractionalMerge } = core.ui;
  const command = setFractional(cell.row * core.pattern.grid.cols + cell.col, kind, quadrant, key, {
    merge: fractionalMerge && !erase,
  });
  return performCommand(core, command, erase ? core.t("history.fractionalErase") : fractionalLabel(core, kind, key));
}

/**
 * A stroke of the fractional tool: every new cell-and-quadrant the pointer
 * reaches inside the grid gets a stitch at once, and so does every quadrant
 * on the straight way between two samples (a fast stroke, or one whose
 * motion the system merged, leaves no gaps), all inside one transaction
 * that the end commits as one undo step (the cancel takes it back). Null
 * when drawing without a colour.
 */
export function fractionalSession(core: EditorCore, start: StartCell, erase: boolean): PointerSession | null {
  const key = (erase ? 0 : core.ui.currentKey) as PaletteKey;
  if (key === 0 && !erase) return null;
  const { fractionalKind: kind } = core.ui;
  const merge = core.ui.fractionalMerge && !erase;
  const doc = core.doc;
  const cols = core.pattern.grid.cols;
  doc.beginTransaction(core.t(erase ? "history.fractionalErase" : "history.fractionalStroke"), "setFractional");
  let open = true;
  // The last quadrant reached, on the half-cell lattice; null after the pointer left the grid.
  let last: { x: number; y: number } | null = null;
  const layQuadrant = (x: number, y: number): void => {
    const col = x >> 1;
    const row = y >> 1;
    if (!inGrid(core, col, row)) return;
    doc.execute(setFractional(row * cols + col, kind, quadrantAt((x & 1) / 2, (y & 1) / 2), key, { merge }));
  };
  const lay = (col: number, row: number, fx: number, fy: number): void => {
    const x = 2 * col + (fx >= 0.5 ? 1 : 0);
    const y = 2 * row + (fy >= 0.5 ? 1 : 0);
    if (last?.x === x && last.y === y) return;
    const from = last;
    last = { x, y };
    if (from === null) {
      layQuadrant(x, y);
      return;
    }
    visitLine(from.x, from.y, x, y, (qx, qy) => {
      if (qx !== from.x || qy !== from.y) layQuadrant(qx, qy);
    });
  };
  const close = (mode: "commit" | "cancel"): void => {
    if (!open) return;
    open = false;
    if (mode === "commit") doc.commit();
    else doc.cancel();
  };
  try {
    lay(start.col, start.row, start.fx, start.fy);
  } catch (error) {
    close("cancel");
    throw error;
  }
  return {
    sample(col, row, fx, fy, inside, predicted) {
      if (predicted || !open) return;
      if (!inside) {
        last = null;
        return;
      }
      try {
        lay(col, row, fx, fy);
      } catch (error) {
        close("cancel");
        throw error;
      }
    },
    flush() {},
    end: () => close("commit"),
    cancel: () => close("cancel"),
  };
}
