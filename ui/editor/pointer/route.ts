import type { ChartDocument } from "../../document";
import type { CellHit } from "../../render";
import type { EditorCore } from "../core/core";
import type { ToolSession } from "../core/live-work";
import { accessCanEdit, trackingLocked } from "../gateway/editability";
import { explainLayerRefusal } from "../gateway/run";
import type { ContactStartEvent } from "../gestures";
import { fillSession, isPointerSession, paintSession, pickSession, shapeSession, type PointerSession } from "../paint";
import type { ContactKind } from "../core/slices";
import { hitAt } from "../core/hit";
import { refreshCanvasCursor } from "./hover";
import { hintDue, paintBlocked, routeActiveLayerForPaint } from "./paint-layer";
import { showToast } from "../gateway/notices";
import { blockedEdit } from "../gateway/editability";
import { trackTap } from "../gateway/tracking";
import { closeContextMenu } from "../core/menus";
import { selectSession } from "../selection/session";
import { stitchToolSession } from "../stitches/sessions";
import { tryDoubleClickGradient } from "../gradients/double-click";
import type { ToolId } from "../core/tool-state";
import { drawsOnActiveLayer, textLayerOver } from "../layers/rules";
import { editTextLayer } from "../lettering/open";
import { textToolPress, tryDoubleClickText } from "../lettering/press";
import { objectDraftDrag } from "../objects/draft";
import { objectsOf } from "../objects/state";

/** Alt with a tool that paints into the active layer picks a colour instead. */
const altPicks = (tool: ToolId): boolean => drawsOnActiveLayer(tool);

/** A paint tool is painting under a text layer that covers the cell: say so (at most every 2 seconds per layer). */
function paintsOverText(core: EditorCore, hit: CellHit): boolean {
  const text = textLayerOver(core, hit.row * core.pattern.grid.cols + hit.col);
  if (!text) return false;
  if (hintDue(core, `onText:${text.id}`)) {
    showToast(core, core.t("layers.hint.onText"), {
      label: core.t("text.editText"),
      run: () => editTextLayer(core, text.id),
    });
  }
  return true;
}

/** The session of a paint tool, or null when the tool has none to start (no colour, or not a paint tool here). */
function paintToolSession(core: EditorCore, hit: CellHit, event: ContactStartEvent): PointerSession | null {
  const tool = core.ui.tool;
  const key = core.ui.currentKey;
  if (tool === "erase" || event.eraser) return paintSession(core, hit, "erase", event.shiftKey);
  if (tool === "draw") return key === 0 ? null : paintSession(core, hit, "draw", event.shiftKey);
  if (tool === "fill") return fillSession(core, hit, event.shiftKey);
  if (tool === "shapes") return key === 0 ? null : shapeSession(core, hit, event.shiftKey);
  return null;
}

/** A paint session inside the contact's transaction: ending commits it, cancelling cancels it. */
function wrapped(core: EditorCore, doc: ChartDocument, session: PointerSession): PointerSession {
  let open = true;
  const close = (run: () => void, mode: "commit" | "cancel"): void => {
    if (!open) return;
    open = false;
    try {
      run();
    } catch (error) {
      doc.cancel();
      if (explainLayerRefusal(core, error)) return;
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

/**
 * Starts a paint tool's session inside the contact's one transaction; false
 * when none starts. Until the session writes cells, all the transaction can
 * hold is the layer added for the paint, so it opens under that label; the
 * session names it for what it painted before it is committed.
 */
function startPaint(core: EditorCore, hit: CellHit, event: ContactStartEvent): boolean {
  const doc = core.doc;
  doc.beginTransaction(core.t("history.layers.added"), "setCells");
  let session: PointerSession | null = null;
  try {
    routeActiveLayerForPaint(core);
    if (!paintBlocked(core, event.eraser ? "erase" : core.ui.tool)) session = paintToolSession(core, hit, event);
  } finally {
    if (!session) doc.cancel();
  }
  if (!session) return false;
  core.live.session = wrapped(core, doc, session);
  return true;
}

/**
 * A contact begins: what it does is decided in a fixed order, first match
 * wins. Answers whether a session took the contact.
 */
export function contactStart(core: EditorCore, event: ContactStartEvent): boolean {
  core.pointer.contactKind = event.pointerType as ContactKind;
  closeContextMenu(core);
  if (core.ui.cursor) core.store.set({ cursor: null });
  const hit = hitAt(core, event.clientX, event.clientY);
  const tool = core.ui.tool;
  if (!hit) {
    if (tool === "select" && !event.shiftKey && !event.altKey) {
      core.commitFloat();
      if (core.doc.selection) core.doc.setSelection(undefined);
    }
    return false;
  }
  const cell = { col: hit.col, row: hit.row };
  core.pointer.lastTapped = cell;
  core.markStatusDirty();
  if (trackingLocked(core) && accessCanEdit(core)) {
    trackTap(core, cell);
    return false;
  }
  if (event.altKey && altPicks(tool)) return begin(core, pickSession(core, hit, false));
  if (tool === "pick") return begin(core, pickSession(core, hit, true));
  if (tool === "select") {
    const session = selectSession(core, hit, event);
    return session ? begin(core, session) : false;
  }
  if (blockedEdit(core)) return false;
  if (tryDoubleClickGradient(core, cell, event)) return false;
  if (tryDoubleClickText(core, cell, event)) return false;
  // An open border or motif is dragged into place by a press anywhere on the chart.
  if (objectsOf(core).draft) return begin(core, objectDraftDrag(core, cell));
  if (tool === "text") {
    const session = textToolPress(core, hit, event);
    return session ? begin(core, session) : false;
  }
  core.commitFloat();
  const stitches = stitchToolSession(core, hit, event);
  if (stitches) return begin(core, stitches);
  const paints = drawsOnActiveLayer(tool) || event.eraser;
  if (!paints) return false;
  if (paintsOverText(core, hit)) return false;
  return startPaint(core, hit, event);
}

function begin(core: EditorCore, session: ToolSession): boolean {
  core.live.session = session;
  return true;
}

/** One pointer position of the running contact. */
export function contactSample(core: EditorCore, x: number, y: number, predicted: boolean): void {
  const session = core.live.session;
  if (!isPointerSession(session)) return;
  if (!predicted) core.pointer.lastPointer = { x, y };
  const hit = hitAt(core, x, y);
  if (hit) {
    session.sample(hit.col, hit.row, hit.fx, hit.fy, true, predicted);
    if (!predicted && (core.pointer.hoverCell?.col !== hit.col || core.pointer.hoverCell?.row !== hit.row)) {
      core.pointer.hoverCell = { col: hit.col, row: hit.row };
      core.pointer.lastTapped = core.pointer.hoverCell;
      core.markStatusDirty();
    }
    return;
  }
  const outside = hitAt(core, x, y, "beyond");
  if (outside) session.sample(outside.col, outside.row, outside.fx, outside.fy, false, predicted);
}

/**
 * The samples of one input event are complete. Pointer moves arrive once per
 * display frame, so the stroke is written here and the renderer paints it in
 * the frame that is being prepared; the controller's own frame follows for
 * status and view listeners.
 */
export function contactFrame(core: EditorCore): void {
  core.live.session?.flush();
  core.queueFrame();
}

/** The contact ended (its effect stays) or was cancelled (its effect is undone). */
export function finishContact(core: EditorCore, how: "end" | "cancel"): void {
  if (how === "end") core.endSession();
  else core.cancelSession();
  const state = core.pointer;
  if (state.contactKind === "touch") core.pointer.hoverCell = null;
  core.renderer?.setHover(core.pointer.hoverCell);
  state.lastPointer = null;
  refreshCanvasCursor(core);
  core.renderer?.setStroke(null);
  core.markStatusDirty();
}
