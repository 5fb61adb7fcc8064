export {
  APP_MENU,
  ZOOM_PRESETS,
  type AppMenu,
  type AppMenuItem,
  type CommandSubmenu,
  type MenuMarker,
} from "./app-menu";
export type { MenuItemModel, MenuItem, MenuSubmenu, MenuSeparator, MenuHeading } from "./model";
export { tidySeparators } from "./model";
export type { MenusCore, TemplatesSource } from "./core";
export { buildMenuItems, buildAppMenus, commandItem, runFromMenu, OPEN_RECENT_LIMIT } from "./build-menu";
export { buildContextMenuItems, type ContextMenuContext } from "./context-items";
export { runTextEdit, TEXT_EDIT_COMMANDS, type TextEditAction } from "./text-edit";
export { placePopup, type PopupAnchor } from "./placement";
export { MenuPopup, SUBMENU_OPEN_MS, SUBMENU_CLOSE_MS, type MenuPopupProps, type MenuCloseReason } from "./MenuPopup";
export { MenuBar, type MenuBarApi, type MenuBarProps } from "./MenuBar";
export { ContextMenuHost } from "./ContextMenuHost";
export { useContextMenu, refocusTarget, LONG_PRESS_MS, type ContextMenuOpener } from "./use-context-menu";
export { MoreMenuButton, type MoreMenuButtonProps } from "./MoreMenuButton";
export { MENU_TEXT_EN } from "./text.en";
export { SelectField, placeList, type SelectFieldProps, type SelectOption } from "./SelectField";
