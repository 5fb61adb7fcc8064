// The layers panel's two menus as plain lists: what each item says, why it
// is disabled, and what it does. The panel draws them.
import type { EditorCore } from "../core/core";
import { accessCanEdit, canEdit, editBlockedReasonKey } from "../gateway/editability";
import { cellsNoun } from "../helpers";
import {
  addDrawingLayer,
  deleteLayerById,
  deleteReasonKey,
  duplicateLayerOf,
  layerList,
  mergeAll,
  mergeAllReasonKey,
  mergeDown,
  mergeDownReason,
  moveLayer,
  moveReasonKey,
  pieceReopenBlockerKey,
  showOnlyLayer,
} from "./operations";
import { addTracingPhoto } from "./tracing-photo";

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
  const blocked = canEdit(core) ? null : t(editBlockedReasonKey(core));
  return [
    {
      id: "draw",
      label: t("layers.add.draw"),
      hint: t("layers.add.drawHint", { cellsPlural: cellsNoun(t, core.pattern.craft) }),
      reason: blocked,
      run: () => void addDrawingLayer(core),
    },
    { id: "photo", label: t("layers.add.photo"), hint: t("layers.add.photoHint"), reason: blocked, run: () => void addTracingPhoto(core) },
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
  const blocked = canEdit(core) ? null : t(editBlockedReasonKey(core));
  const why = (key: string | null): string | null => blocked ?? (key === null ? null : t(key));
  const objects = layer.kind === "backstitch" || layer.kind === "fractional";
  return [
    { id: "rename", label: t("layers.menu.rename"), reason: blocked, run: startRename },
    { id: "duplicate", label: t("layers.menu.duplicate"), reason: why(objects ? "layers.why.ownLayer" : null), run: () => void duplicateLayerOf(core, id) },
    { id: "moveUp", label: t("layers.menu.moveUp"), reason: why(moveReasonKey(core, id, 1)), run: () => void moveLayer(core, id, 1) },
    { id: "moveDown", label: t("layers.menu.moveDown"), reason: why(moveReasonKey(core, id, -1)), run: () => void moveLayer(core, id, -1) },
    { id: "mergeDown", label: t("layers.menu.mergeDown"), reason: blocked ?? mergeDownReason(core, id), run: () => void mergeDown(core, id) },
    { id: "transform", label: t("layers.menu.transform"), reason: why(pieceReopenBlockerKey(core, layer)), run: () => core.ports.reopenLayerAsPiece(core, id) },
    { id: "showOnly", label: t("layers.menu.showOnly"), reason: accessCanEdit(core) ? null : t("cp.disabled.readOnly"), run: () => void showOnlyLayer(core, id) },
    { id: "delete", label: t("layers.menu.delete"), reason: why(deleteReasonKey(core, id)), separatorBefore: true, danger: true, run: () => void deleteLayerById(core, id) },
    { id: "mergeAll", label: t("layers.menu.mergeAll"), reason: why(mergeAllReasonKey(core)), separatorBefore: true, run: () => void mergeAll(core) },
  ];
}
