import type { EditorController } from "../controller/controller";
import { cellsCount } from "../helpers";
import type { ShapeKind } from "../tools/tool-state";

/** Undo labels, chosen when the action ends: the count with the craft's noun and the colour's palette name. */
export function drawLabel(ctl: EditorController, count: number, key: number): string {
  return ctl.t("history.draw", { cells: cellsCount(ctl.t, ctl.pattern.craft, count), color: ctl.colorName(key) });
}

export function eraseLabel(ctl: EditorController, count: number): string {
  return ctl.t("history.erase", { cells: cellsCount(ctl.t, ctl.pattern.craft, count) });
}

export function fillLabel(ctl: EditorController, count: number, key: number): string {
  return ctl.t("history.fill", { cells: cellsCount(ctl.t, ctl.pattern.craft, count), color: ctl.colorName(key) });
}

export function shapeLabel(ctl: EditorController, kind: ShapeKind, key: number): string {
  return ctl.t("history.shape", { shape: ctl.t(`toolOptions.shapes.${kind}`).toLowerCase(), color: ctl.colorName(key) });
}
