// The no-stitch tool (a brush, a box or a tapped area that marks or
// unmarks cells) and the selection and whole-chart marking commands.
import {
  blankUnmarkedCount,
  clearUnderMarks,
  floodFillCells,
  markBlanksNoStitch,
  markNoStitch,
  markSelectionNoStitch as markSelectionCommand,
  maskIndices,
  noStitchAvailable,
  noStitchOf,
  unmarkNoStitch,
  type DocumentCommand,
} from "../../document";
import type { EditorCore } from "../core/core";
import { showToast } from "../gateway/notices";
import { performCommand } from "../gateway/run";
import { cellsCount } from "../helpers";
import type { PointerSession, StartCell } from "../paint";
import { LiveEdit } from "../paint/live-edit";
import { rectCells, StrokeRasterizer } from "../raster";
import { marksLabel } from "./labels";

const MARK_CLASS = 0x10000;

const marksCommand = (unmark: boolean, indices: ArrayLike<number>): DocumentCommand =>
  unmark ? unmarkNoStitch(indices) : markNoStitch(indices);

/** Whether each cell is marked (all false without marks). */
function markedTest(core: EditorCore): (index: number) => boolean {
  const mask = noStitchOf(core.pattern)?.mask;
  return mask ? (i) => mask[i] !== 0 : () => false;
}

/** How many of the cells a mark (or unmark) would change. */
function changingCount(core: EditorCore, indices: ArrayLike<number>, unmark: boolean): number {
  const marked = markedTest(core);
  let count = 0;
  for (let i = 0; i < indices.length; i++) if (marked(indices[i]) === unmark) count++;
  return count;
}

/**
 * The area a tap marks or unmarks: nothing when the tapped cell's state does
 * not fit; else the cells reached through the four edge neighbours, through
 * marked cells when unmarking, through unmarked cells of the tapped cell's
 * colour when marking.
 */
export function noStitchArea(
  core: EditorCore,
  cell: { readonly col: number; readonly row: number },
  unmark: boolean,
): number[] {
  const { cols, rows } = core.pattern.grid;
  if (cell.col < 0 || cell.row < 0 || cell.col >= cols || cell.row >= rows) return [];
  const marked = markedTest(core);
  if (marked(cell.row * cols + cell.col) !== unmark) return [];
  // Every mark is one class above the 16-bit keys, so the region of a mark is the connected marks and that of a key stops at marks.
  const classes = Uint32Array.from(core.pattern.cells);
  for (let i = 0; i < classes.length; i++) if (marked(i)) classes[i] = MARK_CLASS;
  return Array.from(floodFillCells(classes, cols, rows, cell.col, cell.row)).sort((a, b) => a - b);
}

/** Marks or unmarks cells as one undo step labelled with how many change; false when none would. */
function applyMarks(
  core: EditorCore,
  indices: ArrayLike<number>,
  unmark: boolean,
  count = changingCount(core, indices, unmark),
): boolean {
  if (indices.length === 0 || count === 0) return false;
  return performCommand(core, marksCommand(unmark, indices), marksLabel(core, unmark, count));
}

/** A tap: the area under it, when the pointer stays in the pressed cell. */
function areaSession(core: EditorCore, start: StartCell, unmark: boolean): PointerSession {
  let held = true;
  return {
    sample(col, row, _fx, _fy, _inside, predicted) {
      if (!predicted && (col !== start.col || row !== start.row)) held = false;
    },
    flush() {},
    end() {
      if (held) applyMarks(core, noStitchArea(core, start, unmark), unmark);
      held = false;
    },
    cancel() {
      held = false;
    },
  };
}

function boxIndices(core: EditorCore, a: { col: number; row: number }, b: { col: number; row: number }): number[] {
  const { cols, rows } = core.pattern.grid;
  const clamp = (v: number, max: number): number => Math.min(max - 1, Math.max(0, v));
  const pairs = rectCells(a.col, a.row, clamp(b.col, cols), clamp(b.row, rows), true);
  const out: number[] = [];
  for (let i = 0; i < pairs.length; i += 2) out.push(pairs[i + 1] * cols + pairs[i]);
  return out;
}

/** A box from the press to the pointer, shown marked while it moves; the end writes it as one step counting the whole box. */
function boxSession(core: EditorCore, start: StartCell, unmark: boolean): PointerSession {
  const live = new LiveEdit(core.doc, marksLabel(core, unmark, 0));
  let corner = { col: start.col, row: start.row };
  let shown = "";
  return {
    sample(col, row, _fx, _fy, _inside, predicted) {
      if (!predicted) corner = { col, row };
    },
    flush() {
      const key = `${corner.col},${corner.row}`;
      if (!live.isOpen || key === shown) return;
      shown = key;
      live.rollback();
      core.doc.execute(marksCommand(unmark, boxIndices(core, start, corner)));
    },
    end() {
      if (!live.close()) return;
      const box = boxIndices(core, start, corner);
      if (changingCount(core, box, unmark) > 0)
        performCommand(core, marksCommand(unmark, box), marksLabel(core, unmark, box.length));
    },
    cancel: () => void live.close(),
  };
}

/** A brush stroke: each frame's new cells shown at once; the end writes the whole stroke as one step counting the cells that change. */
function brushSession(core: EditorCore, start: StartCell, unmark: boolean): PointerSession {
  const { cols, rows } = core.pattern.grid;
  const raster = new StrokeRasterizer({ cols, rows, brushSize: core.ui.noStitchSize });
  const live = new LiveEdit(core.doc, marksLabel(core, unmark, 0));
  raster.addSample(start.col, start.row, start.fx, start.fy);
  const flush = (): void => {
    if (!live.isOpen || !raster.hasPending()) return;
    core.doc.execute(marksCommand(unmark, raster.takePending()));
  };
  flush();
  return {
    sample(col, row, fx, fy, _inside, predicted) {
      if (!predicted && live.isOpen) raster.addSample(col, row, fx, fy);
    },
    flush,
    end() {
      if (live.close()) applyMarks(core, raster.cells(), unmark);
    },
    cancel: () => void live.close(),
  };
}

/** The no-stitch tool's contact; unmarking in the "unmark" mode, with Alt or a pen's eraser. */
export function noStitchSession(core: EditorCore, start: StartCell, unmark: boolean): PointerSession {
  const mode = core.ui.noStitchMode;
  const off = unmark || mode === "unmark";
  if (mode === "fillArea") return areaSession(core, start, off);
  if (mode === "box") return boxSession(core, start, off);
  return brushSession(core, start, off);
}

const selectionReady = (core: EditorCore): boolean =>
  core.doc.selection !== undefined && noStitchAvailable(core.pattern.craft);

/** Marks the cells of a list as one step under the selection's label; tells how many became marked. */
function markListed(core: EditorCore, command: DocumentCommand, indices: ArrayLike<number>): number {
  const count = changingCount(core, indices, false);
  if (count === 0 || !performCommand(core, command, core.t("history.noStitch.markSelection"))) return 0;
  showToast(core, core.t("noStitch.toast.marked", { cells: cellsCount(core.t, core.pattern.craft, count) }));
  return count;
}

/** Marks the selected cells; answers how many were newly marked. */
export function markSelectionNoStitch(core: EditorCore): number {
  const selection = core.doc.selection;
  if (!selection || !selectionReady(core)) return 0;
  const { cols, rows } = core.pattern.grid;
  return markListed(core, markSelectionCommand(selection), maskIndices(selection, cols, rows));
}

/** Marks every cell outside the selection; answers how many were newly marked. */
export function markOutsideSelectionNoStitch(core: EditorCore): number {
  const selection = core.doc.selection;
  if (!selection || !selectionReady(core)) return 0;
  const { cols, rows } = core.pattern.grid;
  const inside = new Uint8Array(cols * rows);
  for (const i of maskIndices(selection, cols, rows)) inside[i] = 1;
  const outside: number[] = [];
  for (let i = 0; i < inside.length; i++) if (!inside[i]) outside.push(i);
  return markListed(core, markNoStitch(outside), outside);
}

export function clearColorsUnderMarks(core: EditorCore): boolean {
  return performCommand(core, clearUnderMarks(), core.t("history.noStitch.clearUnder"));
}

/** Marks every empty cell that is not marked yet. */
export function markBlankSquares(core: EditorCore): boolean {
  const count = blankUnmarkedCount(core.pattern);
  if (count === 0) return false;
  return performCommand(
    core,
    markBlanksNoStitch(),
    core.t("history.noStitch.markBlanks", { cells: cellsCount(core.t, core.pattern.craft, count) }),
  );
}
