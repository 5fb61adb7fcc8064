import { describe, expect, it } from "vitest";
import { BUILT_IN_THEMES, themeById } from "./built-in";
import { CONTRAST_PAIRS, checkThemeContrast } from "./contrast";
import type { CompleteTheme, ThemeToken } from "./tokens";

const withTokens = (base: string, tokens: Partial<Record<ThemeToken, string>>, id = "custom"): CompleteTheme => {
  const theme = themeById(base)!;
  return { ...theme, id, tokens: { ...theme.tokens, ...tokens } };
};

describe("checkThemeContrast", () => {
  it("checks the 23 pairs", () => {
    expect(CONTRAST_PAIRS).toHaveLength(23);
    expect(checkThemeContrast(BUILT_IN_THEMES[0]).rows).toHaveLength(23);
  });

  it.each([
    ["linen", 14.4],
    ["paper", 14.7],
    ["sage", 13.7],
    ["blush", 14.0],
    ["charcoal", 13.8],
    ["midnight", 14.3],
    ["high-contrast", 21.0],
  ])("passes %s with ink on panel %s", (id, inkOnPanel) => {
    const report = checkThemeContrast(themeById(id)!);
    expect(report.pass).toBe(true);
    expect(report.inkOnPanel.toFixed(1)).toBe(inkOnPanel.toFixed(1));
    expect(report.message).toEqual({ kind: "ok", ratio: report.inkOnPanel });
  });

  it("holds only the high-contrast theme to the higher minimums", () => {
    const required = (id: string) => checkThemeContrast(themeById(id)!).rows.map((r) => r.required);
    expect(required("high-contrast")).toEqual(CONTRAST_PAIRS.map((p) => p.highContrastMinimum));
    expect(required("linen")).toEqual(CONTRAST_PAIRS.map((p) => p.minimum));
    // Linen's muted text passes 4.5 but not 7.
    const asHigh = checkThemeContrast(withTokens("linen", {}, "high-contrast"));
    expect(asHigh.pass).toBe(false);
  });

  it.each([
    ["a failing text row", { muted: "#B0A89C" }, "text", ["muted", "controlFill"]],
    ["a failing non-text row", { lineStrong: "#E0D8CC" }, "text", ["lineStrong", "panel"]],
    ["the worst of text and accent rows", { muted: "#9A9084", accent: "#F0B0A0" }, "text", ["muted", "controlFill"]],
    ["only an accent row", { accent: "#F0B0A0", onAccent: "#000000" }, "accent", ["accent", "accentBg"]],
    ["only an on-accent row", { onAccent: "#C04030" }, "onAccent", ["onAccent", "accent"]],
  ] as const)("reports %s", (_, tokens, kind, [fg, bg]) => {
    const report = checkThemeContrast(withTokens("linen", tokens));
    const worst = report.rows.find((r) => r.foreground === fg && r.background === bg)!;
    expect(report.pass).toBe(false);
    expect(worst.pass).toBe(false);
    expect(report.message).toEqual({ kind, ratio: worst.ratio });
  });
});
