import { describe, expect, it } from "vitest";
import { blockChart } from "../testing/block-chart";
import { dirtyBox, edgeExtents, fringeOnEnds, hoopShape, pieceGeometry } from "./geometry";
import { lightField } from "./light";
import { makeScene, sceneGeometry } from "./scene";

describe("finished-look geometry", () => {
  it.each([
    [40, 10, true],
    [20, 10, false],
    [21, 10, true],
  ])("a %i × %i chart fringes its ends: %s", (cols, rows, ends) => {
    expect(fringeOnEnds({ cols, rows, cellAspect: 1 })).toBe(ends);
    const scene = makeScene(blockChart(cols, rows, "graphghan"), { edge: { kind: "fringe", length: "short" } });
    expect(scene.fringeSides).toEqual(ends ? ["left", "right"] : ["top", "bottom"]);
  });

  it("a square chart's hoop is a circle, a 3 : 1 chart's an ellipse through its corners", () => {
    const square = hoopShape(30, 30, 1);
    expect(square.a).toBe(square.b);
    expect(square.a).toBeCloseTo(Math.hypot(30, 30) / 2 + 1.2);
    const wide = hoopShape(30, 10, 1);
    expect(wide.a / wide.b).toBeGreaterThan(1.45);
    expect(wide.a).toBeCloseTo(30 / Math.SQRT2 + 1.2);
    expect(wide.t).toBe(1.3);
  });

  it("a long fringe at cellAspect 0.8 reaches about 7.61 cell heights", () => {
    const grid = { cols: 10, rows: 20, cellAspect: 0.8 };
    const [, top, , bottom] = edgeExtents({ edge: { kind: "fringe", length: "long" }, drape: false }, grid, 0.4);
    expect(top).toBeCloseTo(7.61, 2);
    expect(bottom).toBeCloseTo(8.01, 2);
  });

  it("only presented pieces take room: plain without drape none, with drape the presented margins", () => {
    const grid = { cols: 10, rows: 10, cellAspect: 1 };
    expect(edgeExtents({ edge: { kind: "plain" }, drape: false }, grid, 2)).toEqual([0, 0, 0, 0]);
    expect(edgeExtents({ edge: { kind: "plain" }, drape: true }, grid, 2)).toEqual([1.3, 1.05, 1.8, 2.05]);
    const border = edgeExtents(
      { edge: { kind: "border", rounds: 2, colour: { r: 0, g: 0, b: 0 } }, drape: false },
      grid,
      2,
    );
    expect(border[0]).toBeCloseTo(1.3 + 2 / 1.125 + 0.5 / 1.125);
  });

  it.each([
    [60, true],
    [30, false],
  ])("drape on a %i × %i crochet chart lights per stitch: %s", (n, perStitch) => {
    const scene = makeScene(blockChart(n, n, "graphghan"), { drape: true });
    expect(lightField(scene, sceneGeometry(scene, 8)).perStitch).toBe(perStitch);
  });

  it("offset grids widen the chart by half a cell and shift the odd rows' cells", () => {
    const g = pieceGeometry({ cols: 4, rows: 3, cellAspect: 1, offset: "rows" }, 10, 0.4, [0, 0, 0, 0], false);
    expect([g.pad, g.chartW, g.chartH, g.width]).toEqual([4, 45, 30, 53]);
  });

  it("a changed cell dirties two cells round it, three draped, nine along the row of tapestry, and a fringe end to the picture's edge", () => {
    const g = pieceGeometry({ cols: 40, rows: 10, cellAspect: 1 }, 10, 0, [0, 0, 0, 0], false);
    const cell = { col: 20, row: 5, cols: 1, rows: 1 };
    const widthIn = (reach: Parameters<typeof dirtyBox>[2]) => {
      const box = dirtyBox(g, cell, reach)!;
      return [(box[2] - box[0]) / 10, (box[3] - box[1]) / 10];
    };
    expect(widthIn({ drape: false, carries: "none", fringe: "none" })).toEqual([5, 5]);
    expect(widthIn({ drape: false, carries: "row", fringe: "none" })).toEqual([19, 5]);
    expect(widthIn({ drape: true, carries: "row", fringe: "none" })).toEqual([21, 7]);
    const end = dirtyBox(g, { col: 39, row: 5, cols: 1, rows: 1 }, { drape: false, carries: "none", fringe: "ends" })!;
    expect(end[2]).toBe(g.width);
  });
});
