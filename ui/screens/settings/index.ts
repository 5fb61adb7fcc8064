export { SettingsDialog } from "./SettingsDialog";
export { ColorFormatToggle, useColorFormat, type ColorFormatToggleProps } from "./ColorFormatToggle";
export { ColorValueField, type ColorValueFieldProps } from "./ColorValueField";
export { ThemeCardGrid, type ThemeCardGridProps } from "./ThemeCardGrid";
export { SettingsSectionNav, type SettingsSectionNavProps } from "./SettingsSectionNav";
export { parseHexColor, parseRgbChannels, hexOf } from "./color-value";
export { createBrandLogoLoader, type BrandLogoLoader } from "./brand-logo";
export { SETTINGS_DIALOG_TEXT_EN } from "./text.en";
