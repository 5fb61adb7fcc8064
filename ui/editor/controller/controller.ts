import type { ChartDocument, DocumentCommand, Pattern } from "../../document";
import { disposeChartTools } from "../chart-tools";
import { endRasterizing } from "../lettering/rasterizing";
import { endObjects } from "../objects/state";
import type { CellPoint, RenderSource, ZoomLimits } from "../../render";
import { blockedEdit, canEdit, editBlockedReasonKey } from "../gateway/editability";
import { escape } from "../gateway/escape";
import { dismissToast, showToast, type ToastAction } from "../gateway/notices";
import { performCommand, runAction, type PerformOptions, type RunOptions } from "../gateway/run";
import { settleForTracking, trackTap } from "../gateway/tracking";
import { canRedo, canUndo, goToHistory, routeRedo, routeUndo, undoToast } from "../gateway/undo";
import type { ShortcutChord } from "../helpers";
import type { EditorProps } from "../host/props";
import type { EditorStatus } from "../host/status";
import { leaveAdvancedOnlyState } from "../tools/tools";
import { EditorCore, type PreviewOwner } from "../core/core";
import { applyDocumentChanges } from "./document-changes";
import { emitStatus, runFrame, statusOf } from "./frame";
import { closeContextMenu } from "../core/menus";
import { applyStoreReactions } from "./reactions";
import type { EditorRenderer } from "../core/renderer-port";
import { rowGutter, sameGutterInputs, type GutterInputs, type RowGutter } from "./row-gutter";
import { columnTag, taggedColumn, type ColumnTag } from "./column-tag";
import { constructionMarkerPositions, type ConstructionMarker } from "./construction-markers";
import type { CanvasHooks } from "../core/slices";
import type { StateStore } from "../core/state-store";
import type { EditorUiState } from "../core/ui-state";
import { syncReferences } from "../layers/references";
import { sameSpotlightColor, spotlightSettingChanged } from "../palette/spotlight";
import { applyC2CGuide } from "./c2c-guide";
import * as view from "../core/view";
import { cancelAddRowsColumns } from "../chart/add-edges";
import { initialGradientState } from "../gradients/draft";
import { paintHint } from "../layers/hints";
import { reopenLayerAsPiece } from "../selection/piece";
import { prepareThing, releaseThing } from "../selection/thing";

export type { PreviewOwner };

export interface ControllerOptions {
  readonly doc: ChartDocument;
  readonly props: EditorProps;
  /** Schedules a callback for the next frame; default the animation-frame request, else a zero-delay timer. */
  readonly requestFrame?: (run: () => void) => void;
  readonly prefersReducedMotion?: () => boolean;
}

function defaultRequestFrame(run: () => void): void {
  if (typeof requestAnimationFrame === "function") requestAnimationFrame(() => run());
  else setTimeout(run, 0);
}

function defaultReducedMotion(): boolean {
  return typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches;
}

/**
 * The chart editor of one document as its component, canvas, commands and
 * host see it: the lifecycle (connect to the document, renderer binding,
 * props), the frame loop's listeners and the entry points of the gateway
 * and the view. The state lives in the `EditorCore` under it; the modules
 * below take the core, and none of them imports this class.
 */
export class EditorController {
  readonly core: EditorCore;
  private unsubscribers: (() => void)[] = [];
  private lastGutter: { readonly inputs: GutterInputs; readonly gutter: RowGutter | null } | null = null;

  constructor(options: ControllerOptions) {
    this.core = new EditorCore({
      doc: options.doc,
      props: options.props,
      requestFrame: options.requestFrame ?? defaultRequestFrame,
      prefersReducedMotion: options.prefersReducedMotion ?? defaultReducedMotion,
      runFrame,
      gradient: initialGradientState(),
      ports: { paintHint, reopenLayerAsPiece },
    });
  }

  // --- reading ---

  get doc(): ChartDocument {
    return this.core.doc;
  }

  get props(): EditorProps {
    return this.core.props;
  }

  get store(): StateStore<EditorUiState> {
    return this.core.store;
  }

  get pattern(): Pattern {
    return this.core.pattern;
  }

  get ui(): EditorUiState {
    return this.core.ui;
  }

  get connected(): boolean {
    return this.unsubscribers.length > 0;
  }

  get previewShown(): boolean {
    return this.core.previewShown;
  }

  sourceOf(): RenderSource {
    return this.core.sourceOf();
  }

  formatShortcut(chord: ShortcutChord): string {
    return this.core.formatShortcut(chord);
  }

  computeStatus(): EditorStatus {
    return statusOf(this.core);
  }

  // --- lifecycle ---

  connect(): this {
    if (this.connected) return this;
    const core = this.core;
    this.unsubscribers = [
      core.cellCounts.follow(),
      core.doc.subscribe((changes) => applyDocumentChanges(core, changes)),
      core.doc.beforeTransactionSettlement((mode) => {
        core.settleLiveEdits(mode);
        core.renderer?.setStroke(null);
      }),
      core.store.subscribe((next, prev) => applyStoreReactions(core, next, prev)),
    ];
    prepareThing(core);
    return this;
  }

  disconnect(): void {
    if (!this.connected) return;
    const core = this.core;
    core.live.editGeneration++;
    core.live.pasteSeq++;
    core.closeChartTool("regionShading", "shading");
    core.closeChartTool("closeLines", "closeLines");
    disposeChartTools(core);
    endRasterizing(core);
    endObjects(core);
    releaseThing(core);
    core.cancelSession();
    core.commitFloat();
    for (const off of this.unsubscribers) off();
    this.unsubscribers = [];
    core.timers.clearAll();
  }

  dispose(): void {
    this.disconnect();
    this.core.renderer = null;
  }

  setProps(props: EditorProps): void {
    const core = this.core;
    const prev = core.props;
    core.props = props;
    if (prev.readOnly !== props.readOnly || prev.uiMode !== props.uiMode) {
      if (props.readOnly) {
        core.cancelSession();
        core.cancelFloat();
      }
      if (prev.uiMode === "advanced" && props.uiMode !== "advanced") leaveAdvancedOnlyState(core);
      core.hooks.onCommandStateChanged?.();
    }
    if (!prev.active && props.active) core.markStatusDirty();
    if (!sameSpotlightColor(prev.spotlightColor?.value, props.spotlightColor?.value)) spotlightSettingChanged(core);
    if (prev.active && !props.active) cancelAddRowsColumns(core);
  }

  /** The component and the canvas set their hooks; a hook given as null is taken away. */
  setHooks(hooks: Partial<CanvasHooks>): void {
    Object.assign(this.core.hooks, hooks);
  }

  // --- renderer binding ---

  attachRenderer(renderer: EditorRenderer | null): void {
    const core = this.core;
    core.renderer = renderer;
    if (!renderer) return;
    renderer.setSource(core.sourceOf());
    core.applyDisplay();
    core.applySelectionOverlay();
    renderer.setHighlight(core.ui.highlightKey);
    renderer.setCellCursor(core.ui.cursor);
    core.applySpotlight();
    applyC2CGuide(core);
    syncReferences(core);
    core.runFrameSoon();
  }

  setPreviewCells(cells: Uint16Array | null, owner: PreviewOwner): void {
    this.core.setPreviewCells(cells, owner);
  }

  applyDisplay(): void {
    this.core.applyDisplay();
  }

  // --- frames ---

  runFrame(): void {
    runFrame(this.core);
  }

  runFrameSoon(): void {
    this.core.runFrameSoon();
  }

  emitStatus(): void {
    emitStatus(this.core);
  }

  // --- view ---

  zoomPercent = (): number => view.zoomPercent(this.core);
  zoomPercentLimits = (): ZoomLimits => view.zoomPercentLimits(this.core);
  setZoomPercent = (percent: number): void => view.setZoomPercent(this.core, percent);
  zoomIn = (): void => view.zoomStep(this.core, 1);
  zoomOut = (): void => view.zoomStep(this.core, -1);
  zoomFit = (): void => view.zoomFit(this.core);
  zoomToReadable = (): void => view.zoomToReadable(this.core);
  blocksAreTiny = (): boolean => view.blocksAreTiny(this.core);
  blockScreenPx = (): number => view.blockScreenPx(this.core);
  onCanvasResized = (): void => view.onCanvasResized(this.core);
  setZoomCardInsetBottom = (px: number): void => view.setZoomCardInsetBottom(this.core, px);

  /**
   * Row numbers beside the chart and the margins being previewed (band
   * width and half label height in CSS pixels); the current row is the
   * written row chosen in the instructions panel, else the keyboard
   * cursor's. None without a renderer.
   */
  rowGutter(bandPx = 36, halfLabel = 7): RowGutter | null {
    const r = this.core.renderer;
    if (!r) return null;
    const { view, ui, pattern } = this.core;
    const inputs: GutterInputs = {
      viewport: r.getViewport(),
      grid: pattern.grid,
      rowNumbering: pattern.instructions.rowNumbering,
      craft: pattern.craft,
      currentRow: view.instructionsRow ?? ui.cursor?.row ?? null,
      margins: ui.marginPreview,
      bandPx,
      halfLabel,
    };
    // Drawn again at every frame while a stroke runs, over a view that stays put: the same inputs give the same gutter.
    const last = this.lastGutter;
    if (last && sameGutterInputs(last.inputs, inputs)) return last.gutter;
    const gutter = rowGutter(inputs.viewport, pattern, inputs);
    this.lastGutter = { inputs, gutter };
    return gutter;
  }

  /** The column tag above the chart (the tracker's column, else the chosen written row's); none without a renderer. */
  columnTag(): ColumnTag | null {
    const r = this.core.renderer;
    return r ? columnTag(r.getViewport(), this.core.pattern, taggedColumn(this.core.view)) : null;
  }

  /** The construction markers around a garment piece drawn as worn; none without a renderer. */
  constructionMarkerPositions(): ConstructionMarker[] {
    const r = this.core.renderer;
    return r ? constructionMarkerPositions(r.getViewport(), this.core.pattern) : [];
  }

  // --- the edit gateway ---

  canEdit = (): boolean => canEdit(this.core);
  editBlockedReasonKey = (): string => editBlockedReasonKey(this.core);
  blockedEdit = (allowWhileTracking = false): boolean => blockedEdit(this.core, allowWhileTracking);
  run = (label: string, type: string, body: () => void, options?: RunOptions): boolean =>
    runAction(this.core, label, type, body, options);
  perform = (command: DocumentCommand, label: string, options?: PerformOptions): boolean =>
    performCommand(this.core, command, label, options);
  canUndo = (): boolean => canUndo(this.core);
  canRedo = (): boolean => canRedo(this.core);
  undo = (): void => routeUndo(this.core);
  redo = (): void => routeRedo(this.core);
  goToHistory = (position: number): boolean => goToHistory(this.core, position);
  settleForTracking = (): void => settleForTracking(this.core);
  trackTap = (cell: CellPoint): void => trackTap(this.core, cell);
  toast = (message: string, action?: ToastAction, options?: { durationMs?: number }): void =>
    showToast(this.core, message, action, options);
  dismissToast = (id?: number): void => dismissToast(this.core, id);
  undoToast = (message: string): void => undoToast(this.core, message);
  announce = (text: string): void => this.core.announce(text);
  escape = (): string | undefined => escape(this.core);
  closeContextMenu = (): void => closeContextMenu(this.core);
}
