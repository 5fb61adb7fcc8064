// The column tag: on a chart worked side to side, the column being worked
// (the progress tracker's, else the written row chosen in the instructions
// panel) is named above the chart, in its displayed number.
import { cellViewRect, quarterTurns, type ProgressOverlay, type Viewport } from "../../render";
import type { Pattern } from "../../document";
import type { EditorCore } from "../core/core";
import type { ViewSlice } from "../core/slices";
import { displayCell } from "../core/status";

export interface ColumnTag {
  /** The column's centre on the canvas. */
  readonly x: number;
  /** Just above the chart, never closer than 22 px to the canvas's top. */
  readonly y: number;
  /** The column in the chart's displayed numbering. */
  readonly n: number;
}

/** Lowest canvas y of the tag, so it stays clear of the canvas's top edge. */
const TOP_CLEARANCE = 22;
const GAP = 4;

/** The tag of a column, or null for none, a turned view, a zoom of 0, or a column outside the grid or the view. */
export function columnTag(vp: Viewport, pattern: Pattern, column: number | null): ColumnTag | null {
  const grid = pattern.grid;
  if (column === null || !Number.isInteger(column) || column < 0 || column >= grid.cols) return null;
  if (quarterTurns(vp.rotation) !== 0 || !(vp.zoom > 0)) return null;
  const box = cellViewRect(vp, grid, column, 0);
  const x = box.x + box.width / 2;
  const y = Math.max(box.y - GAP, TOP_CLEARANCE);
  if (x < 0 || x > vp.width || y > vp.height) return null;
  return { x, y, n: displayCell(pattern, { col: column, row: 0 }).col };
}

/**
 * Shows the progress tracker's overlay (or none); when it counts columns,
 * its current column is the one the tag names. Answers whether an overlay
 * is shown.
 */
export function setProgressOverlay(core: EditorCore, overlay: ProgressOverlay | null): boolean {
  core.renderer?.setProgress(overlay);
  core.view.progressColumn = overlay?.unit === "columns" ? overlay.current : null;
  core.markViewDirty();
  return overlay !== null;
}

/** The column the tag names: the tracker's current column, else the chosen written row's. */
export const taggedColumn = (view: ViewSlice): number | null => view.progressColumn ?? view.instructionsColumn;

