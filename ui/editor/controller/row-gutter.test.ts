import { describe, expect, it } from "vitest";
import { createPattern } from "../../document";
import { createViewport } from "../../render";
import { gutterStep, rowGutter } from "./row-gutter";

describe("row numbers beside the chart", () => {
  it.each([
    [20, 5],
    [2, 10],
    [1, 25],
    [0.01, 1000],
  ])("at %s px per row labels every %ith row", (px, step) => {
    expect(gutterStep(px)).toBe(step);
  });

  it("alternates sides, marks the current row and lets close labels give way", () => {
    const pattern = createPattern({ craft: "graphghan", cols: 30, rows: 40 });
    const vp = { ...createViewport(1000, 900, 1, 20), originX: 100, originY: 10 };
    const gutter = rowGutter(vp, pattern, 20, 36)!;
    // Rows count from the bottom: chart row 20 is row 20.
    expect(gutter.labels.find((l) => l.current)).toMatchObject({ n: 20, side: "left" });
    const sides = Object.fromEntries(gutter.labels.filter((l) => !l.current).map((l) => [l.n, l.side]));
    expect(sides).toEqual({
      1: "right",
      5: "right",
      15: "right",
      25: "right",
      30: "left",
      35: "right",
      40: "left",
      10: "left",
    });
    // The plain label of the current row gives way to the current one.
    expect(sides[20]).toBeUndefined();
    expect(gutter.labels.find((l) => l.n === 40)!.y).toBeCloseTo(20);
    expect([gutter.left, gutter.right, gutter.pinLeft, gutter.pinRight]).toEqual([
      100,
      100 + 30 * 20 * pattern.grid.cellAspect,
      false,
      false,
    ]);
  });

  it("drops labels outside the view and gives nothing for a turned view", () => {
    const pattern = createPattern({ craft: "graphghan", cols: 30, rows: 40 });
    const vp = { ...createViewport(800, 300, 1, 20), originX: 10, originY: 10 };
    const gutter = rowGutter(vp, pattern, null)!;
    expect(gutter.labels.every((l) => l.y >= 7 && l.y <= 293)).toBe(true);
    expect(gutter.pinLeft).toBe(true);
    expect(rowGutter({ ...vp, rotation: 1 }, pattern, null)).toBeNull();
  });
});
