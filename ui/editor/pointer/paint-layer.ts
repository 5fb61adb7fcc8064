import { addLayer, layerNotPaintable, readLayers } from "../../document";
import type { EditorCore } from "../core/core";
import { explainLayerRefusal } from "../gateway/run";
import { takesPaintOnceShown, toolLayerRefusal } from "../layers/rules";
import type { ToolId } from "../core/tool-state";

const HINT_EVERY_MS = 2000;

const now = (): number => (typeof performance !== "undefined" ? performance.now() : Date.now());

/** A hint of one key is shown at most once per 2 seconds; true when it may be shown now. */
export function hintDue(core: EditorCore, key: string): boolean {
  const shown = core.tools.hintAt;
  const last = shown.get(key);
  const time = now();
  if (last !== undefined && time - last < HINT_EVERY_MS) return false;
  shown.set(key, time);
  return true;
}

/**
 * At the start of a paint contact, inside its outer transaction: an active
 * stitch layer is remembered as the one painted last. Any other active
 * layer gives way to the layer painted last (while it is an unlocked stitch
 * layer), else the top-most unlocked stitch layer; a chart with none gets a
 * new "Background" layer.
 */
export function routeActiveLayerForPaint(core: EditorCore): void {
  const stack = readLayers(core.pattern);
  if (!stack) return;
  const tools = core.tools;
  const active = stack.get(core.doc.activeLayerId);
  if (active?.kind === "stitch") {
    tools.lastPaintLayerId = active.id;
    return;
  }
  const remembered = tools.lastPaintLayerId !== null ? stack.get(tools.lastPaintLayerId) : undefined;
  const target = takesPaintOnceShown(remembered) ? remembered : [...stack.layers].reverse().find(takesPaintOnceShown);
  if (target) {
    core.doc.setActiveLayer(target.id);
    tools.lastPaintLayerId = target.id;
    return;
  }
  core.doc.execute(addLayer({ name: "Background", label: core.t("history.layers.added") }));
  tools.lastPaintLayerId = core.doc.activeLayerId ?? null;
}

/** With two or more layers, an active layer the tool may not draw on blocks it: its hint is shown (throttled). */
export function paintBlocked(core: EditorCore, tool: ToolId): boolean {
  const stack = readLayers(core.pattern);
  if (!stack || stack.layers.length < 2) return false;
  const layer = stack.get(core.doc.activeLayerId);
  const reason = toolLayerRefusal(tool, layer);
  if (!reason) return false;
  if (hintDue(core, `${reason}:${layer?.id ?? ""}`)) explainLayerRefusal(core, layerNotPaintable(layer, reason));
  return true;
}
