import { pinchViewport, type CellPoint } from "../../render";
import type { ContactStartEvent, GestureSink, PinchPoint } from "../gestures";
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

function cellAt(ctl: EditorController, x: number, y: number): CellPoint | null {
  const hit = ctl.renderer?.cellAtClientPoint(x, y);
  return hit ? { col: hit.col, row: hit.row } : null;
}

/**
 * The controller as the canvas input's sink. Strokes go to the tool
 * session of the current tool; until the paint tools exist no tool takes a
 * contact, so a press only moves the tapped cell (and, while the tracker
 * locks the chart, goes to the tracker, or explains why nothing is drawn).
 */
export function gestureSinkOf(ctl: EditorController): GestureSink {
  return {
    contactStart(event: ContactStartEvent): boolean {
      const cell = cellAt(ctl, event.clientX, event.clientY);
      if (ctl.ui.cursor) ctl.store.set({ cursor: null });
      if (!cell) return false;
      ctl.lastTapped = cell;
      ctl.markStatusDirty();
      if (event.button !== 0 && event.pointerType === "mouse") return false;
      if (ctl.canEdit()) return false;
      if (ctl.props.readOnly || ctl.doc.readOnly) ctl.blockedEdit();
      else ctl.trackTap(cell);
      return false;
    },
    contactSample: () => {},
    contactFrame: () => ctl.queueFrame(),
    contactEnd: () => ctl.endSession(),
    contactCancel: () => ctl.cancelSession(),
    hover(x, y) {
      const cell = cellAt(ctl, x, y);
      const prev = ctl.hoverCell;
      if (cell?.col === prev?.col && cell?.row === prev?.row) return;
      ctl.hoverCell = cell;
      ctl.renderer?.setHover(cell);
      ctl.markStatusDirty();
    },
    hoverEnd() {
      if (!ctl.hoverCell) return;
      ctl.hoverCell = null;
      ctl.renderer?.setHover(null);
      ctl.markStatusDirty();
    },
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
      openContextMenu(ctl, cellAt(ctl, x, y), x, y, null);
    },
    keyboardContextMenu: () => openContextMenuAtCursor(ctl),
    panModeChanged: (held) => ctl.onPanMode?.(held),
    panDragChanged: (dragging) => ctl.onPanDrag?.(dragging),
    penSeen() {
      penSeenThisRun = true;
    },
  };
}
