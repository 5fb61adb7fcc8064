import { describe, expect, it } from "vitest";
import type { GarmentEngine, GarmentInput } from "../../framework";
import { polylineLength } from "../../maths";
import {
  overallsAdultEngine,
  overallsKidsEngine,
  overallsLengths,
  overallsPrefill,
  OVERALLS_TABLE,
  viewEllipse,
} from ".";

const codes = (engine: GarmentEngine, input: GarmentInput) => engine.validate(input).errors.map((issue) => issue.code);
const piece = (engine: GarmentEngine, input: GarmentInput, id: string) =>
  engine.draft({ ...input, chartOrientation: "asWorn" }).pieces.find((p) => p.id === id)!;

describe("the overalls' draft", () => {
  it("quantises the children's 2T to whole stitches (3.5 an inch) and rows (4 an inch)", () => {
    const g = overallsLengths("kids", overallsPrefill("kids", "2T") as never, 3.5, 4);
    expect(g.hip).toBeCloseTo((4 * 23) / 3.5, 12); // (22 + 4) / 4 = 6.5 in, 22.75 → 23 sts, × 4
    expect(g.waist).toBe(g.hip); // (21 + 2) / 4 × 3.5 = 20.125 → 20 sts: narrower than the hip, so the hip's
    expect(g.band).toBeCloseTo(4 / 3.5, 12); // 1 × 3.5 = 3.5 → 4 sts, half to even
    expect(g.cuff).toBeCloseTo(4 / 3.5, 12); // 1.25 × 3.5 = 4.375 → 4 sts
    expect(g.leg).toBe(10.75); // (12 − 4 / 3.5) × 4 = 43.4 → 43 rows
    expect(g.rise).toBeCloseTo(6.5 + 4 / 3.5, 12); // (6.75 + 1 − 4 / 3.5) × 4 = 26.4 → 26 rows, + the band
    expect(g.waistLine).toBe(17.25); // 10.75 + 6.5
    expect(g.sideOpening).toBe(3); // min(3 × 4 = 12 rows, 0.65 × 6.5 = 4.225)
    const draft = overallsKidsEngine.draft({ size: "2T" });
    const counts = (id: string) => draft.pieces.find((p) => p.id === id)!.counts;
    // 0.27 × 26.29 = 7.10 in → 24.8 → 25 sts; 1.1 × 7.64 = 8.41 in → 33.6 → 34 rows.
    expect(counts("bib_front")).toEqual({ sts_per_row: 25, rows: 34 });
    // 1.25 in → 4.375 → 4 sts; 2 × 8.5 + 6 = 23 in → 92 rows.
    expect(counts("strap")).toEqual({ sts_per_row: 4, rows: 92 });
  });

  it.each([
    ...overallsAdultEngine.sizes.map((size) => [overallsAdultEngine, size, 3] as const),
    ...overallsKidsEngine.sizes.map((size) => [overallsKidsEngine, size, 2] as const),
  ])(
    "drafts %o %s: the back lift in %d rows more at the back, no empty row, every piece chartable",
    (engine, size, lift) => {
      const draft = engine.draft({ size, chartOrientation: "asWorn", exportMetadata: true });
      const byId = new Map(draft.pieces.map((p) => [p.id, p]));
      expect(byId.get("back_left")!.rows - byId.get("front_right")!.rows).toBe(lift);
      expect(byId.get("front_left")).toMatchObject({ mirrorOf: "front_right", rows: byId.get("front_right")!.rows });
      expect(byId.get("back_right")).toMatchObject({ mirrorOf: "back_left", rows: byId.get("back_left")!.rows });
      for (const p of draft.pieces) {
        expect(
          p.intervals.every((row) => row.every(([start, end]) => end > start)),
          p.id,
        ).toBe(true);
        expect(p.cols >= 1 && p.cols <= 1000 && p.rows >= 1 && p.rows <= 1000, p.id).toBe(true);
      }
      expect(byId.get("cuff")!.matchPoints.fold_column).toBe(byId.get("cuff")!.cols / 2);
      expect(draft.pieceCount).toBe(4 + 2 + 2 + 2 + 1 + 4 + 2 + 6);
      expect(byId.get("hip_pocket_front")!.assemblySteps).toEqual([
        expect.objectContaining({
          key: "assembly.hipPatches",
          pieceIds: ["hip_pocket_front", "front_left", "front_right", "waistband_front"],
        }),
      ]);
    },
  );

  it("widens the top for a waist above the hip, and never narrows it for a smaller one", () => {
    const topRow = (waist: number) => {
      const front = piece(overallsAdultEngine, { size: "M", measurements: { waist } }, "front_right");
      const [[start, end]] = front.profile[front.rows - 1];
      return end - start;
    };
    const hipRow = piece(overallsAdultEngine, { size: "M" }, "front_right").rowCounts[0];
    expect(topRow(20)).toBe(hipRow);
    expect(topRow(29)).toBe(hipRow);
    // (42.5 + 4) / 4 = 11.625 in against the hip's (39 + 6) / 4 = 11.25: 1.3 sts wider at the side.
    expect(topRow(42.5)).toBeGreaterThan(hipRow);
  });

  it.each([4, 5, 8, 12])("never opens the side deeper than 0.65 of the body rise (a rise of %d in)", (rise) => {
    const {
      sideOpeningDepth,
      rise: finishedRise,
      waistbandHeight,
    } = overallsAdultEngine.finishedMeasurements({
      size: "M",
      measurements: { rise },
    });
    expect(sideOpeningDepth).toBeLessThanOrEqual(0.65 * (finishedRise - waistbandHeight) + 0.001);
  });

  it("draws the assembled view's ellipses 1 : 0.7, each as long around as its circumference", () => {
    const ellipse = viewEllipse(40, 0.7);
    expect(ellipse).toHaveLength(128);
    expect(polylineLength([...ellipse, ellipse[0]])).toBeCloseTo(40, 10);
    const view = overallsKidsEngine.assembledView({ size: "4T" });
    const [width, depth] = [0, 1].map((axis) => Math.max(...view.hip.map((p) => p[axis])) * 2);
    expect(depth / width).toBeCloseTo(0.7, 10);
  });
});

describe("the overalls' validation", () => {
  it.each([
    ["an unknown size", { size: "2T" }, ["unknownSize"]],
    ["another fit and stitch", { size: "M", fit: "snug", stitch: "hdc" }, ["fitUnavailable", "stitchUnavailable"]],
    ["any drawstring", { size: "M", drawstring: true }, ["overallsCord"]],
    ["even a drawstring turned off", { size: "M", drawstring: false }, ["overallsCord"]],
    [
      "a hip over 80 in and a rise over 45",
      { size: "M", measurements: { hip: 81, rise: 46 } },
      ["overallsMeasurement", "overallsMeasurement"],
    ],
    [
      "a gauge outside 8 to 32 and 8 to 40",
      { size: "M", gauge: { stitchesPer4in: 33, rowsPer4in: 16 } },
      ["pantsGaugeLimit"],
    ],
    [
      "a gauge that is no number",
      { size: "M", gauge: { stitchesPer4in: Number.NaN, rowsPer4in: 16 } },
      ["pantsGaugeLimit"],
    ],
    ["a waist over the hip and 4 in", { size: "M", measurements: { waist: 43.5 } }, ["overallsGeometry"]],
    ["a rise under 4 in", { size: "M", measurements: { rise: 3.9 } }, ["overallsGeometry"]],
    ["a rise over half the hip", { size: "M", measurements: { rise: 20 } }, ["overallsGeometry"]],
    ["an inseam under the cuff and 2 in", { size: "M", measurements: { inseam: 3.9 } }, ["overallsGeometry"]],
    [
      "straps over 1000 rows",
      { size: "M", measurements: { hip: 80, waist: 80, rise: 40 }, gauge: { stitchesPer4in: 14, rowsPer4in: 40 } },
      ["pantsGridLimit"],
    ],
  ] as const)("refuses %s, with no params", (_, input, expected) => {
    const { errors, warnings } = overallsAdultEngine.validate(input as GarmentInput);
    expect(errors.map((issue) => issue.code)).toEqual(expected);
    expect(errors.every((issue) => Object.keys(issue.params).length === 0 && issue.message.length > 0)).toBe(true);
    expect(warnings).toEqual([]);
  });

  it("refuses the children's drawstring too, and fills the size into an unknown size's message", () => {
    expect(codes(overallsKidsEngine, { size: "4T", drawstring: true })).toEqual(["overallsCord"]);
    expect(overallsKidsEngine.validate({ size: "XL" }).errors[0].message).toContain("XL");
    expect(() => overallsKidsEngine.prefill("XL")).toThrow(RangeError);
    expect(OVERALLS_TABLE.ranges.kids.body.derived).toEqual(["3T", "4T", "5T", "6", "7", "8"]);
  });
});
