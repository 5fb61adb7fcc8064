export { MenuCustomizeDialog } from "./MenuCustomizeDialog";
export {
  MENU_CONTEXTS,
  SELECTION_MENU_ACTIONS,
  PIECE_MENU_ACTIONS,
  TEXT_MENU_ACTIONS,
  type MenuAction,
  type MenuContext,
  type MenuGroup,
} from "./actions";
export { MENU_CUSTOMIZE_TEXT_EN } from "./text.en";
