import type { Craft } from "../../base/vocabulary";
import { normalizeBrand } from "./brand";
import { DEFAULT_PIECE_MENU, DEFAULT_SELECTION_MENU, DEFAULT_TEXT_MENU } from "./lists";
import { localeDefaults } from "./locale";
import { normalizeReadAloud } from "./read-aloud";
import type { SettingsRecord, UiScale } from "./types";

/** The interface scales the settings offer. */
export const UI_SCALES: readonly UiScale[] = [1, 1.25, 1.5, 1.75, 2];
export const DEFAULT_LOCALE = "en-US";
export const DEFAULT_CRAFT: Craft = "graphghan";

/** The record of someone who has changed nothing, for a locale. */
export function defaultSettings(locale: string = DEFAULT_LOCALE): SettingsRecord {
  const { units, terms } = localeDefaults(locale);
  return {
    version: 1,
    colorValueFormat: "hex",
    printExportSections: null,
    appearance: {
      follow: "system",
      lightTheme: "linen",
      darkTheme: "charcoal",
      highContrast: false,
      customThemes: [],
      uiScale: 1,
      density: "auto",
      largePointer: false,
      reduceMotion: false,
      showSplash: true,
    },
    lastSeenVersion: null,
    editor: { showZoomSlider: true, handedness: "right", units, terms, wheel: "scroll", fingerInput: "auto" },
    mode: { value: "simple", touched: false },
    pickReturn: true,
    showHints: true,
    timelapseRecording: true,
    toolbarStyle: "labeled",
    lastCraft: DEFAULT_CRAFT,
    tiles: {},
    palette: { recent: [], usage: {} },
    dismissedHints: [],
    instructionFormat: null,
    updateChannel: "stable",
    brand: normalizeBrand(undefined),
    readAloud: normalizeReadAloud(undefined),
    selectionMenu: DEFAULT_SELECTION_MENU,
    pieceMenu: DEFAULT_PIECE_MENU,
    textMenu: DEFAULT_TEXT_MENU,
    userGradients: [],
    spotlightColor: null,
  };
}
