/**
 * Close lines from the editor: plans the active layer (in the worker for big
 * charts), previews the filled cells (or the backstitch lines, drawn by the
 * canvas overlay), plans again on every change in the panel and writes the
 * plan as one undoable step. A plan made on cells that have since changed
 * is never written: the tool closes and says so.
 */
import type { BackstitchLine } from "../../base/vocabulary";
import {
  addBackstitch,
  enhanceCommand,
  maskIndices,
  isPseudoLayerVisible,
  OBJECT_LAYERS,
  readBackstitch,
  setLayerVisible,
  type CellMask,
} from "../../document";
import {
  createCloseLinesPlanner,
  type CloseLinesMode,
  type CloseLinesPlanner,
  type CloseLinesReply,
} from "../../chart-tools";
import type { EditorCore } from "../core/core";
import { canEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { performCommand, runAction } from "../gateway/run";
import { undoToast } from "../gateway/undo";
import { activeCells, activeLayerKey, frozenCells, previewChanges } from "./layer-view";

export interface CloseLinesState {
  readonly mode: CloseLinesMode;
  readonly scope: "chart" | "selection";
  readonly mergeDarks: boolean;
  /** 0 = found by the planner. */
  readonly outlineKey: number;
  readonly busy: boolean;
  readonly reply: CloseLinesReply | null;
  readonly layerId: string | null;
  readonly revision: number;
  /** The cells the plan was made from. */
  readonly source: Uint16Array | null;
}

export type CloseLinesPatch = Partial<Pick<CloseLinesState, "mode" | "scope" | "mergeDarks" | "outlineKey">>;

/** One byte per chart cell, 1 inside the selection. */
export function selectionBytes(selection: CellMask, cols: number, rows: number): Uint8Array {
  const bytes = new Uint8Array(cols * rows);
  for (const i of maskIndices(selection, cols, rows)) bytes[i] = 1;
  return bytes;
}

const sameCells = (a: Uint16Array, b: Uint16Array) => a.length === b.length && a.every((v, i) => v === b[i]);

export class CloseLinesReview {
  constructor(
    private readonly core: EditorCore,
    private readonly planner: CloseLinesPlanner = createCloseLinesPlanner(),
    private readonly closeOthers: () => void = () => undefined,
  ) {}

  get state(): CloseLinesState | null {
    return this.core.ui.closeLines as CloseLinesState | null;
  }

  start(): void {
    const core = this.core;
    if (!canEdit(core)) return;
    core.commitFloat();
    core.finishDraft();
    this.closeOthers();
    const state: CloseLinesState = {
      mode: core.pattern.craft === "crossStitch" ? "backstitch" : "cells",
      scope: core.doc.selection ? "selection" : "chart",
      mergeDarks: false,
      outlineKey: 0,
      busy: true,
      reply: null,
      layerId: activeLayerKey(core),
      revision: core.doc.revision,
      source: null,
    };
    core.store.set({ closeLines: state });
    this.update({});
  }

  update(patch: CloseLinesPatch): void {
    const core = this.core;
    const now = this.state;
    if (!now) return;
    const selection = core.doc.selection;
    const next = { ...now, ...patch };
    if (next.scope === "selection" && !selection) {
      this.closeStale();
      return;
    }
    const cells = activeCells(core);
    const { cols, rows } = core.pattern.grid;
    core.store.set({ closeLines: { ...next, busy: true, revision: core.doc.revision, source: cells } });
    this.planner.request(
      {
        cols,
        rows,
        cells,
        palette: core.pattern.palette.map((e) => ({ key: e.key, rgb: e.rgb })),
        craft: core.pattern.craft,
        outlineKey: next.outlineKey,
        mode: next.mode,
        mergeDarks: next.mergeDarks,
        existingLines: readBackstitch(core.pattern).lines(),
        frozen: frozenCells(core),
        ...(next.scope === "selection" && selection ? { mask: selectionBytes(selection, cols, rows) } : {}),
      },
      (reply) => this.answered(reply),
    );
  }

  private answered(reply: CloseLinesReply): void {
    const state = this.state;
    const core = this.core;
    if (!state || state.layerId !== activeLayerKey(core)) return;
    if (this.stale(state)) {
      this.closeStale();
      return;
    }
    core.store.set({ closeLines: { ...state, busy: false, reply } });
    this.show();
  }

  private stale(state: CloseLinesState): boolean {
    const core = this.core;
    return (
      state.revision !== core.doc.revision ||
      state.layerId !== activeLayerKey(core) ||
      (state.source !== null && !sameCells(state.source, activeCells(core)))
    );
  }

  private show(): void {
    const state = this.state;
    const core = this.core;
    if (!state?.reply) return;
    if (state.mode === "cells") {
      previewChanges(core, state.reply.changes, "closeLines");
      core.renderer?.setReview({ cells: state.reply.changes.map((c) => c.index), flagged: [], focus: null });
    } else {
      core.setPreviewCells(null, "closeLines");
      core.renderer?.setReview(null);
    }
    core.markViewDirty();
  }

  /** Writes the plan; true when the chart changed. */
  apply(): boolean {
    const core = this.core;
    const state = this.state;
    if (!state?.reply || state.busy || !canEdit(core)) return false;
    if (this.stale(state)) {
      this.closeStale();
      return false;
    }
    const { reply } = state;
    const label = core.t("history.closeLines");
    if (state.mode === "backstitch") {
      if (!reply.backstitchContrast) {
        showToast(core, core.t("closeLines.noContrast"));
        return false;
      }
      if (reply.lines.length === 0) return false;
      this.cancel();
      const done = runAction(core, label, "addBackstitch", () => {
        if (!isPseudoLayerVisible(core.pattern, "backstitch"))
          core.doc.execute(setLayerVisible(OBJECT_LAYERS.backstitch.id, true));
        core.doc.execute(addBackstitch(reply.lines));
      });
      if (done) undoToast(core, label);
      return done;
    }
    if (reply.changes.length === 0) return false;
    this.cancel();
    const done = performCommand(core, enhanceCommand(reply.changes, label), label);
    if (done) undoToast(core, label);
    return done;
  }

  cancel(): void {
    this.planner.cancel();
    if (!this.state) return;
    this.core.closeChartTool("closeLines", "closeLines");
    this.core.renderer?.setReview(null);
    this.core.markViewDirty();
  }

  /** Closes the tool when the active layer is no longer the one it plans. */
  closeForOtherLayer(): void {
    const state = this.state;
    if (state && state.layerId !== activeLayerKey(this.core)) this.cancel();
  }

  dispose(): void {
    this.cancel();
    this.planner.dispose();
  }

  private closeStale(): void {
    this.cancel();
    showToast(this.core, this.core.t("closeLines.stale"));
  }
}

/** The planned backstitch lines as one path in client pixels, with the stroke width to draw them at. */
export function closeLinesPath(
  lines: readonly BackstitchLine[],
  cellToClient: (col: number, row: number) => { x: number; y: number },
  cellSize: { width: number; height: number },
): { d: string; width: number } {
  const d = lines
    .map((l) => {
      const a = cellToClient(l.x0 / 2, l.y0 / 2);
      const b = cellToClient(l.x1 / 2, l.y1 / 2);
      return `M${a.x.toFixed(1)} ${a.y.toFixed(1)}L${b.x.toFixed(1)} ${b.y.toFixed(1)}`;
    })
    .join("");
  return { d, width: Math.max(2, 0.2 * Math.min(cellSize.width, cellSize.height)) };
}
