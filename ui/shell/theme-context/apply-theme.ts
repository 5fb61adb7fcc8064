import type { AppearanceSettings } from "../settings";
import { isBuiltInTheme, THEME_TOKENS, type CompleteTheme } from "../theme";
import { tokenProperty, TOKEN_PROPERTIES } from "./active-theme";

export type Density = "touch" | "comfortable";

export interface ApplySettings {
  readonly appearance: Pick<AppearanceSettings, "uiScale" | "reduceMotion" | "largePointer">;
}

/**
 * Writes the theme and the appearance preferences onto the root element for
 * the style sheet. A built-in theme leaves its colours to the style sheet;
 * a custom theme sets all its colours inline and its colour scheme.
 */
export function applyTheme(root: HTMLElement, theme: CompleteTheme, settings: ApplySettings, density: Density): void {
  const style = root.style;
  if (isBuiltInTheme(theme.id)) {
    for (const property of TOKEN_PROPERTIES) style.removeProperty(property);
    style.removeProperty("color-scheme");
    root.setAttribute("data-theme", theme.id);
  } else {
    for (const token of THEME_TOKENS) style.setProperty(tokenProperty(token), theme.tokens[token]);
    style.setProperty("color-scheme", theme.mode);
    root.setAttribute("data-theme", "custom");
  }
  const { uiScale, reduceMotion, largePointer } = settings.appearance;
  root.setAttribute("data-density", density);
  style.setProperty("--ui-scale", String(uiScale));
  if (reduceMotion) root.setAttribute("data-motion", "reduced");
  else root.removeAttribute("data-motion");
  root.setAttribute("data-pointer", largePointer ? "large" : "normal");
}

/** The native window's colour behind the page: the ground for a dark theme, the panel for a light one. */
export const windowColorFor = (theme: CompleteTheme): string =>
  theme.mode === "dark" ? theme.tokens.bg : theme.tokens.panel;
