import { listLayers, type ChartDocument, type DocumentCommand, type PaletteEntry, type Pattern, type SettleMode } from "../../document";
import type { CellPoint, RenderSource, ZoomLimits } from "../../render";
import { blockedEdit, canEdit, editBlockedReasonKey } from "../gateway/editability";
import { escape } from "../gateway/escape";
import { dismissToast, showToast, undoToast, type ToastAction } from "../gateway/notices";
import { performCommand, runAction, type PerformOptions, type RunOptions } from "../gateway/run";
import { settleForTracking, trackTap } from "../gateway/tracking";
import { canRedo, canUndo, goToHistory, routeRedo, routeUndo } from "../gateway/undo";
import { shortcutText, type ShortcutChord, type Translate } from "../helpers";
import type { EditorProps, ProgressHistory } from "../host/props";
import type { EditorStatus } from "../host/status";
import { CellCounts } from "./cell-counts";
import { displayFor } from "./display";
import { applyDocumentChanges } from "./document-changes";
import type { CanvasDraft, DeletedFloat, FloatingBlock, ToolSession } from "./live-work";
import { closeContextMenu } from "./menus";
import { backgroundKey, defaultCurrentKey } from "./palette";
import { applyStoreReactions } from "./reactions";
import type { EditorRenderer } from "./renderer-port";
import { FeatureViews, sourceOf } from "./source";
import { StateStore } from "./state-store";
import { rowGutter, type RowGutter } from "./row-gutter";
import { computeStatus } from "./status";
import { leaveAdvancedOnlyState } from "../tools/tools";
import { NamedTimers } from "./timers";
import { initialUiState, isFinishedMode, type EditorUiState } from "./ui-state";
import * as view from "./view";

export type PreviewOwner = "enhance" | "shading" | "closeLines" | "outline" | "gradient" | "placeholders";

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
 * The per-document logic of the chart editor: owns the editor's view state,
 * binds the renderer to it and to the document, runs one step per frame
 * (flush the running stroke, send the status when its JSON changed, tell
 * view listeners) and routes every edit through the gateway.
 */
export class EditorController {
  readonly doc: ChartDocument;
  props: EditorProps;
  readonly store: StateStore<EditorUiState>;
  readonly timers = new NamedTimers();
  renderer: EditorRenderer | null = null;

  // live work
  session: ToolSession | null = null;
  float: FloatingBlock | null = null;
  draft: CanvasDraft | null = null;
  deletedFloat: DeletedFloat | null = null;
  shapeAnchor: CellPoint | null = null;

  // pointer state
  hoverCell: CellPoint | null = null;
  lastTapped: CellPoint | null = null;
  pinchViewport: ReturnType<EditorRenderer["getViewport"]> | null = null;

  // gateway state
  progressHistory: ProgressHistory | null = null;
  onTrackTap: ((cell: CellPoint) => void) | null = null;
  trackHintShown = false;
  toastSeq = 0;

  // view state
  viewTouched = false;
  layoutDocked = true;
  zoomCardInsetBottom = 0;
  editGeneration = 0;
  pasteSeq = 0;

  // hooks set by the editor component and the canvas
  onCommandStateChanged: (() => void) | null = null;
  getCanvasRect: (() => DOMRect | null) | null = null;
  focusCanvas: (() => void) | null = null;
  isCanvasFocused: () => boolean = () => false;
  onPanMode: ((held: boolean) => void) | null = null;
  onPanDrag: ((dragging: boolean) => void) | null = null;

  private readonly views: FeatureViews;
  private readonly requestFrame: (run: () => void) => void;
  private readonly prefersReducedMotion: () => boolean;
  private previewCells: Uint16Array | null = null;
  private previewOwner: PreviewOwner | null = null;
  private previewPalette: readonly PaletteEntry[] | null = null;
  private unsubscribers: (() => void)[] = [];
  private frameRequested = false;
  private statusDirty = true;
  private viewDirty = false;
  private revisionOfView = 0;
  private readonly viewListeners = new Set<() => void>();
  private lastStatusJson = "";
  private readonly cellCounts: CellCounts;

  constructor(options: ControllerOptions) {
    this.doc = options.doc;
    this.props = options.props;
    this.requestFrame = options.requestFrame ?? defaultRequestFrame;
    this.cellCounts = new CellCounts(this.doc);
    this.prefersReducedMotion = options.prefersReducedMotion ?? defaultReducedMotion;
    this.views = new FeatureViews(() => this.doc.pattern);
    this.store = new StateStore(initialUiState(defaultCurrentKey(this.doc.pattern), this.doc.pattern.craft === "crossStitch"));
  }

  // --- read accessors ---

  get t(): Translate {
    return this.props.t;
  }

  get pattern(): Pattern {
    return this.doc.pattern;
  }

  get ui(): EditorUiState {
    return this.store.get();
  }

  get connected(): boolean {
    return this.unsubscribers.length > 0;
  }

  get viewRevision(): number {
    return this.revisionOfView;
  }

  isAdvanced(): boolean {
    return this.props.uiMode === "advanced";
  }

  entry(key: number): PaletteEntry | undefined {
    return this.pattern.palette.find((e) => e.key === key);
  }

  /** Key 0 is "no stitch"; an unknown key has no name. */
  colorName(key: number): string {
    return key === 0 ? this.t("noun.noStitch") : (this.entry(key)?.name ?? "");
  }

  backgroundKey(): number {
    return backgroundKey(this.pattern);
  }

  /** Cell counts by key (0 included), kept in step with every edit while connected. */
  counts(): Map<number, number> {
    return this.cellCounts.get();
  }

  countOf(key: number): number {
    return this.counts().get(key) ?? 0;
  }

  // --- lifecycle ---

  connect(): this {
    if (this.connected) return this;
    this.unsubscribers = [
      this.cellCounts.follow(),
      this.doc.subscribe((changes) => applyDocumentChanges(this, changes)),
      this.doc.beforeTransactionSettlement((mode) => this.settleLiveEdits(mode)),
      this.store.subscribe((next, prev) => applyStoreReactions(this, next, prev)),
    ];
    return this;
  }

  disconnect(): void {
    if (!this.connected) return;
    this.editGeneration++;
    this.pasteSeq++;
    this.closeChartTool("regionShading", "shading");
    this.closeChartTool("closeLines", "closeLines");
    this.cancelSession();
    this.commitFloat();
    for (const off of this.unsubscribers) off();
    this.unsubscribers = [];
    this.timers.clearAll();
  }

  dispose(): void {
    this.disconnect();
    this.renderer = null;
  }

  setProps(props: EditorProps): void {
    const prev = this.props;
    this.props = props;
    if (prev.readOnly !== props.readOnly || prev.uiMode !== props.uiMode) {
      if (props.readOnly) {
        this.cancelSession();
        this.cancelFloat();
      }
      if (prev.uiMode === "advanced" && props.uiMode !== "advanced") leaveAdvancedOnlyState(this);
      this.onCommandStateChanged?.();
    }
    if (!prev.active && props.active) {
      this.statusDirty = true;
      this.queueFrame();
    }
  }

  // --- renderer binding ---

  attachRenderer(renderer: EditorRenderer | null): void {
    this.renderer = renderer;
    if (!renderer) return;
    renderer.setSource(this.sourceOf());
    this.applyDisplay();
    this.applySelectionOverlay();
    renderer.setHighlight(this.ui.highlightKey);
    renderer.setCellCursor(this.ui.cursor);
    this.applySpotlight();
    this.statusDirty = true;
    this.markViewDirty();
  }

  rendererAttached(): boolean {
    return this.renderer !== null;
  }

  sourceOf(): RenderSource {
    return sourceOf({ pattern: this.pattern, views: this.views, previewCells: this.previewCells, previewPalette: this.previewPalette });
  }

  refreshSource(): void {
    this.renderer?.setSource(this.sourceOf());
  }

  /**
   * Shows a chart tool's preview cells over the chart; a call without cells
   * from an owner that does not own the preview is ignored, and cells of the
   * wrong length count as none.
   */
  setPreviewCells(cells: Uint16Array | null, owner: PreviewOwner): void {
    const usable = cells && cells.length === this.pattern.cells.length ? cells : null;
    if (!usable && this.previewOwner !== owner) return;
    if (usable === this.previewCells) return;
    if (!(owner === "shading" && usable)) this.previewPalette = null;
    this.previewCells = usable;
    this.previewOwner = usable ? owner : null;
    if (this.renderer) {
      this.renderer.setSource(this.sourceOf());
      this.renderer.invalidate();
    }
  }

  get previewShown(): boolean {
    return this.previewCells !== null;
  }

  applyDisplay(): void {
    const r = this.renderer;
    if (!r) return;
    const { mode, settings } = displayFor({
      ui: this.ui,
      pattern: this.pattern,
      t: this.t,
      fitInsetBottom: this.zoomCardInsetBottom,
      finishedMinCellPx: this.props.finishedMinCellPx ?? 8,
      animate: this.ui.highlightKey !== null && !this.prefersReducedMotion(),
    });
    r.setMode(mode);
    r.setDisplay(settings);
  }

  /** The spotlight on the current colour while it is on (in the renderer's own colour). */
  applySpotlight(): void {
    const ui = this.ui;
    this.renderer?.setSpotlight(ui.spotlightOn && ui.currentKey !== 0 ? { key: ui.currentKey } : null);
    this.markStatusDirty();
  }

  /** A chord as menus show it: the host's formatter when it gives one, else the catalogue's modifier names. */
  formatShortcut(chord: ShortcutChord): string {
    return this.props.formatShortcut ? this.props.formatShortcut(chord) : shortcutText(this.t, chord);
  }

  applySelectionOverlay(): void {
    const sel = this.doc.selection;
    this.renderer?.setSelection(sel ? { bounds: { col: sel.col, row: sel.row, cols: sel.cols, rows: sel.rows }, mask: sel.mask } : null);
    this.markViewDirty();
  }

  /** Drops a chart tool's preview without telling the renderer; true when one was shown. */
  dropPreview(): boolean {
    if (this.previewCells === null) return false;
    this.previewCells = null;
    this.previewOwner = null;
    this.previewPalette = null;
    return true;
  }

  /** The document settles open transactions: live work ends with it (or is cancelled with it). */
  private settleLiveEdits(mode: SettleMode): void {
    this.editGeneration++;
    this.pasteSeq++;
    this.closeChartTool("regionShading", "shading");
    this.closeChartTool("closeLines", "closeLines");
    if (mode === "commit") {
      this.endSession();
      this.commitFloat();
    } else {
      this.cancelSession();
      this.cancelFloat();
    }
    this.renderer?.setStroke(null);
  }

  // --- frame loop ---

  queueFrame(): void {
    if (this.frameRequested) return;
    this.frameRequested = true;
    this.requestFrame(() => this.runFrame());
  }

  runFrame(): void {
    this.frameRequested = false;
    this.session?.flush();
    if (this.statusDirty) this.emitStatus();
    if (this.viewDirty) {
      this.viewDirty = false;
      this.revisionOfView++;
      for (const listener of [...this.viewListeners]) listener();
    }
  }

  markViewDirty(): void {
    this.viewDirty = true;
    this.queueFrame();
  }

  markStatusDirty(): void {
    this.statusDirty = true;
    this.queueFrame();
  }

  runFrameSoon(): void {
    this.statusDirty = true;
    this.markViewDirty();
  }

  subscribeView(listener: () => void): () => void {
    this.viewListeners.add(listener);
    return () => this.viewListeners.delete(listener);
  }

  // --- status ---

  computeStatus(): EditorStatus {
    const ui = this.ui;
    const layers = listLayers(this.pattern);
    const activeId = this.doc.activeLayerId;
    const joins = ui.spotlightOn ? this.renderer?.getSpotlightJoinCount() : null;
    return computeStatus({
      pattern: this.pattern,
      selection: this.doc.selection,
      reference: this.hoverCell ?? ui.cursor ?? this.lastTapped,
      toolId: ui.tool,
      currentKey: ui.currentKey,
      countOf: (key) => this.countOf(key),
      zoomPercent: view.zoomPercent(this),
      blockPx: view.blockScreenPx(this),
      mirror: ui.mirror,
      layers,
      activeLayerName: (layers.find((l) => l.id === activeId) ?? layers[0])?.name,
      finishedLook: isFinishedMode(ui.displayMode),
      spotlight: joins !== null && joins !== undefined ? { colorName: this.colorName(ui.currentKey), joins } : null,
    });
  }

  /** Sends the status when the editor is active and the record's JSON changed. */
  emitStatus(): void {
    this.statusDirty = false;
    if (!this.props.active) return;
    const status = this.computeStatus();
    const json = JSON.stringify(status);
    if (json === this.lastStatusJson) return;
    this.lastStatusJson = json;
    this.props.onStatus(status);
  }

  // --- live work ---

  cancelSession(): void {
    const s = this.session;
    this.session = null;
    s?.cancel();
  }

  endSession(): void {
    const s = this.session;
    this.session = null;
    s?.end();
  }

  setFloat(block: FloatingBlock | null): void {
    this.float = block;
    this.store.set({ floating: block });
  }

  commitFloat(): void {
    const f = this.float;
    if (!f) return;
    this.setFloat(null);
    f.commit();
  }

  cancelFloat(): void {
    const f = this.float;
    if (!f) return;
    this.setFloat(null);
    f.cancel();
  }

  setDraft(draft: CanvasDraft | null): void {
    this.draft = draft;
    this.store.set({ draftOpen: draft !== null });
  }

  /** A text draft with words is placed, an empty one dropped; any other draft is cancelled. */
  finishDraft(): void {
    const d = this.draft;
    if (!d) return;
    this.setDraft(null);
    if (d.kind === "text" && d.hasWords) d.commit();
    else d.cancel();
  }

  /** Closes a chart tool's review and drops its preview. */
  closeChartTool(field: "regionShading" | "closeLines" | "outline", owner: PreviewOwner): void {
    if (this.ui[field] === null) return;
    this.store.set({ [field]: null } as Partial<EditorUiState>);
    this.setPreviewCells(null, owner);
  }

  // --- view ---

  zoomPercent(): number {
    return view.zoomPercent(this);
  }

  zoomPercentLimits(): ZoomLimits {
    return view.zoomPercentLimits(this);
  }

  setZoomPercent(percent: number): void {
    view.setZoomPercent(this, percent);
  }

  zoomIn(): void {
    view.zoomStep(this, 1);
  }

  zoomOut(): void {
    view.zoomStep(this, -1);
  }

  zoomFit(): void {
    view.zoomFit(this);
  }

  zoomToReadable(): void {
    view.zoomToReadable(this);
  }

  blocksAreTiny(): boolean {
    return view.blocksAreTiny(this);
  }

  blockScreenPx(): number {
    return view.blockScreenPx(this);
  }

  onCanvasResized(): void {
    view.onCanvasResized(this);
  }

  /** Row numbers beside the chart (band width and half label height in CSS pixels); none without a renderer. */
  rowGutter(bandPx = 36, halfLabel = 7): RowGutter | null {
    const r = this.renderer;
    return r ? rowGutter(r.getViewport(), this.pattern, this.ui.cursor?.row ?? null, bandPx, halfLabel) : null;
  }

  setZoomCardInsetBottom(px: number): void {
    view.setZoomCardInsetBottom(this, px);
  }

  // --- the edit gateway ---

  canEdit(): boolean {
    return canEdit(this);
  }

  editBlockedReasonKey(): string {
    return editBlockedReasonKey(this);
  }

  blockedEdit(allowWhileTracking = false): boolean {
    return blockedEdit(this, allowWhileTracking);
  }

  run(label: string, type: string, body: () => void, options?: RunOptions): boolean {
    return runAction(this, label, type, body, options);
  }

  perform(command: DocumentCommand, label: string, options?: PerformOptions): boolean {
    return performCommand(this, command, label, options);
  }

  performLayer(command: DocumentCommand, label: string): boolean {
    return performCommand(this, command, label);
  }

  canUndo(): boolean {
    return canUndo(this);
  }

  canRedo(): boolean {
    return canRedo(this);
  }

  undo(): void {
    routeUndo(this);
  }

  redo(): void {
    routeRedo(this);
  }

  goToHistory(position: number): boolean {
    return goToHistory(this, position);
  }

  settleForTracking(): void {
    settleForTracking(this);
  }

  trackTap(cell: CellPoint): void {
    trackTap(this, cell);
  }

  toast(message: string, action?: ToastAction, options?: { durationMs?: number }): void {
    showToast(this, message, action, options);
  }

  dismissToast(id?: number): void {
    dismissToast(this, id);
  }

  undoToast(message: string): void {
    undoToast(this, message);
  }

  announce(text: string): void {
    this.store.set({ announce: text });
  }

  escape(): string | undefined {
    return escape(this);
  }

  closeContextMenu(): void {
    closeContextMenu(this);
  }

  /** Two fingers undo, any other count redoes. */
  multiTap(count: number): void {
    if (count === 2) this.undo();
    else this.redo();
  }
}
