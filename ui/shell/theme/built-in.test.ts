import { describe, expect, it } from "vitest";
import {
  BUILT_IN_THEMES,
  darkThemeChoices,
  isBuiltInTheme,
  lightThemeChoices,
  readBuiltInThemes,
  themeById,
} from "./built-in";
import { CHART_TOKENS, GUARD_RAIL_TOKENS, REQUIRED_TOKENS, SEMANTIC_TOKENS, THEME_TOKENS } from "./tokens";

describe("token set", () => {
  it("has 36 distinct tokens; guard rails are the chart then the semantic tokens", () => {
    expect(new Set(THEME_TOKENS).size).toBe(36);
    expect(GUARD_RAIL_TOKENS).toEqual([...CHART_TOKENS, ...SEMANTIC_TOKENS]);
    expect(GUARD_RAIL_TOKENS).toHaveLength(16);
    expect(REQUIRED_TOKENS.some((t) => GUARD_RAIL_TOKENS.includes(t))).toBe(false);
  });
});

describe("built-in themes", () => {
  it("are the seven themes in order, with their names and modes", () => {
    expect(BUILT_IN_THEMES.map((t) => [t.id, t.name, t.mode])).toEqual([
      ["linen", "Linen", "light"],
      ["paper", "Paper", "light"],
      ["sage", "Sage", "light"],
      ["blush", "Blush", "light"],
      ["charcoal", "Charcoal", "dark"],
      ["midnight", "Midnight", "dark"],
      ["high-contrast", "High contrast", "light"],
    ]);
  });

  it("each hold every token in token order, schema 1, no base, frozen", () => {
    for (const theme of BUILT_IN_THEMES) {
      expect(Object.keys(theme.tokens)).toEqual([...THEME_TOKENS]);
      expect(theme).toMatchObject({ schemaVersion: 1, basedOn: null });
      expect(Object.isFrozen(theme) && Object.isFrozen(theme.tokens)).toBe(true);
    }
  });

  it.each([
    ["linen", "panel", "#F2ECE1"],
    ["paper", "onAccent", "#FFFFFF"],
    ["sage", "shadow", "#1F2A1C24"],
    ["blush", "accentBg", "#EDCFC6"],
    ["charcoal", "gridLine", "#8C877F66"],
    ["midnight", "scrim", "#05070A99"],
    ["high-contrast", "focusRing", "#0038C8"],
  ])("%s has %s %s", (id, token, color) => {
    expect(themeById(id)?.tokens[token as "bg"]).toBe(color);
  });

  it("are offered as light and dark choices, high contrast apart", () => {
    expect(lightThemeChoices.map((t) => t.id)).toEqual(["linen", "paper", "sage", "blush"]);
    expect(darkThemeChoices.map((t) => t.id)).toEqual(["charcoal", "midnight"]);
  });

  it.each([
    ["linen", true],
    ["high-contrast", true],
    ["Linen", false],
    ["linen-2", false],
  ])("isBuiltInTheme(%j) is %s", (id, expected) => {
    expect(isBuiltInTheme(id)).toBe(expected);
    expect(themeById(id) !== undefined).toBe(expected);
  });
});

describe("readBuiltInThemes stops on malformed data", () => {
  const tokens = Object.fromEntries(THEME_TOKENS.map((t) => [t, "#123456"]));
  const good = { id: "x", name: "X", mode: "light", tokens };

  it.each([
    ["not a list", { themes: [] }, "Built-in theme JSON is malformed"],
    ["an entry without tokens", [{ id: "x", name: "X", mode: "light" }], "Built-in theme JSON is malformed"],
    ["an entry without a name", [{ ...good, name: 3 }], "Built-in theme JSON is malformed"],
    ["a bad mode", [good, { ...good, id: "y", mode: "dim" }], "Theme y: bad mode"],
    [
      "a missing token",
      [{ ...good, tokens: { ...tokens, successBg: undefined } }],
      "Theme x: token successBg missing or not hex",
    ],
    [
      "a token that is not hex",
      [{ ...good, tokens: { ...tokens, ink: "black" } }],
      "Theme x: token ink missing or not hex",
    ],
  ])("%s", (_, raw, message) => {
    expect(() => readBuiltInThemes(raw)).toThrow(message);
  });

  it("upper-cases the colours of good data", () => {
    const [theme] = readBuiltInThemes([{ ...good, tokens: { ...tokens, bg: "#abcdef" } }]);
    expect(theme.tokens.bg).toBe("#ABCDEF");
  });
});
