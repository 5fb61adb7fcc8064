/**
 * Add outline from the editor: keeps the outline draft while its panel is
 * open, plans it on every change (the planner is fast enough to run on the
 * interface thread), previews the band over the chart and writes it as a
 * new "Outline" layer above the active layer in one undoable step. A draft
 * opened on one layer never writes onto another: switching layers ends it.
 */
import { addOutlineLayer, readLayers, type DocumentChange } from "../../document";
import {
  clampOutlineWidth,
  newOutlineDraft,
  normalizeOutlineLimits,
  outlineLayerCells,
  outlineSpec,
  planOutlineDraft,
  type OutlineChart,
  type OutlineDraft,
  type OutlineGrid,
  type OutlineLimits,
  type OutlinePlan,
} from "../../chart-tools";
import type { EditorCore } from "../core/core";
import { canEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { performCommand } from "../gateway/run";
import { undoToast } from "../gateway/undo";
import { LAYERS_CONFIG } from "../layers/operations";
import { selectionBytes } from "./close-lines";
import { activeLayerKey, previewChanges } from "./layer-view";
import { offerReopen, returnToReviewTool } from "./reopen";
import type { ToolId } from "../core/tool-state";

export interface OutlineState {
  readonly draft: OutlineDraft;
  /** None while no colour is chosen or the draft's selection no longer fits the chart. */
  readonly plan: OutlinePlan | null;
}

export type OutlinePatch = Partial<
  Pick<OutlineDraft, "scope" | "key" | "width" | "craftReal" | "side" | "corners" | "background">
>;

/**
 * The chart as the outline sees it: the layers up to and including the
 * active one (the outline goes right above it), or the chart's cells
 * without layers.
 */
export function outlinePlanningGrid(core: EditorCore): OutlineGrid {
  const { cols, rows } = core.pattern.grid;
  const stack = readLayers(core.pattern);
  const at = stack ? stack.indexOf(core.doc.activeLayerId ?? "") : -1;
  if (!stack || at < 0) return { cols, rows, cells: core.pattern.cells.slice() };
  const cells = new Uint16Array(cols * rows);
  stack.compositeInto(cells, undefined, stack.layers[at + 1]?.id);
  return { cols, rows, cells };
}

/** The background the chart names: its background colour on crafts that have one, when that colour is in the palette. */
function chosenBackground(core: EditorCore): number | null {
  if (core.pattern.craft === "crossStitch") return null;
  const key = core.backgroundKey();
  return key !== 0 && core.entry(key) ? key : null;
}

export class OutlineReview {
  private offDoc: (() => void) | null = null;
  private writing = false;

  constructor(
    private readonly core: EditorCore,
    private readonly closeOthers: () => void = () => undefined,
  ) {}

  get state(): OutlineState | null {
    return this.core.ui.outline as OutlineState | null;
  }

  get limits(): OutlineLimits {
    return normalizeOutlineLimits(this.core.props.outline);
  }

  private get chart(): OutlineChart {
    const { cellAspect, offset } = this.core.pattern.grid;
    return { cellAspect, offset };
  }

  /** Opens the panel with a new draft; with no colour left to outline in, the add-colour popover opens too. */
  start(): void {
    const core = this.core;
    if (!canEdit(core)) return;
    const { cols, rows } = core.pattern.grid;
    const selection = core.doc.selection;
    const { draft, wantsBlack } = newOutlineDraft({
      grid: outlinePlanningGrid(core),
      chart: this.chart,
      palette: core.pattern.palette,
      selection: selection ? selectionBytes(selection, cols, rows) : null,
      background: chosenBackground(core),
      currentKey: core.ui.currentKey,
      layerId: activeLayerKey(core),
    });
    this.open(draft);
    if (wantsBlack) core.store.set({ addColorOpen: true, addColorSeed: null });
  }

  /** Shows a draft: the other chart tools close, a floating block is placed first. */
  open(draft: OutlineDraft): void {
    const core = this.core;
    core.commitFloat();
    core.finishDraft();
    this.closeOthers();
    this.offDoc ??= core.doc.subscribe((changes) => this.documentChanged(changes));
    this.show(draft);
  }

  /** One control's change: the width rounded into 1..the limit, a chosen background no longer guessed. */
  update(patch: OutlinePatch): void {
    const state = this.state;
    if (!state) return;
    const next: OutlineDraft = {
      ...state.draft,
      ...patch,
      ...(patch.width !== undefined ? { width: clampOutlineWidth(patch.width, this.limits.maxWidth) } : {}),
      ...("background" in patch ? { guessed: false } : {}),
    };
    this.show(next);
  }

  /** Writes the outline as a new layer; true when the chart changed. A draft from another layer writes nothing. */
  apply(): boolean {
    const core = this.core;
    const state = this.state;
    if (!state || !canEdit(core)) return false;
    if (state.draft.layerId !== activeLayerKey(core)) {
      this.cancel();
      return false;
    }
    const plan = this.planOf(state.draft);
    this.cancel();
    if (!plan || plan.changes.length === 0) return false;
    const { cols, rows } = core.pattern.grid;
    const label = core.t("history.outline");
    this.writing = true;
    let done: boolean;
    try {
      const command = addOutlineLayer({
        cells: outlineLayerCells(plan, cols, rows),
        spec: outlineSpec(state.draft),
        name: core.t("layers.outline.name"),
        aboveId: core.doc.activeLayerId,
        label,
        backgroundName: core.t("layers.default.background"),
        maxLayers: LAYERS_CONFIG.maxLayers,
      });
      done = performCommand(core, command, label);
    } finally {
      this.writing = false;
    }
    if (done)
      undoToast(
        core,
        core.t("outline.done", { cells: core.t(`noun.cells.${core.pattern.craft}`, { count: plan.changes.length }) }),
      );
    return done;
  }

  cancel(): void {
    this.offDoc?.();
    this.offDoc = null;
    this.core.closeChartTool("outline", "outline");
    this.core.markViewDirty();
  }

  /** Another tool's panel comes up: an open draft closes with "Open it again" on its toast. */
  leaveForTool(toolThen: ToolId): void {
    const state = this.state;
    if (!state) return;
    this.cancel();
    offerReopen(this.core, "outline.closed", () => this.reopen(state.draft, toolThen));
  }

  /** Shows a left draft again on the tool used then, unless the chart's size or the active layer changed since. */
  private reopen(draft: OutlineDraft, toolThen: ToolId): void {
    const core = this.core;
    const { cols, rows } = core.pattern.grid;
    if (draft.layerId !== activeLayerKey(core) || (draft.selection && draft.selection.length !== cols * rows)) {
      showToast(core, core.t("outline.stale"));
      return;
    }
    if (!canEdit(core)) return;
    returnToReviewTool(core, toolThen);
    this.open(draft);
  }

  /** Closes the draft when the active layer is no longer the one it was opened on. */
  closeForOtherLayer(): void {
    const state = this.state;
    if (state && state.draft.layerId !== activeLayerKey(this.core)) this.cancel();
  }

  private planOf(draft: OutlineDraft): OutlinePlan | null {
    return planOutlineDraft(outlinePlanningGrid(this.core), draft, this.chart, this.limits) ?? null;
  }

  private show(draft: OutlineDraft): void {
    const plan = this.planOf(draft);
    this.core.store.set({ outline: { draft, plan } satisfies OutlineState });
    previewChanges(this.core, plan?.changes ?? [], "outline");
  }

  /** A new grid ends the draft; changed cells are planned and previewed again. */
  private documentChanged(changes: readonly DocumentChange[]): void {
    const state = this.state;
    if (!state || this.writing) return;
    const kinds = new Set(changes.map((c) => c.kind));
    if (kinds.has("grid")) this.cancel();
    else if (kinds.has("layers") && state.draft.layerId !== activeLayerKey(this.core)) this.cancel();
    else if (kinds.has("cells") || kinds.has("layers") || kinds.has("palette")) this.show(state.draft);
  }
}
