// The line of an opened gradient layer on the canvas: where its ends are
// on screen, and a drag of an end as a draft that previews the redrawn
// gradient and changes the layer once, when it ends.
import { readLayers, type GradientFill } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { hitAt } from "../core/hit";
import { editingGradientLayer, gradientRenderedCells, previewKeys, updateGradientLayer } from "./tool";

const sameCell = (a: CellPoint, b: CellPoint): boolean => a.col === b.col && a.row === b.row;

export interface ScreenPoint {
  readonly x: number;
  readonly y: number;
}

/** The gradient whose line is shown: the line being dragged, else the opened layer's; null when no layer is open. */
export function gradientLineSpec(core: EditorCore): GradientFill | null {
  const editing = editingGradientLayer(core);
  return editing ? (core.ui.gradientLineDraft ?? editing.spec) : null;
}

export type LineEnd = "start" | "end";

/**
 * What a gradient line on the canvas edits: the opened gradient layer's, or
 * the open text's gradient fill. Its ends are chart cells; a drag changes a
 * working copy and is kept, as one undo step, only when it ends.
 */
export interface GradientLineTarget {
  readonly start: CellPoint;
  readonly end: CellPoint;
  /** Starts a drag; false when the line cannot be dragged now. */
  begin(): boolean;
  /** Moves an end of the working copy to a cell. */
  drag(end: LineEnd, cell: CellPoint): void;
  /** Ends the drag and keeps it. */
  commit(): void;
  /** Ends the drag and leaves the gradient as it was. */
  cancel(): void;
  /** Moves an end to a cell from the keyboard, one step. */
  step(end: LineEnd, cell: CellPoint): void;
}

/** Client points of the centres of two cells; null without a renderer. */
export function lineOnScreen(
  core: EditorCore,
  start: CellPoint,
  end: CellPoint,
): { readonly start: ScreenPoint; readonly end: ScreenPoint } | null {
  const renderer = core.renderer;
  if (!renderer) return null;
  const centre = ({ col, row }: CellPoint): ScreenPoint => {
    const box = renderer.clientRectForCell(col, row);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  return { start: centre(start), end: centre(end) };
}

/** Client points of the centres of the line's start and end cells; null without an opened layer or a renderer. */
export function gradientLineScreen(
  core: EditorCore,
): { readonly start: ScreenPoint; readonly end: ScreenPoint } | null {
  const spec = gradientLineSpec(core);
  return spec ? lineOnScreen(core, spec.start, spec.end) : null;
}

/** The cell whose centre is nearest a client point (the nearest cell of the chart when the point is off it). */
export function gradientHandleCellAt(core: EditorCore, x: number, y: number): CellPoint | null {
  const hit = hitAt(core, x, y, "clamp");
  return hit ? { col: hit.col, row: hit.row } : null;
}

/** Starts a drag of the line: a copy of the opened layer's gradient becomes the draft (once). */
export function beginGradientLineDrag(core: EditorCore): boolean {
  const editing = editingGradientLayer(core);
  if (!editing) return false;
  if (!core.ui.gradientLineDraft) core.store.set({ gradientLineDraft: structuredClone(editing.spec) });
  return true;
}

/**
 * The chart as it would look with the layer's gradient redrawn: the new
 * gradient over the layers below it, in the nearest palette colours, under
 * whatever visible layers above it cover.
 */
function linePreview(core: EditorCore, id: string, spec: GradientFill): Uint16Array {
  const out = core.pattern.cells.slice();
  const stack = readLayers(core.pattern);
  if (!stack) return out;
  const at = stack.indexOf(id);
  const painted = gradientRenderedCells(core, spec, spec, previewKeys(core, spec));
  const below = stack.composite(id);
  const top = at === stack.layers.length - 1;
  for (let i = 0; i < out.length; i++) if (top || stack.sourceIndexAt(i) <= at) out[i] = painted[i] || below[i];
  return out;
}

/** Changes the draft and previews the redrawn gradient on the chart. */
export function updateGradientLineDraft(core: EditorCore, patch: Partial<GradientFill>): void {
  const editing = editingGradientLayer(core);
  const draft = core.ui.gradientLineDraft;
  if (!editing || !draft) return;
  const next = { ...draft, ...patch };
  core.store.set({ gradientLineDraft: next });
  core.setPreviewCells(sameCell(next.start, next.end) ? null : linePreview(core, editing.id, next), "gradient");
}

/** Drops the draft and its preview; the layer is left as it was. */
export function cancelGradientLineDrag(core: EditorCore): void {
  core.setPreviewCells(null, "gradient");
  if (core.ui.gradientLineDraft) core.store.set({ gradientLineDraft: null });
}

/**
 * Ends the drag: the layer takes the draft as one undo step. Nothing when
 * it is unchanged, when editing is blocked, or when both ends met in one
 * cell (a gradient needs a line).
 */
export function commitGradientLineDrag(core: EditorCore): boolean {
  const editing = editingGradientLayer(core);
  const draft = core.ui.gradientLineDraft;
  cancelGradientLineDrag(core);
  if (!editing || !draft || sameCell(draft.start, draft.end)) return false;
  return updateGradientLayer(core, editing.id, editing.spec, draft);
}

/** Moves one end of the opened layer's line to a cell as one undo step (the keyboard's way to drag it). */
export function moveGradientLineEnd(core: EditorCore, which: "start" | "end", cell: CellPoint): boolean {
  if (!beginGradientLineDrag(core)) return false;
  updateGradientLineDraft(core, { [which]: { col: cell.col, row: cell.row } });
  return commitGradientLineDrag(core);
}

/** The opened gradient layer's line as the canvas drags it; null when no layer is open. */
export function gradientLayerLine(core: EditorCore): GradientLineTarget | null {
  const spec = gradientLineSpec(core);
  if (!spec) return null;
  return {
    start: spec.start,
    end: spec.end,
    begin: () => beginGradientLineDrag(core),
    drag: (end, cell) => {
      const now = core.ui.gradientLineDraft?.[end];
      if (!now || !sameCell(now, cell)) updateGradientLineDraft(core, { [end]: cell });
    },
    commit: () => void commitGradientLineDrag(core),
    cancel: () => cancelGradientLineDrag(core),
    step: (end, cell) => void moveGradientLineEnd(core, end, cell),
  };
}
