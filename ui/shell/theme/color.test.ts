import { describe, expect, it } from "vitest";
import {
  contrastRatio,
  findLightness,
  fromOklab,
  fromOklch,
  mixOklab,
  modeForPanel,
  normalizeThemeColor,
  parseThemeColor,
  relativeLuminance,
  toOklab,
  toOklch,
  withAlpha,
} from "./color";

describe("theme colour text", () => {
  it.each([
    ["#b23a26", { r: 178, g: 58, b: 38 }, "#B23A26"],
    ["#B23A2680", { r: 178, g: 58, b: 38 }, "#B23A2680"],
    ["#000000", { r: 0, g: 0, b: 0 }, "#000000"],
  ])("%s reads as %j and normalises to %s", (hex, rgb, normal) => {
    expect(parseThemeColor(hex)).toEqual(rgb);
    expect(normalizeThemeColor(hex)).toBe(normal);
  });

  it.each(["#FFF", "FFFFFF", "#FFFFFFF", "#GGGGGG", "#FFFFFF ", ""])("rejects %j", (hex) => {
    expect(() => parseThemeColor(hex)).toThrow(`Not a theme hex color: "${hex}"`);
    expect(() => normalizeThemeColor(hex)).toThrow(`Not a theme hex color: "${hex}"`);
  });

  it.each([
    ["#231f17", 0.06, "#231F170F"],
    ["#B23A26FF", 0.18, "#B23A262E"],
    ["#000000", 1.5, "#000000FF"],
    ["#000000", -1, "#00000000"],
  ])("withAlpha(%s, %s) is %s", (hex, alpha, expected) => {
    expect(withAlpha(hex, alpha)).toBe(expected);
  });
});

describe("OKLab and OKLCh", () => {
  it.each(["#000000", "#FFFFFF", "#B23A26", "#F2ECE1", "#0038C8", "#7FC495"])("%s survives a round trip", (hex) => {
    expect(fromOklab(toOklab(hex))).toBe(hex);
    const { L, C, h } = toOklch(hex);
    expect(fromOklch(L, C, h)).toBe(hex);
  });

  it("gives white lightness 1 and no chroma, and hues in 0..360", () => {
    const white = toOklch("#FFFFFF");
    expect(white.L).toBeCloseTo(1, 4);
    expect(white.C).toBeCloseTo(0, 4);
    for (const hex of ["#0038C8", "#B23A26", "#2F6B45", "#A3213D"]) {
      const { h } = toOklch(hex);
      expect(h >= 0 && h < 360).toBe(true);
    }
  });

  it("clamps colours outside sRGB", () => {
    expect(fromOklab({ L: 2, a: 0, b: 0 })).toBe("#FFFFFF");
    expect(fromOklab({ L: -1, a: 0, b: 0 })).toBe("#000000");
    expect(fromOklch(0.7, 0.5, 30)).toMatch(/^#[0-9A-F]{6}$/);
  });

  it("mixes from the first colour at 0 to the second at 1", () => {
    expect(mixOklab("#B23A26", "#0038C8", 0)).toBe("#B23A26");
    expect(mixOklab("#B23A26", "#0038C8", 1)).toBe("#0038C8");
    expect(mixOklab("#000000", "#FFFFFF", 0.5)).toBe(fromOklab({ L: 0.5, a: 0, b: 0 }));
  });
});

describe("luminance, contrast and mode", () => {
  it.each([
    ["#FFFFFF", "#000000", 21],
    ["#FFFFFF80", "#00000000", 21],
    ["#777777", "#777777", 1],
  ])("contrast of %s and %s is %s (alpha ignored)", (x, y, ratio) => {
    expect(contrastRatio(x, y)).toBeCloseTo(ratio, 6);
  });

  it.each([
    ["#F2ECE1", "light"],
    ["#1F1B17", "dark"],
    ["#767676", "light"],
    ["#757575", "dark"],
  ])("a panel %s is %s", (hex, mode) => {
    expect(modeForPanel(hex)).toBe(mode);
  });

  it("puts the mode threshold at luminance 0.18", () => {
    expect(relativeLuminance("#767676")).toBeGreaterThanOrEqual(0.18);
    expect(relativeLuminance("#757575")).toBeLessThan(0.18);
  });
});

describe("findLightness", () => {
  it("answers the first colour that is good", () => {
    expect(findLightness(0.5, 0, 0, "light", () => true)).toBe(fromOklch(0.5, 0, 0));
    const seen: string[] = [];
    const found = findLightness(0.5, 0, 0, "light", (x) => (seen.push(x), seen.length === 3));
    expect(found).toBe(seen[2]);
    expect(relativeLuminance(seen[2])).toBeLessThan(relativeLuminance(seen[0]));
  });

  it.each([
    ["light", "#000000"],
    ["dark", "#FFFFFF"],
  ] as const)("in %s mode ends at %s when nothing is good", (mode, end) => {
    expect(findLightness(0.5, 0.01, 90, mode, () => false)).toBe(end);
  });
});
