import type { Rgb } from "../../base/vocabulary";
import { backgroundKey, type ChartDocument, type PaletteEntry, type Pattern } from "../../document";
import { FINISHED_REDESIGN_DEFAULT } from "../../print";
import type { RenderSource } from "../../render";
import { shortcutText, type ShortcutChord, type Translate } from "../helpers";
import type { EditorProps } from "../host/props";
import { LensPalette } from "../display/lens";
import { rememberedMode } from "../display/memory";
import { CellCounts } from "./cell-counts";
import { displayFor } from "./display";
import type { CanvasDraft, FloatingBlock } from "./live-work";
import { defaultCurrentKey } from "./palette";
import type { EditorRenderer } from "./renderer-port";
import {
  initialHooks,
  initialLive,
  initialPictures,
  initialPointer,
  initialTools,
  initialView,
  type CanvasHooks,
  type FeatureSlice,
  type LiveSlice,
  type PicturesSlice,
  type PointerSlice,
  type ToolsSlice,
  type ViewSlice,
} from "./slices";
import { FeatureViews, sourceOf } from "./source";
import { StateStore } from "./state-store";
import { NamedTimers } from "./timers";
import type { GradientUiState } from "./gradient-state";
import { initialUiState, type EditorUiState } from "./ui-state";

export type PreviewOwner = "enhance" | "shading" | "closeLines" | "outline" | "gradient" | "placeholders";

export interface CoreOptions {
  readonly doc: ChartDocument;
  readonly props: EditorProps;
  /** Schedules a callback for the next frame. */
  readonly requestFrame: (run: () => void) => void;
  readonly prefersReducedMotion: () => boolean;
  /** One step of the frame loop; the controller gives it. */
  readonly runFrame: (core: EditorCore) => void;
  /** The gradient tool's starting fields (its first preset); the controller gives them. */
  readonly gradient: GradientUiState;
  readonly ports: CorePorts;
}

/**
 * What folders low in the editor reach of folders above them, given by the
 * controller when it makes the core: the gateway tells a refused paint with
 * the layers' hint, and the layers' commands and menus reopen a layer as a
 * floating piece of the selection.
 */
export interface CorePorts {
  /** The notice for a layer that cannot take paint, with its way out. */
  paintHint(core: EditorCore, reason: string, layerId: string | undefined, name: string): void;
  /** Opens a layer again as a floating piece to move, turn or flip it. */
  reopenLayerAsPiece(core: EditorCore, id: string): void;
}

interface Preview {
  readonly cells: Uint16Array;
  readonly owner: PreviewOwner;
  readonly palette: readonly PaletteEntry[] | null;
}

/**
 * The editor's state for one document, in typed slices: the view state
 * store (tools, colours, panels), live work, pointer, tool memory, view and
 * the canvas hooks; with the small operations everything below the
 * controller shares (the renderer binding, previews, the frame requests and
 * settling live work). Nothing here knows the gateway, the pointer routing
 * or the commands: they take the core.
 */
export class EditorCore {
  readonly doc: ChartDocument;
  props: EditorProps;
  readonly store: StateStore<EditorUiState>;
  readonly timers = new NamedTimers();
  renderer: EditorRenderer | null = null;
  readonly live: LiveSlice = initialLive();
  readonly pointer: PointerSlice = initialPointer();
  readonly tools: ToolsSlice = initialTools();
  readonly view: ViewSlice = initialView();
  readonly hooks: CanvasHooks = initialHooks();
  readonly pictures: PicturesSlice = initialPictures();
  readonly features: FeatureSlice = {};
  readonly cellCounts: CellCounts;
  readonly ports: CorePorts;

  private readonly views: FeatureViews;
  private readonly requestFrame: (run: () => void) => void;
  /** The user asked for reduced motion: nothing blinks or moves by itself. */
  readonly prefersReducedMotion: () => boolean;
  private readonly frameStep: () => void;
  private preview: Preview | null = null;
  private readonly lensPalette = new LensPalette();

  constructor(options: CoreOptions) {
    this.doc = options.doc;
    this.props = options.props;
    this.requestFrame = options.requestFrame;
    this.prefersReducedMotion = options.prefersReducedMotion;
    this.ports = options.ports;
    this.frameStep = () => options.runFrame(this);
    this.cellCounts = new CellCounts(this.doc);
    this.views = new FeatureViews(() => this.doc.pattern);
    this.store = new StateStore(
      initialUiState(
        defaultCurrentKey(this.doc.pattern),
        this.doc.pattern.craft === "crossStitch",
        options.gradient,
        rememberedMode(options.props.displayMemory),
      ),
    );
  }

  // --- reading ---

  get t(): Translate {
    return this.props.t;
  }

  get pattern(): Pattern {
    return this.doc.pattern;
  }

  get ui(): EditorUiState {
    return this.store.get();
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

  /** A chord as menus show it: the host's formatter when it gives one, else the catalogue's modifier names. */
  formatShortcut(chord: ShortcutChord): string {
    return this.props.formatShortcut ? this.props.formatShortcut(chord) : shortcutText(this.t, chord);
  }

  // --- renderer binding ---

  sourceOf(): RenderSource {
    const p = this.preview;
    const palette = this.lensPalette.of(p?.palette ?? this.pattern.palette, this.ui.lens);
    return sourceOf({ pattern: this.pattern, views: this.views, previewCells: p?.cells ?? null, palette });
  }

  refreshSource(): void {
    this.renderer?.setSource(this.sourceOf());
  }

  /**
   * Shows a chart tool's preview cells over the chart; a call without cells
   * from an owner that does not own the preview is ignored, and cells of the
   * wrong length count as none.
   */
  setPreviewCells(cells: Uint16Array | null, owner: PreviewOwner, extraPalette?: readonly PaletteEntry[]): void {
    const usable = cells && cells.length === this.pattern.cells.length ? cells : null;
    const shown = this.preview;
    if (!usable && shown?.owner !== owner) return;
    if (usable === (shown?.cells ?? null)) return;
    const palette = owner === "shading" && usable ? (extraPalette ?? shown?.palette ?? null) : null;
    this.preview = usable ? { cells: usable, owner, palette } : null;
    if (this.renderer) {
      this.renderer.setSource(this.sourceOf());
      this.renderer.invalidate();
    }
  }

  get previewShown(): boolean {
    return this.preview !== null;
  }

  /** Drops a chart tool's preview without telling the renderer; true when one was shown. */
  dropPreview(): boolean {
    if (this.preview === null) return false;
    this.preview = null;
    return true;
  }

  applyDisplay(): void {
    const r = this.renderer;
    if (!r) return;
    const { mode, settings } = displayFor({
      ui: this.ui,
      pattern: this.pattern,
      t: this.t,
      fitInsetBottom: this.view.zoomCardInsetBottom,
      finishedMinCellPx: this.props.finishedMinCellPx ?? 8,
      finishedRedesign: this.props.finishedRedesign ?? FINISHED_REDESIGN_DEFAULT,
      animate: this.ui.flashing && !this.prefersReducedMotion(),
    });
    r.setMode(mode);
    r.setDisplay(settings);
  }

  /** The colour the spotlit colour is drawn in: this editor's choice, else the setting; null keeps the colour's own. */
  get spotlightColor(): Rgb | null {
    const chosen = this.ui.spotlightColorOverride;
    return chosen ? chosen.rgb : (this.props.spotlightColor?.value ?? null);
  }

  /** The spotlight on the current colour while it is on, in the spotlight colour. */
  applySpotlight(): void {
    const ui = this.ui;
    const rgb = this.spotlightColor;
    this.renderer?.setSpotlight(
      ui.spotlightOn && ui.currentKey !== 0 ? { key: ui.currentKey, ...(rgb ? { rgb } : {}) } : null,
    );
    this.markStatusDirty();
  }

  applySelectionOverlay(): void {
    const sel = this.doc.selection;
    this.renderer?.setSelection(
      sel ? { bounds: { col: sel.col, row: sel.row, cols: sel.cols, rows: sel.rows }, mask: sel.mask } : null,
    );
    this.markViewDirty();
  }

  // --- frames ---

  queueFrame(): void {
    const view = this.view;
    if (view.frameRequested) return;
    view.frameRequested = true;
    this.requestFrame(this.frameStep);
  }

  markViewDirty(): void {
    this.view.viewDirty = true;
    this.queueFrame();
  }

  markStatusDirty(): void {
    this.view.statusDirty = true;
    this.queueFrame();
  }

  /** Tells `listener` after each frame that changed the view; returns the unsubscribe. */
  subscribeView(listener: () => void): () => void {
    return this.view.listeners.add(listener);
  }

  runFrameSoon(): void {
    this.view.statusDirty = true;
    this.markViewDirty();
  }

  // --- live work ---

  cancelSession(): void {
    const s = this.live.session;
    this.live.session = null;
    s?.cancel();
  }

  endSession(): void {
    const s = this.live.session;
    this.live.session = null;
    s?.end();
  }

  setFloat(block: FloatingBlock | null): void {
    this.live.float = block;
    this.store.set({ floating: block });
  }

  commitFloat(): void {
    const f = this.live.float;
    if (!f) return;
    this.setFloat(null);
    f.commit();
  }

  cancelFloat(): void {
    const f = this.live.float;
    if (!f) return;
    this.setFloat(null);
    f.cancel();
  }

  setDraft(draft: CanvasDraft | null): void {
    this.live.draft = draft;
    this.store.set({ draftOpen: draft !== null });
  }

  /** A text draft with words is placed, an empty one dropped; any other draft is cancelled. */
  finishDraft(): void {
    const d = this.live.draft;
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

  /** Live edits end with the document's open transactions (or are cancelled with them); async work started before is stale. */
  settleLiveEdits(mode: "commit" | "cancel"): void {
    this.live.editGeneration++;
    this.live.pasteSeq++;
    this.closeChartTool("regionShading", "shading");
    this.closeChartTool("closeLines", "closeLines");
    if (mode === "commit") {
      this.endSession();
      this.commitFloat();
    } else {
      this.cancelSession();
      this.cancelFloat();
    }
  }

  /** Ends a backstitch chain (Escape, or leaving the tool): no anchor, no snap mark, no preview. */
  endBackstitchChain(): void {
    this.store.set({ backstitchAnchor: null });
    this.renderer?.setLatticeSnap(null);
    this.renderer?.setBackstitchPreview(null);
  }

  announce(text: string): void {
    this.store.set({ announce: text });
  }
}
