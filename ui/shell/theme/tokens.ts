export const CHART_TOKENS = [
  "chartBackdrop",
  "chartPaper",
  "gridLine",
  "gridLineMajor",
  "centerMarker",
  "dimOverlay",
  "noStitchWash",
  "noStitchHatch",
  "noStitchEdge",
] as const;

export const SEMANTIC_TOKENS = [
  "danger",
  "dangerBg",
  "onDanger",
  "warning",
  "warningBg",
  "success",
  "successBg",
] as const;

/** The colour tokens of a theme, in the order of every complete token map. */
export const THEME_TOKENS = [
  "bg",
  "panel",
  "panelRaised",
  "panelSunken",
  "line",
  "lineStrong",
  "ink",
  "muted",
  "inkInverse",
  "accent",
  "accentBg",
  "onAccent",
  "accentOutline",
  "controlFill",
  "hover",
  "pressed",
  "selection",
  "focusRing",
  "scrim",
  "shadow",
  ...CHART_TOKENS,
  ...SEMANTIC_TOKENS,
] as const;

export type ThemeToken = (typeof THEME_TOKENS)[number];

/** Tokens a theme document must give, as opaque colours. */
export const REQUIRED_TOKENS: readonly ThemeToken[] = ["bg", "panel", "accent"];

/**
 * Tokens a custom theme cannot set: it takes them from its base theme, so
 * charts and status colours look the same under every custom theme.
 */
export const GUARD_RAIL_TOKENS: readonly ThemeToken[] = [...CHART_TOKENS, ...SEMANTIC_TOKENS];

const TOKEN_SET: ReadonlySet<string> = new Set(THEME_TOKENS);
const GUARD_RAIL_SET: ReadonlySet<string> = new Set(GUARD_RAIL_TOKENS);

export const isThemeToken = (name: string): name is ThemeToken => TOKEN_SET.has(name);
export const isGuardRailToken = (name: string): boolean => GUARD_RAIL_SET.has(name);

export type ThemeMode = "light" | "dark";

/** A theme colour: "#RRGGBB" or "#RRGGBBAA", upper case. */
export type ThemeColor = string;

export type ThemeTokens = Readonly<Partial<Record<ThemeToken, ThemeColor>>>;

/**
 * A theme record. Built-in and derived themes hold all tokens; a custom
 * theme as read from a document holds only the tokens it gave.
 */
export interface Theme {
  readonly schemaVersion: 1;
  readonly id: string;
  readonly name: string;
  /** null for a built-in theme, else the id of a built-in theme. */
  readonly basedOn: string | null;
  readonly mode: ThemeMode;
  readonly tokens: ThemeTokens;
}

/** A theme with every token, as the built-in and derived themes are. */
export interface CompleteTheme extends Theme {
  readonly tokens: Readonly<Record<ThemeToken, ThemeColor>>;
}

/** Ids of custom themes: lower-case letters, digits and hyphens, 1 to 48, no leading hyphen. */
export const CUSTOM_THEME_ID = /^[a-z0-9][a-z0-9-]{0,47}$/;
