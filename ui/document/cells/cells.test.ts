import { EMPTY_RECT, unionRect } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import fc from "fast-check";
import {
  boundsOfAscending,
  boundsOfIndices,
  boxMask,
  floodFillCells,
  intersectRect,
  lassoMask,
  maskContains,
  maskIndices,
  transformCells,
  wandMask,
  type ArrayTransformOp,
} from "./index";

describe("rectangles", () => {
  it("two rectangles sharing only an edge do not overlap", () => {
    expect(intersectRect({ col: 0, row: 0, cols: 2, rows: 2 }, { col: 2, row: 0, cols: 2, rows: 2 })).toEqual(
      EMPTY_RECT,
    );
  });

  it("the union of an empty and a non-empty rectangle is the non-empty one unchanged", () => {
    const r = { col: 3, row: 4, cols: 2, rows: 1 };
    expect(unionRect({ col: 9, row: 9, cols: 0, rows: 5 }, r)).toBe(r);
    expect(unionRect(r, EMPTY_RECT)).toBe(r);
  });

  it.each<[string, number[], object | undefined]>([
    ["no cells", [], undefined],
    ["one cell", [6], { col: 2, row: 1, cols: 1, rows: 1 }],
    [
      "the full width in the first two cells, a lower row after them",
      [4, 7, 13, 1],
      { col: 0, row: 0, cols: 4, rows: 4 },
    ],
    ["one column down three rows, out of order", [9, 1, 5], { col: 1, row: 0, cols: 1, rows: 3 }],
  ])("boundsOfIndices of %s in a 4-column grid", (_name, indices, rect) => {
    expect(boundsOfIndices(Uint32Array.from(indices), 4)).toEqual(rect);
  });

  it("boundsOfIndices is the tight rectangle of any cells in any order, and boundsOfAscending of them sorted", () => {
    fc.assert(
      fc.property(
        fc.integer({ min: 1, max: 9 }),
        fc.array(fc.nat(99), { minLength: 1, maxLength: 30 }),
        (cols, indices) => {
          const colsOf = indices.map((i) => i % cols);
          const rowsOf = indices.map((i) => Math.floor(i / cols));
          const [col, row] = [Math.min(...colsOf), Math.min(...rowsOf)];
          const rect = { col, row, cols: Math.max(...colsOf) - col + 1, rows: Math.max(...rowsOf) - row + 1 };
          expect(boundsOfIndices(indices, cols)).toEqual(rect);
          expect(
            boundsOfAscending(
              [...new Set(indices)].sort((a, b) => a - b),
              cols,
            ),
          ).toEqual(rect);
        },
      ),
    );
  });

  it("boxMask spans two corners in any order, clamped", () => {
    expect(boxMask(5, 1, -2, 3, 4, 4)).toMatchObject({ col: 0, row: 1, cols: 4, rows: 3 });
  });
});

describe("transformCells", () => {
  it("turns a 3 × 2 array right into a 2 × 3 array with the top-left value top-right", () => {
    const src = Uint16Array.from([1, 2, 3, 4, 5, 6]);
    expect(Array.from(transformCells(src, 3, 2, "rotateCW"))).toEqual([4, 1, 5, 2, 6, 3]);
    expect(Array.from(transformCells(src, 3, 2, "rotateCCW"))).toEqual([3, 6, 2, 5, 1, 4]);
    expect(Array.from(transformCells(src, 3, 2, "flipH"))).toEqual([3, 2, 1, 6, 5, 4]);
    expect(Array.from(transformCells(src, 3, 2, "flipV"))).toEqual([4, 5, 6, 1, 2, 3]);
  });

  it("undoes every op with its inverse and a quarter turn four times over", () => {
    const inverse: Record<ArrayTransformOp, ArrayTransformOp> = {
      flipH: "flipH",
      flipV: "flipV",
      rotateCW: "rotateCCW",
      rotateCCW: "rotateCW",
    };
    fc.assert(
      fc.property(
        fc.integer({ min: 1, max: 6 }),
        fc.integer({ min: 1, max: 6 }),
        fc.constantFrom<ArrayTransformOp>("flipH", "flipV", "rotateCW", "rotateCCW"),
        (cols, rows, op) => {
          const src = Uint16Array.from({ length: cols * rows }, (_, i) => i);
          const turned = op === "rotateCW" || op === "rotateCCW";
          const out = transformCells(src, cols, rows, op);
          expect(transformCells(out, turned ? rows : cols, turned ? cols : rows, inverse[op])).toEqual(src);
          let spun = src;
          for (let k = 0; k < 4; k++) spun = transformCells(spun, k % 2 ? rows : cols, k % 2 ? cols : rows, "rotateCW");
          expect(spun).toEqual(src);
        },
      ),
    );
  });
});

describe("floodFillCells", () => {
  // 0 0 1
  // 0 1 0
  // 1 0 0
  const grid = Uint16Array.from([0, 0, 1, 0, 1, 0, 1, 0, 0]);

  it("never crosses a diagonal", () => {
    expect(Array.from(floodFillCells(grid, 3, 3, 2, 0)).sort()).toEqual([2]);
    expect(Array.from(floodFillCells(grid, 3, 3, 0, 0)).sort()).toEqual([0, 1, 3]);
  });

  it("stays inside a scope and refuses starts outside the grid or scope", () => {
    const scope = boxMask(1, 1, 2, 2, 3, 3);
    expect(Array.from(floodFillCells(grid, 3, 3, 2, 2, scope)).sort()).toEqual([5, 7, 8]);
    expect(floodFillCells(grid, 3, 3, 0, 0, scope)).toHaveLength(0);
    expect(floodFillCells(grid, 3, 3, 3, 0)).toHaveLength(0);
  });

  it("fills a whole 2000 × 2000 chart around a wall with a gap", () => {
    const n = 2000;
    const cells = new Uint16Array(n * n);
    for (let r = 0; r < n - 1; r++) cells[r * n + 1000] = 7; // a wall with a gap at the bottom
    const filled = floodFillCells(cells, n, n, 0, 0);
    expect(filled.length).toBe(n * n - (n - 1));
    const seen = new Uint8Array(n * n);
    for (const i of filled) seen[i]++;
    expect(seen.every((v, i) => v === (cells[i] === 0 ? 1 : 0))).toBe(true);
  });

  it("reaches exactly the cells of a brute-force connected search", () => {
    fc.assert(
      fc.property(
        fc.integer({ min: 1, max: 8 }),
        fc.integer({ min: 1, max: 8 }),
        fc.uint8Array({ minLength: 64, maxLength: 64, max: 1 }),
        (cols, rows, bytes) => {
          const cells = Uint16Array.from(bytes.subarray(0, cols * rows));
          const expected = new Set<number>([0]);
          for (const queue = [0]; queue.length; ) {
            const i = queue.pop()!;
            const c = i % cols;
            for (const j of [c > 0 ? i - 1 : -1, c < cols - 1 ? i + 1 : -1, i - cols, i + cols]) {
              if (j >= 0 && j < cols * rows && cells[j] === cells[0] && !expected.has(j)) {
                expected.add(j);
                queue.push(j);
              }
            }
          }
          expect(new Set(floodFillCells(cells, cols, rows, 0, 0))).toEqual(expected);
        },
      ),
    );
  });
});

describe("wand and lasso", () => {
  const pattern = { grid: { cols: 3, rows: 3 }, cells: Uint16Array.from([0, 0, 1, 0, 1, 0, 1, 0, 0]) };

  it("selects every cell of the key, empty cells included, or only the reachable ones", () => {
    expect(Array.from(maskIndices(wandMask(pattern, 0, 0), 3, 3))).toEqual([0, 1, 3, 5, 7, 8]);
    expect(Array.from(maskIndices(wandMask(pattern, 0, 0, { contiguous: true }), 3, 3))).toEqual([0, 1, 3]);
    expect(wandMask(pattern, -1, 0).cols).toBe(0);
  });

  it("takes cells whose centres are on the left edge of a triangle and leaves those on the right edge", () => {
    // Through the centres of (0,0), (0,4) and (4,4): a right triangle whose hypotenuse runs
    // through the centres (k, k); its left edge is x = 0.5.
    const mask = lassoMask(
      [
        { x: 0.5, y: 0.5 },
        { x: 0.5, y: 4.5 },
        { x: 4.5, y: 4.5 },
      ],
      10,
      10,
    );
    expect(maskContains(mask, 0, 2)).toBe(true); // centre on the left edge
    expect(maskContains(mask, 2, 2)).toBe(false); // centre on the hypotenuse, the right edge of its row
    expect(maskContains(mask, 1, 2)).toBe(true);
    expect(
      lassoMask(
        [
          { x: 0, y: 0 },
          { x: 3, y: 3 },
        ],
        10,
        10,
      ).cols,
    ).toBe(0);
  });
});
