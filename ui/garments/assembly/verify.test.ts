import { describe, expect, it } from "vitest";
import { NoStitchMask, writeNoStitch, type BustShaping, type Pattern } from "../../document";
import type { DraftPiece } from "../framework";
import { testEngine } from "../testing/test-engine";
import { handMadeDraft, rectanglePiece } from "../testing/drafts";
import { assembleGarment, verifyPieceInstructions } from ".";

/** A rectangular chart with one cell marked no-stitch, as a maker's slip would leave it. */
function withNoStitch(pattern: Pattern, index: number): Pattern {
  const copy = structuredClone(pattern);
  const mask = new NoStitchMask(copy.grid.cols, copy.grid.rows);
  [mask.mask[index], mask.under[index], copy.cells[index]] = [1, copy.cells[index], 0];
  mask.marksChanged();
  writeNoStitch(copy, mask);
  return copy;
}

/** Charts of the pieces under the scarf's id, whose recipe asks for nothing but a first piece. */
const chartsOf = (pieces: DraftPiece[], asWorn: boolean) =>
  assembleGarment(
    handMadeDraft("scarf", pieces, {
      sections: [...testEngine.sections, { id: "lettering", fallback: "body" }],
    }),
    {},
    { asWorn },
  ).pieces;

describe("verifyPieceInstructions", () => {
  it.each([true, false])("finds every row of the test garment as drafted, as worn %s", (asWorn) => {
    for (const chart of chartsOf([...testEngine.draft({ size: "S" }).pieces], asWorn)) {
      const verification = verifyPieceInstructions(chart);
      expect(verification.mismatches, chart.piece.id).toEqual([]);
      expect(verification.result.rows).toHaveLength(chart.piece.rows);
    }
  });
});

describe("verifyPieceInstructions on hand-made pieces", () => {
  const piece = rectanglePiece(6, 4);
  const [chart] = chartsOf([piece], true);

  it("names the rows that do not add up", () => {
    expect(verifyPieceInstructions(chart).mismatches).toEqual([]);
    // The top chart row is piece row 4: one stitch of it marked out.
    expect(verifyPieceInstructions({ ...chart, pattern: withNoStitch(chart.pattern, 2) }).mismatches).toEqual([
      "row 4: 5 written, 6 drafted",
    ]);
    // A piece drafted a row shorter than its chart: the top row has nowhere to go.
    const shorter = { ...piece, rows: 3, rowCounts: piece.rowCounts.slice(0, 3) };
    expect(verifyPieceInstructions({ ...chart, piece: shorter }).mismatches).toEqual(["row 4 has no chart coordinate"]);
  });

  it("checks a bust chart's passes and their directions", () => {
    const bustShaping: BustShaping = {
      cup: "C",
      rowsAfter: 2,
      shortRows: 2,
      detour: [
        { interval: [1, 5], direction: "rightToLeft" },
        { interval: [1, 5], direction: "leftToRight" },
        { interval: [1, 5], direction: "rightToLeft" },
      ],
      leadStitches: 1,
      tailStitches: 1,
      frontWidthStitches: 6,
      levels: [[1, 5]],
      extraStitches: 6,
    };
    const front = rectanglePiece(6, 4, { id: "front_left", bustShaping });
    const [withBust] = chartsOf([front], true);
    const verified = verifyPieceInstructions(withBust);
    expect(verified.bust?.mismatches).toEqual([]);
    // The passes lie on front rows 3 to 5: right side, wrong side, right side.
    expect(verified.bust?.result.rows.map((row) => row.side)).toEqual(["RS", "WS", "RS"]);
    expect(verified.bust?.result.header).not.toHaveProperty("foundation");
    const swap = (direction: string) =>
      direction === "leftToRight" ? ("rightToLeft" as const) : ("leftToRight" as const);
    const detour = bustShaping.detour.map((pass) => ({ ...pass, direction: swap(pass.direction) }));
    const reversed = { ...front, bustShaping: { ...bustShaping, detour } };
    expect(verifyPieceInstructions({ ...withBust, piece: reversed }).bust?.mismatches).toEqual([
      "bust pass 1: wrong direction",
      "bust pass 2: wrong direction",
      "bust pass 3: wrong direction",
    ]);
  });
});
