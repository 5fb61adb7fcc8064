import { pinchViewport } from "../../render";
import type { ContactStartEvent, GestureSink, PinchPoint } from "../gestures";
import { cellAtClientPoint } from "../core/hit";
import { contactFrame, contactSample, contactStart, finishContact, hover, hoverEnd } from "../pointer";
import type { EditorCore } from "../core/core";
import { routeRedo, routeUndo } from "../gateway/undo";
import { openContextMenu, openContextMenuAtCursor } from "./menus";
import { panBy, zoomAt } from "../core/view";
import { longPressText } from "../lettering/text-press";

/** Set once any pen pressed on any canvas; "auto" finger input then navigates. */
let penSeenThisRun = false;

export function fingerModeOf(core: EditorCore): "navigate" | "draw" {
  const setting = core.props.settings.fingerInput;
  if (setting === "auto") return penSeenThisRun ? "navigate" : "draw";
  return setting;
}

/**
 * The controller as the canvas input's sink. Contacts and hover are routed
 * by `ui/editor/pointer` (which tool session a press starts, samples,
 * hover and the canvas cursor); views, menus and taps stay here.
 */
export function gestureSinkOf(core: EditorCore): GestureSink {
  return {
    contactStart: (event: ContactStartEvent) => contactStart(core, event),
    contactSample: (x, y, predicted) => contactSample(core, x, y, predicted),
    contactFrame: () => contactFrame(core),
    contactEnd: () => finishContact(core, "end"),
    contactCancel: () => finishContact(core, "cancel"),
    hover: (x, y) => hover(core, x, y),
    hoverEnd: () => hoverEnd(core),
    panBy: (dx, dy) => panBy(core, dx, dy),
    zoomAt: (factor, x, y) => zoomAt(core, factor, x, y),
    pinchStart() {
      core.pointer.pinchViewport = core.renderer?.getViewport() ?? null;
    },
    pinch(start: PinchPoint, current: PinchPoint) {
      const r = core.renderer;
      if (!r || !core.pointer.pinchViewport) return;
      r.setViewport(pinchViewport(core.pointer.pinchViewport, core.pattern.grid, start, current, r.getZoomLimits()));
      core.view.touched = true;
      core.runFrameSoon();
    },
    pinchEnd() {
      core.pointer.pinchViewport = null;
    },
    /** Two fingers undo, any other count redoes. */
    multiTap: (count) => (count === 2 ? routeUndo(core) : routeRedo(core)),
    contextMenu(x, y, kind) {
      // A long press on the words of an open text selects a word instead of opening the menu.
      if (kind === "touch" && longPressText(core, x, y)) return;
      openContextMenu(core, cellAtClientPoint(core, x, y), x, y, null);
    },
    keyboardContextMenu: () => openContextMenuAtCursor(core),
    panModeChanged: (held) => core.hooks.onPanMode?.(held),
    panDragChanged: (dragging) => core.hooks.onPanDrag?.(dragging),
    penSeen() {
      penSeenThisRun = true;
    },
  };
}
