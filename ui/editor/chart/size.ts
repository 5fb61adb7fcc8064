// The chart's size from the editor: resize with an anchor, trim empty edges,
// insert and delete rows and columns. Each is one undo step with its own
// label; new cells of a chart with a clear colour take that colour.
import {
  deleteCols,
  deleteRows,
  insertCols,
  insertRows,
  resizeCanvas,
  setCells,
  type CanvasDeltas,
  type PaletteKey,
} from "../../document";
import type { EditorCore } from "../core/core";
import { runAction } from "../gateway/run";
import { undoToast } from "../gateway/undo";
import { showToast } from "../gateway/notices";
import { cellsNoun } from "../helpers";
import { clearKey } from "../tools/colors";

/** The chart's limits on either side. */
export const MAX_LINES = 2000;

/** -1 keeps the left (top) edge, 0 the centre, 1 the right (bottom) edge. */
export type AnchorStep = -1 | 0 | 1;

export interface ResizeAnchor {
  readonly x: AnchorStep;
  readonly y: AnchorStep;
}

export type LineKind = "row" | "col";

/** A change of `delta` lines split between the leading and trailing side by the anchor. */
export function splitByAnchor(delta: number, anchor: AnchorStep): [before: number, after: number] {
  if (anchor === 1) return [delta, 0];
  if (anchor === -1) return [0, delta];
  const before = Math.trunc(delta / 2);
  return [before, delta - before];
}

/** Sets every cell outside the rectangle where the old cells lie to `key`. */
export function fillOutside(
  core: EditorCore,
  key: number,
  keep: { col: number; row: number; cols: number; rows: number },
): void {
  const { cols, rows } = core.pattern.grid;
  const indices: number[] = [];
  for (let r = 0; r < rows; r++) {
    const rowInside = r >= keep.row && r < keep.row + keep.rows;
    for (let c = 0; c < cols; c++) {
      if (!rowInside || c < keep.col || c >= keep.col + keep.cols) indices.push(r * cols + c);
    }
  }
  if (indices.length > 0) core.doc.execute(setCells(indices, key as PaletteKey));
}

/** Grows or cuts each side; the old cells land at (left, top) of the new grid. */
function resizeWithClear(core: EditorCore, deltas: Required<CanvasDeltas>): void {
  const { cols, rows } = core.pattern.grid;
  const clear = clearKey(core);
  core.doc.execute(resizeCanvas(deltas));
  if (clear === 0 || (deltas.left + deltas.right <= 0 && deltas.top + deltas.bottom <= 0)) return;
  const g = core.pattern.grid;
  const col = Math.max(0, deltas.left);
  const row = Math.max(0, deltas.top);
  fillOutside(core, clear, {
    col,
    row,
    cols: Math.min(g.cols, deltas.left + cols) - col,
    rows: Math.min(g.rows, deltas.top + rows) - row,
  });
}

/** Changes the size to `cols` × `rows`, keeping the anchored edges; true when done (or nothing to do). */
export function resizeChart(core: EditorCore, cols: number, rows: number, anchor: ResizeAnchor): boolean {
  const g = core.pattern.grid;
  const a = cols - g.cols;
  const b = rows - g.rows;
  if (a === 0 && b === 0) return true;
  if (
    !Number.isInteger(cols) ||
    !Number.isInteger(rows) ||
    cols < 1 ||
    rows < 1 ||
    cols > MAX_LINES ||
    rows > MAX_LINES
  )
    return false;
  const [left, right] = splitByAnchor(a, anchor.x);
  const [top, bottom] = splitByAnchor(b, anchor.y);
  return runAction(core, core.t("history.resize", { cols, rows }), "resizeCanvas", () =>
    resizeWithClear(core, { top, bottom, left, right }),
  );
}

/** The smallest box holding every cell that is neither empty nor the clear colour, or null. */
function contentBox(core: EditorCore): { col: number; row: number; cols: number; rows: number } | null {
  const { cells, grid } = core.pattern;
  const clear = clearKey(core);
  let minC = grid.cols;
  let minR = grid.rows;
  let maxC = -1;
  let maxR = -1;
  for (let r = 0; r < grid.rows; r++) {
    for (let c = 0; c < grid.cols; c++) {
      const key = cells[r * grid.cols + c];
      if (key === 0 || key === clear) continue;
      if (c < minC) minC = c;
      if (c > maxC) maxC = c;
      if (r < minR) minR = r;
      if (r > maxR) maxR = r;
    }
  }
  return maxC < 0 ? null : { col: minC, row: minR, cols: maxC - minC + 1, rows: maxR - minR + 1 };
}

/** Cuts the chart to its content; says so when there is nothing to cut. */
export function trimEdges(core: EditorCore): boolean {
  const box = contentBox(core);
  const g = core.pattern.grid;
  if (!box || (box.cols === g.cols && box.rows === g.rows)) {
    showToast(core, core.t("toast.nothingToTrim"));
    return false;
  }
  const deltas = {
    left: -box.col,
    top: -box.row,
    right: -(g.cols - box.col - box.cols),
    bottom: -(g.rows - box.row - box.rows),
  };
  const done = runAction(core, core.t("history.trim"), "resizeCanvas", () => core.doc.execute(resizeCanvas(deltas)));
  if (done)
    undoToast(
      core,
      core.t("toast.trimmed", { cols: box.cols, rows: box.rows, cellsPlural: cellsNoun(core.t, core.pattern.craft) }),
    );
  return done;
}

/**
 * How many rows (or columns) may still be inserted: 0 when the chart is at
 * its limit, so that no insert is offered that the limit would refuse.
 */
export function insertLineMax(core: EditorCore, kind: LineKind): number {
  const g = core.pattern.grid;
  return Math.max(0, MAX_LINES - (kind === "row" ? g.rows : g.cols));
}

/** Inserts `count` lines at `at`, clamped to what fits; false when none fits. */
export function insertLine(core: EditorCore, kind: LineKind, at: number, count: number): boolean {
  const n = Math.min(Math.max(1, Math.round(count) || 1), insertLineMax(core, kind));
  if (n < 1) return false;
  const label = core.t(kind === "row" ? "history.insertRowsCount" : "history.insertColsCount", { count: n });
  return runAction(core, label, kind === "row" ? "insertRows" : "insertCols", () => {
    core.doc.execute(kind === "row" ? insertRows(at, n) : insertCols(at, n));
    const clear = clearKey(core);
    if (clear === 0) return;
    const { cols } = core.pattern.grid;
    const indices: number[] = [];
    if (kind === "row") for (let i = at * cols; i < (at + n) * cols; i++) indices.push(i);
    else for (let r = 0; r < core.pattern.grid.rows; r++) for (let c = at; c < at + n; c++) indices.push(r * cols + c);
    core.doc.execute(setCells(indices, clear as PaletteKey));
  });
}

/** Deletes one row or column; the chart's last row (or column) stays. */
export function deleteLine(core: EditorCore, kind: LineKind, index: number): boolean {
  const g = core.pattern.grid;
  const n = kind === "row" ? g.rows : g.cols;
  if (n <= 1 || index < 0 || index >= n) return false;
  const label = core.t(kind === "row" ? "history.deleteRow" : "history.deleteCol");
  return runAction(core, label, kind === "row" ? "deleteRows" : "deleteCols", () =>
    core.doc.execute(kind === "row" ? deleteRows(index, 1) : deleteCols(index, 1)),
  );
}
