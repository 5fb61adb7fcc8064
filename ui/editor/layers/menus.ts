// The layers panel's two menus as plain lists: what each item says, why it
// is disabled, and what it does. The panel draws them.
import type { EditorCore } from "../core/core";
import { cellsNoun } from "../helpers";
import {
  addDrawingLayer,
  deleteLayerById,
  duplicateLayerOf,
  layerList,
  mergeAll,
  mergeDown,
  moveLayer,
  showOnlyLayer,
} from "./operations";
import { addTracingPhoto } from "./tracing-photo";
import { layerActionReasonKey, layerActionReasonText } from "./rules";

export interface LayerMenuItem {
  readonly id: string;
  readonly label: string;
  readonly hint?: string;
  /** The reason the item is disabled (shown as its description), or null. */
  readonly reason: string | null;
  readonly separatorBefore?: boolean;
  readonly danger?: boolean;
  readonly run: () => void;
}

/** The add menu: a layer to draw on, or a tracing photo from the host's picture dialog. */
export function addMenuItems(core: EditorCore): LayerMenuItem[] {
  const t = core.t;
  const key = layerActionReasonKey(core, "add", undefined);
  const blocked = key === null ? null : t(key);
  return [
    {
      id: "draw",
      label: t("layers.add.draw"),
      hint: t("layers.add.drawHint", { cellsPlural: cellsNoun(t, core.pattern.craft) }),
      reason: blocked,
      run: () => void addDrawingLayer(core),
    },
    {
      id: "photo",
      label: t("layers.add.photo"),
      hint: t("layers.add.photoHint"),
      reason: blocked,
      run: () => void addTracingPhoto(core),
    },
  ];
}

/**
 * The menu of one layer. Items that change the chart are disabled with the
 * edit block's reason while the chart cannot be edited; otherwise each
 * says why the layer refuses it.
 */
export function layerMenuItems(core: EditorCore, id: string, startRename: () => void): LayerMenuItem[] {
  const t = core.t;
  const layer = layerList(core).find((l) => l.id === id);
  if (!layer) return [];
  const why = (action: Parameters<typeof layerActionReasonText>[1]) => layerActionReasonText(core, action, layer);
  return [
    { id: "rename", label: t("layers.menu.rename"), reason: why("rename"), run: startRename },
    {
      id: "duplicate",
      label: t("layers.menu.duplicate"),
      reason: why("duplicate"),
      run: () => void duplicateLayerOf(core, id),
    },
    { id: "moveUp", label: t("layers.menu.moveUp"), reason: why("moveUp"), run: () => void moveLayer(core, id, 1) },
    {
      id: "moveDown",
      label: t("layers.menu.moveDown"),
      reason: why("moveDown"),
      run: () => void moveLayer(core, id, -1),
    },
    {
      id: "mergeDown",
      label: t("layers.menu.mergeDown"),
      reason: why("mergeDown"),
      run: () => void mergeDown(core, id),
    },
    {
      id: "transform",
      label: t("layers.menu.transform"),
      reason: why("transform"),
      run: () => core.ports.reopenLayerAsPiece(core, id),
    },
    {
      id: "showOnly",
      label: t("layers.menu.showOnly"),
      reason: why("showOnly"),
      run: () => void showOnlyLayer(core, id),
    },
    {
      id: "delete",
      label: t("layers.menu.delete"),
      reason: why("delete"),
      separatorBefore: true,
      danger: true,
      run: () => void deleteLayerById(core, id),
    },
    {
      id: "mergeAll",
      label: t("layers.menu.mergeAll"),
      reason: why("mergeAll"),
      separatorBefore: true,
      run: () => void mergeAll(core),
    },
  ];
}
