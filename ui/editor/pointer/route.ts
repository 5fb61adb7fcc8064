import { layerAtCell, readLayers, type ChartDocument } from "../../document";
import type { CellHit } from "../../render";
import type { EditorController } from "../controller/controller";
import type { ToolSession } from "../controller/live-work";
import { accessCanEdit, trackingLocked } from "../gateway/editability";
import { explainLayerRefusal } from "../gateway/run";
import type { ContactStartEvent } from "../gestures";
import { fillSession, isPointerSession, paintSession, pickSession, shapeSession, type PointerSession } from "../paint";
import { hitAt, outsideCell } from "./cells";
import { refreshCanvasCursor } from "./hover";
import { hintDue, paintBlocked, routeActiveLayerForPaint } from "./paint-layer";
import { pointerState, type ContactKind } from "./pointer-state";

const PAINT_TOOLS: ReadonlySet<string> = new Set(["draw", "fill", "erase", "shapes"]);
/** Alt with these tools picks a colour instead. */
const ALT_PICKS: ReadonlySet<string> = PAINT_TOOLS;

/** A paint tool is painting over a text layer above the active one: say so (at most every 2 seconds per layer). */
function paintsOverText(ctl: EditorController, hit: CellHit): boolean {
  const stack = readLayers(ctl.pattern);
  if (!stack) return false;
  const top = layerAtCell(ctl.pattern, hit.row * ctl.pattern.grid.cols + hit.col);
  if (!top || top.kind !== "text") return false;
  const at = stack.layers.findIndex((l) => l.id === top.id);
  const active = stack.layers.findIndex((l) => l.id === ctl.doc.activeLayerId);
  if (at <= active) return false;
  if (hintDue(ctl, `onText:${top.id}`)) ctl.toast(ctl.t("layers.hint.onText"));
  return true;
}

/** The session of a paint tool, or null when the tool has none to start (no colour, or not a paint tool here). */
function paintToolSession(ctl: EditorController, hit: CellHit, event: ContactStartEvent): PointerSession | null {
  const tool = ctl.ui.tool;
  const key = ctl.ui.currentKey;
  if (tool === "erase" || event.eraser) return paintSession(ctl, hit, "erase", event.shiftKey);
  if (tool === "draw") return key === 0 ? null : paintSession(ctl, hit, "draw", event.shiftKey);
  if (tool === "fill") return fillSession(ctl, hit, event.shiftKey);
  if (tool === "shapes") return key === 0 ? null : shapeSession(ctl, hit, event.shiftKey);
  return null;
}

/** A paint session inside the contact's outer transaction: ending commits it, cancelling cancels it. */
function wrapped(ctl: EditorController, doc: ChartDocument, session: PointerSession): PointerSession {
  let open = true;
  const close = (run: () => void, mode: "commit" | "cancel"): void => {
    if (!open) return;
    open = false;
    try {
      run();
    } catch (error) {
      doc.cancel();
      if (explainLayerRefusal(ctl, error)) return;
      throw error;
    }
    if (mode === "commit") doc.commit();
    else doc.cancel();
  };
  return {
    sample: (...args) => session.sample(...args),
    flush: () => session.flush(),
    end: () => close(() => session.end(), "commit"),
    cancel: () => close(() => session.cancel(), "cancel"),
  };
}

/** Starts a paint tool's session inside an outer transaction; false when none starts. */
function startPaint(ctl: EditorController, hit: CellHit, event: ContactStartEvent): boolean {
  const doc = ctl.doc;
  doc.beginTransaction(ctl.t("history.layers.added"), "setCells");
  let session: PointerSession | null = null;
  try {
    routeActiveLayerForPaint(ctl);
    if (!paintBlocked(ctl)) session = paintToolSession(ctl, hit, event);
  } finally {
    if (!session) doc.cancel();
  }
  if (!session) return false;
  ctl.session = wrapped(ctl, doc, session);
  return true;
}

/**
 * A contact begins: what it does is decided in a fixed order, first match
 * wins. Answers whether a session took the contact.
 */
export function contactStart(ctl: EditorController, event: ContactStartEvent): boolean {
  pointerState(ctl).contactKind = event.pointerType as ContactKind;
  ctl.closeContextMenu();
  if (ctl.ui.cursor) ctl.store.set({ cursor: null });
  const hit = hitAt(ctl, event.clientX, event.clientY);
  const tool = ctl.ui.tool;
  if (!hit) {
    if (tool === "select" && !event.shiftKey && !event.altKey) {
      ctl.commitFloat();
      if (ctl.doc.selection) ctl.doc.setSelection(undefined);
    }
    return false;
  }
  const cell = { col: hit.col, row: hit.row };
  ctl.lastTapped = cell;
  ctl.markStatusDirty();
  if (trackingLocked(ctl) && accessCanEdit(ctl)) {
    ctl.trackTap(cell);
    return false;
  }
  if (event.altKey && ALT_PICKS.has(tool)) return begin(ctl, pickSession(ctl, hit, false));
  if (tool === "pick") return begin(ctl, pickSession(ctl, hit, true));
  if (tool === "select") return false;
  if (ctl.blockedEdit()) return false;
  ctl.commitFloat();
  const paints = PAINT_TOOLS.has(tool) || event.eraser;
  if (!paints) return false;
  if (paintsOverText(ctl, hit)) return false;
  return startPaint(ctl, hit, event);
}

function begin(ctl: EditorController, session: ToolSession): boolean {
  ctl.session = session;
  return true;
}

/** One pointer position of the running contact. */
export function contactSample(ctl: EditorController, x: number, y: number, predicted: boolean): void {
  const session = ctl.session;
  if (!isPointerSession(session)) return;
  if (!predicted) pointerState(ctl).lastPointer = { x, y };
  const hit = hitAt(ctl, x, y);
  if (hit) {
    session.sample(hit.col, hit.row, hit.fx, hit.fy, true, predicted);
    if (!predicted && (ctl.hoverCell?.col !== hit.col || ctl.hoverCell?.row !== hit.row)) {
      ctl.hoverCell = { col: hit.col, row: hit.row };
      ctl.lastTapped = ctl.hoverCell;
      ctl.markStatusDirty();
    }
    return;
  }
  const outside = outsideCell(ctl, x, y);
  if (outside) session.sample(outside.col, outside.row, 0.5, 0.5, false, predicted);
}

/**
 * The samples of one input event are complete. Pointer moves arrive once per
 * display frame, so the stroke is written here and the renderer paints it in
 * the frame that is being prepared; the controller's own frame follows for
 * status and view listeners.
 */
export function contactFrame(ctl: EditorController): void {
  ctl.session?.flush();
  ctl.queueFrame();
}

/** The contact ended (its effect stays) or was cancelled (its effect is undone). */
export function finishContact(ctl: EditorController, how: "end" | "cancel"): void {
  if (how === "end") ctl.endSession();
  else ctl.cancelSession();
  const state = pointerState(ctl);
  if (state.contactKind === "touch") ctl.hoverCell = null;
  ctl.renderer?.setHover(ctl.hoverCell);
  state.lastPointer = null;
  refreshCanvasCursor(ctl);
  ctl.renderer?.setStroke(null);
  ctl.markStatusDirty();
}
