// Why a layer cannot take paint, said with a one-tap way out: unlock it,
// show it, or draw on the stitch layer below a tracing photo.
import { lockLayer, readLayers, setLayerVisible, type Layer } from "../../document";
import type { EditorCore } from "../core/core";
import { blockedEdit } from "../gateway/editability";
import { showToast, type ToastAction } from "../gateway/notices";
import { pulseLayer } from "./pulse";

/** The nearest visible, unlocked stitch layer below a layer (below the top without one). */
export function nearestStitchLayerBelow(core: EditorCore, id: string | undefined): Layer | undefined {
  const layers = readLayers(core.pattern)?.layers ?? [];
  const at = id === undefined ? layers.length : layers.findIndex((l) => l.id === id);
  return layers
    .slice(0, at < 0 ? layers.length : at)
    .reverse()
    .find((l) => l.kind === "stitch" && l.visible && !l.locked);
}

function execute(core: EditorCore, run: () => boolean): void {
  if (blockedEdit(core)) return;
  core.commitFloat();
  if (run()) core.markStatusDirty();
}

/** The notice for a layer that cannot take paint, with its action where one helps. */
export function paintHint(core: EditorCore, reason: string, layerId: string | undefined, name: string): void {
  const t = core.t;
  let action: ToastAction | undefined;
  let text: string;
  if (reason === "locked" || reason === "hidden" || reason === "text") {
    text = t(`layers.hint.${reason}`, { name });
    const unlock = t("history.layers.unlocked", { name });
    const show = t("history.layers.showed", { name });
    if (layerId && reason === "locked") action = { label: t("layers.hint.unlock"), run: () => execute(core, () => core.doc.execute(lockLayer(layerId, false, unlock))) };
    if (layerId && reason === "hidden") action = { label: t("layers.hint.show"), run: () => execute(core, () => core.doc.execute(setLayerVisible(layerId, true, show))) };
  } else {
    text = t("layers.hint.photo");
    const below = nearestStitchLayerBelow(core, layerId);
    if (below)
      action = {
        label: t("layers.hint.drawOn", { name: below.name }),
        run: () => {
          if (core.doc.setActiveLayer(below.id)) pulseLayer(core, below.id);
        },
      };
  }
  showToast(core, text, action);
}
