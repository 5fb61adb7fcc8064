import type { GridOffset, Rgb } from "../base/vocabulary";
import { describe, expect, it } from "vitest";
import { colorPairKey, rgbToLab } from "../document";
import {
  checkColorPair,
  clearVerdict,
  lightnessSteps,
  touchingKeys,
  normalizeColorCheckSettings,
  pairContactMask,
  runColorCheck,
  worstLens,
  type CheckPaletteEntry,
} from "./color-check";

// Equally light red and green: far apart for normal eyes, close for red-weak and green-weak eyes (and in gray).
const RED: Rgb = { r: 255, g: 80, b: 40 };
const GREEN: Rgb = { r: 60, g: 155, b: 40 };
const BLUE: Rgb = { r: 20, g: 40, b: 200 };
const SETTINGS = { minDeltaE: 10, minSharedEdges: 1 };

const palette = (...rgbs: Rgb[]): CheckPaletteEntry[] =>
  rgbs.map((rgb, i) => ({ key: i + 1, rgb, symbolId: `s${i + 1}` }));

/** A grid from rows of digits (0 = empty). */
function grid(...rows: string[]) {
  return { cols: rows[0].length, rows: rows.length, cells: Uint16Array.from(rows.join(""), Number) };
}

const check = (
  g: ReturnType<typeof grid>,
  extra: { offset?: GridOffset; dismissed?: Set<number>; settings?: typeof SETTINGS } = {},
) => runColorCheck({ grid: g, palette: palette(RED, GREEN, BLUE), settings: extra.settings ?? SETTINGS, ...extra });

describe("runColorCheck", () => {
  it("reports red beside green as hard for red-weak and green-weak eyes, not blue-weak", () => {
    const result = check(grid("1122", "1122"));
    expect(result.pairs).toHaveLength(1);
    const [pair] = result.pairs;
    expect(pair).toMatchObject({ a: 1, b: 2, sharedEdges: 2, symbolsDiffer: true });
    expect(pair.kinds).toContain("protan");
    expect(pair.kinds).toContain("deutan");
    expect(pair.kinds).not.toContain("tritan");
    expect(pair.normalDeltaE).toBeGreaterThan(30);
  });

  it.each([
    ["one colour", grid("11", "11"), 1, 1],
    ["colours that only touch at a corner, on a square grid", grid("10", "02"), 1, 2],
    ["a pair touching twice when three touches are asked for", grid("12", "12"), 3, 2],
  ])("reports nothing for %s", (_name, g, minSharedEdges, used) => {
    const result = check(g, { settings: { minDeltaE: 10, minSharedEdges } });
    expect(result.pairs).toEqual([]);
    expect(result.colorsUsed).toBe(used);
  });

  it("leaves out colours close for everyone: that is not a vision question", () => {
    const nearRed = { r: 240, g: 90, b: 50 };
    const result = runColorCheck({ grid: grid("12"), palette: palette(RED, nearRed), settings: SETTINGS });
    expect(result.pairs).toEqual([]);
  });

  it("makes a corner touch on a brick grid: an even row's cell touches the one up-left of it", () => {
    // Row 2 is even: its cell (2,1) touches (1,0).
    const g = grid("000", "100", "020");
    expect(check(g).pairs).toHaveLength(0);
    expect(check(g, { offset: "rows" }).pairs).toHaveLength(1);
  });

  it("leaves a dismissed pair out and counts it", () => {
    const result = check(grid("12"), { dismissed: new Set([colorPairKey(2, 1)]) });
    expect(result.pairs).toEqual([]);
    expect(result.dismissedCount).toBe(1);
  });

  it.each([
    ["fewer cells", grid("122"), 1],
    ["equal counts: the higher key", grid("12"), 2],
  ])("suggests changing the colour with %s", (_name, g, change) => {
    expect(check(g).pairs[0].change).toBe(change);
  });
});

describe("checkColorPair and shades", () => {
  it("judges a pair close for everyone as hard for every kind", () => {
    expect(checkColorPair(RED, { r: 250, g: 85, b: 45 }, SETTINGS)).toEqual({
      clear: false,
      hardFor: ["protan", "deutan", "tritan", "gray"],
    });
    expect(checkColorPair(RED, BLUE, SETTINGS)).toEqual({ clear: true, hardFor: [] });
  });

  it.each([
    ["near white: only darker steps", { r: 250, g: 250, b: 250 }, "darker-"],
    ["near black: only lighter steps", { r: 5, g: 5, b: 5 }, "lighter-"],
  ])("offers, %s", (_name, rgb, prefix) => {
    const L = rgbToLab(rgb).L;
    expect(L > 96 || L < 4).toBe(true);
    const ids = lightnessSteps(rgb).map((c) => c.id);
    expect(ids.length).toBeGreaterThan(0);
    expect(ids.every((id) => id.startsWith(prefix))).toBe(true);
  });
});

describe("the aids while one colour of a pair changes", () => {
  it.each([
    ["clear for everyone", BLUE, { verdict: "clear" }],
    ["too close for anyone", { r: 250, g: 85, b: 45 }, { verdict: "everyone" }],
    [
      "still hard for the kinds that cannot tell them apart",
      GREEN,
      { verdict: "hard", hardFor: ["protan", "deutan", "gray"] },
    ],
  ])("judges red against a colour %s", (_name, rgb, verdict) => {
    expect(clearVerdict(RED, rgb, SETTINGS)).toEqual(verdict);
  });

  it.each([
    ["a plain grid: sides only", undefined, [2, 3]],
    ["a brick grid: the corner up-left of an even row's cell too", "rows" as GridOffset, [2, 3, 4]],
  ])("finds the colours that touch a colour on %s", (_name, offset, keys) => {
    // Key 1 in the middle; 4 only at a corner of it, 5 nowhere near it.
    const g = grid("0005", "4000", "0120", "0300");
    expect(touchingKeys(g, 1, offset)).toEqual(keys);
  });
});

describe("views' helpers", () => {
  it("marks where two colours touch, within their bounds", () => {
    const mask = pairContactMask(grid("3333", "3123", "3333"), 1, 2);
    expect(mask).toEqual({ bounds: { col: 1, row: 1, cols: 2, rows: 1 }, mask: Uint8Array.from([1, 1]), cells: 2 });
    expect(pairContactMask(grid("13", "32"), 1, 2)).toBeNull();
  });

  it.each([
    ["hard only in gray", { kinds: ["gray"], simulated: { gray: 2 } }, "gray"],
    [
      "tied protan and deutan: the earlier",
      { kinds: ["protan", "deutan"], simulated: { protan: 4, deutan: 4 } },
      "protan",
    ],
    [
      "gray closest, deutan hard too: never gray",
      { kinds: ["deutan", "gray"], simulated: { deutan: 6, gray: 1 } },
      "deutan",
    ],
    ["no kinds", { kinds: [], simulated: {} }, "deutan"],
  ] as const)("shows a pair %s with its worst lens", (_name, pair, lens) => {
    expect(worstLens(pair)).toBe(lens);
  });

  it("normalises settings field by field", () => {
    expect(normalizeColorCheckSettings({ minDeltaE: 12, minSharedEdges: 2.5 })).toEqual({
      minDeltaE: 12,
      minSharedEdges: 1,
    });
    expect(normalizeColorCheckSettings({ minDeltaE: 101 })).toEqual({ minDeltaE: 10, minSharedEdges: 1 });
    expect(normalizeColorCheckSettings(null)).toEqual({ minDeltaE: 10, minSharedEdges: 1 });
  });
});
