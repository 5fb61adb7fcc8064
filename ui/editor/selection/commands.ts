// What the selection, clipboard and transform commands do; the command
// table joins them with their descriptors.
import type { Behaviours, CommandBehaviour } from "../gateway/behaviour";
import { guarded } from "../gateway/behaviour";
import { editable, targetCell, targetColor } from "../gateway/conditions";
import type { EditorCore } from "../core/core";
import { setTool } from "../tools/tools";
import {
  clearSelectionContents,
  deselect,
  fillSelection,
  hasSelection,
  invertSelection,
  selectAllCells,
  selectAllOfColor,
  selectLine,
  transform,
  type TransformKind,
} from "./actions";
import { canCopyCut, copy, cut } from "./clipboard";
import { paste } from "./paste";
import { cropToSelection, zoomSelection } from "./area";

/** Enabled while there is a selection (or a floating block); the reason otherwise. */
const withSelection = (core: EditorCore) => (): string | null =>
  hasSelection(core) ? null : "cp.disabled.noSelection";

/** Editing is allowed and there is a selection. */
const editableSelection = (core: EditorCore) => (): string | null => editable(core)() ?? withSelection(core)();

const transformBehaviour = (core: EditorCore, kind: TransformKind): CommandBehaviour =>
  guarded(editable(core), () => void transform(core, kind));

/** Selects the row or column of the command's cell. */
const lineBehaviour = (core: EditorCore, kind: "row" | "col"): CommandBehaviour => ({
  run: (args) => {
    const cell = targetCell(core, args);
    if (cell) selectLine(core, kind, kind === "row" ? cell.row : cell.col);
  },
});

export function selectionBehaviours(core: EditorCore): Behaviours {
  return {
    "tool.select": { isChecked: () => core.ui.tool === "select", run: () => setTool(core, "select") },
    "edit.copy": guarded(
      () => (canCopyCut(core) ? null : "cp.disabled.noSelection"),
      () => void copy(core),
    ),
    "edit.cut": guarded(
      () => editable(core)() ?? (canCopyCut(core) ? null : "cp.disabled.noSelection"),
      () => void cut(core),
    ),
    "edit.paste": guarded(editable(core), () => void paste(core)),
    "canvas.pasteHere": guarded(editable(core), (args) => void paste(core, targetCell(core, args) ?? undefined)),
    "edit.clear": guarded(editableSelection(core), () => void clearSelectionContents(core)),
    "edit.selectAll": { run: () => selectAllCells(core) },
    "edit.deselect": guarded(withSelection(core), () => deselect(core)),
    "edit.invertSelection": { run: () => invertSelection(core) },
    "edit.fillSelection": guarded(editableSelection(core), () => void fillSelection(core)),
    "edit.flipH": transformBehaviour(core, "flipH"),
    "edit.flipV": transformBehaviour(core, "flipV"),
    "edit.rotateLeft": transformBehaviour(core, "rotateLeft"),
    "edit.rotateRight": transformBehaviour(core, "rotateRight"),
    "color.selectAll": { run: (args) => selectAllOfColor(core, targetColor(core, args)) },
    "chart.selectRow": lineBehaviour(core, "row"),
    "chart.selectCol": lineBehaviour(core, "col"),
    "chart.cropToSelection": guarded(editableSelection(core), () => void cropToSelection(core)),
    "view.zoomSelection": { run: () => void zoomSelection(core) },
  };
}
