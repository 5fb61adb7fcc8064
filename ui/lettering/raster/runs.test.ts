import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { coverageCounts, coverageRuns } from "./coverage";
import { closeRows } from "./runs";

/** Each row's filled runs of a picture of cells. */
function runsOf(cells: ArrayLike<number>, cols: number, rows: number, filled = (v: number) => v !== 0): number[][] {
  return Array.from({ length: rows }, (_, r) => {
    const runs: number[] = [];
    for (let c = 0; c < cols; c++) {
      if (!filled(cells[r * cols + c]!)) continue;
      if (runs.length > 0 && runs[runs.length - 1] === c) runs[runs.length - 1] = c + 1;
      else runs.push(c, c + 1);
    }
    return runs;
  });
}

/** Dilation then erosion cell by cell: a cell is kept when every cell of its window is filled in the dilated picture. */
function closedCells(cells: Uint8Array, cols: number, rows: number, r: number): Uint8Array {
  const at = (picture: Uint8Array, c: number, row: number) =>
    c >= 0 && c < cols && row >= 0 && row < rows ? picture[row * cols + c]! : -1;
  const window = (test: (c: number, row: number) => boolean, c: number, row: number, every: boolean) => {
    for (let dr = -r; dr <= r; dr++)
      for (let dc = -r; dc <= r; dc++) if (test(c + dc, row + dr) !== every) return !every;
    return every;
  };
  const map = (test: (c: number, row: number) => boolean) =>
    Uint8Array.from({ length: cols * rows }, (_, k) => (test(k % cols, Math.floor(k / cols)) ? 1 : 0));
  const dilated = map((c, row) => window((x, y) => at(cells, x, y) === 1, c, row, false));
  return map((c, row) => window((x, y) => at(dilated, x, y) === 1, c, row, true));
}

describe("pictures kept as runs", () => {
  it("close as dilating and eroding cell by cell does, edges included", () => {
    fc.assert(
      fc.property(
        fc.integer({ min: 1, max: 16 }),
        fc.integer({ min: 1, max: 12 }),
        fc.integer({ min: 1, max: 2 }),
        fc.array(fc.boolean(), { minLength: 192, maxLength: 192 }),
        (cols, rows, r, bits) => {
          const cells = Uint8Array.from(bits.slice(0, cols * rows), Number);
          const closed = closeRows(
            runsOf(cells, cols, rows).map((runs) => Int32Array.from(runs)),
            cols,
            r,
          );
          expect(closed.map((runs) => [...runs])).toEqual(runsOf(closedCells(cells, cols, rows, r), cols, rows));
        },
      ),
      { numRuns: 400 },
    );
  });

  it("are the cells whose coverage count reaches the need, whole or in a window of columns", () => {
    const point = fc.tuple(fc.double({ min: -1, max: 9, noNaN: true }), fc.double({ min: -1, max: 7, noNaN: true }));
    fc.assert(
      fc.property(
        fc.array(fc.array(point, { minLength: 3, maxLength: 6 }), { minLength: 1, maxLength: 4 }),
        fc.constantFrom(1, 0.75, 1.3),
        fc.constantFrom(2, 4),
        fc.integer({ min: 1, max: 16 }),
        fc.integer({ min: 0, max: 4 }),
        fc.integer({ min: 5, max: 11 }),
        (shapes, cellW, n, need, from, to) => {
          const polygons = shapes.map((p) => Float64Array.from(p.flatMap(([x, y]) => [x * cellW, y])));
          const box = { col: -1, row: -1, cols: 11, rows: 9 };
          const window = { from, to };
          const plain = { cellW, offset: "none", colParity: 0, rowParity: 0 } as const;
          const counts = coverageCounts(polygons, box, plain, n, window);
          const runs = coverageRuns(polygons, box, cellW, n, need, window);
          expect(runs.map((row) => [...row])).toEqual(runsOf(counts, to - from, box.rows, (v) => v >= need));
        },
      ),
      { numRuns: 400 },
    );
  });
});
