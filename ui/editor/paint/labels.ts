import type { EditorCore } from "../core/core";
import { cellsCount } from "../helpers";
import type { ShapeKind } from "../core/tool-state";

/** Undo labels, chosen when the action ends: the count with the craft's noun and the colour's palette name. */
export function drawLabel(core: EditorCore, count: number, key: number): string {
  return core.t("history.draw", { cells: cellsCount(core.t, core.pattern.craft, count), color: core.colorName(key) });
}

export function eraseLabel(core: EditorCore, count: number): string {
  return core.t("history.erase", { cells: cellsCount(core.t, core.pattern.craft, count) });
}

export function fillLabel(core: EditorCore, count: number, key: number): string {
  return core.t("history.fill", { cells: cellsCount(core.t, core.pattern.craft, count), color: core.colorName(key) });
}

export function shapeLabel(core: EditorCore, kind: ShapeKind, key: number): string {
  return core.t("history.shape", {
    shape: core.t(`toolOptions.shapes.${kind}`).toLowerCase(),
    color: core.colorName(key),
  });
}
