import { describe, expect, it } from "vitest";
import type { DraftPiece, GarmentDraft } from "../../framework";
import { distributeEvenly, round3 } from "../../maths";
import { englishGarmentWording as wording } from "../../wording";
import { MENS_PULLOVER_TABLE, mensPulloverEngine, mensPulloverGeometry, mensPulloverInputs } from ".";

const pieceOf = (draft: GarmentDraft, id: string) => draft.pieces.find((piece) => piece.id === id) as DraftPiece;

describe("the pullover's pieces", () => {
  const draft = mensPulloverEngine.draft({ size: "M", chartOrientation: "asWorn" });
  const g = mensPulloverGeometry(mensPulloverInputs({ size: "M" })!);

  it("drafts M as nine pieces: back, front, two sleeves, two hem ribs, two cuffs, one neckband", () => {
    expect(draft.pieces.map((piece) => [piece.id, piece.qty, piece.section])).toEqual([
      ["back", 1, "body"],
      ["front", 1, "body"],
      ["sleeve", 2, "sleeves"],
      ["hem_rib", 2, "hem"],
      ["cuff", 2, "cuffs"],
      ["neckband", 1, "neckband"],
    ]);
    expect(draft).toMatchObject({
      garmentId: "pullover-sweater-mens",
      shape: "mens",
      fit: "classic",
      stitch: "sc",
      pieceCount: 9,
      gauge: { stitchesPer4in: 14, rowsPer4in: 16 },
      // The rib's rows follow the body's: 16 × 20 / 16.
      ribGauge: { stitchesPer4in: 14, rowsPer4in: 20 },
      noteCodes: ["note.chTurn", "note.rowSides", "note.counts", "note.pulloverDraft"],
      measurements: { chest: 39, crossBack: 16.75, armholeDepth: 9.5, neckToWrist: 33.5, waist: 34, hips: 41 },
    });
  });

  it("joins the hem rib and cuff along their top edge, each with its own record", () => {
    const hem = pieceOf(draft, "hem_rib");
    const cuff = pieceOf(draft, "cuff");
    const back = pieceOf(draft, "back");
    const sleeve = pieceOf(draft, "sleeve");
    // 2 × round(0.9 × 21 × 5 / 2 = 47.25) rows; 2 × round(8.5 × 5 / 2 = 21.25) rows.
    expect(hem).toMatchObject({
      cols: 10,
      rows: 94,
      backLoopOnly: true,
      constructionDirection: { kind: "sidewaysBand", attachEdge: "top" },
      counts: { sts_per_row: 10, rows: 94 },
      finished: {
        height: 10 / 3.5, // 0.9 × 2E, as the floating point has it.
        length_relaxed: 0.9 * 2 * 10.5,
        gather_ratio_to_panel_hem: 0.9,
      },
      matchPoints: { ends: "The two side seams", centre: "Center back (back half) / center front (front half)" },
      join: { edgeStitches: back.baseStitches, rowPairs: 47, ratio: round3(74 / 47) },
      noteCodes: ["note.ribSideways", "note.backLoop", "note.joinOn"],
    });
    expect(cuff).toMatchObject({
      cols: 10,
      rows: 42,
      constructionDirection: { kind: "sidewaysBand", attachEdge: "top" },
      finished: { height: 10 / 3.5, circumference_relaxed: 8.5, gather_ratio_to_sleeve: 0.85 },
      matchPoints: { seam: "To the sleeve underarm seam" },
      join: { edgeStitches: sleeve.baseStitches, rowPairs: 21 },
      noteCodes: ["note.ribSideways", "note.backLoop", "note.joinOn", "note.ring"],
    });
  });

  it("measures the neckband's match points from the centre back", () => {
    const neck = pieceOf(draft, "neckband");
    const [b, f] = [g.backQuarter, g.frontQuarter];
    expect(neck.matchPoints).toEqual({
      CB: 0,
      right_shoulder_seam: 0.9 * b,
      CF: 0.9 * (b + f),
      left_shoulder_seam: 0.9 * (b + 2 * f),
    });
    expect(neck.counts.neck_prep_sts).toBe(Math.floor(2 * (b + f) * 3.5 + 0.5));
    expect(neck.join?.edgeStitches).toBe(neck.counts.neck_prep_sts);
    expect(neck.constructionDirection).toMatchObject({ kind: "sidewaysBand" });
    expect(neck.finished).toMatchObject({ height: 5 / 3.5, ratio_to_neck: 0.9, neck_seam_length: 2 * (b + f) });
  });

  it("puts the notches on the cells of its own rule, meeting across the seams", () => {
    const back = pieceOf(draft, "back");
    const front = pieceOf(draft, "front");
    const sleeve = pieceOf(draft, "sleeve");
    const [x, y] = g.notchBody;
    // Column floor(74 / 2 − 0 + x × 3.5), row round(y × 4) half up.
    const right = { col: Math.floor(37 + x * 3.5), row: Math.floor(y * 4 + 0.5) };
    expect(back.notches.map(({ id, kind, meets, col, row }) => ({ id, kind, meets, col, row }))).toEqual([
      { id: "armhole_back_left", kind: "double", meets: "cap_back", col: Math.floor(37 - x * 3.5), row: right.row },
      { id: "armhole_back_right", kind: "double", meets: "cap_back", ...right },
    ]);
    expect(front.notches.map(({ id, kind, meets }) => [id, kind, meets])).toEqual([
      ["armhole_front_left", "single", "cap_front"],
      ["armhole_front_right", "single", "cap_front"],
    ]);
    expect(
      sleeve.notches.map(({ id, kind, meets, seamDistanceFromUnderarm }) => [
        id,
        kind,
        meets,
        seamDistanceFromUnderarm,
      ]),
    ).toEqual([
      ["cap_front", "single", "armhole_front_right", g.halfSeam],
      ["cap_back", "double", "armhole_back_left", g.halfSeam],
    ]);
    expect(back.matchPoints.CB_neck).toEqual([0, g.yHps - g.bn]);
    expect(front.matchPoints.CF_neck).toEqual([0, g.yHps - g.fn]);
  });

  it("splits the last body row into the two shoulders", () => {
    for (const panel of [pieceOf(draft, "back"), pieceOf(draft, "front")]) {
      const last = panel.intervals[panel.rows - 1];
      expect(panel.parts).toEqual([
        { id: "leftShoulder", row: panel.rows, col: last[0][0] },
        { id: "rightShoulder", row: panel.rows, col: last[1][0] },
      ]);
    }
  });

  it("gives the finished measurements with the export's letter names", () => {
    const fin = mensPulloverEngine.finishedMeasurements({ size: "M" });
    expect(fin).toMatchObject({
      A: 8.25,
      C: 21,
      D: 21,
      E: 21,
      F: 18.9,
      H: 2.857,
      J: 26.607,
      M: 4.25,
      chestCircumference: 42,
    });
    // hypot(40 / 4, 0) to two decimals.
    expect(fin.I).toBe(10);
    const fields = mensPulloverEngine.draft({ size: "M", exportMetadata: true }).measurementFields ?? [];
    expect(
      Object.fromEntries(fields.filter((f) => f.field.length === 1).map((f) => [f.field, f.meaning])),
    ).toMatchObject({
      B: "neckbandHeight",
      F: "hemRibWidthRelaxed",
      K: "frontNeckDepth",
      L: "upperArmWidth",
      M: "cuffWidth",
    });
  });
});

describe("every size of the pullover", () => {
  const gauges = [undefined, { stitchesPer4in: 24, rowsPer4in: 30 }, { stitchesPer4in: 8, rowsPer4in: 8 }];
  const cases = MENS_PULLOVER_TABLE.sizes.flatMap((size) => gauges.map((gauge) => ({ size, ...(gauge && { gauge }) })));

  it.each(cases)("drafts %j within the chart limits", (input) => {
    const draft = mensPulloverEngine.draft(input, wording);
    const back = pieceOf(draft, "back");
    const sleeve = pieceOf(draft, "sleeve");
    for (const piece of draft.pieces) {
      expect(
        piece.profile.every((row) => row.every(([start, end]) => end > start)),
        piece.id,
      ).toBe(true);
      expect(piece.cols <= 1000 && piece.rows <= 1000, piece.id).toBe(true);
    }
    for (const panel of ["back", "front"]) expect(pieceOf(draft, panel).intervals.at(-1)).toHaveLength(2);
    const edges: Record<string, number> = {
      hem_rib: back.baseStitches,
      cuff: sleeve.baseStitches,
      neckband: pieceOf(draft, "neckband").counts.neck_prep_sts,
    };
    for (const [id, edge] of Object.entries(edges)) {
      const band = pieceOf(draft, id);
      expect(band.rows % 2, id).toBe(0);
      expect(band.join?.edgeStitches, id).toBe(edge);
      const advances = distributeEvenly(edge, band.join!.rowPairs);
      expect(
        advances.reduce((sum, a) => sum + a, 0),
        id,
      ).toBe(edge);
    }
  });
});
