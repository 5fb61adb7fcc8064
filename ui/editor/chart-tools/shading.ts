/**
 * Region shading from the editor: plans the selected artwork of the active
 * layer (in the worker for big selections), previews the shaded cells with
 * the new shades, plans again shortly after the last change of a control and
 * writes the plan, new shades included, as one undoable step. A plan made on
 * a chart that has since changed is never written: the tool closes and says so.
 */
import { isCoreError, maskIndices, noStitchOf, type CellMask, type Pattern } from "../../document";
import {
  createShadingPlanner,
  nameShadingEntries,
  SHADING_START_OPTIONS,
  shadingCommand,
  type ShadingOptions,
  type ShadingPlanner,
  type ShadingResult,
} from "../../chart-tools";
import type { EditorCore } from "../core/core";
import { canEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { performCommand } from "../gateway/run";
import { undoToast } from "../gateway/undo";
import { activeCells, activeLayerKey, previewChanges } from "./layer-view";

export interface ShadingState {
  readonly options: ShadingOptions;
  /** "before" shows the chart unchanged, "after" the plan. */
  readonly show: "before" | "after";
  readonly busy: boolean;
  readonly failed: boolean;
  readonly result: ShadingResult | null;
  /** The selection minus its background cells, as planned. */
  readonly area: CellMask;
  readonly layerId: string | null;
  readonly revision: number;
}

export type ShadingPatch = Partial<
  Pick<ShadingOptions, "lightAngle" | "roundness" | "shadowDepth" | "highlightShine" | "tonesPerColour">
>;

/** Controls plan again this long after their last change. */
export const SHADING_REPLAN_MS = 40;

/** The selection without the cells that show the chart's background colour (or nothing); null when nothing is left. */
export function shadingArea(core: EditorCore, selection: CellMask, cells: Uint16Array): CellMask | null {
  const { cols, rows } = core.pattern.grid;
  const background = core.pattern.craft === "crossStitch" ? 0 : core.backgroundKey();
  const mask = new Uint8Array(selection.cols * selection.rows);
  let any = false;
  for (const i of maskIndices(selection, cols, rows)) {
    const key = cells[i]!;
    if (key === 0 || key === background) continue;
    mask[(Math.floor(i / cols) - selection.row) * selection.cols + ((i % cols) - selection.col)] = 1;
    any = true;
  }
  return any ? { col: selection.col, row: selection.row, cols: selection.cols, rows: selection.rows, mask } : null;
}

/** Cells marked as not stitched, which shading reads as empty. */
function noStitchTest(pattern: Pattern): (index: number) => boolean {
  const marked = new Set(noStitchOf(pattern)?.marked() ?? []);
  return (index) => marked.has(index);
}

export class ShadingReview {
  private asked = 0;
  private timer: ReturnType<typeof setTimeout> | undefined;

  constructor(
    private readonly core: EditorCore,
    private readonly planner: ShadingPlanner = createShadingPlanner(),
    private readonly closeOthers: () => void = () => undefined,
  ) {}

  get state(): ShadingState | null {
    return this.core.ui.regionShading as ShadingState | null;
  }

  /** Opens the tool on the selection; "Select an area first." when it holds no artwork. */
  start(): void {
    const core = this.core;
    if (!canEdit(core)) return;
    core.commitFloat();
    core.finishDraft();
    const selection = core.doc.selection;
    const area = selection ? shadingArea(core, selection, this.plannedCells()) : null;
    if (!area) {
      showToast(core, core.t("toast.nothingSelected"));
      return;
    }
    this.closeOthers();
    const state: ShadingState = {
      options: SHADING_START_OPTIONS,
      show: "after",
      busy: true,
      failed: false,
      result: null,
      area,
      layerId: activeLayerKey(core),
      revision: core.doc.revision,
    };
    core.store.set({ regionShading: state });
    void this.plan();
  }

  /** Changes the lighting; plans again once the controls rest. */
  update(patch: ShadingPatch): void {
    const state = this.state;
    if (!state) return;
    this.core.store.set({ regionShading: { ...state, options: { ...state.options, ...patch }, busy: true } });
    clearTimeout(this.timer);
    this.timer = setTimeout(() => void this.plan(), SHADING_REPLAN_MS);
  }

  /** Shows the chart unchanged or with the plan. */
  setShow(show: ShadingState["show"]): void {
    const state = this.state;
    if (!state) return;
    this.core.store.set({ regionShading: { ...state, show } });
    this.preview();
  }

  /** The active layer's cells with cells marked as not stitched as 0. */
  private plannedCells(): Uint16Array {
    const cells = activeCells(this.core);
    const marks = noStitchOf(this.core.pattern);
    if (marks) for (const i of marks.marked()) cells[i] = 0;
    return cells;
  }

  private async plan(): Promise<void> {
    const core = this.core;
    const state = this.state;
    if (!state) return;
    const id = ++this.asked;
    const grid = { ...core.pattern.grid };
    const source = { grid, cells: this.plannedCells(), palette: structuredClone(core.pattern.palette) };
    let result: ShadingResult | null = null;
    try {
      const reply = await this.planner.request({ grid: source, selection: state.area, options: state.options });
      if ("result" in reply) result = nameShadingEntries(reply.result, (key, params) => core.t(key, params));
    } catch {
      result = null;
    }
    const now = this.state;
    if (id !== this.asked || !now) return;
    if (this.stale(now)) {
      this.closeStale();
      return;
    }
    core.store.set({ regionShading: { ...now, busy: false, failed: result === null, result } });
    this.preview();
  }

  private stale(state: ShadingState): boolean {
    return state.revision !== this.core.doc.revision || state.layerId !== activeLayerKey(this.core);
  }

  private preview(): void {
    const state = this.state;
    const result = state?.show === "after" ? state.result : null;
    previewChanges(
      this.core,
      result?.changes ?? [],
      "shading",
      result ? [...this.core.pattern.palette, ...result.newPaletteEntries] : undefined,
    );
  }

  /** Writes the plan as one step; true when the chart changed. */
  apply(): boolean {
    const core = this.core;
    const state = this.state;
    if (!state?.result || state.busy || state.result.changes.length === 0 || !canEdit(core)) return false;
    if (this.stale(state)) {
      this.closeStale();
      return false;
    }
    const label = core.t("shading.title");
    const command = shadingCommand(state.result, label, noStitchTest);
    this.close();
    let done: boolean;
    try {
      done = performCommand(core, command, label);
    } catch (error) {
      if (!isCoreError(error, "INVALID_ARGUMENT")) throw error;
      showToast(core, core.t("enhance.stale"));
      return false;
    }
    if (done) undoToast(core, core.t("shading.done"));
    return done;
  }

  close(): void {
    clearTimeout(this.timer);
    this.asked++;
    this.core.closeChartTool("regionShading", "shading");
    this.core.markViewDirty();
  }

  dispose(): void {
    this.close();
    this.planner.dispose();
  }

  private closeStale(): void {
    this.close();
    showToast(this.core, this.core.t("enhance.stale"));
  }
}
