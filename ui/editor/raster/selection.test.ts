import { describe, expect, it } from "vitest";
import { boxMask, emptyMask, maskIndices, type CellMask } from "../../document";
import { combineSelection, floodSameColor8, snapStraight } from "./selection";

describe("straight-line snap", () => {
  it.each([
    [
      { col: 5, row: 2 },
      { col: 5, row: 0 },
    ],
    [
      { col: 5, row: 3 },
      { col: 5, row: 5 },
    ],
    [
      { col: -3, row: 7 },
      { col: 0, row: 7 },
    ],
    [
      { col: -4, row: -4 },
      { col: -4, row: -4 },
    ],
    [
      { col: 0, row: 0 },
      { col: 0, row: 0 },
    ],
  ])("from (0, 0) to %o ends at %o", (to, end) => {
    expect(snapStraight({ col: 0, row: 0 }, to)).toEqual(end);
  });
});

describe("combining selections", () => {
  const box = (c0: number, r0: number, c1: number, r1: number): CellMask => boxMask(c0, r0, c1, r1, 10, 10);
  const cells = (m: CellMask | null): number[] | null => (m ? Array.from(maskIndices(m, 10, 10)) : null);

  it.each<[string, CellMask | null, CellMask, "new" | "add" | "remove", number[] | null]>([
    ["new replaces", box(0, 0, 1, 0), box(5, 5, 5, 5), "new", [55]],
    ["new with an empty mask is no selection", box(0, 0, 1, 0), emptyMask, "new", null],
    ["add without a selection takes the mask", null, box(1, 0, 2, 0), "add", [1, 2]],
    ["add joins", box(0, 0, 0, 0), box(2, 0, 2, 0), "add", [0, 2]],
    ["remove without a selection stays none", null, box(0, 0, 3, 3), "remove", null],
    ["remove takes cells away", box(0, 0, 2, 0), box(1, 0, 1, 0), "remove", [0, 2]],
    ["removing everything is no selection, not an empty mask", box(0, 0, 2, 0), box(0, 0, 5, 5), "remove", null],
  ])("%s", (_name, current, added, mode, expected) => {
    expect(cells(combineSelection(current, added, mode))).toEqual(expected);
  });
});

describe("eight-way same-colour region", () => {
  // 1 1 0 2
  // 0 0 1 2
  // 2 0 0 1
  const grid = Uint16Array.from([1, 1, 0, 2, 0, 0, 1, 2, 2, 0, 0, 1]);

  it("joins cells that touch only at a corner", () => {
    expect(Array.from(floodSameColor8(grid, 4, 3, 0, 0)).sort((a, b) => a - b)).toEqual([0, 1, 6, 11]);
  });

  it("is limited by a mask, and empty for a start outside the grid", () => {
    expect(Array.from(floodSameColor8(grid, 4, 3, 0, 0, boxMask(0, 0, 2, 2, 4, 3))).sort((a, b) => a - b)).toEqual([
      0, 1, 6,
    ]);
    expect(floodSameColor8(grid, 4, 3, 4, 0)).toHaveLength(0);
    expect(floodSameColor8(grid, 4, 3, 0, -1)).toHaveLength(0);
  });

  it("takes a whole 2000 × 2000 chart, growing its stack and list by doubling", () => {
    const sizes: number[] = [];
    const region = floodSameColor8(new Uint16Array(2000 * 2000), 2000, 2000, 1000, 1000, null, (n) => {
      sizes.push(n);
      return new Uint32Array(n);
    });
    expect(region.length).toBe(4_000_000);
    const seen = new Uint8Array(4_000_000);
    for (const i of region) seen[i]++;
    expect(seen.every((n) => n === 1)).toBe(true);
    expect(sizes.every((n) => n >= 1024 && Number.isInteger(Math.log2(n)))).toBe(true);
  });
});
