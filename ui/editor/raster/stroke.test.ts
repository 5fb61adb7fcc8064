import { describe, expect, it } from "vitest";
import { mirrorIndices, mirrorPoints } from "./mirror";
import type { MirrorMode } from "./mirror-mode";
import { StrokeRasterizer } from "./stroke-rasterizer";

const cellsOf = (indices: Uint32Array, cols: number): string[] =>
  Array.from(indices, (i) => `${i % cols},${Math.floor(i / cols)}`);

describe("freehand strokes", () => {
  it("fills every cell between samples of fast motion", () => {
    const s = new StrokeRasterizer({ cols: 10, rows: 40 });
    s.addSample(0, 0);
    s.addSample(0, 30);
    expect(s.size).toBe(31);
    expect(s.anchor).toEqual({ col: 0, row: 30 });
  });

  it("lists each cell once when the stroke runs over itself, and hands out only new cells", () => {
    const s = new StrokeRasterizer({ cols: 8, rows: 8 });
    s.addSample(0, 0);
    s.addSample(4, 0);
    expect(cellsOf(s.takePending(), 8)).toEqual(["0,0", "1,0", "2,0", "3,0", "4,0"]);
    s.addSample(0, 0);
    s.addSample(4, 0);
    expect([s.hasPending(), s.takePending().length, s.size]).toEqual([false, 0, 5]);
    s.addSample(4, 1);
    expect(cellsOf(s.takePending(), 8)).toEqual(["4,1"]);
  });

  it("adds nothing for a sample in the anchor's cell, and stamps a segment with the sub-cell hit of the sample that ended it", () => {
    const s = new StrokeRasterizer({ cols: 10, rows: 10, brushSize: 2 });
    s.addSample(5, 5, 0.9, 0.9);
    expect(cellsOf(s.takePending(), 10)).toEqual(["5,5", "6,5", "5,6", "6,6"]);
    s.addSample(5, 5, 0.1, 0.1);
    expect(s.hasPending()).toBe(false);
    s.addSample(6, 5, 0.1, 0.1);
    // both the anchor cell and the new one are stamped toward the upper left
    expect(cellsOf(s.takePending(), 10)).toEqual(["4,4", "5,4", "4,5", "6,4"]);
  });

  it("clips the brush at the grid's edges", () => {
    const s = new StrokeRasterizer({ cols: 4, rows: 4, brushSize: 3 });
    s.addSample(0, 0);
    expect(cellsOf(s.cells(), 4)).toEqual(["0,0", "1,0", "0,1", "1,1"]);
  });

  it("stamps a line with the latest sub-cell hit and makes its end the anchor", () => {
    const s = new StrokeRasterizer({ cols: 10, rows: 10 });
    s.addLine(1, 1, 3, 1);
    expect([cellsOf(s.cells(), 10), s.anchor]).toEqual([["1,1", "2,1", "3,1"], { col: 3, row: 1 }]);
  });

  // Rasterizers of one grid size share a marks array: each must still see
  // only its own cells as taken, whichever of them is used next.
  it.each([
    ["the earlier stroke has ended", false, false],
    ["the earlier stroke was reset", true, false],
    ["the earlier stroke goes on after the later one began", false, true],
  ])("strokes one after another on one grid each take all their cells when %s", (_when, resetFirst, firstGoesOn) => {
    const first = new StrokeRasterizer({ cols: 6, rows: 6 });
    first.addLine(0, 0, 5, 0);
    if (resetFirst) first.reset();
    const second = new StrokeRasterizer({ cols: 6, rows: 6 });
    second.addLine(0, 0, 0, 5);
    expect(cellsOf(second.cells(), 6)).toEqual(["0,0", "0,1", "0,2", "0,3", "0,4", "0,5"]);
    if (firstGoesOn) {
      // back over its own row (nothing new), then down a column the second stroke took too
      first.addLine(5, 0, 0, 0);
      first.addLine(0, 0, 0, 2);
      expect(cellsOf(first.cells(), 6)).toEqual(["0,0", "1,0", "2,0", "3,0", "4,0", "5,0", "0,1", "0,2"]);
      second.addLine(0, 5, 0, 0);
      second.addLine(0, 0, 1, 0);
      expect(second.size).toBe(7);
    }
    const third = new StrokeRasterizer({ cols: 6, rows: 6 });
    third.addLine(5, 0, 0, 0);
    expect(third.size).toBe(6);
  });

  it("forgets its cells on reset and takes the same cells again", () => {
    const s = new StrokeRasterizer({ cols: 10, rows: 10, brushSize: 3 });
    s.addLine(2, 2, 7, 7);
    const first = s.cells();
    s.reset();
    expect([s.size, s.anchor, s.hasPending()]).toEqual([0, null, false]);
    s.addLine(2, 2, 7, 7);
    expect(s.cells()).toEqual(first);
  });

  it("covers a 2000 × 2000 grid allocating only when its index buffer doubles", () => {
    const sizes: number[] = [];
    const s = new StrokeRasterizer({
      cols: 2000,
      rows: 2000,
      brushSize: 10,
      allocate: (n) => {
        sizes.push(n);
        return new Uint32Array(n);
      },
    });
    // a zigzag of brush-wide passes across the whole chart
    for (let row = 5; row < 2010; row += 10) {
      s.addSample(row % 20 === 5 ? 0 : 1999, row, 0.25, 0.25);
      s.addSample(row % 20 === 5 ? 1999 : 0, row, 0.25, 0.25);
    }
    expect(s.size).toBe(4_000_000);
    expect(sizes).toEqual(Array.from({ length: 15 }, (_, i) => 256 * 2 ** i));
    // a straight-line stroke re-rasterised each frame keeps its buffer
    for (let end = 100; end < 2000; end += 100) {
      s.reset();
      s.addLine(0, 0, end, end);
    }
    expect(sizes).toHaveLength(15);
  });
});

describe("mirroring", () => {
  it.each<[string, MirrorMode, number, number, string[]]>([
    ["both through a corner of an even grid", "both", 10, 10, ["0,0", "9,0", "0,9", "9,9"]],
    ["left-right", "leftRight", 10, 10, ["0,0", "9,0"]],
    ["top-bottom", "topBottom", 10, 10, ["0,0", "0,9"]],
    ["off", "off", 10, 10, ["0,0"]],
  ])("a stroke with mirror %s", (_name, mirror, cols, rows, expected) => {
    const s = new StrokeRasterizer({ cols, rows, mirror });
    s.addSample(0, 0);
    expect(cellsOf(s.cells(), cols)).toEqual(expected);
  });

  it("lists a cell on the centre line of an odd grid once", () => {
    const s = new StrokeRasterizer({ cols: 9, rows: 9, mirror: "both" });
    s.addSample(4, 0);
    expect(cellsOf(s.cells(), 9)).toEqual(["4,0", "4,8"]);
    s.addSample(4, 4);
    expect(s.size).toBe(9);
  });

  it("copies given cells, each once and each followed by its copies on first sight", () => {
    expect(cellsOf(mirrorIndices([0, 9, 44], 10, 10, "leftRight"), 10)).toEqual(["0,0", "9,0", "4,4", "5,4"]);
    expect(Array.from(mirrorIndices([7, 7, 3], 10, 10, "off"))).toEqual([7, 7, 3]);
  });

  it.each<[string, [number, number, number, number, MirrorMode], { col: number; row: number }[]]>([
    [
      "both",
      [1, 2, 10, 10, "both"],
      [
        { col: 1, row: 2 },
        { col: 8, row: 2 },
        { col: 1, row: 7 },
        { col: 8, row: 7 },
      ],
    ],
    ["the centre cell of an odd grid once", [4, 4, 9, 9, "both"], [{ col: 4, row: 4 }]],
    ["a point outside keeps its place but has no copies outside", [-1, 2, 10, 10, "leftRight"], [{ col: -1, row: 2 }]],
  ])("mirror points: %s", (_name, [col, row, cols, rows, mirror], expected) => {
    expect(mirrorPoints(col, row, cols, rows, mirror)).toEqual(expected);
  });
});
