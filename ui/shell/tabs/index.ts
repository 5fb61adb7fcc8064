export { TabBar, type TabBarProps } from "./TabBar";
export { SaveIndicator } from "./SaveIndicator";
export { TabTools } from "./TabTools";
export { MenuButton, type MenuButtonProps } from "./MenuButton";
export { commandView, useRegistryVersion } from "./shell-core";
export { saveIndicatorState, type SaveIndicatorState } from "./tab-model";
export { TABS_TEXT_EN } from "./text.en";
