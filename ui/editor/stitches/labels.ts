import type { EditorCore } from "../core/core";
import { cellsCount } from "../helpers";
import type { FractionalKind } from "../core/stitch-state";

/** "Added a half stitch in White": the kind's name lower-cased, the colour's palette name. */
export function fractionalLabel(core: EditorCore, kind: FractionalKind, key: number): string {
  return core.t("history.fractional", {
    kind: core.t(`objects.fractional.${kind}`).toLowerCase(),
    color: core.colorName(key),
  });
}

/** Undo labels of the no-stitch marks, counted with the craft's noun. */
export function marksLabel(core: EditorCore, unmark: boolean, count: number): string {
  return core.t(unmark ? "history.noStitch.unmark" : "history.noStitch.mark", {
    cells: cellsCount(core.t, core.pattern.craft, count),
  });
}
