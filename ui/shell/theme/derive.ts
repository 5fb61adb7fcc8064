import { themeById } from "./built-in";
import {
  contrastRatio as contrast,
  findLightness,
  isOpaqueThemeColor,
  isThemeColor,
  mixOklab as mix,
  modeForPanel,
  toOklch,
  withAlpha,
} from "./color";
import { ThemeError } from "./errors";
import {
  isGuardRailToken,
  isThemeToken,
  THEME_TOKENS,
  type CompleteTheme,
  type ThemeColor,
  type ThemeToken,
} from "./tokens";

export interface CustomThemeInput {
  readonly bg: string;
  readonly panel: string;
  readonly accent: string;
  /** Tokens the user set by hand; guard-rail tokens and bad values are ignored. */
  readonly overrides?: Readonly<Record<string, unknown>>;
  readonly id: string;
  readonly name: string;
}

function opaque(field: "bg" | "panel" | "accent", value: string): ThemeColor {
  if (!isOpaqueThemeColor(value)) throw new ThemeError("notOpaque", `${field} must be an opaque #RRGGBB color`);
  return value.toUpperCase();
}

const fractions = (hundredths: readonly number[]): number[] => hundredths.map((n) => n / 100);
const ACCENT_BG_LIGHT = fractions([16, 14, 12, 10, 8, 6, 4]);
const ACCENT_BG_DARK = fractions([24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4]);

/**
 * A complete theme from a background, a panel and an accent colour: the
 * other surface and text colours are found in OKLab so that text keeps its
 * contrast; chart and status colours come from the base theme.
 */
export function deriveCustomTheme(input: CustomThemeInput): CompleteTheme {
  const B = opaque("bg", input.bg);
  const P = opaque("panel", input.panel);
  const A = opaque("accent", input.accent);
  const mode = modeForPanel(P);
  const light = mode === "light";
  const { C: c, h } = toOklch(P);

  const ink = findLightness(
    light ? 0.24 : 0.93,
    Math.min(c, light ? 0.02 : 0.015),
    h,
    mode,
    (x) => contrast(x, P) >= 7 && contrast(x, B) >= 4.5,
  );
  const controlFill = mix(P, ink, light ? 0.08 : 0.07);
  const muted = findLightness(
    light ? 0.46 : 0.74,
    Math.min(c, light ? 0.025 : 0.02),
    h,
    mode,
    (x) => Math.min(contrast(x, P), contrast(x, B), contrast(x, controlFill)) >= 4.5,
  );

  let t = 0.5;
  let lineStrong = mix(P, ink, t);
  while (Math.min(contrast(lineStrong, P), contrast(lineStrong, B)) < 3 && t < 1) {
    t = Math.min(1, t + 0.04);
    lineStrong = mix(P, ink, t);
  }

  const E = mix("#FFFFFF", P, 0.25);
  const D = mix("#000000", P, 0.12);
  const accentBg =
    (light ? ACCENT_BG_LIGHT : ACCENT_BG_DARK)
      .map((f) => mix(P, A, f))
      .find((candidate) => contrast(ink, candidate) >= 4.5 && contrast(A, candidate) >= 3) ?? controlFill;

  const base = themeById(light ? "linen" : "charcoal") as CompleteTheme;
  // Chart and semantic tokens stay the base theme's.
  const derived: Record<ThemeToken, ThemeColor> = { ...base.tokens };
  Object.assign(derived, {
    bg: B,
    panel: P,
    panelRaised: light ? mix(P, "#FFFFFF", 0.55) : mix(P, ink, 0.05),
    panelSunken: light ? (B === P ? mix(P, ink, 0.05) : B) : mix(P, "#000000", 0.3),
    line: mix(P, ink, light ? 0.13 : 0.14),
    lineStrong,
    ink,
    muted,
    inkInverse: P,
    accent: A,
    accentBg,
    onAccent: contrast(E, A) >= contrast(D, A) ? E : D,
    accentOutline: contrast("#FFFFFF", A) >= contrast(D, A) ? "#FFFFFF" : D,
    controlFill,
    hover: withAlpha(ink, light ? 0.06 : 0.07),
    pressed: withAlpha(ink, light ? 0.11 : 0.13),
    selection: withAlpha(A, light ? 0.18 : 0.24),
    focusRing: ink,
    scrim: light ? withAlpha(ink, 0.4) : withAlpha("#0A0806", 0.6),
    shadow: light ? withAlpha(mix(ink, "#000000", 0.3), 0.14) : "#00000066",
  } satisfies Partial<Record<ThemeToken, ThemeColor>>);

  for (const [name, value] of Object.entries(input.overrides ?? {})) {
    if (isThemeToken(name) && !isGuardRailToken(name) && isThemeColor(value)) derived[name] = value.toUpperCase();
  }

  const tokens = {} as Record<ThemeToken, ThemeColor>;
  for (const token of THEME_TOKENS) tokens[token] = derived[token];
  return Object.freeze({
    schemaVersion: 1,
    id: input.id,
    name: input.name,
    basedOn: base.id,
    mode,
    tokens: Object.freeze(tokens),
  });
}
