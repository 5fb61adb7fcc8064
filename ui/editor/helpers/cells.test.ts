import { describe, expect, it } from "vitest";
import { sameCell, stampCellsInGrid } from "./cells";

// 1 0 2
// 0 3 0
const block = { cols: 3, rows: 2, cells: [1, 0, 2, 0, 3, 0] };

describe("stampCellsInGrid", () => {
  it.each([
    [0, 0, 10, 10, 3],
    [-1, 0, 10, 10, 2],
    [0, -1, 10, 10, 1],
    [2, 0, 3, 3, 1],
    [9, 9, 5, 5, 0],
    [-3, 0, 5, 5, 0],
  ])("placed at (%i, %i) in %i × %i counts %i", (col, row, cols, rows, count) => {
    expect(stampCellsInGrid(block, col, row, cols, rows)).toBe(count);
  });
});

describe("sameCell", () => {
  it.each([
    [undefined, null, true],
    [{ col: 1, row: 2 }, { col: 1, row: 2 }, true],
    [{ col: 1, row: 2 }, { col: 2, row: 1 }, false],
    [{ col: 0, row: 0 }, undefined, false],
  ])("%j and %j: %s", (a, b, same) => {
    expect(sameCell(a, b)).toBe(same);
  });
});
