import { describe, expect, it } from "vitest";
import type { GarmentEngine, GarmentInput } from "../../framework";
import {
  buildLegBlock,
  interpolatedRows,
  isLegBlockKept,
  legBlock,
  loungePantsAdultEngine,
  loungePantsKidsEngine,
  PANTS_TABLE,
  pantsPrefill,
  pantsTargets,
  type PantsRange,
} from ".";

const GAUGE = { stitchesPer4in: 14, rowsPer4in: 16 };
const targetsOf = (range: PantsRange, size: string) => pantsTargets(range, size, pantsPrefill(range, size));
const codes = (engine: GarmentEngine, input: GarmentInput) => {
  const { errors, warnings } = engine.validate(input);
  return { errors: errors.map((issue) => issue.code), warnings: warnings.map((issue) => issue.code) };
};

describe("the lounge pants' tables", () => {
  it("keeps the quoted rows and derives the others between them, carrying the nearest step on past them", () => {
    const { rows, derived } = interpolatedRows(["a", "b", "c", "d", "e"], { b: { x: 10 }, d: { x: 11 } });
    // Between b and d: 10 + (11 − 10) / 2 = 10.5; past d the step of 0.5 a size goes on: 11.5; before b: 9.5.
    expect(rows).toEqual({ a: { x: 9.5 }, b: { x: 10 }, c: { x: 10.5 }, d: { x: 11 }, e: { x: 11.5 } });
    expect(derived).toEqual(["a", "c", "e"]);
    const adult = PANTS_TABLE.ranges.adult;
    expect(adult.body.rows.M).toMatchObject({
      waist: 33,
      hip: 40,
      rise: 8.25,
      inseam: 30.5,
      thigh: 24.5,
      knee: 16,
      ankle: 9,
    });
    // S halfway from XS to M: waist (25 + 33) / 2 = 29; 2X three steps of (59 − 33) / 6 above M: 33 + 13 = 46.
    expect([adult.body.rows.S.waist, adult.body.rows["2X"].waist]).toEqual([29, 46]);
    // The checks are quoted for XS and M only: XL carries M's step on, heel 13.5 + 2 × (13.5 − 12.5) / 2 = 14.5.
    expect(adult.checks!.rows.XL.heel).toBe(14.5);
    expect(adult.checks!.derived).not.toContain("M");
    expect(adult.reference.rows.M).toEqual({
      A: 30,
      B: 40,
      C: 46,
      D: 12,
      E: 17,
      F: 28.5,
      G: 20.5,
      H: 12,
      I_open: 32,
      I_cuffed: 28.5,
    });
    expect(PANTS_TABLE.ranges.kids.body.rows["14"].height).toBe(61.25);
  });

  it("prefills the body and, for adults, the crotch and heel checks; an unknown size is a range error naming the pants", () => {
    expect(pantsPrefill("adult", "XS")).toEqual({
      waist: 25,
      hip: 32,
      rise: 8.25,
      inseam: 30.5,
      thigh: 19,
      knee: 13,
      ankle: 8,
      crotchFront: 8.25,
      crotchBack: 13,
      heel: 12.5,
    });
    expect(Object.keys(pantsPrefill("kids", "2T"))).toEqual([
      "waist",
      "hip",
      "rise",
      "inseam",
      "thigh",
      "knee",
      "ankle",
      "height",
    ]);
    expect(() => pantsPrefill("kids", "XS")).toThrow(RangeError);
    expect(() => pantsPrefill("kids", "XS")).toThrow(/children's lounge pants/);
  });
});

describe("the lounge pants' targets and leg block", () => {
  it("reproduces the finished reference of adult M and children's 2T", () => {
    expect(targetsOf("adult", "M")).toMatchObject({
      A: 30, // ceil(0.9 × 33 × 2) / 2 = ceil(59.4) / 2
      B: 40, // max(40 / 1.25 = 32, 0.9 × 33 = 29.7) = 32, × 1.25
      C: 46, // 40 + (46 − 40)
      F: 28.5, // 24.5 + (28.5 − 24.5)
      G: 20.5, // 16 + (20.5 − 16)
      H: 12, // max(9 + 3, 13.5 / 1.25 + 0.25 = 11.05) = 12
      I: 28.5, // 28.5 + 30.5 − 30.5
      D: 12, // 12 + 10.5 − 10.5
      E: 17, // 17 + 14 − 14
    });
    expect(targetsOf("kids", "2T")).toMatchObject({
      A: 19, // ceil(0.9 × 21 × 2) / 2 = ceil(37.8) / 2
      B: 23.75, // max(22 / 1.25 = 17.6, 0.9 × 21 = 18.9) → 19, × 1.25
      C: 27, // 22 + (27 − 22)
      F: 15.75, // 12.25 + (15.75 − 12.25)
      G: 11.5, // 8 + (11.5 − 8)
      H: 8, // 5.5 + 2.5
      I: 10.5, // 10.5 + 12 − 12
    });
  });

  it.each([
    // Adult M: the first share works; 6 rows (1.5 in at 4 rows an inch) of back rise come nearest D; the depth
    // is the bisected 9.7… in rounded up to whole rows; the fork sits 25.5 in up, on a whole row.
    ["adult", "M", 0.75, 6, 9.75, 25.5],
    // 2T: the one share and 1 in of back rise (4 rows); depth rise + 1.5 = 4.75 + 1.5 = 6.25, 25 whole rows.
    ["kids", "2T", 0.75, 4, 6.25, 8.25],
  ] as const)(
    "chooses for %s %s a front share of %d, %d back-rise rows, depth %d and the fork at %d",
    (range, size, share, rise, depth, fork) => {
      const { block } = buildLegBlock(range, targetsOf(range, size), GAUGE);
      expect(block).toMatchObject({ share, backRiseRows: rise, depth, fork });
    },
  );

  it("keeps 16 blocks, dropping the oldest first, and gives every caller its own copy", () => {
    const base = targetsOf("kids", "4T");
    const inputs = Array.from({ length: 17 }, (_, i) => ({ ...base, A: base.A + i / 8 }));
    for (const t of inputs) legBlock("kids", t, GAUGE);
    expect(isLegBlockKept("kids", inputs[0], GAUGE)).toBe(false);
    expect(inputs.slice(1).every((t) => isLegBlockKept("kids", t, GAUGE))).toBe(true);
    const first = legBlock("kids", inputs[16], GAUGE);
    const again = legBlock("kids", inputs[16], GAUGE);
    expect(again).toEqual(first);
    expect(again).not.toBe(first);
    (first.block!.front.rows as [number, number][])[0][1] = -1;
    expect(legBlock("kids", inputs[16], GAUGE)).toEqual(again);
  });
});

const offered: [string, GarmentEngine, GarmentInput][] = [
  ...loungePantsAdultEngine.sizes.flatMap((size): [string, GarmentEngine, GarmentInput][] => [
    [`adult ${size}`, loungePantsAdultEngine, { size }],
    [`adult ${size} with the drawstring`, loungePantsAdultEngine, { size, drawstring: true }],
  ]),
  ...loungePantsKidsEngine.sizes.map((size): [string, GarmentEngine, GarmentInput] => [
    `children's ${size}`,
    loungePantsKidsEngine,
    { size },
  ]),
];

describe("every offered size", () => {
  it.each(offered)(
    "drafts %s: a taller back, inseams on target, no empty row, every piece chartable",
    (_, engine, input) => {
      const draft = engine.draft({ ...input, chartOrientation: "asWorn" });
      const adult = engine === loungePantsAdultEngine;
      const piece = (id: string) => draft.pieces.find((p) => p.id === id)!;
      const [front, back] = [piece("front_right"), piece("back_left")];
      const rpi = GAUGE.rowsPer4in / 4;
      const backRise = (back.rows - front.rows) / rpi;
      expect(backRise).toBeGreaterThanOrEqual(1);
      expect(backRise).toBeLessThanOrEqual(adult ? 1.5 : 1);
      expect(piece("front_left")).toMatchObject({ mirrorOf: "front_right", rows: front.rows, cols: front.cols });
      expect(piece("back_right")).toMatchObject({ mirrorOf: "back_left", rows: back.rows, cols: back.cols });
      for (const p of draft.pieces) {
        expect(
          p.intervals.every((row) => row.every(([start, end]) => end > start)),
          p.id,
        ).toBe(true);
        expect(p.cols <= 1000 && p.rows <= 1000, p.id).toBe(true);
      }
      const { block } = legBlock(
        adult ? "adult" : "kids",
        pantsTargets(adult ? "adult" : "kids", input.size, engine.prefill(input.size)),
        GAUGE,
      );
      // Within half a row, or the best of the three builds (the last build would otherwise have been kept).
      expect(Math.abs(block!.inseamMiss)).toBeLessThanOrEqual(0.5 / rpi);
      expect(draft.pieces.some((p) => p.id === "drawstring")).toBe(input.drawstring === true);
    },
  );

  it("notches the legs single on the fronts and double on the backs, each meeting its own on the same side", () => {
    const draft = loungePantsAdultEngine.draft({ size: "L" });
    const notches = new Map(
      draft.pieces.flatMap((p) => p.notches.map((notch) => [notch.id, { ...notch, piece: p.id }])),
    );
    expect(notches.size).toBe(12);
    for (const notch of notches.values()) {
      const other = notches.get(notch.meets!)!;
      expect(other.meets).toBe(notch.id);
      expect(notch.kind).toBe(notch.piece.startsWith("front") ? "single" : "double");
      expect(notch.piece.split("_")[1]).toBe(other.piece.split("_")[1]);
      expect(draft.pieces.find((p) => p.id === notch.piece)!.matchPoints[`${notch.id}_notch`]).toEqual(notch.at);
    }
  });
});

describe("the casing, cuffs and drawstring", () => {
  it.each([
    [12, undefined, "pantsEyeletGauge"],
    // 2 × round(1.75 × 13 / 4 = 5.69) = 12 rounds: eyelets in rounds 3 and 4.
    [13, [3, 4], undefined],
  ])("at %d rows to 4 in the drawstring's casing has eyelets %j, or is refused with %s", (rows, eyelets, error) => {
    const input = { size: "M", drawstring: true, gauge: { stitchesPer4in: 14, rowsPer4in: rows } };
    if (error) {
      expect(codes(loungePantsAdultEngine, input).errors).toEqual([error]);
      return;
    }
    const casing = loungePantsAdultEngine.draft(input).pieces.find((p) => p.id === "casing")!;
    expect(casing.rows).toBe(12);
    expect(casing.roundEyelets).toEqual(eyelets);
    expect(casing.landmarks).toEqual([{ id: "fold", row: 6 }]);
  });

  it("never gives children a drawstring, and adults only when asked", () => {
    expect(codes(loungePantsKidsEngine, { size: "4T", drawstring: true }).errors).toEqual(["pantsKidsCord"]);
    expect(codes(loungePantsKidsEngine, { size: "4T", drawstring: false }).errors).toEqual(["pantsKidsCord"]);
    const casing = loungePantsAdultEngine.draft({ size: "M" }).pieces.find((p) => p.id === "casing")!;
    expect(casing.roundEyelets).toBeUndefined();
  });

  it.each([
    // max(44 / 1.25 = 35.2, 0.9 × 33 = 29.7) → 35.5 in half inches up, × 1.25 = 44.375, to 2 decimals.
    ["a hip over the waist", { hip: 44, waist: 33 }, 44, 44.38],
    // max(46 / 1.25 = 36.8, 0.9 × 46 = 41.4) → 41.5, × 1.25 = 51.875 (2 decimals): never less than the elastic.
    ["a waist over the hip", { hip: 40, waist: 46 }, 46, 51.88],
  ])("opens the waist 1.25 times over the larger of hip and waist: %s", (_, measurements, larger, open) => {
    const { B } = loungePantsAdultEngine.finishedMeasurements({ size: "M", measurements });
    expect(B).toBe(open);
    expect(B).toBeGreaterThanOrEqual(larger);
  });

  it("joins each cuff to the front and back's lower edges, its join advances covering every edge stitch", () => {
    const draft = loungePantsAdultEngine.draft({ size: "M", drawstring: true, exportMetadata: true });
    const piece = (id: string) => draft.pieces.find((p) => p.id === id)!;
    const cuff = piece("cuff");
    const edge = piece("front_right").baseStitches + piece("back_left").baseStitches;
    expect(cuff.ribAttachment!.edgeStitches).toBe(edge);
    expect(cuff.ribAttachment!.advances).toHaveLength(cuff.rows / 2);
    expect(cuff.ribAttachment!.advances.reduce((a, b) => a + b, 0)).toBe(edge);
    // round(4 × (30 + 28)) stitches at 16 to 4 in.
    expect(piece("drawstring")).toMatchObject({ cols: 232, rows: 1, materialExtras: { foundationRow: true } });
    expect(draft.finished).toMatchObject({ A: 30, B: 40, J: 1.75, K: 2.75, elasticCut: 31, elasticWidth: 1.5 });
  });
});

describe("the lounge pants' validation", () => {
  it.each([
    ["an unknown size", loungePantsAdultEngine, { size: "2T" }, ["unknownSize"], []],
    [
      "a fit still to come and another stitch",
      loungePantsAdultEngine,
      { size: "M", fit: "snug", stitch: "hdc" },
      ["fitUnavailable", "stitchUnavailable"],
      [],
    ],
    ["no number", loungePantsAdultEngine, { size: "M", measurements: { hip: Number.NaN } }, ["notANumber"], []],
    ["nothing", loungePantsAdultEngine, { size: "M", measurements: { knee: 0 } }, ["notPositive"], []],
    ["over 80 in", loungePantsAdultEngine, { size: "M", measurements: { inseam: 81 } }, ["absurd"], []],
    [
      "a child's height of 89 in",
      loungePantsKidsEngine,
      { size: "14", measurements: { height: 89 } },
      [],
      ["pantsRatio"],
    ],
    [
      "a child's height over 90 in",
      loungePantsKidsEngine,
      { size: "14", measurements: { height: 91 } },
      ["absurd"],
      [],
    ],
    [
      "a gauge of nothing",
      loungePantsAdultEngine,
      { size: "M", gauge: { stitchesPer4in: 0, rowsPer4in: 16 } },
      ["gaugeInvalid"],
      [],
    ],
    [
      "33 stitches",
      loungePantsAdultEngine,
      { size: "M", gauge: { stitchesPer4in: 33, rowsPer4in: 16 } },
      ["pantsGaugeLimit"],
      [],
    ],
    [
      "41 rows",
      loungePantsKidsEngine,
      { size: "6", gauge: { stitchesPer4in: 14, rowsPer4in: 41 } },
      ["pantsGaugeLimit"],
      [],
    ],
    [
      "a thigh unusual for the hip",
      loungePantsAdultEngine,
      { size: "M", measurements: { thigh: 30 } },
      [],
      ["pantsRatio", "pantsRatio"],
    ],
    [
      "a child's waist unusual for the size",
      loungePantsKidsEngine,
      { size: "2T", measurements: { waist: 23 } },
      [],
      ["pantsRatio", "unlikelyAbsolute"],
    ],
    [
      "a knee as wide as the thigh",
      loungePantsAdultEngine,
      { size: "M", measurements: { knee: 30 } },
      ["pantsGeometry"],
      ["pantsRatio", "pantsRatio"],
    ],
    [
      "front crotch no split reaches",
      loungePantsAdultEngine,
      { size: "M", measurements: { crotchFront: 30 } },
      ["pantsGeometry"],
      [],
    ],
    [
      "a back leg over 1000 rows",
      loungePantsKidsEngine,
      { size: "14", measurements: { inseam: 80, rise: 30 }, gauge: { stitchesPer4in: 14, rowsPer4in: 40 } },
      ["pantsGridLimit"],
      [],
    ],
  ] as const)("answers %s", (_, engine, input, errors, warnings) => {
    expect(codes(engine, input as GarmentInput)).toEqual({ errors, warnings });
  });

  it("names the fields of each geometry failure", () => {
    const fieldsOf = (input: GarmentInput) => loungePantsAdultEngine.validate(input).errors[0].fields;
    expect(fieldsOf({ size: "M", measurements: { knee: 30 } })).toEqual(["inseam", "thigh", "knee", "ankle", "hip"]);
    expect(fieldsOf({ size: "M", measurements: { crotchFront: 30 } })).toEqual([
      "crotchFront",
      "crotchBack",
      "hip",
      "thigh",
    ]);
    expect(() => loungePantsAdultEngine.draft({ size: "M", measurements: { crotchFront: 30 } })).toThrow(
      /front crotch length/i,
    );
  });
});
