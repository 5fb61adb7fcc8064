// The gradient tool: a drag paints the draft from a start cell to an end
// cell as a gradient layer; a click on a gradient layer opens it, and the
// settings of an opened layer change that layer.
import { addGradientLayer, readLayers, updateGradient, type GradientFill } from "../../document";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { canEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { runAction } from "../gateway/run";
import { gradientCells } from "../../chart-tools";
import type { PointerSession } from "../paint";
import { snapStraight } from "../raster";
import { setTool } from "../tools/tools";
import { gradientStepColors, patchedGradient, type GradientDraft } from "./colors";
import { addMissingGradientColors, nearestPaletteKeys, resolveGradientPaletteKeys } from "./palette";

/** A drag shorter than this (in screen pixels) is a click. */
export const CLICK_PX = 5;

type Line = Pick<GradientFill, "start" | "end">;

export const canEditGradients = (core: EditorCore): boolean => core.isAdvanced();

/** The gradient fill of a layer, or undefined when it is no gradient layer. */
export function gradientLayerSpec(core: EditorCore, id: string | undefined): GradientFill | undefined {
  const layer = id === undefined ? undefined : readLayers(core.pattern)?.get(id);
  return layer?.kind === "stitch" ? layer.gradient : undefined;
}

/** With the gradient tool: the active layer when it is a gradient layer the tool was not detached from. */
export function editingGradientLayer(core: EditorCore): { readonly id: string; readonly spec: GradientFill } | null {
  if (core.ui.tool !== "gradient") return null;
  const id = core.doc.activeLayerId;
  const spec = gradientLayerSpec(core, id);
  return id !== undefined && spec && id !== core.ui.gradientDetachedLayer ? { id, spec } : null;
}

/** The gradient layer showing a cell, or undefined. */
export function gradientLayerAtCell(core: EditorCore, cell: CellPoint): string | undefined {
  const stack = readLayers(core.pattern);
  if (!stack) return undefined;
  const at = stack.sourceIndexAt(cell.row * core.pattern.grid.cols + cell.col);
  const layer = at < 0 ? undefined : stack.layers[at];
  return layer?.kind === "stitch" && layer.gradient ? layer.id : undefined;
}

/** The gradient's cells over the whole grid (only the selected cells when there is a selection); 0 outside it. */
export function gradientRenderedCells(
  core: EditorCore,
  spec: Pick<GradientDraft, "type" | "blend">,
  line: Line,
  keys: readonly number[],
): Uint16Array {
  const { grid } = core.pattern;
  const selection = core.doc.selection;
  const target = selection
    ? {
        rect: { col: selection.col, row: selection.row, cols: selection.cols, rows: selection.rows },
        mask: selection.mask,
      }
    : {};
  return gradientCells(spec, target, grid, keys, {
    start: line.start,
    end: line.end,
    cellAspect: grid.cellAspect || 1,
  });
}

/** A gradient's step colours as the nearest palette keys at any distance (the first palette key when none is near): what a preview paints with. */
export function previewKeys(core: EditorCore, gradient: GradientDraft): number[] {
  return nearestPaletteKeys(core.pattern, gradientStepColors(gradient)).map(
    (k) => k || (core.pattern.palette[0]?.key ?? 0),
  );
}

/** The chart's cells with the draft painted over them in the nearest palette colours. */
export function gradientPreviewComposite(core: EditorCore, line: Line): Uint16Array {
  const draft = core.ui.gradientDraft;
  const painted = gradientRenderedCells(core, draft, line, previewKeys(core, draft));
  const out = core.pattern.cells.slice();
  for (let i = 0; i < out.length; i++) if (painted[i] !== 0) out[i] = painted[i];
  return out;
}

/**
 * Paints the draft from start to end as a new gradient layer above the
 * active one, adding the colours the palette lacks in the same undo step.
 * False when editing is blocked, the line has no length or nothing would be
 * painted.
 */
export function commitGradient(core: EditorCore, start: CellPoint, end: CellPoint): boolean {
  if (!canEdit(core) || (start.col === end.col && start.row === end.row)) return false;
  const draft = core.ui.gradientDraft;
  const line = { start: { col: start.col, row: start.row }, end: { col: end.col, row: end.row } };
  const { keys, missing } = resolveGradientPaletteKeys(core, gradientStepColors(draft));
  const cells = gradientRenderedCells(core, draft, line, keys);
  if (!cells.some((k) => k !== 0)) return false;
  const label = core.t("history.gradient");
  const added = runAction(core, label, "layer.addGradient", () => {
    addMissingGradientColors(core, missing);
    core.doc.execute(
      addGradientLayer({
        cells,
        spec: { ...structuredClone(draft), ...line },
        aboveId: core.doc.activeLayerId,
        label,
        backgroundName: "Background",
      }),
    );
  });
  if (added) {
    core.store.set({ gradientDetachedLayer: null });
    showToast(core, core.t("gradient.toast.added"));
  }
  return added;
}

/** Opens a gradient layer for editing with the gradient tool; false when it cannot be. */
export function editGradientLayer(core: EditorCore, id: string): boolean {
  if (!canEditGradients(core) || !gradientLayerSpec(core, id)) return false;
  setTool(core, "gradient");
  if (core.ui.tool !== "gradient") return false;
  core.doc.setActiveLayer(id);
  core.store.set({ gradientDetachedLayer: null, gradientLineSelectedStop: null });
  core.queueFrame();
  return true;
}

/** While a gradient layer is open: leaves it, so the next drag paints a new gradient. */
export function newGradient(core: EditorCore): void {
  const editing = editingGradientLayer(core);
  if (!editing) return;
  core.setPreviewCells(null, "gradient");
  core.store.set({
    gradientDetachedLayer: editing.id,
    gradientLineDraft: null,
    gradientLineSelectedStop: null,
    gradientEditorFocusStop: null,
  });
}

/** Redraws a gradient layer with new gradient settings as one undo step; nothing when they are unchanged. */
export function updateGradientLayer(core: EditorCore, id: string, before: GradientFill, spec: GradientFill): boolean {
  if (JSON.stringify(before) === JSON.stringify(spec) || !canEdit(core)) return false;
  const { keys, missing } = resolveGradientPaletteKeys(core, gradientStepColors(spec));
  const cells = gradientRenderedCells(core, spec, spec, keys);
  const label = core.t("history.gradient.update");
  return runAction(core, label, "layer.updateGradient", () => {
    addMissingGradientColors(core, missing);
    core.doc.execute(updateGradient(id, cells, spec, label));
  });
}

/**
 * The gradient panel's and editor's changes: the draft's, or the opened
 * layer's (one undo step each). A field given as undefined is removed.
 */
export function applyGradientSettings(core: EditorCore, patch: Partial<GradientDraft>): boolean {
  const editing = editingGradientLayer(core);
  if (!editing) {
    core.store.set((s) => ({ gradientDraft: patchedGradient(s.gradientDraft, patch) }));
    return true;
  }
  return updateGradientLayer(core, editing.id, editing.spec, patchedGradient(editing.spec, patch));
}

/** The gradient being shown in the panel: the opened layer's, else the draft. */
export function shownGradient(core: EditorCore): GradientDraft {
  return editingGradientLayer(core)?.spec ?? core.ui.gradientDraft;
}

/**
 * A contact of the gradient tool. While the pointer has moved no more than
 * a click, nothing shows; then the draft is previewed from the press cell to
 * the pointer's (Shift at the press keeps the line straight or at 45°). A
 * click on a gradient layer opens it; a drag adds the gradient.
 */
export function gradientSession(
  core: EditorCore,
  start: CellPoint,
  client: { readonly x: number; readonly y: number },
  straight: boolean,
): PointerSession {
  let end: CellPoint = { col: start.col, row: start.row };
  let moved = 0;
  let live = true;
  const line = (): Line => ({ start, end: straight ? snapStraight(start, end) : end });
  const clear = (): void => core.setPreviewCells(null, "gradient");
  return {
    sample(col, row, _fx, _fy, _inside, predicted) {
      if (predicted || !live) return;
      const at = core.pointer.lastPointer;
      if (at) moved = Math.max(moved, Math.hypot(at.x - client.x, at.y - client.y));
      end = { col, row };
    },
    flush() {
      if (live && moved > CLICK_PX) core.setPreviewCells(gradientPreviewComposite(core, line()), "gradient");
    },
    end() {
      if (!live) return;
      live = false;
      clear();
      if (moved <= CLICK_PX) {
        const layer = gradientLayerAtCell(core, start);
        if (layer) editGradientLayer(core, layer);
        return;
      }
      const { start: from, end: to } = line();
      commitGradient(core, from, to);
    },
    cancel() {
      live = false;
      clear();
    },
  };
}
