import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { forNeighbours, type Mask, type OffsetGeometry } from "./geometry";
import { countShapes } from "./shapes";

/** Shapes and holes counted cell by cell with a flood fill over each cell's neighbours. */
function floodCounts(mask: Mask, g: OffsetGeometry) {
  const seen = new Uint8Array(mask.cells.length);
  let components = 0;
  let holes = 0;
  for (let start = 0; start < mask.cells.length; start++) {
    if (seen[start]) continue;
    const filled = mask.cells[start] !== 0;
    const stack = [start];
    seen[start] = 1;
    let open = false;
    while (stack.length > 0) {
      const at = stack.pop()!;
      const [c, r] = [at % mask.cols, Math.floor(at / mask.cols)];
      if (r === 0 || c === 0 || r === mask.rows - 1 || c === mask.cols - 1) open = true;
      forNeighbours(g, mask, c, r, filled, (n) => {
        if (!seen[n] && (mask.cells[n] !== 0) === filled) {
          seen[n] = 1;
          stack.push(n);
        }
      });
    }
    if (filled) components++;
    else if (!open) holes++;
  }
  return { components, holes };
}

describe("shape counts", () => {
  it("count shapes and holes over runs as a flood fill does cell by cell, on plain and staggered grids", () => {
    fc.assert(
      fc.property(
        fc.integer({ min: 1, max: 14 }),
        fc.integer({ min: 1, max: 14 }),
        fc.constantFrom("none", "rows", "columns"),
        fc.integer({ min: -3, max: 3 }),
        fc.integer({ min: -3, max: 3 }),
        fc.array(fc.boolean(), { minLength: 196, maxLength: 196 }),
        (cols, rows, offset, col, row, bits) => {
          const mask: Mask = { cols, rows, col, row, cells: Uint8Array.from(bits.slice(0, cols * rows), Number) };
          const g: OffsetGeometry = { cellW: 1, offset, colParity: 1, rowParity: 0 };
          expect(countShapes(mask, g)).toEqual(floodCounts(mask, g));
        },
      ),
      { numRuns: 400 },
    );
  });
});
