// The menus of one cell of the chart: the piece menu over a floating layer
// piece, the text menu over a text layer, the selection menu inside the
// selection, else the square menu. This build
// shows the editor's own menu, so each list is the simplified one: a colour
// submenu becomes one command and the customise item is left out. Every
// cell menu ends with the chart menu.
import { layerAtCell, maskContains, setCells, type PaletteKey } from "../../document";
import type { CellPoint } from "../../render";
import { cellsCount, cellsNoun } from "../helpers";
import { canEdit, editBlockedReasonKey } from "../gateway/editability";
import { performCommand } from "../gateway/run";
import { pieceOf } from "../selection/float";
import { clearKey } from "../tools/colors";
import type { EditorCore } from "../core/core";
import type { ContextMenuItem } from "../core/ui-state";
import { assertNever } from "../../base/never";

export type CellMenuKind = "piece" | "text" | "selection" | "square";

/** Items that need an area: never in the square menu. */
const AREA_ONLY: ReadonlySet<string> = new Set([
  "flipH",
  "flipV",
  "rotateLeft",
  "rotateRight",
  "crop",
  "zoom",
  "deselect",
  "outline",
  "noStitch",
  "closeLines",
]);
/** The default items of the selection and square menus. */
export const DEFAULT_CELL_ITEMS: readonly string[] = [
  "copy",
  "paste",
  "erase",
  "color",
  "closeLines",
  "insertRowAbove",
  "insertRowBelow",
  "insertColLeft",
  "insertColRight",
];
/** The default items of the floating piece's menu. */
export const DEFAULT_PIECE_ITEMS: readonly string[] = ["place", "rotateRight", "flipH", "copy", "cancel"];
/** Items the piece menu can hold: placing, turning, flipping, the clipboard and cancelling. */
const PIECE_ITEMS: ReadonlySet<string> = new Set([
  "place",
  "rotateLeft",
  "rotateRight",
  "flipH",
  "flipV",
  "copy",
  "cut",
  "cancel",
]);
const COLOR_ITEMS: ReadonlySet<string> = new Set(["pick", "whereUsed", "selectAllColor", "replaceColor", "mergeColor"]);

/** Catalogue: item id → command and label key. */
const CATALOGUE: Readonly<Record<string, readonly [command: string, labelKey: string]>> = {
  cut: ["edit.cut", "selection.cut"],
  copy: ["edit.copy", "selection.copy"],
  paste: ["edit.paste", "selection.paste"],
  deselect: ["edit.deselect", "selection.deselect"],
  erase: ["edit.clear", "selectionMenu.erase"],
  color: ["edit.fillSelection", "cmd.fillSelection"],
  pick: ["color.showPickerAtPoint", "selectionMenu.pick"],
  whereUsed: ["color.whereUsed", "context.whereUsed"],
  selectAllColor: ["color.selectAll", "context.selectAllOf"],
  replaceColor: ["color.replace", "context.replaceColor"],
  mergeColor: ["color.merge", "context.mergeColor"],
  noStitch: ["noStitch.markSelection", "selection.markNoStitch"],
  closeLines: ["chart.closeLines", "cmd.closeLines"],
  outline: ["edit.outline", "selectionMenu.outline"],
  flipH: ["edit.flipH", "selection.flipH"],
  flipV: ["edit.flipV", "selection.flipV"],
  rotateLeft: ["edit.rotateLeft", "selection.rotateLeft"],
  rotateRight: ["edit.rotateRight", "selection.rotateRight"],
  crop: ["chart.cropToSelection", "selection.cropTo"],
  zoom: ["view.zoomSelection", "selection.zoomTo"],
  fillHere: ["canvas.fillHere", "context.fillHere"],
  zoomFit: ["view.zoomFit", "context.zoomFit"],
  insertRowAbove: ["chart.insertRowAbove", "context.insertRowAbove"],
  insertRowBelow: ["chart.insertRowBelow", "context.insertRowBelow"],
  insertColLeft: ["chart.insertColLeft", "context.insertColLeft"],
  insertColRight: ["chart.insertColRight", "context.insertColRight"],
  deleteRow: ["chart.deleteRowHere", "context.deleteRow"],
  deleteCol: ["chart.deleteColHere", "context.deleteCol"],
};
const LINE_ITEMS: ReadonlySet<string> = new Set([
  "fillHere",
  "insertRowAbove",
  "insertRowBelow",
  "insertColLeft",
  "insertColRight",
  "deleteRow",
  "deleteCol",
]);

/** Which menu a cell opens. */
export function cellMenuKind(core: EditorCore, cell: CellPoint): CellMenuKind {
  const footprint = pieceOf(core)?.footprint;
  if (footprint && maskContains(footprint, cell.col, cell.row)) return "piece";
  const top = layerAtCell(core.pattern, cell.row * core.pattern.grid.cols + cell.col);
  if (top?.kind === "text") return "text";
  const selection = core.doc.selection;
  if (selection) {
    const col = cell.col - selection.col;
    const row = cell.row - selection.row;
    if (
      col >= 0 &&
      row >= 0 &&
      col < selection.cols &&
      row < selection.rows &&
      selection.mask[row * selection.cols + col]
    )
      return "selection";
  }
  return "square";
}

/** The cell gets the clear colour, one undo step. */
export function eraseCell(core: EditorCore, cell: CellPoint): boolean {
  const i = cell.row * core.pattern.grid.cols + cell.col;
  const key = clearKey(core);
  if (core.pattern.cells[i] === key) return false;
  return performCommand(
    core,
    setCells([i], key as PaletteKey),
    core.t("history.clear", { cells: cellsCount(core.t, core.pattern.craft, 1) }),
  );
}

function commandItem(core: EditorCore, id: string, cell: CellPoint): ContextMenuItem {
  const [commandId, labelKey] = CATALOGUE[id];
  const key = core.pattern.cells[cell.row * core.pattern.grid.cols + cell.col];
  const cellsPlural = cellsNoun(core.t, core.pattern.craft);
  if (COLOR_ITEMS.has(id)) {
    return {
      commandId,
      labelKey,
      args: { key, col: cell.col, row: cell.row },
      labelVars: { name: key === 0 ? "" : core.colorName(key), cellsPlural },
      ...(key === 0 ? { disabledReasonKey: "cp.disabled.emptyCell" } : {}),
    };
  }
  if (LINE_ITEMS.has(id))
    return { commandId, labelKey, args: { col: cell.col, row: cell.row }, labelVars: { cellsPlural } };
  return { commandId, labelKey };
}

/**
 * The square menu: the listed items but those that need an area; erase is
 * an action on the cell, paste pastes at it and the colour item fills it.
 */
export function squareMenuItems(
  core: EditorCore,
  cell: CellPoint,
  ids: readonly string[] = DEFAULT_CELL_ITEMS,
): ContextMenuItem[] {
  return ids
    .filter((id) => !AREA_ONLY.has(id) && id in CATALOGUE)
    .map((id): ContextMenuItem => {
      if (id === "erase") {
        return {
          commandId: "edit.clear",
          labelKey: "selectionMenu.erase",
          run: () => void eraseCell(core, cell),
          ...(canEdit(core) ? {} : { disabledReasonKey: editBlockedReasonKey(core) }),
        };
      }
      if (id === "paste")
        return { commandId: "canvas.pasteHere", labelKey: "context.pasteHere", args: { col: cell.col, row: cell.row } };
      if (id === "color")
        return { commandId: "canvas.fillHere", labelKey: "context.fillHere", args: { col: cell.col, row: cell.row } };
      return commandItem(core, id, cell);
    });
}

/** The selection menu: the listed items, the colour item as one fill command. */
export function selectionMenuItems(
  core: EditorCore,
  cell: CellPoint,
  ids: readonly string[] = DEFAULT_CELL_ITEMS,
): ContextMenuItem[] {
  return ids.filter((id) => id in CATALOGUE).map((id) => commandItem(core, id, cell));
}

/**
 * The floating piece's menu: the listed items a piece can take. Placing is
 * "Done" for a reopened layer; cancelling puts the piece back as it was.
 * Whether an item can be chosen is its command's own rule.
 */
export function pieceMenuItems(
  core: EditorCore,
  cell: CellPoint,
  ids: readonly string[] = DEFAULT_PIECE_ITEMS,
): ContextMenuItem[] {
  const reopen = pieceOf(core)?.piece.reopen === true;
  return ids
    .filter((id) => PIECE_ITEMS.has(id))
    .map((id): ContextMenuItem => {
      if (id === "place")
        return { commandId: "edit.commitFloat", labelKey: reopen ? "piece.done" : "selection.placeIt" };
      if (id === "cancel") return { commandId: "edit.escape", labelKey: "selection.cancel" };
      return commandItem(core, id, cell);
    });
}

/** The text menu: change the words, copy, delete the text. */
export function textMenuItems(): ContextMenuItem[] {
  return [
    { commandId: "text.editWords", labelKey: "layers.menu.changeWords" },
    { commandId: "edit.copy", labelKey: "selection.copy" },
    { commandId: "edit.clear", labelKey: "context.deleteText" },
  ];
}

export function cellMenuItems(core: EditorCore, cell: CellPoint): ContextMenuItem[] {
  const kind = cellMenuKind(core, cell);
  switch (kind) {
    case "piece":
      return pieceMenuItems(core, cell);
    case "text":
      return textMenuItems();
    case "selection":
      return selectionMenuItems(core, cell);
    case "square":
      return squareMenuItems(core, cell);
    default:
      return assertNever(kind, "cell menu");
  }
}
