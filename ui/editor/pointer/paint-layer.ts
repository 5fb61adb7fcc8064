import { addLayer, layerNotPaintable, notPaintableReason, readLayers, type Layer } from "../../document";
import type { EditorController } from "../controller/controller";
import { explainLayerRefusal } from "../gateway/run";
import { pointerState } from "./pointer-state";

const HINT_EVERY_MS = 2000;

const now = (): number => (typeof performance !== "undefined" ? performance.now() : Date.now());

/** A hint of one key is shown at most once per 2 seconds; true when it may be shown now. */
export function hintDue(ctl: EditorController, key: string): boolean {
  const shown = pointerState(ctl).hintAt;
  const last = shown.get(key);
  const time = now();
  if (last !== undefined && time - last < HINT_EVERY_MS) return false;
  shown.set(key, time);
  return true;
}

const paintable = (layer: Layer | undefined): boolean => layer?.kind === "stitch" && !layer.locked;

/**
 * At the start of a paint contact, inside its outer transaction: an active
 * stitch layer is remembered as the one painted last. Any other active
 * layer gives way to the layer painted last (while it is an unlocked stitch
 * layer), else the top-most unlocked stitch layer; a chart with none gets a
 * new "Background" layer.
 */
export function routeActiveLayerForPaint(ctl: EditorController): void {
  const stack = readLayers(ctl.pattern);
  if (!stack) return;
  const state = pointerState(ctl);
  const active = stack.get(ctl.doc.activeLayerId);
  if (active?.kind === "stitch") {
    state.lastPaintLayerId = active.id;
    return;
  }
  const remembered = state.lastPaintLayerId !== null ? stack.get(state.lastPaintLayerId) : undefined;
  const target = paintable(remembered) ? remembered : [...stack.layers].reverse().find(paintable);
  if (target) {
    ctl.doc.setActiveLayer(target.id);
    state.lastPaintLayerId = target.id;
    return;
  }
  ctl.doc.execute(addLayer({ name: "Background", label: ctl.t("history.layers.added") }));
  state.lastPaintLayerId = ctl.doc.activeLayerId ?? null;
}

/** With two or more layers, an active layer that cannot take paint blocks it: its hint is shown (throttled). */
export function paintBlocked(ctl: EditorController): boolean {
  const stack = readLayers(ctl.pattern);
  if (!stack || stack.layers.length < 2) return false;
  const layer = stack.get(ctl.doc.activeLayerId);
  const reason = notPaintableReason(layer);
  if (!reason) return false;
  if (hintDue(ctl, `${reason}:${layer?.id ?? ""}`)) explainLayerRefusal(ctl, layerNotPaintable(layer, reason));
  return true;
}
