// What uses the selected area's bounding box: zooming the view to it and
// cutting the chart down to it.
import type { CellRect } from "../../base/vocabulary";
import { maskBounds, resizeCanvas } from "../../document";
import type { EditorCore } from "../core/core";
import { zoomToCells } from "../core/view";
import { showToast } from "../gateway/notices";
import { runAction } from "../gateway/run";
import { floatOf } from "./float";

/** The box around the selected cells, or around a floating block where it floats now. */
function selectedBox(core: EditorCore): CellRect | undefined {
  const area = floatOf(core)?.footprint ?? core.doc.selection;
  return area ? maskBounds(area) : undefined;
}

/** Zooms the view to the selection; says what to do first without one. */
export function zoomSelection(core: EditorCore): boolean {
  const box = selectedBox(core);
  if (!box) {
    showToast(core, core.t("toast.nothingSelected"));
    return false;
  }
  zoomToCells(core, box);
  return true;
}

/**
 * Cuts every side of the chart down to the selection's box, as one undo
 * step (a floating block is placed first). The cut ends the selection;
 * Undo brings back the cells and the selection together.
 */
export function cropToSelection(core: EditorCore): boolean {
  const box = selectedBox(core);
  if (!box) {
    showToast(core, core.t("toast.nothingSelected"));
    return false;
  }
  const { cols, rows } = core.pattern.grid;
  const deltas = {
    left: -box.col,
    top: -box.row,
    right: -(cols - box.col - box.cols),
    bottom: -(rows - box.row - box.rows),
  };
  return runAction(core, core.t("history.crop"), "resizeCanvas", () => core.doc.execute(resizeCanvas(deltas)));
}
