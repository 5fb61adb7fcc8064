// Why a layer cannot take paint, said with a one-tap way out: unlock it,
// show it, or draw on the stitch layer below a tracing photo.
import { lockLayer, setLayerVisible } from "../../document";
import type { EditorCore } from "../core/core";
import { blockedEdit } from "../gateway/editability";
import { showToast, type ToastAction } from "../gateway/notices";
import { pulseLayer } from "./pulse";
import { nearestPaintableBelow, paintRefusal } from "./rules";

function execute(core: EditorCore, run: () => boolean): void {
  if (blockedEdit(core)) return;
  core.commitFloat();
  if (run()) core.markStatusDirty();
}

/** The notice for a layer that cannot take paint, with its way out where one helps (the layer rules say which). */
export function paintHint(core: EditorCore, reason: string, layerId: string | undefined, name: string): void {
  const t = core.t;
  const { hintKey, wayOut } = paintRefusal(reason);
  let action: ToastAction | undefined;
  if (layerId && wayOut === "unlock") {
    const unlock = t("history.layers.unlocked", { name });
    action = {
      label: t("layers.hint.unlock"),
      run: () => execute(core, () => core.doc.execute(lockLayer(layerId, false, unlock))),
    };
  } else if (layerId && wayOut === "show") {
    const show = t("history.layers.showed", { name });
    action = {
      label: t("layers.hint.show"),
      run: () => execute(core, () => core.doc.execute(setLayerVisible(layerId, true, show))),
    };
  } else if (wayOut === "drawBelow") {
    const below = nearestPaintableBelow(core, layerId);
    if (below)
      action = {
        label: t("layers.hint.drawOn", { name: below.name }),
        run: () => {
          if (core.doc.setActiveLayer(below.id)) pulseLayer(core, below.id);
        },
      };
  }
  showToast(core, t(hintKey, { name }), action);
}
