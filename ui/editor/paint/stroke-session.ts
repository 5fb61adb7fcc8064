import { clearFractional, readFractional, setCells, withLabel, type PaletteKey } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../controller/core";
import { lineCells, pairIndices, mirrorIndices, snapStraight, StrokeRasterizer } from "../raster";
import { eraseKey } from "../tools/colours";
import { sameCell } from "../helpers";
import { cellsToWrite } from "./cells";
import { drawLabel, eraseLabel } from "./labels";
import { LiveEdit } from "./live-edit";
import { lastPainted, setLastPainted } from "./paint-state";
import type { PointerSession, StartCell } from "./session";

export type StrokeMode = "draw" | "erase";

/**
 * A draw or erase stroke. It writes each frame's cells into its own inner
 * transaction so the chart shows the stroke at once; at the end it cancels
 * that transaction and executes one command with every cell the stroke
 * changes, under the label of the contact's outer transaction. A straight
 * line (Shift, or the straight-lines option) is rastered again whenever its
 * end moves.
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
  const live = new LiveEdit(doc, mode === "draw" ? core.t("history.draw", { cells: "", color: "" }) : core.t("history.erase", { cells: "" }));
  if (!lineMode) stroke.addSample(start.col, start.row, start.fx, start.fy);

  const write = (indices: Uint32Array): void => {
    const cells = cellsToWrite(core.pattern.cells, indices, key, only);
    if (cells.length > 0) doc.execute(setCells(cells, key as PaletteKey));
  };

  const rasterLine = (): void => {
    stroke.reset();
    stroke.addLine(lineFrom.col, lineFrom.row, lineEnd.col, lineEnd.row);
  };

  const flush = (): void => {
    if (!live.isOpen) return;
    if (lineMode) {
      if (sameCell(lineDrawn, lineEnd)) return;
      live.rollback();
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
    const line = mirrorIndices(pairIndices(lineCells(anchor.col, anchor.row, col, row), cols, rows), cols, rows, ui.mirror);
    r.setStroke({ key, cells: [], predicted: Array.from(line) });
  };

  return {
    sample(col, row, fx, fy, _inside, predicted) {
      if (!live.isOpen) return;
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
      if (!live.close()) return;
      if (lineMode) rasterLine();
      const cells = cellsToWrite(core.pattern.cells, stroke.cells(), key, only);
      const anchor = lineMode ? lineEnd : stroke.anchor;
      if (anchor) setLastPainted(core.tools, core.pattern, anchor);
      if (cells.length === 0) return;
      const label = mode === "draw" ? drawLabel(core, cells.length, key) : eraseLabel(core, cells.length);
      doc.retitleTransaction(label);
      const command = withLabel(setCells(cells, key as PaletteKey), label);
      if (mode === "draw" || readFractional(core.pattern).isEmpty()) {
        doc.execute(command);
        return;
      }
      doc.beginTransaction(label, "setCells");
      try {
        doc.execute(command);
        doc.execute(clearFractional(cells));
      } catch (error) {
        doc.cancel();
        throw error;
      }
      doc.commit();
    },
    cancel: () => void live.close(),
  };
}
