import { describe, expect, it } from "vitest";
import { dialAngle, pictureBlocks, pictureLayout } from "./shading-pictures";

describe("the Before and After pictures", () => {
  it.each([
    // cols, rows, aspect, box → cell size, offsets, step
    [
      "a square area in a wide box, centred across",
      10,
      10,
      1,
      120,
      72,
      { cellWidth: 7.2, cellHeight: 7.2, left: 24, top: 0, step: 1 },
    ],
    [
      "a wide area in the same box, centred down",
      40,
      10,
      1,
      120,
      72,
      { cellWidth: 3, cellHeight: 3, left: 0, top: 21, step: 1 },
    ],
    ["stitches twice as wide as tall", 10, 10, 2, 120, 72, { cellWidth: 12, cellHeight: 6, left: 0, top: 6, step: 1 }],
    [
      "more cells than pixels: every third cell",
      300,
      100,
      1,
      120,
      72,
      { cellWidth: 0.4, cellHeight: 0.4, left: 0, top: 16, step: 3 },
    ],
  ])("lays out %s", (_name, cols, rows, aspect, width, height, layout) => {
    const got = pictureLayout(cols, rows, aspect, width, height);
    for (const [k, v] of Object.entries(layout)) expect(got[k as keyof typeof got], k).toBeCloseTo(v, 6);
  });

  it("draws every step-th cell of the rectangle as a block, leaving empty cells out", () => {
    // A 4 × 2 grid; the rectangle is its right 3 × 2 cells; one cell of it is empty.
    const cells = Uint16Array.from([9, 1, 2, 3, 9, 0, 5, 6]);
    const rect = { col: 1, row: 0, cols: 3, rows: 2 };
    const one = pictureBlocks(cells, 4, rect, { cellWidth: 10, cellHeight: 10, left: 0, top: 0, step: 1 });
    expect(one.map((b) => b.key)).toEqual([1, 2, 3, 5, 6]);
    const two = pictureBlocks(cells, 4, rect, { cellWidth: 1, cellHeight: 1, left: 5, top: 0, step: 2 });
    expect(two).toEqual([
      { key: 1, x: 5, y: 0, width: 2, height: 2 },
      { key: 3, x: 7, y: 0, width: 2, height: 2 },
    ]);
  });
});

describe("the light dial", () => {
  it.each([
    ["right of the centre", 10, 0, 0],
    ["above it", 0, -10, 90],
    ["up and to the left", -10, -10, 135],
    ["below it", 0, 10, 270],
    ["just below the right", 100, 1, 359],
  ])("points the light %s", (_name, dx, dy, angle) => {
    expect(dialAngle(dx, dy)).toBe(angle);
  });
});
