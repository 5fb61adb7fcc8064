import { ListenerList } from "../../base/stores";
import type { CellPoint, Viewport } from "../../render";
import type { ProgressHistory } from "../host/props";
import type { ToolId } from "../core/tool-state";
import type { CanvasDraft, DeletedFloat, FloatingBlock, ToolSession } from "./live-work";
import type { EditorRenderer } from "./renderer-port";

/**
 * The typed slices of the editor core. Each is a plain record the core
 * owns; the functions of a folder take the core and touch the slices of
 * their own subject, never a table kept beside the core.
 */

/** The live work of the user's current act, and the gateway's record of it. */
export interface LiveSlice {
  /** The running session of the pointer contact or key press. */
  session: ToolSession | null;
  float: FloatingBlock | null;
  draft: CanvasDraft | null;
  deletedFloat: DeletedFloat | null;
  /** The progress tracker's history while it locks the chart. */
  progressHistory: ProgressHistory | null;
  /** A tap on the chart while tracking; the progress panel sets it. */
  onTrackTap: ((cell: CellPoint) => void) | null;
  trackHintShown: boolean;
  /** Reading aloud was asked for before the instructions panel was open; the panel starts it when it opens. */
  readAloudWaiting: boolean;
  /** Rises when live edits are settled: async work started before then is stale. */
  editGeneration: number;
  pasteSeq: number;
}

export type ContactKind = "mouse" | "pen" | "touch";

export interface ClientPoint {
  readonly x: number;
  readonly y: number;
}

/** The pointer's transient state. */
export interface PointerSlice {
  /** The cell under the hovering pointer. */
  hoverCell: CellPoint | null;
  /** The cell tapped (or sampled) last; the status counts from it without a hover. */
  lastTapped: CellPoint | null;
  /** The view a pinch started from. */
  pinchViewport: ReturnType<EditorRenderer["getViewport"]> | null;
  /** Pointer type of the current (or last) contact. */
  contactKind: ContactKind;
  /** Client point of the last real sample of the running contact. */
  lastPointer: ClientPoint | null;
  /** Client point of the last hover. */
  lastHover: ClientPoint | null;
  /** The canvas cursor's name, or null for the default cursor. */
  canvasCursor: string | null;
  /** Told when the canvas cursor changes; the canvas sets it. */
  onCanvasCursor: ((name: string | null) => void) | null;
}

/** What the paint tools remember between contacts. */
export interface ToolsSlice {
  /** The first corner of a keyboard shape. */
  shapeAnchor: CellPoint | null;
  /** The fixed corner of a selection extended from the keyboard, with the selection it made (another selection ends it). */
  selectAnchor: { readonly cell: CellPoint; readonly made: object } | null;
  /** The cell the last stroke ended on, with the grid record it was painted on (a grid change forgets it). */
  lastPainted: { readonly cell: CellPoint; readonly grid: object } | null;
  /** The stitch layer painted last. */
  lastPaintLayerId: string | null;
  /** When each paint hint was shown last, by its key. */
  hintAt: Map<string, number>;
  /** A press with a tool other than the gradient tool, the possible first of a double click on a gradient layer. */
  lastPress: PressRecord | null;
}

/** A press on the chart, as a double click's second press compares it. */
export interface PressRecord {
  /** The gradient layer under the press, if any. */
  readonly layerId: string | undefined;
  readonly at: number;
  readonly x: number;
  readonly y: number;
  /** The history entry on top when the press came, -1 for none. */
  readonly topBefore: number;
}

/** The view around the renderer and the frame loop's bookkeeping. */
export interface ViewSlice {
  /** Set once the user panned or zoomed: a resized canvas no longer fits the chart. */
  touched: boolean;
  zoomCardInsetBottom: number;
  /** The column the progress tracker is on, while it counts columns. */
  progressColumn: number | null;
  /** The chart column of the written row chosen in the open instructions panel (rows worked side to side). */
  instructionsColumn: number | null;
  /** The chart row of the written row chosen in the open instructions panel (rows worked across). */
  instructionsRow: number | null;
  toastSeq: number;
  frameRequested: boolean;
  statusDirty: boolean;
  viewDirty: boolean;
  revision: number;
  readonly listeners: ListenerList<() => void>;
  lastStatusJson: string;
  /** The view when the add-rows-and-columns dialog opened, to return to on cancel. */
  beforeAddEdges: Viewport | null;
}

/** Decodes a picture's checked bytes. */
export type DecodePicture = (bytes: Uint8Array, type: string) => Promise<ImageBitmap>;

/** A tracing photo's picture: decoded, on its way, or never to be drawn. */
export type PictureState = ImageBitmap | "loading" | "refused";

/** The tracing photos' pictures, by data URL, decoded once each. */
export interface PicturesSlice {
  /** The decoder; null is the web view's own. Tests set their own. */
  decode: DecodePicture | null;
  readonly loaded: Map<string, PictureState>;
  /** Each picture's decoding, for those who wait for it (the layers panel's thumbnails). */
  readonly decoding: Map<string, Promise<ImageBitmap | null>>;
}

/**
 * The per-editor records of feature folders whose types the core cannot
 * name (they sit above it). A folder adds its entry by declaration merging
 * (`declare module "../core/slices"`); entries are made when first used
 * and removed when their owner disposes of them.
 */
// eslint-disable-next-line @typescript-eslint/no-empty-object-type -- filled by declaration merging
export interface FeatureSlice {}

/** The reader of the instructions panel's rows aloud. */
export interface RowReader {
  readonly on: boolean;
  next(): void;
  back(): void;
  repeat(): void;
  togglePause(): void;
  stop(): void;
}

/** The voice listener that hears "next" while rows are read aloud. */
export interface RowListener {
  readonly micOpen: boolean;
  readonly holdMode: boolean;
  toggle(): void;
  holdStart(): void;
}

/** What the open instructions panel offers the editor's commands. */
export interface InstructionsPanelApi {
  hasFocus(): boolean;
  hasCurrentRow(): boolean;
  copyRow(): void;
  copyAll(format: "text" | "markdown"): void;
  step(by: 1 | -1): void;
  toggleReadAloud(): void;
  /** Null where the application offers no read-aloud. */
  readonly readAloud: RowReader | null;
  readonly readAloudListener: RowListener | null;
}

/** The hooks the editor component and the canvas set on the core. */
export interface CanvasHooks {
  /** The instructions panel's interface while it is open. */
  instructions: InstructionsPanelApi | null;
  onCommandStateChanged: (() => void) | null;
  getCanvasRect: (() => DOMRect | null) | null;
  focusCanvas: (() => void) | null;
  isCanvasFocused: () => boolean;
  onPanMode: ((held: boolean) => void) | null;
  onPanDrag: ((dragging: boolean) => void) | null;
  /** The inspector is docked beside the canvas (the editor's layout decides). */
  isInspectorDocked: () => boolean;
  /** A tool's panel comes up in place of the chart tools' reviews (the tool used until now is given); set while the chart tools exist. */
  leaveReviewsForTool: ((toolThen: ToolId) => void) | null;
  /** A chart tool's review or the colour check holds the chart's review frame; set while the chart tools exist. */
  reviewShown: (() => boolean) | null;
}

export function initialLive(): LiveSlice {
  return {
    session: null,
    float: null,
    draft: null,
    deletedFloat: null,
    progressHistory: null,
    onTrackTap: null,
    trackHintShown: false,
    readAloudWaiting: false,
    editGeneration: 0,
    pasteSeq: 0,
  };
}

export function initialPointer(): PointerSlice {
  return {
    hoverCell: null,
    lastTapped: null,
    pinchViewport: null,
    contactKind: "mouse",
    lastPointer: null,
    lastHover: null,
    canvasCursor: null,
    onCanvasCursor: null,
  };
}

export function initialTools(): ToolsSlice {
  return {
    shapeAnchor: null,
    selectAnchor: null,
    lastPainted: null,
    lastPaintLayerId: null,
    hintAt: new Map(),
    lastPress: null,
  };
}

export function initialView(): ViewSlice {
  return {
    touched: false,
    zoomCardInsetBottom: 0,
    progressColumn: null,
    instructionsColumn: null,
    instructionsRow: null,
    toastSeq: 0,
    frameRequested: false,
    statusDirty: true,
    viewDirty: false,
    revision: 0,
    listeners: new ListenerList(),
    lastStatusJson: "",
    beforeAddEdges: null,
  };
}

export function initialPictures(): PicturesSlice {
  return { decode: null, loaded: new Map(), decoding: new Map() };
}

export function initialHooks(): CanvasHooks {
  return {
    instructions: null,
    onCommandStateChanged: null,
    getCanvasRect: null,
    focusCanvas: null,
    isCanvasFocused: () => false,
    onPanMode: null,
    onPanDrag: null,
    isInspectorDocked: () => false,
    leaveReviewsForTool: null,
    reviewShown: null,
  };
}
