import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { brushFootprint } from "./brush";
import { lineCells, ovalCells, ovalMask, pairIndices, rectCells } from "./shapes";

const pairs = (list: Int32Array): [number, number][] =>
  Array.from({ length: list.length / 2 }, (_, i) => [list[2 * i], list[2 * i + 1]]);

describe("lines", () => {
  it.each([
    ["a cell to itself", [3, 4, 3, 4], [[3, 4]]],
    [
      "(0, 0) to (5, 2)",
      [0, 0, 5, 2],
      [
        [0, 0],
        [1, 0],
        [2, 1],
        [3, 1],
        [4, 2],
        [5, 2],
      ],
    ],
    [
      "backwards and steep",
      [2, 5, 0, 0],
      [
        [2, 5],
        [2, 4],
        [1, 3],
        [1, 2],
        [0, 1],
        [0, 0],
      ],
    ],
    [
      "rounded corners",
      [0.4, 0.6, 2.5, 1.2],
      [
        [0, 1],
        [1, 1],
        [2, 1],
        [3, 1],
      ],
    ],
  ])("%s", (_name, [x0, y0, x1, y1], expected) => {
    expect(pairs(lineCells(x0, y0, x1, y1))).toEqual(expected);
  });

  it("is unbroken in every octant: max(|dx|, |dy|) + 1 cells, each a king's step from the last", () => {
    fc.assert(
      fc.property(
        fc.integer({ min: -40, max: 40 }),
        fc.integer({ min: -40, max: 40 }),
        fc.integer({ min: -40, max: 40 }),
        fc.integer({ min: -40, max: 40 }),
        (x0, y0, x1, y1) => {
          const cells = pairs(lineCells(x0, y0, x1, y1));
          expect(cells).toHaveLength(Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0)) + 1);
          expect(cells[0]).toEqual([x0, y0]);
          expect(cells[cells.length - 1]).toEqual([x1, y1]);
          for (let i = 1; i < cells.length; i++) {
            expect(Math.max(Math.abs(cells[i][0] - cells[i - 1][0]), Math.abs(cells[i][1] - cells[i - 1][1]))).toBe(1);
          }
        },
      ),
    );
  });
});

describe("rectangles", () => {
  it.each([
    ["3 × 3 outline", [0, 0, 2, 2, false], 8],
    ["3 × 3 filled", [2, 2, 0, 0, true], 9],
    ["2 × 5 outline is solid", [0, 0, 1, 4, false], 10],
    ["5 × 2 outline is solid", [0, 0, 4, 1, false], 10],
    ["5 × 4 outline", [0, 0, 4, 3, false], 14],
  ] as const)("%s has %i cells", (_name, [x0, y0, x1, y1, filled], count) => {
    expect(rectCells(x0, y0, x1, y1, filled).length / 2).toBe(count);
  });

  it("keeps whole first and last rows and only the side cells between", () => {
    expect(pairs(rectCells(3, 1, 1, 3, false))).toEqual([
      [1, 1],
      [2, 1],
      [3, 1],
      [1, 2],
      [3, 2],
      [1, 3],
      [2, 3],
      [3, 3],
    ]);
  });
});

describe("ovals", () => {
  const rowsOf = (mask: Uint8Array, w: number): string[] =>
    Array.from({ length: mask.length / w }, (_, r) => Array.from(mask.subarray(r * w, (r + 1) * w)).join(""));

  it.each([
    ["1 × 5", 1, 5],
    ["5 × 1", 5, 1],
    ["2 × 2", 2, 2],
  ])("an oval in a %s box sets every cell", (_name, w, h) => {
    expect(ovalMask(w, h).every((b) => b === 1)).toBe(true);
    expect(ovalCells(0, 0, w - 1, h - 1, false).length / 2).toBe(w * h);
  });

  it("draws a closed outline and fills it row by row", () => {
    expect(rowsOf(ovalMask(5, 5), 5)).toEqual(["01110", "10001", "10001", "10001", "01110"]);
    expect(pairs(ovalCells(0, 0, 4, 4, true))).toHaveLength(21);
  });

  it("is symmetric about both centre lines and touches all four sides of its box", () => {
    fc.assert(
      fc.property(fc.integer({ min: 2, max: 60 }), fc.integer({ min: 2, max: 60 }), (w, h) => {
        const rows = rowsOf(ovalMask(w, h), w);
        expect(rows.map((l) => [...l].reverse().join(""))).toEqual(rows);
        expect([...rows].reverse()).toEqual(rows);
        expect([
          rows[0].includes("1"),
          rows[h - 1].includes("1"),
          rows.some((l) => l[0] === "1"),
          rows.some((l) => l[w - 1] === "1"),
        ]).toEqual([true, true, true, true]);
      }),
    );
  });
});

describe("clipping pairs to the grid", () => {
  it("drops pairs outside and keeps order and repeats", () => {
    expect(Array.from(pairIndices(Int32Array.from([-1, 0, 1, 0, 4, 0, 1, 2, 1, 0, 2, 3]), 4, 3))).toEqual([1, 9, 1]);
  });
});

describe("brush footprints", () => {
  it.each([
    ["size 1", 1, { col: 5, row: 5, fx: 0.9, fy: 0.1 }, { col: 5, row: 5, cols: 1, rows: 1 }],
    ["size 3 centred", 3, { col: 5, row: 5, fx: 0.1, fy: 0.1 }, { col: 4, row: 4, cols: 3, rows: 3 }],
    ["size 2, right half", 2, { col: 5, row: 5, fx: 0.5, fy: 0.7 }, { col: 5, row: 5, cols: 2, rows: 2 }],
    ["size 2, left half", 2, { col: 5, row: 5, fx: 0.49, fy: 0.2 }, { col: 4, row: 4, cols: 2, rows: 2 }],
    [
      "size 10 at fx 0.5 in column 20",
      10,
      { col: 20, row: 0, fx: 0.5, fy: 0.5 },
      { col: 16, row: -4, cols: 10, rows: 10 },
    ],
    [
      "size 10 at fx 0.49 in column 20",
      10,
      { col: 20, row: 0, fx: 0.49, fy: 0.5 },
      { col: 15, row: -4, cols: 10, rows: 10 },
    ],
    [
      "a fractional size rounds down",
      3.9,
      { col: 0, row: 0, fx: 0.5, fy: 0.5 },
      { col: -1, row: -1, cols: 3, rows: 3 },
    ],
    ["nonsense sizes are 1", Number.NaN, { col: 2, row: 2, fx: 0.5, fy: 0.5 }, { col: 2, row: 2, cols: 1, rows: 1 }],
  ])("%s", (_name, size, hit, rect) => {
    expect(brushFootprint(size, hit)).toEqual(rect);
  });
});
