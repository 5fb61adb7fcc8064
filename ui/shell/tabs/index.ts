export { TabBar, type TabBarProps } from "./TabBar";
export { SaveIndicator } from "./SaveIndicator";
export { TabTools } from "./TabTools";
export { PopupMenu, type PopupMenuProps } from "./PopupMenu";
export { MenuButton, type MenuButtonProps } from "./MenuButton";
export { SEPARATOR, tidyEntries, type MenuEntry } from "./menu-entries";
export { commandEntry, commandView, presentEntries, run, useRegistryVersion } from "./shell-core";
export { saveIndicatorState, type SaveIndicatorState } from "./tab-model";
export { TABS_TEXT_EN } from "./text.en";
