/**
 * The review of Tidy rows and colors: plans the chart (in the worker for big
 * charts), shows the plan as preview cells with the changed and flagged
 * cells marked, walks the places worth a look, plans again with a place put
 * back or another strength, and writes the plan as one undoable command.
 * Nothing is written before Apply; any edit of the chart meanwhile ends the
 * review, since the plan no longer fits it.
 */
import { enhanceCommand, isCoreError } from "../../document";
import {
  createEnhancePlanner,
  enhanceLockedMask,
  enhanceStrengthTable,
  enhanceSummary,
  placeAt,
  placeFocusRect,
  type EnhancePlace,
  type EnhancePlanner,
  type EnhanceReply,
  type EnhanceRequest,
  type EnhanceStrength,
} from "../../chart-tools";
import type { EditorCore } from "../core/core";
import { StateStore } from "../core/state-store";
import { canEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { performCommand } from "../gateway/run";
import { undoToast } from "../gateway/undo";
import {
  activeCells,
  activeLayerKey,
  coveredAbove,
  keysShownByOtherLayers,
  planningCells,
  previewChangeTable,
  uncoveredCells,
} from "./layer-view";
import { letteringCellsInScope, letteringMask } from "../lettering/open";
import { offerReopen, returnToReviewTool } from "./reopen";
import type { ToolId } from "../core/tool-state";

export interface EnhanceReviewState {
  readonly open: boolean;
  /** A plan is being computed. */
  readonly busy: boolean;
  readonly strength: EnhanceStrength;
  readonly reply: EnhanceReply | null;
  readonly putBack: readonly EnhancePlace[];
  /** The place in view, or -1 with no places. */
  readonly place: number;
  readonly view: "before" | "after";
  /** A selection limits the run. */
  readonly scoped: boolean;
  /** Lettering cells inside the scope, which the plan leaves as they are. */
  readonly letteringLeftOut: number;
}

/** The cells a plan must not change: those covered from above and the lettering. */
function withLettering(covered: Uint8Array | null, lettering: Uint8Array | null): Uint8Array | null {
  if (!covered || !lettering) return covered ?? lettering;
  for (let i = 0; i < covered.length; i++) covered[i] |= lettering[i];
  return covered;
}

/** A review a tool switch closed, kept for "Open it again". */
interface LeftReview {
  readonly state: EnhanceReviewState;
  readonly layerId: string | null;
  readonly tool: ToolId;
}

const NO_CHANGES = { indices: new Uint32Array(0), after: new Uint16Array(0) };

const CLOSED: EnhanceReviewState = {
  open: false,
  busy: false,
  strength: "gentle",
  reply: null,
  putBack: [],
  place: -1,
  view: "after",
  scoped: false,
  letteringLeftOut: 0,
};

export class EnhanceReview {
  readonly store = new StateStore<EnhanceReviewState>(CLOSED);
  private seq = 0;
  private writing = false;
  /**
   * The reply the planner just gave, whose own preview shows the chart as it
   * is: any edit closes the review, so that holds until it closes. A review
   * opened again previews from the chart as it is by then.
   */
  private planned: EnhanceReply | null = null;
  /** The reply and view the preview cells show, so walking the places does not build them again. */
  private previewed: { readonly reply: EnhanceReply; readonly view: EnhanceReviewState["view"] } | null = null;
  private offDoc: (() => void) | null = null;

  constructor(
    private readonly core: EditorCore,
    private readonly planner: EnhancePlanner = createEnhancePlanner(),
    private readonly closeOthers: () => void = () => undefined,
  ) {}

  get state(): EnhanceReviewState {
    return this.store.get();
  }

  start(): void {
    if (!this.begin({ ...CLOSED, open: true, strength: this.state.strength })) return;
    this.plan();
  }

  /** Opens the review with the state given; false when editing is blocked. */
  private begin(state: EnhanceReviewState): boolean {
    if (!canEdit(this.core)) return false;
    this.closeOthers();
    this.core.commitFloat();
    this.store.set(state);
    this.offDoc ??= this.core.doc.subscribe(() => {
      if (!this.writing && this.state.open) this.close();
    });
    return true;
  }

  /** Another tool's panel comes up: an open review closes with "Open it again" on its toast. */
  leaveForTool(toolThen: ToolId): void {
    if (!this.state.open) return;
    const left: LeftReview = { state: this.state, layerId: activeLayerKey(this.core), tool: toolThen };
    this.close();
    offerReopen(this.core, "enhance.closed", () => this.reopen(left));
  }

  /**
   * Opens a left review again on the tool used then: the plan as it was
   * while every planned cell still holds its value from before, else
   * planned again with the same places put back. A review left on another
   * layer is not opened again.
   */
  private reopen(left: LeftReview): void {
    const core = this.core;
    if (left.layerId !== activeLayerKey(core)) {
      showToast(core, core.t("enhance.stale"));
      return;
    }
    returnToReviewTool(core, left.tool);
    const { reply } = left.state;
    const cells = activeCells(core);
    const fits =
      !left.state.busy && reply !== null && reply.indices.every((index, n) => cells[index] === reply.before[n]);
    if (!this.begin(fits ? left.state : { ...left.state, busy: false, reply: null, place: -1 })) return;
    if (fits) this.showPlan(left.state.place >= 0);
    else this.plan();
  }

  setStrength(strength: EnhanceStrength): void {
    if (!this.state.open || strength === this.state.strength) return;
    this.store.set({ strength });
    this.plan();
  }

  setView(view: "before" | "after"): void {
    this.store.set({ view });
    this.showPlan();
  }

  /** Plans again with the place in view left as it is. */
  putBack(): void {
    const { reply, place, putBack } = this.state;
    if (!reply || place < 0) return;
    this.store.set({ putBack: [...putBack, placeAt(reply.places, place)] });
    this.plan();
  }

  goToPlace(step: 1 | -1): void {
    const { reply, place } = this.state;
    if (!reply || reply.places.count === 0) return;
    const n = reply.places.count;
    this.store.set({ place: (place + step + n) % n });
    this.showPlan(true);
  }

  apply(): void {
    const { reply } = this.state;
    if (!reply || this.state.busy || reply.indices.length === 0) return;
    const t = this.core.t;
    const summary = enhanceSummary(reply);
    this.writing = true;
    let done = false;
    try {
      done = performCommand(
        this.core,
        enhanceCommand(reply, t("history.enhance"), { handOver: true }),
        t("history.enhance"),
      );
    } catch (error) {
      if (!isCoreError(error, "INVALID_ARGUMENT")) throw error;
    } finally {
      this.writing = false;
    }
    this.close();
    if (!done) {
      showToast(this.core, t("enhance.stale"));
      return;
    }
    const counts = reply.metricsBefore.counts?.colorChanges && summary.joinsSaved > 0;
    undoToast(
      this.core,
      counts
        ? t("enhance.toast.joins", { count: summary.joinsSaved })
        : t("enhance.toast.cells", { cells: summary.cellsTidied + summary.cellsRecolored, lines: summary.linesSaved }),
    );
  }

  close(): void {
    this.seq++;
    this.offDoc?.();
    this.offDoc = null;
    if (!this.state.open) return;
    this.store.set({ ...CLOSED, strength: this.state.strength });
    this.planned = null;
    this.previewed = null;
    this.core.setPreviewCells(null, "enhance");
    this.core.renderer?.setReview(null);
    this.core.markViewDirty();
  }

  dispose(): void {
    this.close();
    this.planner.dispose();
  }

  private plan(): void {
    const seq = ++this.seq;
    this.store.set({ busy: true });
    this.planner.request(
      this.request(),
      (reply) => {
        if (seq !== this.seq) return;
        this.planned = reply;
        this.store.set({ busy: false, reply, place: reply.places.count > 0 ? 0 : -1 });
        this.showPlan(reply.places.count > 0);
      },
      () => {
        if (seq !== this.seq) return;
        this.close();
        showToast(this.core, this.core.t("enhance.failed"));
      },
    );
  }

  private request(): Omit<EnhanceRequest, "id"> {
    const pattern = this.core.pattern;
    const { cols, rows } = pattern.grid;
    const selection = this.core.doc.selection ?? null;
    const background = this.core.backgroundKey();
    const lettering = letteringMask(this.core);
    const letteringLeftOut = letteringCellsInScope(lettering, cols, selection);
    this.store.set({ scoped: selection !== null, letteringLeftOut });
    const others = keysShownByOtherLayers(this.core);
    return {
      cols,
      rows,
      // The active layer's, and the chart as it shows when that differs; transferred to the worker, so copies, never the chart's own cells.
      ...planningCells(this.core),
      palette: pattern.palette.map((e) => ({
        key: e.key,
        rgb: e.rgb,
        order: e.order,
        ...((e.yarn?.yardsPerSkein ?? 0) > 0 ? { yardsPerSkein: e.yarn!.yardsPerSkein } : {}),
      })),
      settings: enhanceStrengthTable({
        enhance: this.core.props.enhance,
        enhanceStrengths: this.core.props.enhanceStrengths,
      })[this.state.strength],
      ...(pattern.gauge?.yardsPerCell !== undefined ? { yardsPerCell: pattern.gauge.yardsPerCell } : {}),
      ...(pattern.gauge?.wastePercent !== undefined ? { wastePercent: pattern.gauge.wastePercent } : {}),
      // Cells a layer above covers are left as they are (nobody would see the
      // change), and so are the letters of text layers.
      locked: enhanceLockedMask(
        cols,
        rows,
        selection,
        this.state.putBack,
        withLettering(coveredAbove(this.core), letteringLeftOut > 0 ? lettering : null),
      ),
      ...(others.length > 0 ? { keepColorKeys: others } : {}),
      scoped: selection !== null,
      craft: pattern.craft,
      startCorner: pattern.instructions.startCorner,
      ...(pattern.grid.offset ? { offset: pattern.grid.offset } : {}),
      ...(background !== 0 ? { backgroundKey: background } : {}),
    };
  }

  /**
   * Preview cells for the view chosen, the changed and flagged cells marked,
   * the place in view as focus. Works on the reply's columns: a big plan
   * changes a million cells, and an object per cell here made showing the
   * plan the longest task of the whole run. A fresh reply brings its
   * preview along; copying the chart here for it was the next longest.
   */
  private showPlan(zoom = false): void {
    const { reply, view, place } = this.state;
    const core = this.core;
    if (!reply) return;
    const { cols, rows } = core.pattern.grid;
    const covered = coveredAbove(core);
    if (this.previewed?.reply !== reply || this.previewed.view !== view) {
      if (view === "after" && reply === this.planned && reply.indices.length > 0)
        core.setPreviewCells(reply.preview, "enhance");
      else previewChangeTable(core, view === "after" ? reply : NO_CHANGES, "enhance", { covered });
      this.previewed = { reply, view };
    }
    const focus = place >= 0 ? placeAt(reply.places, place) : null;
    const rect = focus ? placeFocusRect(focus, cols, rows) : null;
    core.renderer?.setReview({
      cells: uncoveredCells(reply.indices, covered),
      flagged: uncoveredCells(reply.places.cells, covered),
      focus: focus ? { col: focus.col, row: focus.row, cols: focus.cols, rows: focus.rows } : null,
    });
    if (zoom && rect) {
      core.renderer?.zoomToSelection(rect);
      core.store.set({
        announce: core.t("enhance.place.announce", {
          n: place + 1,
          total: reply.places.count,
          row: core.pattern.instructions.rowNumbering === "topDown" ? focus!.row + 1 : rows - focus!.row,
          col: focus!.col + 1,
        }),
      });
    }
    core.markViewDirty();
  }
}
