// The layer commands of the editor's command table: each acts on the
// active layer and is disabled with the reason the layer rules give.
import type { EditorCore } from "../core/core";
import type { Behaviours, CommandBehaviour, Rule } from "../gateway/behaviour";
import { guarded } from "../gateway/behaviour";
import {
  activeLayer,
  addDrawingLayer,
  deleteLayerById,
  duplicateLayerOf,
  mergeAll,
  mergeDown,
  moveLayer,
  showAllLayers,
  stepActiveLayer,
  toggleLayerLocked,
  toggleLayerVisible,
} from "./operations";
import { addTracingPhoto } from "./tracing-photo";
import { layerAccessReasonKey, layerActionReasonKey, layerRuleReasonKey, type LayerAction } from "./rules";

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
  const rule =
    (action: LayerAction): Rule =>
    () =>
      layerActionReasonKey(core, action, activeLayer(core));
  const onActive = (action: LayerAction, run: (id: string) => void): CommandBehaviour =>
    guarded(rule(action), () => {
      const layer = activeLayer(core);
      if (layer) run(layer.id);
    });
  const hasActive: Rule = () => (activeLayer(core) ? null : "layers.why.cant");
  // A floating block is placed before another layer opens as a piece: the command waits for it.
  const transformable = all(
    () => layerAccessReasonKey(core, "transform"),
    () => (core.live.float ? "layers.why.cant" : null),
    () => layerRuleReasonKey(core, "transform", activeLayer(core)),
  );
  return {
    "layers.new": guarded(rule("add"), () => addDrawingLayer(core)),
    "layers.addPhoto": guarded(rule("add"), () => void addTracingPhoto(core)),
    "layers.duplicate": onActive("duplicate", (id) => duplicateLayerOf(core, id)),
    "layers.transform": guarded(transformable, () => {
      const layer = activeLayer(core);
      if (layer) core.ports.reopenLayerAsPiece(core, layer.id);
    }),
    "layers.mergeDown": onActive("mergeDown", (id) => mergeDown(core, id)),
    "layers.mergeAll": guarded(rule("mergeAll"), () => mergeAll(core)),
    "layers.showAll": guarded(rule("showAll"), () => showAllLayers(core)),
    "layers.delete": onActive("delete", (id) => deleteLayerById(core, id)),
    "layers.next": guarded(hasActive, () => stepActiveLayer(core, 1)),
    "layers.previous": guarded(hasActive, () => stepActiveLayer(core, -1)),
    "layers.toggleVisible": onActive("toggleVisible", (id) => toggleLayerVisible(core, id)),
    "layers.toggleLocked": onActive("toggleLocked", (id) => toggleLayerLocked(core, id)),
    "layers.moveUp": onActive("moveUp", (id) => moveLayer(core, id, 1)),
    "layers.moveDown": onActive("moveDown", (id) => moveLayer(core, id, -1)),
    "layers.rename": onActive("rename", (id) => core.store.set({ layersOpen: true, layerRenaming: id })),
  };
}
