export { SettingsStore, SETTINGS_FILE, SAVE_DELAY_MS, settingsFileText, type SettingsStoreOptions } from "./store";
export { SettingsWriteError } from "./errors";
export { defaultSettings, UI_SCALES, DEFAULT_LOCALE } from "./defaults";
export { normalizeSettings } from "./normalize";
export { localeDefaults } from "./locale";
export { normalizeBrand, BRAND_TERMS_LIMIT, BRAND_TERMS_COUNTER_FROM } from "./brand";
export { normalizeReadAloud } from "./read-aloud";
export {
  normalizeDismissedHints,
  normalizeSelectionMenu,
  normalizePieceMenu,
  normalizeTextMenu,
  normalizeUserGradients,
  SELECTION_MENU_ITEMS,
  PIECE_MENU_ITEMS,
  TEXT_MENU_ITEMS,
  DEFAULT_SELECTION_MENU,
  DEFAULT_PIECE_MENU,
  DEFAULT_TEXT_MENU,
  MAX_USER_GRADIENTS,
} from "./lists";
export { normalizeSpotlightColor, normalizePrintSections, normalizeTiles, normalizeCommandPalette } from "./values";
export { editorSettingsFor, type EditorSettings } from "./editor-settings";
export type * from "./types";
