import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { noStitchOf, type Pattern } from "../../document";
import { checkOtherSizes } from "../garment/other-sizes";
import { editPiece, GOLD, JACKET, noteJacket, withGold } from "../testing/graded-garment";
import { findGarmentEngine } from "../../garments";
import { gradeGarmentSizes, gradingBudgetFor } from "./grading";

const SIZES = findGarmentEngine(JACKET)!.sizes;

/** Artwork on the saved Back: the stitched cells of a box drawn in gold where `bits` says so, one corner always. */
const artwork = fc.record({
  x: fc.integer({ min: 0, max: 83 }),
  y: fc.integer({ min: 0, max: 95 }),
  width: fc.integer({ min: 1, max: 40 }),
  height: fc.integer({ min: 1, max: 24 }),
  bits: fc.array(fc.boolean(), { minLength: 64, maxLength: 64 }),
  sizes: fc.subarray([...SIZES], { minLength: 1, maxLength: 2 }),
});

function drawBox(back: Pattern, x: number, y: number, width: number, height: number, bits: readonly boolean[]) {
  const out = withGold(back);
  const marks = noStitchOf(out)?.mask;
  const { cols, rows } = out.grid;
  for (let r = y; r < Math.min(rows, y + height); r++)
    for (let c = x; c < Math.min(cols, x + width); c++) {
      const i = r * cols + c;
      const corner = r === y && c === x;
      if (!(marks && marks[i] !== 0) && (corner || bits[(r * 7 + c) % 64])) out.cells[i] = GOLD;
    }
  return out;
}

describe("grading random artwork on the saved Back", () => {
  it("copies the artwork cell for cell, or leaves the size out as too large; the budget only grows", () => {
    fc.assert(
      fc.property(artwork, ({ x, y, width, height, bits, sizes }) => {
        const charts = editPiece(noteJacket(), "back", (back) => drawBox(back, x, y, width, height, bits));
        const saved = charts[0];
        fc.pre(noStitchOf(saved)!.mask[y * saved.grid.cols + x] === 0);
        const source = checkOtherSizes(charts);
        expect(source.available).toBe(true);
        const charge = gradingBudgetFor(source);
        const totals = [[charge.budget.cells, charge.budget.work]];
        for (const size of sizes) {
          const result = gradeGarmentSizes(source, [size], charge);
          totals.push([charge.budget.cells, charge.budget.work]);
          if (result.excluded.length > 0) {
            expect(result.excluded).toEqual([expect.objectContaining({ code: "artworkTooLarge", size })]);
            continue;
          }
          const [graded] = result.sizes;
          const placement = graded.placements.find(({ pieceId }) => pieceId === "back")!;
          const target = graded.patterns.pieces[0].pattern;
          for (let r = 0; r < placement.height; r++)
            for (let c = 0; c < placement.width; c++) {
              const from = saved.cells[(placement.sourceY + r) * saved.grid.cols + placement.sourceX + c];
              const to = target.cells[(placement.targetY + r) * target.grid.cols + placement.targetX + c];
              expect(to === GOLD).toBe(from === GOLD);
            }
          const gold = (chart: Pattern) => chart.cells.filter((key) => key === GOLD).length;
          expect(gold(target)).toBe(gold(saved));
        }
        for (let i = 1; i < totals.length; i++) {
          expect(totals[i][0]).toBeGreaterThanOrEqual(totals[i - 1][0]);
          expect(totals[i][1]).toBeGreaterThanOrEqual(totals[i - 1][1]);
        }
      }),
      { numRuns: 20, seed: 20261226 },
    );
  });
});
