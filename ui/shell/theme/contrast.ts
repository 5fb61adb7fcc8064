import { contrastRatio } from "./color";
import type { CompleteTheme, ThemeToken } from "./tokens";

export type ContrastCategory = "text" | "accent" | "onAccent" | "nonText" | "semantic";

export interface ContrastPair {
  readonly foreground: ThemeToken;
  readonly background: ThemeToken;
  readonly minimum: number;
  /** The minimum under the high-contrast theme. */
  readonly highContrastMinimum: number;
  readonly category: ContrastCategory;
}

const pair = (
  foreground: ThemeToken,
  background: ThemeToken,
  minimum: number,
  highContrastMinimum: number,
  category: ContrastCategory,
): ContrastPair => Object.freeze({ foreground, background, minimum, highContrastMinimum, category });

export const CONTRAST_PAIRS: readonly ContrastPair[] = Object.freeze([
  pair("ink", "bg", 4.5, 7, "text"),
  pair("ink", "panel", 4.5, 7, "text"),
  pair("ink", "panelRaised", 4.5, 7, "text"),
  pair("muted", "panel", 4.5, 7, "text"),
  pair("muted", "bg", 4.5, 7, "text"),
  pair("muted", "controlFill", 4.5, 7, "text"),
  pair("accent", "panel", 3, 4.5, "accent"),
  pair("onAccent", "accent", 4.5, 7, "onAccent"),
  pair("inkInverse", "ink", 4.5, 7, "text"),
  pair("ink", "accentBg", 4.5, 7, "text"),
  pair("accent", "accentBg", 3, 4.5, "accent"),
  pair("lineStrong", "panel", 3, 3, "nonText"),
  pair("focusRing", "panel", 3, 3, "nonText"),
  pair("danger", "panel", 4.5, 4.5, "semantic"),
  pair("danger", "bg", 4.5, 4.5, "semantic"),
  pair("warning", "panel", 4.5, 4.5, "semantic"),
  pair("warning", "bg", 4.5, 4.5, "semantic"),
  pair("success", "panel", 4.5, 4.5, "semantic"),
  pair("success", "bg", 4.5, 4.5, "semantic"),
  pair("danger", "dangerBg", 4.5, 4.5, "semantic"),
  pair("warning", "warningBg", 4.5, 4.5, "semantic"),
  pair("success", "successBg", 4.5, 4.5, "semantic"),
  pair("onDanger", "danger", 4.5, 4.5, "semantic"),
]);

export interface ContrastRow extends ContrastPair {
  readonly ratio: number;
  readonly required: number;
  readonly pass: boolean;
}

/** The one finding the settings dialog shows: the worst failure, or that all is well. */
export interface ContrastMessage {
  readonly kind: "text" | "accent" | "onAccent" | "ok";
  readonly ratio: number;
}

export interface ContrastReport {
  readonly rows: readonly ContrastRow[];
  readonly pass: boolean;
  readonly inkOnPanel: number;
  readonly message: ContrastMessage;
}

function worst(rows: readonly ContrastRow[]): ContrastRow | undefined {
  let found: ContrastRow | undefined;
  for (const row of rows) {
    if (!found || row.ratio / row.required < found.ratio / found.required) found = row;
  }
  return found;
}

/**
 * Checks a complete theme against the contrast pairs; the high-contrast
 * theme is held to the higher minimums. Text, non-text and semantic
 * failures are reported before accent ones, and accent before on-accent.
 */
export function checkThemeContrast(theme: CompleteTheme): ContrastReport {
  const highContrast = theme.id === "high-contrast";
  const rows = CONTRAST_PAIRS.map((p): ContrastRow => {
    const ratio = contrastRatio(theme.tokens[p.foreground], theme.tokens[p.background]);
    const required = highContrast ? p.highContrastMinimum : p.minimum;
    return { ...p, ratio, required, pass: ratio >= required };
  });
  const failing = rows.filter((row) => !row.pass);
  const inkOnPanel = contrastRatio(theme.tokens.ink, theme.tokens.panel);
  const groups: readonly [ContrastMessage["kind"], readonly ContrastCategory[]][] = [
    ["text", ["text", "nonText", "semantic"]],
    ["accent", ["accent"]],
    ["onAccent", ["onAccent"]],
  ];
  let message: ContrastMessage = { kind: "ok", ratio: inkOnPanel };
  for (const [kind, categories] of groups) {
    const row = worst(failing.filter((r) => categories.includes(r.category)));
    if (row) {
      message = { kind, ratio: row.ratio };
      break;
    }
  }
  return { rows, pass: failing.length === 0, inkOnPanel, message };
}
