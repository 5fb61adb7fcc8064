import fc from "fast-check";
import { describe, expect, it } from "vitest";
import {
  chartCellFor,
  noStitchOf,
  sidewaysBandDirection,
  type ConstructionDirection,
  type ConstructionFold,
} from "../../document";
import { generateInstructions } from "../generate/entry";
import { rowLineHelpers } from "../lines/row-line";
import type { ChartCell, InstructionResult } from "../model/types";
import { garmentBand, type BandKey } from "../testing/fixtures";
import { unfoldWorkedRows } from "./orientation";

/** Every chart cell a row passes, read from where it lay in the worked copy (the piece as drafted, first row at the bottom). */
function workedCells(
  result: InstructionResult,
  direction: ConstructionDirection,
  row: InstructionResult["rows"][number],
) {
  const worked = result.workCoordinates!;
  const { first, last } = row.workCoordinates!;
  const step = last.col >= first.col ? 1 : -1;
  const cells: ChartCell[] = [];
  for (let stitch = first.col; stitch !== last.col + step; stitch += step)
    cells.push(chartCellFor(direction, worked.chartCols, worked.chartRows, worked.chartRows - 1 - first.row, stitch));
  return cells;
}

describe("bands drawn as worn", () => {
  // Three stitches, four rows; stitch 1 at the bottom of the chart, so every odd row runs down its column.
  const band = sidewaysBandDirection("bottom");
  const cells: BandKey = (row, stitch) => (row === 3 && stitch === 0 ? 0 : 1 + ((row + stitch) % 2));

  it("writes each chart column as a row, down and up the chart, and keeps where it lay in the worked copy", () => {
    const result = generateInstructions(garmentBand(3, 4, cells, band));
    expect(
      result.rows.map((row) => [row.number, row.chartCol, row.direction, row.first, row.last, row.chartRow]),
    ).toEqual([
      [1, 0, "topToBottom", { row: 0, col: 0 }, { row: 2, col: 0 }, undefined],
      [2, 1, "bottomToTop", { row: 2, col: 1 }, { row: 0, col: 1 }, undefined],
      [3, 2, "topToBottom", { row: 0, col: 2 }, { row: 2, col: 2 }, undefined],
      [4, 3, "bottomToTop", { row: 1, col: 3 }, { row: 0, col: 3 }, undefined],
    ]);
    expect(result.rows[3].workCoordinates).toEqual({
      first: { row: 0, col: 1 },
      last: { row: 0, col: 2 },
      direction: "leftToRight",
      startEdge: "left",
      chartRow: 0,
    });
    expect([result.header.chartCols, result.header.chartRows, result.header.sideToSide]).toEqual([
      4,
      3,
      { startEdge: "left", from: "top" },
    ]);
    expect(result.header.settings).toMatchObject({ workDirection: "sideToSide", startCorner: "topLeft" });
    expect(result.header.garment?.constructionDirection).toEqual(band);
    // The marked stitch shapes the last row; its piece spans one chart cell per stitch.
    expect(result.rows[3].shaping).toEqual({ startDec: 1, startInc: 0, endDec: 0, endInc: 0 });
    expect(result.header.pieces?.[0].spans.slice(-2)).toEqual([
      { chartRow: 1, lo: 3, hi: 3 },
      { chartRow: 0, lo: 3, hi: 3 },
    ]);
  });

  it("carries a piece name to the worked copy and back to its cell on the chart", () => {
    const chart = garmentBand(4, 6, (row, stitch) => (row === 5 && stitch > 1 ? 0 : 1), band);
    const marks = noStitchOf(chart)!;
    marks.names = [{ name: "Tab", anchor: { row: 3, col: 5 } }];
    const result = generateInstructions(chart);
    expect(result.header.pieces?.map((piece) => [piece.name, piece.anchor])).toEqual([["Tab", { row: 3, col: 5 }]]);
  });

  it("says which way a band folded across its rows runs on each face, and lists the cells it passes", () => {
    const folded = { ...sidewaysBandDirection("top"), fold: { axis: "rows", at: 0.5, visible: "last", turn: true } };
    const band = garmentBand(6, 2, () => 1, folded as ConstructionDirection);
    const result = generateInstructions(band, { mode: "standard" });
    expect(result.rows.map((row) => [row.foldDirection, row.cells?.map((cell) => cell.row)])).toEqual([
      ["awayFromFold", [3, 4, 5, 2, 1, 0]],
      ["towardsFold", [0, 1, 2, 5, 4, 3]],
    ]);
    const helpers = rowLineHelpers(result, { showDirection: true });
    expect(helpers.line(result.rows[1])).toContain("towards the fold on each face");
  });

  const fold = fc.record({
    axis: fc.constantFrom<ConstructionFold["axis"]>("rows", "columns"),
    at: fc.double({ min: 0.05, max: 0.95, noNaN: true }),
    visible: fc.constantFrom<ConstructionFold["visible"]>("first", "last"),
    turn: fc.boolean(),
  });
  const direction = fc
    .tuple(
      fc.constantFrom("top" as const, "bottom" as const, "left" as const, "right" as const),
      fc.constantFrom("horizontal" as const, "vertical" as const),
      fc.constantFrom("top" as const, "bottom" as const),
      fc.option(fold, { nil: undefined }),
    )
    .map(([edge, axis, stitchesFrom, f]) => ({
      ...sidewaysBandDirection(edge, axis, stitchesFrom),
      ...(f ? { fold: f } : {}),
    }));
  // Each row: its colours, and how many stitches are marked off at its start and end.
  const band$ = fc.integer({ min: 1, max: 7 }).chain((stitches) =>
    fc.record({
      stitches: fc.constant(stitches),
      rows: fc.array(
        fc.record({
          keys: fc.array(fc.integer({ min: 1, max: 3 }), { minLength: stitches, maxLength: stitches }),
          lead: fc.integer({ min: 0, max: stitches - 1 }),
          tail: fc.integer({ min: 0, max: stitches - 1 }),
        }),
        { minLength: 1, maxLength: 9 },
      ),
      marked: fc.boolean(),
    }),
  );

  it("reads every row back from the chart cells it names, and writes the rows the band drawn legacy gets", () => {
    fc.assert(
      fc.property(direction, band$, (d, { stitches, rows, marked }) => {
        const keyAt: BandKey = (row, stitch) => {
          const { keys, lead, tail } = rows[row];
          const inside = !marked || (stitch >= lead && stitch < Math.max(lead + 1, stitches - tail));
          return inside ? keys[stitch] : 0;
        };
        const asWorn = garmentBand(stitches, rows.length, keyAt, d);
        const result = generateInstructions(asWorn);
        const legacy = generateInstructions(garmentBand(stitches, rows.length, keyAt));

        const unfolded = unfoldWorkedRows(result);
        expect(unfolded.rows).toEqual(legacy.rows);
        expect(unfolded.header).toEqual({
          ...legacy.header,
          garment: { ...legacy.header.garment, constructionDirection: d },
        });

        const marks = noStitchOf(asWorn);
        const key = ({ row, col }: ChartCell) => asWorn.cells[row * asWorn.grid.cols + col];
        for (const row of result.rows) {
          const along = workedCells(result, d, row);
          expect([row.first, row.last]).toEqual([along[0], along[along.length - 1]]);
          expect(along.every((cell) => cell.col === row.chartCol)).toBe(true);
          if (d.fold?.axis === "rows") expect(row.cells).toEqual(along);
          else {
            const down = row.direction === "topToBottom";
            expect(along.every((cell, i) => i === 0 || cell.row === along[i - 1].row + (down ? 1 : -1))).toBe(true);
          }
          const stitched = along.filter((cell) => !marks?.mask[cell.row * asWorn.grid.cols + cell.col]).map(key);
          expect(stitched).toEqual(row.runs.flatMap((run) => Array<number>(run.count).fill(run.key)));
        }
      }),
      { numRuns: 300 },
    );
  });
});
