// The actions the chart editor's right-click menus can show, by menu: the
// square or selection, a floating piece, a text object. Each menu's ids,
// order and default list are the settings' own (`selectionMenu`,
// `pieceMenu`, `textMenu`); these records add what a user sees of them.
import {
  DEFAULT_PIECE_MENU,
  DEFAULT_SELECTION_MENU,
  DEFAULT_TEXT_MENU,
  type SettingsRecord,
} from "../../shell/settings";

export type MenuContext = "selection" | "piece" | "text";
export type MenuGroup = "edit" | "color" | "tools" | "turn" | "chart" | "piece" | "text";

export interface MenuAction {
  /** The id stored in the settings list. */
  readonly id: string;
  /** The command it runs; null for what the editor carries out itself. */
  readonly command: string | null;
  readonly labelKey: string;
  /**
   * The label the customisation dialog shows where the menu's own names the
   * colour under the pointer, which the dialog does not have.
   */
  readonly dialogLabelKey?: string;
  readonly icon: string;
  readonly group: MenuGroup;
}

const action = (
  id: string,
  command: string | null,
  labelKey: string,
  icon: string,
  group: MenuGroup,
  dialogLabelKey?: string,
): MenuAction =>
  dialogLabelKey ? { id, command, labelKey, icon, group, dialogLabelKey } : { id, command, labelKey, icon, group };

export const SELECTION_MENU_ACTIONS: readonly MenuAction[] = [
  action("cut", "edit.cut", "selection.cut", "scissors", "edit"),
  action("copy", "edit.copy", "selection.copy", "copy", "edit"),
  action("paste", "edit.paste", "selection.paste", "clipboard-paste", "edit"),
  action("deselect", "edit.deselect", "selection.deselect", "x", "edit"),
  action("erase", "edit.clear", "selectionMenu.erase", "eraser", "tools"),
  action("color", null, "selectionMenu.changeColor", "paint-bucket", "color"),
  action("pick", "color.showPickerAtPoint", "selectionMenu.pick", "pipette", "color"),
  action("whereUsed", "color.whereUsed", "context.whereUsed", "eye", "color", "selectionMenu.dialog.whereUsed"),
  action(
    "selectAllColor",
    "color.selectAll",
    "context.selectAllOf",
    "square-check",
    "color",
    "selectionMenu.dialog.selectAllColor",
  ),
  action(
    "replaceColor",
    "color.replace",
    "context.replaceColor",
    "replace",
    "color",
    "selectionMenu.dialog.replaceColor",
  ),
  action("mergeColor", "color.merge", "context.mergeColor", "merge", "color", "selectionMenu.dialog.mergeColor"),
  action("noStitch", "noStitch.markSelection", "selection.markNoStitch", "highlighter", "tools"),
  action("closeLines", "chart.closeLines", "cmd.closeLines", "square-dashed", "tools"),
  action("outline", "edit.outline", "selectionMenu.outline", "square-dashed", "tools"),
  action("flipH", "edit.flipH", "selection.flipH", "arrow-left-right", "turn"),
  action("flipV", "edit.flipV", "selection.flipV", "arrow-up-down", "turn"),
  action("rotateLeft", "edit.rotateLeft", "selection.rotateLeft", "rotate-ccw", "turn"),
  action("rotateRight", "edit.rotateRight", "selection.rotateRight", "rotate-cw", "turn"),
  action("crop", "chart.cropToSelection", "selection.cropTo", "crop", "chart"),
  action("zoom", "view.zoomSelection", "selection.zoomTo", "zoom-in", "chart"),
  action("fillHere", "canvas.fillHere", "context.fillHere", "paint-bucket", "chart"),
  action("zoomFit", "view.zoomFit", "context.zoomFit", "maximize", "chart"),
  action("insertRowAbove", "chart.insertRowAbove", "context.insertRowAbove", "rows-3", "chart"),
  action("insertRowBelow", "chart.insertRowBelow", "context.insertRowBelow", "rows-3", "chart"),
  action("insertColLeft", "chart.insertColLeft", "context.insertColLeft", "columns-3", "chart"),
  action("insertColRight", "chart.insertColRight", "context.insertColRight", "columns-3", "chart"),
  action("deleteRow", "chart.deleteRowHere", "context.deleteRow", "rows-3", "chart"),
  action("deleteCol", "chart.deleteColHere", "context.deleteCol", "columns-3", "chart"),
];

/** A selection action as another menu lists it, under that menu's heading. */
const alsoIn = (id: string, group: MenuGroup): MenuAction => ({
  ...SELECTION_MENU_ACTIONS.find((a) => a.id === id)!,
  group,
});

export const PIECE_MENU_ACTIONS: readonly MenuAction[] = [
  action("place", "edit.commitFloat", "selection.place", "check", "piece"),
  alsoIn("rotateLeft", "piece"),
  alsoIn("rotateRight", "piece"),
  alsoIn("flipH", "piece"),
  alsoIn("flipV", "piece"),
  alsoIn("copy", "edit"),
  alsoIn("cut", "edit"),
  action("cancel", "edit.escape", "selection.cancel", "x", "piece"),
];

export const TEXT_MENU_ACTIONS: readonly MenuAction[] = [
  action("editWords", "text.editWords", "layers.menu.changeWords", "pencil", "text"),
  alsoIn("copy", "edit"),
  action("deleteText", null, "context.deleteText", "trash-2", "text"),
];

export interface MenuContextInfo {
  readonly id: MenuContext;
  readonly labelKey: string;
  /** The settings list that holds this menu. */
  readonly setting: keyof Pick<SettingsRecord, "selectionMenu" | "pieceMenu" | "textMenu">;
  readonly actions: readonly MenuAction[];
  /** The headings the dialog lists the actions under, in order. */
  readonly groups: readonly MenuGroup[];
  readonly defaults: readonly string[];
}

/** The three menus, in the dialog's tab order. */
export const MENU_CONTEXTS: readonly MenuContextInfo[] = [
  {
    id: "selection",
    labelKey: "selectionMenu.dialog.context.selection",
    setting: "selectionMenu",
    actions: SELECTION_MENU_ACTIONS,
    groups: ["edit", "color", "tools", "turn", "chart"],
    defaults: DEFAULT_SELECTION_MENU,
  },
  {
    id: "piece",
    labelKey: "selectionMenu.dialog.context.piece",
    setting: "pieceMenu",
    actions: PIECE_MENU_ACTIONS,
    groups: ["piece", "edit"],
    defaults: DEFAULT_PIECE_MENU,
  },
  {
    id: "text",
    labelKey: "selectionMenu.dialog.context.text",
    setting: "textMenu",
    actions: TEXT_MENU_ACTIONS,
    groups: ["text", "edit"],
    defaults: DEFAULT_TEXT_MENU,
  },
];

export const menuContext = (id: MenuContext): MenuContextInfo => MENU_CONTEXTS.find((c) => c.id === id)!;
