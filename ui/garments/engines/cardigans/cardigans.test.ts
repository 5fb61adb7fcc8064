import { describe, expect, it } from "vitest";
import type { DraftPiece, GarmentDraft, GarmentEngine, GarmentInput } from "../../framework";
import { distributeEvenly, type Interval } from "../../maths";
import { cardiganGeometry, cardiganInputs, hoodedCardiganEngine, MENS_CARDIGAN_TABLE, mensCardiganEngine } from ".";

const pieceOf = (draft: GarmentDraft, id: string) => draft.pieces.find((piece) => piece.id === id) as DraftPiece;

describe("the men's cardigan's worked figures at 14 × 16", () => {
  const g = cardiganGeometry(cardiganInputs({ size: "M" }, false)!);
  const draft = mensCardiganEngine.draft({ size: "M" });

  it("drafts the block of M", () => {
    expect({
      // (39 + 4) / 4
      D: g.D,
      // 16.75 + 2 × min((21.5 − 16.75) / 2, 4)
      C: g.C,
      o: g.o,
      // round((27.5 − 2.5) × 4)
      bodyRows: g.bodyRows,
      // round(5 × 4 / 4)
      slopeRows: g.slopeRows,
      // round((9.5 + 0.25) × 4): the size's own upper arm is never searched deeper
      armholeRows: g.armhole.rows,
      // round(8.5 × 4) / 4
      vDepth: g.vDepth,
      // 25 + 2.5 − 8.5
      frontEdge: g.frontEdge,
      // round((quarter(33.5 + 1 − 10.75) − 2.5) × 4)
      sleeveRows: g.sleeveRows,
    }).toEqual({
      D: 10.75,
      C: 21.5,
      o: 0,
      bodyRows: 100,
      slopeRows: 5,
      armholeRows: 39,
      vDepth: 8.5,
      frontEdge: 19,
      sleeveRows: 85,
    });
    expect(g.vEdge).toBe(Math.sqrt(3.75 * 3.75 + 8.5 * 8.5));
  });

  it("plans the front band: five buttons or more about 3 in apart, and its six rows", () => {
    const band = pieceOf(draft, "front_neck_band");
    // round-half-even(19 × 3.5 = 66.5) on each straight edge, round(9.29 × 3.5 = 32.5) up each V, 33 round the neck.
    expect(band.counts).toEqual({
      pickup_sts: 231,
      straight_each_side: 66,
      v_each_side: 33,
      back_neck: 33,
      // max(5, round-half-even((19 − 1.25 − 1.25) / 3 = 5.5) + 1)
      buttons: 7,
    });
    const plan = band.cardiganBand!;
    expect(plan.pickupSections).toEqual([66, 33, 16, 17, 33, 66]);
    expect(band.matchPoints.markers).toEqual([66, 99, 115, 132, 165]);
    expect(plan.counts).toEqual([231, 229, 231, 229, 231, 229]);
    expect(band.rowCounts).toEqual(plan.counts);
    // From round(1.25 × 3.5 − 1) = 3 to min(round(17.75 × 3.5 − 1), 66 − 3 − 2) = 61, evenly.
    expect(plan.holeStarts).toEqual([3, 13, 22, 32, 42, 51, 61]);
    expect(plan.holeStitches).toBe(2);
    const gaps = plan.holeStarts.slice(1).map((start, i) => (start - plan.holeStarts[i]) / 3.5);
    expect(gaps.every((gap) => gap > 2.5 && gap < 3)).toBe(true);
  });

  it("drafts its pieces in order, the pockets among them", () => {
    expect(draft.pieces.map((piece) => [piece.id, piece.qty, piece.section])).toEqual([
      ["back", 1, "body"],
      ["front_left", 1, "body"],
      ["front_right", 1, "body"],
      ["sleeve", 2, "sleeves"],
      ["hem_rib", 1, "hem"],
      ["cuff", 2, "cuffs"],
      ["front_neck_band", 1, "frontBand"],
      ["patch_pocket", 2, "pockets"],
    ]);
    // round((6 − 1) × 4) plain rows, then round(1 × 4) through the back loop.
    expect(pieceOf(draft, "patch_pocket")).toMatchObject({ cols: 19, rows: 24, backLoopFromRow: 21 });
    expect(pieceOf(draft, "front_right").mirrorOf).toBe("front_left");
    expect(draft.noteCodes).toEqual(["note.chTurn", "note.rowSides", "note.counts", "note.cardiganDraft"]);
    expect(mensCardiganEngine.draft({ size: "5X" }).noteCodes).toContain("note.cardigan5XYarn");
  });

  it("leaves the pockets out, and their fit with them, when asked", () => {
    const short = { size: "XS", lengthAdjust: -6, measurements: { armholeDepth: 14 } };
    expect(mensCardiganEngine.validate(short).errors.map((issue) => issue.code)).toEqual(["cardiganPocketLimit"]);
    expect(mensCardiganEngine.validate({ ...short, pockets: false }).errors).toEqual([]);
    const pieces = mensCardiganEngine.draft({ size: "M", pockets: false }).pieces.map((piece) => piece.id);
    expect(pieces).not.toContain("patch_pocket");
  });
});

describe("the hooded cardigan", () => {
  const plain = mensCardiganEngine.draft({ size: "M" });
  const hooded = hoodedCardiganEngine.draft({ size: "M", chartOrientation: "asWorn" });

  it("drafts a 2.5 in V, buttonholes for a 1 in button and sleeves 4 in longer", () => {
    expect(cardiganGeometry(cardiganInputs({ size: "M" }, true)!).vDepth).toBe(2.5);
    const band = pieceOf(hooded, "front_neck_band");
    // max(2, round(1 × 3.5)) stitches a hole, always 5 buttons.
    expect([band.cardiganBand?.holeStitches, band.counts.buttons, band.finished.button_diameter]).toEqual([4, 5, 1]);
    // 4 in at 4 rows an inch.
    expect(pieceOf(hooded, "sleeve").rows - pieceOf(plain, "sleeve").rows).toBe(16);
    expect(hooded).toMatchObject({
      garmentId: "cardigan-mens-hood",
      measurements: { headCircumference: 23, crownToNeck: 12 },
    });
    expect(hooded.noteCodes).toContain("note.hoodDraft");
  });

  it("adds two mirrored hood panels and a rim whose rows start at the bottom", () => {
    const ids = hooded.pieces.map((piece) => piece.id);
    expect(ids.slice(-3)).toEqual(["hood_left", "hood_right", "hood_rib"]);
    const rib = pieceOf(hooded, "hood_rib");
    // 2 × round(2 × 13 × 5 / 2) rows, joined to 2 × round(13 × 3.5) stitches.
    expect(rib).toMatchObject({ rows: 130, constructionDirection: { kind: "sidewaysBand", attachEdge: "bottom" } });
    expect(rib.join?.edgeStitches).toBe(92);
    expect(pieceOf(hooded, "hood_right").mirrorOf).toBe("hood_left");
    expect(hooded.sections.map((section) => section.id)).toEqual([
      "body",
      "sleeves",
      "hem",
      "cuffs",
      "frontBand",
      "pockets",
      "hood",
      "hoodRim",
    ]);
    expect(mensCardiganEngine.draft({ size: "M", hood: true }).pieces.map((piece) => piece.id)).toEqual(ids);
  });
});

/** The stitches of the shoulder seams, front and back, measured from the row below the slope. */
function shoulderSeams(back: DraftPiece, front: DraftPiece): [number, number] {
  const rows = (piece: DraftPiece) => piece.profile as readonly (readonly Interval[])[];
  const [b, f] = [rows(back), rows(front)];
  let a = 1;
  for (let r = 2; r <= b.length; r++) if (b[r - 1][0][0] - b[r - 2][0][0] < 3) a = r;
  const below = Math.max(1, a - 1) - 1;
  return [b[b.length - 1][0][1] - b[below][0][0], f[below][0][1] - f[f.length - 1][0][0]];
}

describe("every size of the cardigans", () => {
  const cases = MENS_CARDIGAN_TABLE.sizes.flatMap((size) =>
    (
      [
        [mensCardiganEngine, { size }],
        [mensCardiganEngine, { size, pockets: false }],
        [hoodedCardiganEngine, { size }],
      ] as [GarmentEngine, GarmentInput][]
    ).map(([engine, input]): [string, GarmentEngine, GarmentInput] => [engine.id, engine, input]),
  );

  it.each(cases)("%s drafts %j within the chart limits, its shoulder seams equal", (_, engine, input) => {
    const draft = engine.draft(input);
    for (const piece of draft.pieces) {
      expect(
        piece.profile.every((row) => row.length > 0 && row.every(([a, b]) => b > a)),
        piece.id,
      ).toBe(true);
      expect(piece.cols <= 1000 && piece.rows <= 1000, piece.id).toBe(true);
    }
    const back = pieceOf(draft, "back");
    expect(back.intervals.at(-1)).toHaveLength(2);
    const [backSeam, frontSeam] = shoulderSeams(back, pieceOf(draft, "front_left"));
    expect(frontSeam).toBe(backSeam);
    expect(back.counts.shoulder_seam_sts).toBe(backSeam);
    const edges: Record<string, number> = {
      hem_rib: back.baseStitches + 2 * pieceOf(draft, "front_left").baseStitches,
      cuff: pieceOf(draft, "sleeve").baseStitches,
    };
    for (const band of draft.pieces.filter((piece) => piece.join)) {
      expect(band.rows % 2, band.id).toBe(0);
      if (band.id in edges) expect(band.join!.edgeStitches, band.id).toBe(edges[band.id]);
      const advances = distributeEvenly(band.join!.edgeStitches, band.join!.rowPairs);
      expect(
        advances.reduce((sum, n) => sum + n, 0),
        band.id,
      ).toBe(band.join!.edgeStitches);
    }
  });
});
