// The layer commands of the editor's command table: each acts on the
// active layer and is disabled with the reason it cannot act.
import type { EditorCore } from "../core/core";
import type { Behaviours, CommandBehaviour, Rule } from "../gateway/behaviour";
import { guarded } from "../gateway/behaviour";
import { editable } from "../gateway/conditions";
import {
  activeLayer,
  addDrawingLayer,
  deleteLayerById,
  deleteReasonKey,
  duplicateLayerOf,
  layerList,
  mergeAll,
  mergeAllReasonKey,
  mergeDown,
  mergeDownReasonKey,
  pieceReopenBlockerKey,
  showAllLayers,
  stepActiveLayer,
  toggleLayerLocked,
  toggleLayerVisible,
} from "./operations";
import { accessCanEdit, editBlockedReasonKey } from "../gateway/editability";
import { addTracingPhoto } from "./tracing-photo";

/** The first rule that fails gives the reason. */
const all =
  (...rules: Rule[]): Rule =>
  () => {
    for (const rule of rules) {
      const reason = rule();
      if (reason !== null) return reason;
    }
    return null;
  };

export function layerBehaviours(core: EditorCore): Behaviours {
  const canEdit = editable(core);
  const hasActive: Rule = () => (activeLayer(core) ? null : "layers.why.cant");
  const onActive = (rule: Rule, run: (id: string) => void, rest: Omit<CommandBehaviour, "run" | "isEnabled" | "disabledReasonKey"> = {}): CommandBehaviour =>
    guarded(all(hasActive, rule), () => {
      const layer = activeLayer(core);
      if (layer) run(layer.id);
    }, rest);
  const visibility: Rule = () => (accessCanEdit(core) ? null : editBlockedReasonKey(core));
  const duplicable: Rule = () => {
    const kind = activeLayer(core)?.kind;
    return kind === "backstitch" || kind === "fractional" ? "layers.why.ownLayer" : null;
  };
  const mergeable: Rule = () => {
    const layer = activeLayer(core);
    return layer ? mergeDownReasonKey(core, layer.id) : null;
  };
  const hiddenCount = () => layerList(core).filter((l) => !l.visible).length;
  return {
    "layers.new": guarded(canEdit, () => addDrawingLayer(core)),
    "layers.addPhoto": guarded(canEdit, () => void addTracingPhoto(core)),
    "layers.duplicate": onActive(all(canEdit, duplicable), (id) => duplicateLayerOf(core, id)),
    "layers.transform": guarded(all(canEdit, () => (core.live.float ? "layers.why.cant" : null), () => pieceReopenBlockerKey(core, activeLayer(core))), () => {
      const layer = activeLayer(core);
      if (layer) core.ports.reopenLayerAsPiece(core, layer.id);
    }),
    "layers.mergeDown": onActive(all(canEdit, mergeable), (id) => mergeDown(core, id)),
    "layers.mergeAll": guarded(all(canEdit, () => mergeAllReasonKey(core)), () => mergeAll(core)),
    "layers.showAll": guarded(all(visibility, () => (hiddenCount() > 0 ? null : "layers.why.allShown")), () => showAllLayers(core)),
    "layers.delete": onActive(all(canEdit, () => deleteReasonKey(core, activeLayer(core)!.id)), (id) => deleteLayerById(core, id)),
    "layers.next": guarded(hasActive, () => stepActiveLayer(core, 1)),
    "layers.previous": guarded(hasActive, () => stepActiveLayer(core, -1)),
    "layers.toggleVisible": onActive(visibility, (id) => toggleLayerVisible(core, id)),
    "layers.toggleLocked": onActive(canEdit, (id) => toggleLayerLocked(core, id)),
  };
}
