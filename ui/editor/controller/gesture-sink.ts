import { pinchViewport } from "../../render";
import type { ContactStartEvent, GestureSink, PinchPoint } from "../gestures";
import { cellAtClientPoint, contactFrame, contactSample, contactStart, finishContact, hover, hoverEnd } from "../pointer";
import type { EditorController } from "./controller";
import { openContextMenu, openContextMenuAtCursor } from "./menus";
import { panBy, zoomAt } from "./view";

/** Set once any pen pressed on any canvas; "auto" finger input then navigates. */
let penSeenThisRun = false;

export function fingerModeOf(ctl: EditorController): "navigate" | "draw" {
  const setting = ctl.props.settings.fingerInput;
  if (setting === "auto") return penSeenThisRun ? "navigate" : "draw";
  return setting;
}

/**
 * The controller as the canvas input's sink. Contacts and hover are routed
 * by `ui/editor/pointer` (which tool session a press starts, samples,
 * hover and the canvas cursor); views, menus and taps stay here.
 */
export function gestureSinkOf(ctl: EditorController): GestureSink {
  return {
    contactStart: (event: ContactStartEvent) => contactStart(ctl, event),
    contactSample: (x, y, predicted) => contactSample(ctl, x, y, predicted),
    contactFrame: () => contactFrame(ctl),
    contactEnd: () => finishContact(ctl, "end"),
    contactCancel: () => finishContact(ctl, "cancel"),
    hover: (x, y) => hover(ctl, x, y),
    hoverEnd: () => hoverEnd(ctl),
    panBy: (dx, dy) => panBy(ctl, dx, dy),
    zoomAt: (factor, x, y) => zoomAt(ctl, factor, x, y),
    pinchStart() {
      ctl.pinchViewport = ctl.renderer?.getViewport() ?? null;
    },
    pinch(start: PinchPoint, current: PinchPoint) {
      const r = ctl.renderer;
      if (!r || !ctl.pinchViewport) return;
      r.setViewport(pinchViewport(ctl.pinchViewport, ctl.pattern.grid, start, current, r.getZoomLimits()));
      ctl.viewTouched = true;
      ctl.runFrameSoon();
    },
    pinchEnd() {
      ctl.pinchViewport = null;
    },
    multiTap: (count) => ctl.multiTap(count),
    contextMenu(x, y) {
      openContextMenu(ctl, cellAtClientPoint(ctl, x, y), x, y, null);
    },
    keyboardContextMenu: () => openContextMenuAtCursor(ctl),
    panModeChanged: (held) => ctl.onPanMode?.(held),
    panDragChanged: (dragging) => ctl.onPanDrag?.(dragging),
    penSeen() {
      penSeenThisRun = true;
    },
  };
}
