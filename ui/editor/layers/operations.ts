// The layer operations of the editor: which layer is active, and every
// change of the layer stack the layers panel and the layer commands offer,
// each one undo step with its translated label and, where the user needs
// to know what happened, a notice.
import {
  addLayer,
  deleteLayer,
  DEFAULT_MAX_LAYERS,
  duplicateLayer,
  listLayers,
  lockLayer,
  mergeAllLayers,
  mergeAllSummary,
  mergeLayerDown,
  renameLayer,
  reorderLayer,
  setLayersVisible,
  updatePhoto,
  type LayerSummary,
} from "../../document";
import type { EditorCore } from "../core/core";
import { accessCanEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { performCommand } from "../gateway/run";
import { undoToast } from "../gateway/undo";
import { pulseLayer } from "./pulse";
import { moveReasonKey } from "./rules";

/** The layer settings the editor uses when the host gives none. */
export const LAYERS_CONFIG = {
  maxLayers: DEFAULT_MAX_LAYERS,
  tracingOpacityPercent: 40,
  tracingOpacityMinPercent: 10,
  tracingOpacityMaxPercent: 90,
  /** Pictures added as tracing photos are scaled down to this many pixels. */
  tracingPhotoMaxPixels: 2_000_000,
} as const;

/** The chart's layers, bottom first (one "Background" stitch layer for a chart without a stack). */
export const layerList = (core: EditorCore): LayerSummary[] => listLayers(core.pattern);

/** The layer the document reports as active, else the first stitch layer, else none. */
export function activeLayer(core: EditorCore): LayerSummary | undefined {
  const list = layerList(core);
  const id = core.doc.activeLayerId;
  return list.find((l) => l.id === id) ?? list.find((l) => l.kind === "stitch");
}

const layerOf = (core: EditorCore, id: string): LayerSummary | undefined => layerList(core).find((l) => l.id === id);

/** What every command that may create the default stack needs. */
const layerNames = (core: EditorCore) => ({
  backgroundName: core.t("layers.default.background"),
  maxLayers: LAYERS_CONFIG.maxLayers,
});

/**
 * Makes a layer active (not an undo step); a floating block is placed first.
 * The document's change of layers closes the chart tools' reviews planned on
 * the layer left; the new layer is then framed for a moment.
 */
export function setActiveLayer(core: EditorCore, id: string): void {
  if (!layerOf(core, id)) return;
  core.commitFloat();
  if (core.doc.setActiveLayer(id)) {
    core.markStatusDirty();
    pulseLayer(core, id);
  }
}

/** The layer a step above (+1) or below (−1) the active one becomes active, clamped to the list. */
export function stepActiveLayer(core: EditorCore, step: 1 | -1): void {
  const list = layerList(core);
  const at = list.findIndex((l) => l.id === activeLayer(core)?.id);
  const next = list[Math.max(0, Math.min(list.length - 1, at + step))];
  if (next) setActiveLayer(core, next.id);
}

/** A new empty stitch layer "Layer {n}" right above the active one, made active. */
export function addDrawingLayer(core: EditorCore): boolean {
  const label = core.t("history.layers.added");
  return performCommand(core, addLayer({ ...layerNames(core), label, aboveId: activeLayer(core)?.id }), label);
}

/**
 * Visibility is not an edit of the chart's stitches: it is executed on the
 * document directly, so a chart the progress tracker locks can still hide
 * and show its layers. A read-only chart cannot.
 */
function setVisibility(core: EditorCore, visible: Record<string, boolean>, label: string): boolean {
  if (!accessCanEdit(core)) return false;
  core.commitFloat();
  return core.doc.execute(setLayersVisible(visible, label));
}

export function toggleLayerVisible(core: EditorCore, id: string): boolean {
  const layer = layerOf(core, id);
  if (!layer) return false;
  const key = layer.visible ? "history.layers.hid" : "history.layers.showed";
  return setVisibility(core, { [id]: !layer.visible }, core.t(key, { name: layer.name }));
}

/** Every layer but this one is hidden; it is shown. */
export function showOnlyLayer(core: EditorCore, id: string): boolean {
  const layer = layerOf(core, id);
  if (!layer) return false;
  const visible = Object.fromEntries(layerList(core).map((l) => [l.id, l.id === id]));
  return setVisibility(core, visible, core.t("history.layers.solo", { name: layer.name }));
}

export function showAllLayers(core: EditorCore): boolean {
  const visible = Object.fromEntries(layerList(core).map((l) => [l.id, true]));
  return setVisibility(core, visible, core.t("history.layers.showAll"));
}

export function toggleLayerLocked(core: EditorCore, id: string): boolean {
  const layer = layerOf(core, id);
  if (!layer) return false;
  const label = core.t(layer.locked ? "history.layers.unlocked" : "history.layers.locked", { name: layer.name });
  return performCommand(core, lockLayer(id, !layer.locked, label), label);
}

export function renameLayerTo(core: EditorCore, id: string, name: string): boolean {
  const label = core.t("history.layers.renamed");
  return performCommand(core, renameLayer(id, name, label), label);
}

/** Moves a layer to a position counted from the bottom; says where it went. */
export function moveLayerTo(core: EditorCore, id: string, index: number): boolean {
  const layer = layerOf(core, id);
  if (!layer) return false;
  const label = core.t("history.layers.moved", { name: layer.name });
  if (!performCommand(core, reorderLayer(id, index, label), label)) return false;
  const list = layerList(core);
  const at = list.findIndex((l) => l.id === id);
  core.announce(core.t("layers.a11y.moved", { name: layer.name, pos: list.length - at, count: list.length }));
  return true;
}

export function moveLayer(core: EditorCore, id: string, step: 1 | -1): boolean {
  const reason = moveReasonKey(core, id, step);
  if (reason) {
    showToast(core, core.t(reason));
    return false;
  }
  const at = layerList(core).findIndex((l) => l.id === id);
  return moveLayerTo(core, id, at + step);
}

/** "{name} copy", else "{name} copy {n}" with the smallest free n from 2. */
export function copyName(core: EditorCore, name: string): string {
  const taken = new Set(layerList(core).map((l) => l.name));
  const first = core.t("layers.copyName", { name });
  if (!taken.has(first)) return first;
  for (let n = 2; ; n++) {
    const next = core.t("layers.copyNameN", { name, n });
    if (!taken.has(next)) return next;
  }
}

export function duplicateLayerOf(core: EditorCore, id: string): boolean {
  const layer = layerOf(core, id);
  if (!layer) return false;
  const label = core.t("history.layers.duplicated", { name: layer.name });
  return performCommand(
    core,
    duplicateLayer(id, { ...layerNames(core), label, name: copyName(core, layer.name) }),
    label,
  );
}

export function mergeDown(core: EditorCore, id: string): boolean {
  const layer = layerOf(core, id);
  if (!layer) return false;
  const label = core.t("history.layers.mergedDown", { name: layer.name });
  if (!performCommand(core, mergeLayerDown(id, label), label)) return false;
  const below = activeLayer(core)?.name ?? "";
  undoToast(
    core,
    core.t(layer.kind === "text" ? "layers.toast.mergedWords" : "layers.toast.merged", { name: layer.name, below }),
  );
  return true;
}

export function mergeAll(core: EditorCore): boolean {
  const summary = mergeAllSummary(core.pattern);
  const label = core.t("history.layers.mergedAll");
  if (!performCommand(core, mergeAllLayers(label), label)) return false;
  const kept: string[] = [];
  if (summary.keptHidden > 0) kept.push(core.t("layers.toast.keptHidden", { count: summary.keptHidden }));
  if (summary.keptPhotos > 0) kept.push(core.t("layers.toast.keptPhoto"));
  const merged = core.t("layers.toast.mergedAll", { count: summary.merging, name: activeLayer(core)?.name ?? "" });
  undoToast(core, kept.length > 0 ? `${merged} ${core.t("layers.toast.kept", { list: kept.join(", ") })}` : merged);
  return true;
}

export function deleteLayerById(core: EditorCore, id: string): boolean {
  const layer = layerOf(core, id);
  if (!layer) return false;
  const label = core.t("history.layers.deleted", { name: layer.name });
  if (!performCommand(core, deleteLayer(id, label), label)) return false;
  undoToast(core, core.t("layers.toast.deleted", { name: layer.name }));
  return true;
}

/** A tracing photo's see-through, in percent, rounded and kept inside the settings' range. */
export function setTracingOpacity(core: EditorCore, id: string, percent: number): boolean {
  if (!Number.isFinite(percent)) return false;
  const { tracingOpacityMinPercent: min, tracingOpacityMaxPercent: max } = LAYERS_CONFIG;
  const clamped = Math.max(min, Math.min(max, Math.round(percent)));
  const label = core.t("history.layers.seeThrough");
  return performCommand(core, updatePhoto(id, { opacity: clamped / 100 }, label), label);
}
