import { isThemeColor } from "./color";
import { ThemeError } from "./errors";
import BUILT_IN_JSON from "./built-in-themes.json";
import { THEME_TOKENS, type CompleteTheme, type ThemeColor, type ThemeToken } from "./tokens";

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/**
 * Checks the built-in theme data and freezes it. A failure is a defect of
 * the program, so it throws and start-up stops.
 */
export function readBuiltInThemes(raw: unknown): readonly CompleteTheme[] {
  const malformed = (): ThemeError => new ThemeError("badBuiltIn", "Built-in theme JSON is malformed");
  if (!Array.isArray(raw)) throw malformed();
  const themes = raw.map((entry): CompleteTheme => {
    if (!isRecord(entry) || typeof entry.id !== "string" || typeof entry.name !== "string" || !isRecord(entry.tokens)) {
      throw malformed();
    }
    const { id, name, mode, tokens } = entry;
    if (mode !== "light" && mode !== "dark") throw new ThemeError("badBuiltIn", `Theme ${id}: bad mode`);
    const complete = {} as Record<ThemeToken, ThemeColor>;
    for (const token of THEME_TOKENS) {
      const value = tokens[token];
      if (!isThemeColor(value)) throw new ThemeError("badBuiltIn", `Theme ${id}: token ${token} missing or not hex`);
      complete[token] = value.toUpperCase();
    }
    return Object.freeze({ schemaVersion: 1, id, name, basedOn: null, mode, tokens: Object.freeze(complete) });
  });
  return Object.freeze(themes);
}

/** Linen, paper, sage, blush, charcoal, midnight and high contrast, in that order; checked on load. */
export const BUILT_IN_THEMES: readonly CompleteTheme[] = readBuiltInThemes(BUILT_IN_JSON);

export function themeById(id: string): CompleteTheme | undefined {
  return BUILT_IN_THEMES.find((theme) => theme.id === id);
}

export function isBuiltInTheme(id: string): boolean {
  return themeById(id) !== undefined;
}

/** The built-in light themes a user picks from, without high contrast. */
export const lightThemeChoices: readonly CompleteTheme[] = Object.freeze(
  BUILT_IN_THEMES.filter((theme) => theme.mode === "light" && theme.id !== "high-contrast"),
);

export const darkThemeChoices: readonly CompleteTheme[] = Object.freeze(
  BUILT_IN_THEMES.filter((theme) => theme.mode === "dark"),
);
