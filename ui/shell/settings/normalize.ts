import { CRAFTS } from "../../base/vocabulary";
import { normalizeInstructionFormatSetting } from "../../instructions/format/format";
import { importThemeFile, type Theme } from "../theme";
import { normalizeBrand } from "./brand";
import { DEFAULT_CRAFT, DEFAULT_LOCALE, defaultSettings, UI_SCALES } from "./defaults";
import {
  normalizeDismissedHints,
  normalizePieceMenu,
  normalizeSelectionMenu,
  normalizeTextMenu,
  normalizeUserGradients,
} from "./lists";
import { flag, oneOf, recordOf } from "./read";
import { normalizeReadAloud } from "./read-aloud";
import type { AppearanceSettings, EditorPreferences, SettingsRecord } from "./types";
import { normalizeCommandPalette, normalizePrintSections, normalizeSpotlightColor, normalizeTiles } from "./values";

/** Custom themes through the theme document reader, in order; a repeated id comes back renamed. */
function readCustomThemes(value: unknown): readonly Theme[] {
  if (!Array.isArray(value)) return [];
  const themes: Theme[] = [];
  for (const entry of value) {
    const read = importThemeFile(
      entry,
      themes.map((theme) => theme.id),
    );
    if (read.ok) themes.push(read.theme);
  }
  return themes;
}

function readAppearance(value: unknown, defaults: AppearanceSettings): AppearanceSettings {
  const group = recordOf(value);
  return {
    follow: oneOf(group.follow, ["system", "light", "dark"], defaults.follow),
    lightTheme: typeof group.lightTheme === "string" ? group.lightTheme : defaults.lightTheme,
    darkTheme: typeof group.darkTheme === "string" ? group.darkTheme : defaults.darkTheme,
    highContrast: flag(group.highContrast, defaults.highContrast),
    customThemes: readCustomThemes(group.customThemes),
    uiScale: UI_SCALES.find((scale) => scale === group.uiScale) ?? defaults.uiScale,
    density: oneOf(group.density, ["auto", "on", "off"], defaults.density),
    largePointer: flag(group.largePointer, defaults.largePointer),
    reduceMotion: flag(group.reduceMotion, defaults.reduceMotion),
    showSplash: flag(group.showSplash, defaults.showSplash),
  };
}

function readEditor(value: unknown, defaults: EditorPreferences): EditorPreferences {
  const group = recordOf(value);
  return {
    showZoomSlider: flag(group.showZoomSlider, defaults.showZoomSlider),
    handedness: oneOf(group.handedness, ["right", "left"], defaults.handedness),
    units: oneOf(group.units, ["imperial", "metric"], defaults.units),
    terms: oneOf(group.terms, ["US", "UK"], defaults.terms),
    wheel: oneOf(group.wheel, ["scroll", "zoom"], defaults.wheel),
    fingerInput: oneOf(group.fingerInput, ["auto", "draw", "navigate"], defaults.fingerInput),
  };
}

/**
 * The settings record from any stored value: valid values kept, the rest
 * repaired or taken from the locale's defaults, unknown keys dropped. Keys
 * come out in the file's order.
 */
export function normalizeSettings(raw: unknown, locale: string = DEFAULT_LOCALE): SettingsRecord {
  const d = defaultSettings(locale);
  const s = recordOf(raw);
  const mode = recordOf(s.mode);
  return {
    version: 1,
    colorValueFormat: oneOf(s.colorValueFormat, ["hex", "rgb"], d.colorValueFormat),
    printExportSections: normalizePrintSections(s.printExportSections),
    ...(s.printExportEssentials === true ? { printExportEssentials: true } : {}),
    appearance: readAppearance(s.appearance, d.appearance),
    lastSeenVersion: typeof s.lastSeenVersion === "string" ? s.lastSeenVersion : null,
    editor: readEditor(s.editor, d.editor),
    mode: {
      value: oneOf(mode.value, ["simple", "advanced"], d.mode.value),
      touched: flag(mode.touched, d.mode.touched),
    },
    pickReturn: flag(s.pickReturn, d.pickReturn),
    showHints: flag(s.showHints, d.showHints),
    timelapseRecording: flag(s.timelapseRecording, d.timelapseRecording),
    toolbarStyle: oneOf(s.toolbarStyle, ["labeled", "compact"], d.toolbarStyle),
    lastCraft: oneOf(s.lastCraft, CRAFTS, DEFAULT_CRAFT),
    tiles: normalizeTiles(s.tiles),
    palette: normalizeCommandPalette(s.palette),
    dismissedHints: normalizeDismissedHints(s.dismissedHints),
    instructionFormat: normalizeInstructionFormatSetting(s.instructionFormat),
    updateChannel: oneOf(s.updateChannel, ["stable", "beta"], d.updateChannel),
    brand: normalizeBrand(s.brand),
    readAloud: normalizeReadAloud(s.readAloud),
    selectionMenu: normalizeSelectionMenu(s.selectionMenu),
    pieceMenu: normalizePieceMenu(s.pieceMenu),
    textMenu: normalizeTextMenu(s.textMenu),
    userGradients: normalizeUserGradients(s.userGradients),
    spotlightColor: normalizeSpotlightColor(s.spotlightColor),
  };
}
