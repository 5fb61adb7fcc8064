import { listLayers } from "../../document";
import type { EditorStatus } from "../host/status";
import type { EditorCore } from "../core/core";
import { computeStatus } from "../core/status";
import { isFinishedMode } from "../display/modes";
import { blockScreenPx, zoomPercent } from "../core/view";

/** The status record of the editor's state now. */
export function statusOf(core: EditorCore): EditorStatus {
  const ui = core.ui;
  const layers = listLayers(core.pattern);
  const activeId = core.doc.activeLayerId;
  const joins = ui.spotlightOn ? core.renderer?.getSpotlightJoinCount() : null;
  const pointer = core.pointer;
  return computeStatus({
    pattern: core.pattern,
    selection: core.doc.selection,
    reference: pointer.hoverCell ?? ui.cursor ?? pointer.lastTapped,
    toolId: ui.tool,
    currentKey: ui.currentKey,
    countOf: (key) => core.countOf(key),
    zoomPercent: zoomPercent(core),
    blockPx: blockScreenPx(core),
    mirror: ui.mirror,
    layers,
    activeLayerName: (layers.find((l) => l.id === activeId) ?? layers[0])?.name,
    finishedLook: isFinishedMode(ui.displayMode),
    spotlight: joins !== null && joins !== undefined ? { colorName: core.colorName(ui.currentKey), joins } : null,
  });
}

/** Sends the status when the editor is active and the record's JSON changed. */
export function emitStatus(core: EditorCore): void {
  core.view.statusDirty = false;
  if (!core.props.active) return;
  const status = statusOf(core);
  const json = JSON.stringify(status);
  if (json === core.view.lastStatusJson) return;
  core.view.lastStatusJson = json;
  core.props.onStatus(status);
}

/** One frame: flush the running session, send the status when it is due, tell view listeners. */
export function runFrame(core: EditorCore): void {
  const view = core.view;
  view.frameRequested = false;
  core.live.session?.flush();
  if (view.statusDirty) emitStatus(core);
  if (view.viewDirty) {
    view.viewDirty = false;
    view.revision++;
    for (const listener of view.listeners.current) listener();
  }
}
