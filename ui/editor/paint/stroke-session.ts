import { clearFractional, readFractional, setCells, type PaletteKey } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { lineCells, pairIndices, mirrorIndices, snapStraight, StrokeRasterizer } from "../raster";
import { eraseKey } from "../tools/colors";
import { sameCell } from "../helpers";
import { cellsToWrite } from "./cells";
import { drawLabel, eraseLabel } from "./labels";
import { lastPainted, setLastPainted } from "./paint-state";
import type { PointerSession, StartCell } from "./session";

export type StrokeMode = "draw" | "erase";

/**
 * A draw or erase stroke, written into the contact's one transaction: each
 * frame's cells are executed as they come, so the chart shows the stroke at
 * once and the renderer repaints only around them. The end writes what is
 * still pending (and, for an erase, clears the part stitches of the erased
 * cells) and names the transaction for the history: nothing is taken back
 * and written again. A straight line (Shift, or the straight-lines option)
 * is rastered again whenever its end moves, in an inner transaction that
 * takes the previous line back.
 */
export function paintSession(core: EditorCore, start: StartCell, mode: StrokeMode, shift: boolean): PointerSession {
  const doc = core.doc;
  const ui = core.ui;
  const { cols, rows } = core.pattern.grid;
  const key = mode === "draw" ? ui.currentKey : eraseKey(core);
  const only = mode === "erase" && ui.eraseOnlyCurrent ? ui.currentKey : null;
  const stroke = new StrokeRasterizer({ cols, rows, brushSize: ui.brushSize, mirror: ui.mirror });
  const previous = shift ? lastPainted(core.tools, core.pattern) : null;
  const lineMode = shift || ui.straightLines;
  const lineFrom: CellPoint = previous ?? { col: start.col, row: start.row };
  const snap = shift && previous === null;
  let lineEnd: CellPoint = { col: start.col, row: start.row };
  let lineDrawn: CellPoint | null = null;
  let open = true;
  /** The cells this stroke changed, by the writes that changed them. */
  let written: Uint32Array[] = [];
  if (lineMode) doc.beginTransaction(core.t("history.draw", { cells: "", color: "" }), "setCells");
  else stroke.addSample(start.col, start.row, start.fx, start.fy);

  const write = (indices: Uint32Array): void => {
    const cells = cellsToWrite(core.pattern.cells, indices, key, only);
    if (cells.length === 0) return;
    doc.execute(setCells(cells, key as PaletteKey));
    written.push(cells);
  };

  const rasterLine = (): void => {
    stroke.reset();
    stroke.addLine(lineFrom.col, lineFrom.row, lineEnd.col, lineEnd.row);
  };

  const flush = (): void => {
    if (!open) return;
    if (lineMode) {
      if (sameCell(lineDrawn, lineEnd)) return;
      doc.rollback();
      written = [];
      rasterLine();
      stroke.takePending();
      write(stroke.cells());
      lineDrawn = lineEnd;
      return;
    }
    if (stroke.hasPending()) write(stroke.takePending());
  };

  const preview = (col: number, row: number): void => {
    const r = core.renderer;
    const anchor = stroke.anchor;
    if (!r || !anchor) return;
    const line = mirrorIndices(
      pairIndices(lineCells(anchor.col, anchor.row, col, row), cols, rows),
      cols,
      rows,
      ui.mirror,
    );
    r.setStroke({ key, cells: [], predicted: line });
  };

  return {
    sample(col, row, fx, fy, _inside, predicted) {
      if (!open) return;
      if (predicted) {
        if (!lineMode) preview(col, row);
        return;
      }
      if (lineMode) lineEnd = snap ? snapStraight(lineFrom, { col, row }) : { col, row };
      else stroke.addSample(col, row, fx, fy);
    },
    flush,
    end() {
      flush();
      if (!open) return;
      open = false;
      if (lineMode) doc.commit();
      const anchor = lineMode ? lineEnd : stroke.anchor;
      if (anchor) setLastPainted(core.tools, core.pattern, anchor);
      const cells = joined(written);
      if (cells.length === 0) return;
      doc.retitleTransaction(mode === "draw" ? drawLabel(core, cells.length, key) : eraseLabel(core, cells.length));
      if (mode === "erase" && !readFractional(core.pattern).isEmpty()) doc.execute(clearFractional(cells));
    },
    cancel() {
      if (!open) return;
      open = false;
      if (lineMode) doc.cancel();
    },
  };
}

function joined(parts: readonly Uint32Array[]): Uint32Array {
  if (parts.length === 1) return parts[0];
  const out = new Uint32Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}
