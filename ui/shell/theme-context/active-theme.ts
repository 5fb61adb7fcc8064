import type { AppearanceSettings } from "../settings";
import { deriveCustomTheme, themeById, THEME_TOKENS, type CompleteTheme } from "../theme";

/** What choosing a theme reads of the settings. */
export interface ThemeSettings {
  readonly appearance: Pick<
    AppearanceSettings,
    "follow" | "lightTheme" | "darkTheme" | "highContrast" | "customThemes"
  >;
}

export const HIGH_CONTRAST_ID = "high-contrast";
export const LIGHT_FALLBACK_ID = "linen";
export const DARK_FALLBACK_ID = "charcoal";

function builtIn(id: string): CompleteTheme {
  const theme = themeById(id);
  if (!theme) throw new Error(`built-in theme ${id} is missing`);
  return theme;
}

/**
 * The theme for one slot: a built-in theme by id, else a stored custom
 * theme completed from its bg, panel and accent (its other tokens are the
 * user's overrides; its stored mode and base take no part), else the
 * fallback built-in theme.
 */
export function resolveTheme(id: string, settings: ThemeSettings, fallbackId: string): CompleteTheme {
  const known = themeById(id);
  if (known) return known;
  const custom = settings.appearance.customThemes.find((theme) => theme.id === id);
  const { bg, panel, accent, ...overrides } = custom?.tokens ?? {};
  if (custom && bg && panel && accent) {
    return deriveCustomTheme({ bg, panel, accent, overrides, id: custom.id, name: custom.name });
  }
  return builtIn(fallbackId);
}

/** The active theme: high contrast wins; else the dark slot when dark is followed, else the light slot. */
export function themeFor(settings: ThemeSettings, systemDark: boolean): CompleteTheme {
  const { appearance } = settings;
  if (appearance.highContrast) return builtIn(HIGH_CONTRAST_ID);
  const dark = appearance.follow === "dark" || (appearance.follow === "system" && systemDark);
  return dark
    ? resolveTheme(appearance.darkTheme, settings, DARK_FALLBACK_ID)
    : resolveTheme(appearance.lightTheme, settings, LIGHT_FALLBACK_ID);
}

/** The style property of a token: `panelRaised` is "--color-panel-raised". */
export const tokenProperty = (token: string): string =>
  `--color-${token.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}`;

export const TOKEN_PROPERTIES: readonly string[] = THEME_TOKENS.map(tokenProperty);
