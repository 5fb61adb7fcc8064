// The short highlight of a newly active layer: the frame of what the layer
// draws comes up for a moment so the user sees which layer their strokes
// will go to. It borrows the chart tools' review frame, so it never covers
// a review that is showing and never clears one that opened meanwhile.
import type { CellRect } from "../../base/vocabulary";
import { layerValueAt, readLayers } from "../../document";
import type { EditorCore } from "../core/core";

export const PULSE_MS = 600;
/** Longer for a user who asked for reduced motion: the frame does not move, so it may stay to be seen. */
export const PULSE_REDUCED_MOTION_MS = 1000;

/** The cells a stitch or text layer draws, framed; the whole chart for other layers and for an empty one. */
export function pulseBounds(core: EditorCore, id: string): CellRect {
  const { cols, rows } = core.pattern.grid;
  const whole = { col: 0, row: 0, cols, rows };
  const layer = readLayers(core.pattern)?.get(id);
  if (!layer || (layer.kind !== "stitch" && layer.kind !== "text")) return whole;
  let minCol = cols;
  let minRow = rows;
  let maxCol = -1;
  let maxRow = -1;
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      if (layerValueAt(layer, row * cols + col, cols, rows) === 0) continue;
      if (col < minCol) minCol = col;
      if (col > maxCol) maxCol = col;
      if (row < minRow) minRow = row;
      maxRow = row;
    }
  }
  return maxCol < 0 ? whole : { col: minCol, row: minRow, cols: maxCol - minCol + 1, rows: maxRow - minRow + 1 };
}

/** Frames the layer on the chart for a moment, unless a chart tool's review holds the frame. */
export function pulseLayer(core: EditorCore, id: string): void {
  const renderer = core.renderer;
  if (!renderer || core.hooks.reviewShown?.()) return;
  renderer.setReview({ cells: [], focus: pulseBounds(core, id) });
  core.markViewDirty();
  core.timers.restart(
    "layerPulse",
    () => {
      if (core.hooks.reviewShown?.()) return;
      core.renderer?.setReview(null);
      core.markViewDirty();
    },
    core.prefersReducedMotion() ? PULSE_REDUCED_MOTION_MS : PULSE_MS,
  );
}
