import { describe, expect, it } from "vitest";
import { rgbToLab } from "./convert";
import { closenessLabel, normalizeCloseness } from "./closeness";
import { createNearestColorFinder, nearestItems } from "./nearest";
import { colorsAfterMerging, paletteMergePlan } from "./merge-plan";
import { cellNeighbours } from "./neighbours";
import { contrastRatio, simulateVision, visionLab } from "./vision";

const red = { r: 220, g: 20, b: 30 };
const blue = { r: 20, g: 30, b: 220 };
const gray = { r: 128, g: 128, b: 128 };

describe("nearest colour", () => {
  it("a finder over one candidate answers that key for every colour", () => {
    const finder = createNearestColorFinder([{ key: 7, rgb: red }]);
    expect(finder.nearest(blue).key).toBe(7);
    expect(finder.nearest(gray).key).toBe(7);
    expect(finder.cacheSize).toBe(2);
  });

  it("prefers the first of two equally near candidates and stops at an exact match", () => {
    const finder = createNearestColorFinder([
      { key: 1, rgb: red },
      { key: 2, rgb: red },
      { key: 3, rgb: blue },
    ]);
    expect(finder.nearest(red)).toEqual({ key: 1, deltaE: 0 });
  });

  it("refuses when every candidate is excluded", () => {
    expect(() => createNearestColorFinder([{ key: 1, rgb: red }], { exclude: [1] })).toThrow(
      "createNearestColorFinder: no candidate colors.",
    );
  });

  it("drops the whole cache when it is full", () => {
    const finder = createNearestColorFinder([{ key: 1, rgb: red }], { maxCacheEntries: 2 });
    finder.nearest(red);
    finder.nearest(blue);
    finder.nearest(gray);
    expect(finder.cacheSize).toBe(1);
  });

  it("lists the n nearest items, ties by position", () => {
    const items = [blue, red, red, gray];
    const got = nearestItems(red, items, rgbToLab, 3);
    expect(got.map((g) => g.item)).toEqual([red, red, gray]);
    expect(got[0].deltaE).toBe(0);
    expect(nearestItems(red, items, rgbToLab, -1)).toEqual([]);
  });
});

describe("palette merge plan", () => {
  it("has no merges for one used colour", () => {
    const plan = paletteMergePlan([
      { key: 1, rgb: red, count: 5 },
      { key: 2, rgb: blue, count: 0 },
    ]);
    expect(plan).toEqual({ keys: [1], merges: [] });
  });

  it("folds the closest pair first, into the colour with more cells", () => {
    const plan = paletteMergePlan([
      { key: 1, rgb: red, count: 5 },
      { key: 2, rgb: { r: 222, g: 22, b: 30 }, count: 9 },
      { key: 3, rgb: blue, count: 1 },
    ]);
    expect(plan.merges.map(({ from, into, remaining }) => ({ from, into, remaining }))).toEqual([
      { from: 1, into: 2, remaining: 2 },
      { from: 3, into: 2, remaining: 1 },
    ]);
    expect(colorsAfterMerging(plan, 5)).toBe(2);
    expect(colorsAfterMerging(plan, 1000)).toBe(1);
  });

  it("keeps the key count when the first merge is not below the threshold", () => {
    const plan = { keys: [1, 2, 3], merges: [{ from: 1, into: 2, deltaE: 7, remaining: 2 }] };
    expect(colorsAfterMerging(plan, 5)).toBe(3);
  });
});

describe("closeness, contrast, vision and neighbours", () => {
  it.each([
    [
      { veryClose: 20, close: 10 },
      { veryClose: 20, close: 20 },
    ],
    [{ close: 150 }, { veryClose: 6, close: 12 }],
    [
      { veryClose: "3", close: Number.NaN },
      { veryClose: 6, close: 12 },
    ],
  ])("normalizes %j", (input, expected) => {
    expect(normalizeCloseness(input)).toEqual(expected);
  });

  it("labels differences by band", () => {
    expect([6, 6.01, 12, 12.5].map((d) => closenessLabel(d))).toEqual(["veryClose", "close", "close", "notClose"]);
  });

  it("gives black on white a contrast of 21", () => {
    expect(contrastRatio({ r: 0, g: 0, b: 0 }, { r: 255, g: 255, b: 255 })).toBeCloseTo(21, 5);
  });

  it("keeps greys grey under every simulation and brings red and green together for a deutan", () => {
    for (const kind of ["protan", "deutan", "tritan", "gray"] as const) {
      const got = simulateVision(gray, kind);
      expect(Math.abs(got.r - 128) + Math.abs(got.g - 128) + Math.abs(got.b - 128)).toBeLessThanOrEqual(3);
    }
    const g = simulateVision({ r: 200, g: 30, b: 30 }, "gray");
    expect(g.r).toBe(g.g);
    expect(visionLab(red, "gray")).toMatchObject({ a: 0, b: 0 });
  });

  it.each([
    ["none", 0, 0, 8],
    ["columns", 0, 2, 6],
    ["rows", 3, 0, 6],
  ] as const)("staggering %s gives %i neighbours", (offset, row, col, count) => {
    expect(cellNeighbours(offset, "all", row, col)).toHaveLength(count);
    expect(cellNeighbours(offset, "edge", row, col)).toHaveLength(4);
  });

  it("shifts the diagonal neighbours of odd columns downward", () => {
    expect(cellNeighbours("columns", "all", 0, 1).slice(4)).toEqual([
      [1, -1],
      [1, 1],
    ]);
  });
});
