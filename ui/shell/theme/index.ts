export * from "./tokens";
export { ThemeError } from "./errors";
export {
  parseThemeColor,
  normalizeThemeColor,
  isThemeColor,
  isOpaqueThemeColor,
  withAlpha,
  toOklab,
  fromOklab,
  toOklch,
  fromOklch,
  mixOklab,
  relativeLuminance,
  contrastRatio,
  modeForPanel,
  findLightness,
  type Oklab,
  type Oklch,
} from "./color";
export {
  BUILT_IN_THEMES,
  themeById,
  isBuiltInTheme,
  lightThemeChoices,
  darkThemeChoices,
  readBuiltInThemes,
} from "./built-in";
export { deriveCustomTheme, type CustomThemeInput } from "./derive";
export {
  CONTRAST_PAIRS,
  checkThemeContrast,
  type ContrastPair,
  type ContrastRow,
  type ContrastReport,
  type ContrastMessage,
  type ContrastCategory,
} from "./contrast";
export { importThemeFile, type ThemeImportResult, type ThemeImportError, type ThemeImportNote } from "./import";
