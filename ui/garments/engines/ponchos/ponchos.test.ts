import { describe, expect, it } from "vitest";
import { fieldLabels, type GarmentEngine, type GarmentInput } from "../../framework";
import { englishGarmentWording } from "../../wording";
import {
  circularPonchoKidsEngine,
  circularPonchoMensEngine,
  circularPonchoWomensEngine,
  PONCHO_TABLE,
  twoRectanglePonchoKidsEngine,
  twoRectanglePonchoMensEngine,
  twoRectanglePonchoWomensEngine,
} from ".";

const TWO_RECTANGLE = [twoRectanglePonchoKidsEngine, twoRectanglePonchoWomensEngine, twoRectanglePonchoMensEngine];
const CIRCULAR = [circularPonchoKidsEngine, circularPonchoWomensEngine, circularPonchoMensEngine];

describe("the circular poncho, kids 2 at 13 / 7", () => {
  const draft = circularPonchoKidsEngine.draft({ size: "2" });
  const body = draft.pieces[0];
  const band = draft.pieces[1];

  it("drafts the worked figures of the circle and its band", () => {
    // head 18 (top of 16–18); target = max(18 + 2, (18 + 1) / 0.95) = 20
    // n0 = 4 × ceil(20 × 3.25 / 4) = 4 × ceil(16.25) = 68
    expect(body.counts.foundation_chain).toBe(68);
    // hip hang 8.5 + 2 = 10.5; rounds = round(10.5 × 1.75) = round(18.375) = 18
    expect(body.counts.rounds).toBe(18);
    // 2π (r + (k − ½) h) spi = 68 + (k − ½) × 2π × 3.25 / 1.75 = 68 + (k − ½) × 11.67:
    // increases of 12 × round(0.49, 1.46, 2.43, 3.40, 4.38) = 0, 12, 24, 36, 48
    expect(body.rowCounts.slice(0, 5)).toEqual([68, 80, 92, 104, 116]);
    // round 18: 68 + 12 × round(17.5 × 11.67 / 12 = 17.02) = 68 + 204
    expect(body.counts.hem_sts).toBe(272);
    // neck = 68 / 3.25 = 20.923; band rows = 2 × ceil(0.95 × 20.923 × 5 / 2) = 2 × ceil(49.69) = 100
    // band stitches = 2 × round(1.75 × 3.5 / 2) = 2 × round(3.06) = 6
    expect([band.rows, band.cols]).toEqual([100, 6]);
    // p = 100 / 2 = 50 joins: low = floor(68 / 50) = 1, high 2; 68 mod 50 = 18 high, 50 − 18 = 32 low
    expect(band.counts).toMatchObject({ join_low: 1, join_high: 2, join_low_count: 32, join_high_count: 18 });
    expect(band.join).toMatchObject({ edgeStitches: 68, rowPairs: 50, advance1: 32, advance2: 18, ratio: 1.36 });
  });

  it("marks the quarters of every round and notches the ring where the band's notches meet it", () => {
    expect(body.dividers.filter((d) => d.row === 2)).toEqual([
      { row: 2, col: 20 },
      { row: 2, col: 40 },
      { row: 2, col: 60 },
    ]);
    expect(body.notches.map((n) => [n.id, n.row, n.col, n.meets])).toEqual([
      ["CB", 1, 0, "neck_band_CB"],
      ["shoulder_right", 1, 17, "neck_band_shoulder_right"],
      ["CF", 1, 34, "neck_band_CF"],
      ["shoulder_left", 1, 51, "neck_band_shoulder_left"],
    ]);
    // rows max(1, round(100 × q / 4)) in the last column
    expect(band.notches.map((n) => [n.id, n.row, n.col, n.meets])).toEqual([
      ["neck_band_CB", 1, 5, "CB"],
      ["neck_band_shoulder_right", 25, 5, "shoulder_right"],
      ["neck_band_CF", 50, 5, "CF"],
      ["neck_band_shoulder_left", 75, 5, "shoulder_left"],
    ]);
    expect([body.instructionConstruction, band.instructionConstruction]).toEqual(["ponchoCircle", "ponchoBand"]);
    expect([body.stitch, band.stitch, band.backLoopOnly]).toEqual(["dc", "sc", true]);
    // shaping only where the count changes: every round but the first (no increase) and the unchanged ones
    expect(body.shaping.every((event) => body.rowCounts[event.row - 1] !== body.rowCounts[event.row - 2])).toBe(true);
  });

  it("leaves the band, and the ring's notches with it, out when the band is off", () => {
    const plain = circularPonchoKidsEngine.draft({ size: "2", neckBand: false });
    expect(plain.pieces.map((p) => p.id)).toEqual(["circle_body"]);
    expect(plain.pieces[0].notches).toEqual([]);
    expect(plain.finished.C).toBe(0);
  });
});

describe("the two-rectangle poncho, kids 2 at 13 / 7", () => {
  const draft = twoRectanglePonchoKidsEngine.draft({ size: "2" });
  const [front, back, edging] = draft.pieces;

  it("drafts the panels, their neck notch and the edging round", () => {
    // width = 2 × round(max(9.25 + 2 × 0.5 × (18 − 9.25 / 2), 21 / 2 + 2 × 3) × 3.25 / 2)
    //       = 2 × round(22.625 × 1.625 = 36.77) = 74
    expect(front.cols).toBe(74);
    // tunic hang 8.5 + 6 = 14.5; rows = round(14.5 × 1.75 = 25.375) + 1 = 26
    expect([front.rows, back.rows]).toEqual([26, 26]);
    // g = 24: v = round(0.3 × 24 / 3.25 × 1.75 = 3.88) = 4, edge 48 / 3.25 + 2 × 4 / 1.75 = 19.34 < 20
    // g = 26: v = round(4.2) = 4, edge 52 / 3.25 + 8 / 1.75 = 16 + 4.571 = 20.571 ≥ 20
    expect(front.counts).toEqual({
      foundation_chain: 76,
      base_sts: 74,
      rows: 26,
      gap_sts: 26,
      notch_rows: 3, // v − 1
      shoulder_sts: 24, // (74 − 26) / 2
    });
    expect(back.counts.notch_rows).toBe(1);
    expect(draft.finished.K).toBe(20.571);
    // 2 × 26 + 4 × 4
    expect(edging.counts).toEqual({ sc_sts: 68, gap_sts: 26, front_notch_rows: 3, back_notch_rows: 1 });
    expect(front.profile[22]).toEqual([[0, 74]]);
    expect(front.profile[23]).toEqual([
      [0, 24],
      [50, 74],
    ]);
    expect(front.landmarks).toEqual([{ id: "neckSplit", row: 24 }]);
    expect(front.shaping).toEqual([expect.objectContaining({ row: 24, kind: "split" })]);
  });

  it("notches the shoulder centres of both panels to meet the same-numbered notch of the other", () => {
    const ids = (p: typeof front) => p.notches.map((n) => [n.id, n.row, n.col, n.meets]);
    expect(ids(front)).toEqual([
      ["front_panel_shoulder_0", 26, 12, "back_panel_shoulder_0"],
      ["front_panel_shoulder_1", 26, 61, "back_panel_shoulder_1"],
    ]);
    expect(ids(back).map(([id, , , meets]) => [meets, id])).toEqual(ids(front).map(([id, , , meets]) => [id, meets]));
  });
});

describe("every poncho", () => {
  it.each([...TWO_RECTANGLE, ...CIRCULAR].map((engine) => [engine.id, engine] as const))(
    "%s drafts every size with the band on and off",
    (_, engine) => {
      for (const size of engine.sizes) {
        for (const neckBand of [true, false]) {
          const draft = engine.draft({ size, neckBand });
          for (const p of draft.pieces) {
            expect(p.cols, `${size} ${p.id}`).toBeLessThanOrEqual(1000);
            expect(p.rows, `${size} ${p.id}`).toBeLessThanOrEqual(1000);
            expect(p.profile.flat().every(([start, end]) => end > start)).toBe(true);
          }
          const body = draft.pieces[0];
          if (body.id === "circle_body") {
            expect(body.baseStitches % 4).toBe(0);
            const increases = body.rowCounts.map((count, i) => count - (body.rowCounts[i - 1] ?? body.baseStitches));
            expect(
              increases.every((inc) => inc === 0 || inc === 12),
              `${size}`,
            ).toBe(true);
          } else {
            expect(body.cols % 2).toBe(0);
          }
        }
      }
    },
  );

  it("hangs the men's two-rectangle poncho to the hip, the women's and children's to tunic length", () => {
    const panelRows = (engine: GarmentEngine, size: string) => engine.draft({ size }).pieces[0].rows;
    // rows − 1 = round(hang × 1.75): men M 25.5 + 0; women M 17.25 + 11; kids 2 8.5 + 6
    expect(panelRows(twoRectanglePonchoMensEngine, "M")).toBe(Math.round(25.5 * 1.75) + 1);
    expect(panelRows(twoRectanglePonchoWomensEngine, "M")).toBe(Math.round(28.25 * 1.75) + 1);
    expect(panelRows(twoRectanglePonchoKidsEngine, "2")).toBe(Math.round(14.5 * 1.75) + 1);
    // the circles all hang to the hip: women M 17.25 + 6 = 23.25 → round(40.69) = 41 rounds
    expect(circularPonchoWomensEngine.draft({ size: "M" }).pieces[0].rows).toBe(41);
  });

  it("prefills the top of the size's head band and never drafts a smaller head than it", () => {
    expect(circularPonchoWomensEngine.prefill("XS")).toEqual({
      headCircumference: 23,
      crossBack: 14.25,
      neckToWrist: 26.25,
      backWaistLength: 16.5,
      chest: 29,
    });
    const small = circularPonchoKidsEngine.draft({ size: "2", measurements: { headCircumference: 15 } });
    expect(small.pieces[0].baseStitches).toBe(68);
    expect(() => circularPonchoMensEngine.prefill("XS")).toThrow("There is no mens poncho size called XS.");
  });

  it("marks the sizes the published charts do not give as derived, each between its neighbours", () => {
    const womens = PONCHO_TABLE.sizes.womens;
    expect(womens.filter((row) => !row.derived).map((row) => row.code)).toEqual(["XS", "M"]);
    // S halfway between XS and M; L one M − S step past M
    expect(womens[1]).toMatchObject({ chest: 33, crossBack: 15, neckToWrist: 27.25 });
    expect(womens[3]).toMatchObject({ chest: 41, crossBack: 16.5, neckToWrist: 29.25 });
  });

  it("gives the lettered finished measurements under their export names", () => {
    const fields = (engine: GarmentEngine) =>
      engine.draft({ size: "M", exportMetadata: true }).measurementFields!.map((field) => field.meaning);
    expect(fields(twoRectanglePonchoWomensEngine)).toEqual([
      ...["neckWidth", "frontNeckDepth", "backNeckDepth", "shoulderWidth", "panelWidth", "backDrop", "frontDrop"],
      ...["panelLength", "shoulderOverhang", "neckEdgeLength"],
    ]);
    expect(fields(circularPonchoWomensEngine)).toEqual([
      ...["neckCircumference", "neckDiameter", "neckbandHeight", "drop", "outerRadius", "diameter"],
      ...["hemCircumference", "sideRise"],
    ]);
  });
});

describe("poncho validation", () => {
  const issue = (engine: GarmentEngine, input: GarmentInput, code: string) => {
    const { errors, warnings } = engine.validate(input);
    return [...errors, ...warnings].find((found) => found.code === code);
  };
  const text = (key: string, params = {}) => englishGarmentWording.text(`issue.${key}`, params);
  const kids2 = (extra: Partial<GarmentInput> = {}): GarmentInput => ({ size: "2", ...extra });
  const at = (measurements: Record<string, number>) => kids2({ measurements });

  it.each([
    [twoRectanglePonchoKidsEngine, kids2({ size: "XS" }), "unknownSize", ["size"]],
    [circularPonchoKidsEngine, kids2({ fit: "classic" }), "fitUnavailable", ["fit"]],
    [circularPonchoKidsEngine, kids2({ stitch: "sc" }), "stitchUnavailable", ["stitch"]],
    [circularPonchoKidsEngine, at({ headCircumference: 40 }), "absurd", ["headCircumference"]],
    [circularPonchoKidsEngine, kids2({ gauge: { stitchesPer4in: 0, rowsPer4in: 7 } }), "gaugeInvalid", ["gauge"]],
    [circularPonchoKidsEngine, kids2({ gauge: { stitchesPer4in: 13, rowsPer4in: 20 } }), "ponchoGaugeLimit", ["gauge"]],
    [circularPonchoKidsEngine, at({ neckToWrist: 4 }), "ponchoArmLength", ["neckToWrist", "crossBack"]],
    [circularPonchoKidsEngine, at({ chest: 80 }), "unlikelyAbsolute", ["chest"]],
    [
      twoRectanglePonchoKidsEngine,
      at({ headCircumference: 36 }),
      "ponchoNeckLimits",
      ["headCircumference", "crossBack"],
    ],
    [
      twoRectanglePonchoKidsEngine,
      kids2({ size: "14", measurements: { headCircumference: 21.875 } }),
      "ponchoEdgingGauge",
      ["gauge", "headCircumference"],
    ],
    [twoRectanglePonchoKidsEngine, kids2(), "ponchoShoulderSlip", ["crossBack"]],
    [
      twoRectanglePonchoKidsEngine,
      kids2({ lengthAdjust: -6, measurements: { backWaistLength: 0.25 } }),
      "ponchoGridLimit",
      ["gauge", "backWaistLength", "lengthAdjust"],
    ],
    [
      circularPonchoKidsEngine,
      kids2({ lengthAdjust: -6, measurements: { backWaistLength: 0.5 } }),
      "ponchoGridLimit",
      ["gauge", "backWaistLength", "lengthAdjust"],
    ],
    [circularPonchoKidsEngine, at({ crossBack: 7 }), "ponchoNeckLimits", ["headCircumference", "crossBack"]],
    [circularPonchoKidsEngine, kids2(), "ponchoShoulderSlip", ["crossBack"]],
    [circularPonchoKidsEngine, kids2({ gauge: { stitchesPer4in: 20, rowsPer4in: 8 } }), "ponchoCircleGauge", ["gauge"]],
  ] as const)("%#: gives its code, fields and message", (engine, input, code, fields) => {
    const found = issue(engine, input, code);
    expect(found?.fields).toEqual(fields);
    expect(found?.message).toBe(text(code, { ...found?.params, ...fieldLabels(fields, englishGarmentWording) }));
  });

  it("weighs a heavy poncho by its area, rounded", () => {
    const heavy = issue(circularPonchoMensEngine, { size: "M" }, "ponchoHeavy")!;
    // head 24: n0 = 4 × ceil(26.316 × 3.25 / 4) = 88; r = 88 / 3.25 / 2π, R = r + 45 / 1.75; π (R² − r²)
    const r = 88 / 3.25 / (2 * Math.PI);
    const R = r + 45 / 1.75;
    expect(heavy.params).toEqual({ area: Math.round(Math.PI * (R * R - r * r)) });
    expect(heavy.message).toContain(`${heavy.params.area} sq in`);
  });

  it("stops at the first failing step: a bad gauge hides the arm check", () => {
    const { errors } = circularPonchoKidsEngine.validate({
      size: "2",
      measurements: { neckToWrist: 4 },
      gauge: { stitchesPer4in: 30, rowsPer4in: 7 },
    });
    expect(errors.map((e) => e.code)).toEqual(["ponchoGaugeLimit"]);
  });
});
