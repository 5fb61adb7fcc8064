export { themeFor, resolveTheme, tokenProperty, type ThemeSettings } from "./active-theme";
export { applyTheme, windowColorFor, type Density } from "./apply-theme";
export { renderThemeFor, markVariantFor, type MarkVariant } from "./render-theme";
export { ThemeProvider, useTheme, useSystemDark, useAppliedTheme, type ThemeTarget } from "./context";
export { ProductMark } from "./ProductMark";
export { applyUiFont } from "./ui-font";
