import { describe, expect, it } from "vitest";
import { fieldLabels, type GarmentInput } from "../../framework";
import { englishGarmentWording } from "../../wording";
import { girlsSkirtEngine, SKIRT_LENGTHS, SKIRT_STYLES, SKIRT_TABLE, womensSkirtEngine } from ".";

const byId = (input: GarmentInput, engine = girlsSkirtEngine) =>
  Object.fromEntries(engine.draft(input).pieces.map((piece) => [piece.id, piece]));

describe("the girls' 2 pencil mini at 14 / 16", () => {
  const pieces = byId({ size: "2", skirtStyle: "pencil", skirtLength: "mini" });

  it("drafts the waistband, body rows, hip rows and slit", () => {
    // waistband = round(1.5 × 3.5 = 5.25) = 5 stitches; actual height 5 / 3.5 = 1.4286
    expect(pieces.skirt_waistband.cols).toBe(5);
    // rows = round((10 − 1.4286) × 4 = 34.29) = 34
    expect(pieces.skirt_front.rows).toBe(34);
    // hip rows = round((4 − 1.4286) × 4 = 10.29) = 10: the hip row is 34 − 10 = 24 from the hem
    expect(pieces.skirt_front.matchPoints.hip_row).toBe(24);
    // slit = min(round(5 × 4) = 20, 34 − 10 − 2 = 22) = 20, on the back only
    expect(pieces.skirt_back.matchPoints.slit_from_bottom_rows).toBe(20);
    expect(pieces.skirt_front.matchPoints.slit_from_bottom_rows).toBe(0);
    // waist quarter round((21 + 0.5) × 3.5 / 4 = 18.81) = 19; hip round(max(22 + 1.5, 21.5) × 3.5 / 4 = 20.56) = 21;
    // hem max(19, round((4 × 21 / 3.5 − 1) × 3.5 / 4 = 20.125)) = 20
    expect(pieces.skirt_front.counts).toEqual({ rows: 34, base_sts: 20, hip_sts: 21, waist_sts: 19 });
  });

  it("centres each row in the widest and shapes where a row's interval moves", () => {
    const front = pieces.skirt_front;
    expect(front.cols).toBe(21);
    for (const [row, count] of front.rowCounts.entries()) {
      expect(front.profile[row]).toEqual([[Math.floor((21 - count) / 2), Math.floor((21 - count) / 2) + count]]);
    }
    expect(front.shaping.length).toBeGreaterThan(0);
    expect(front.shaping.every((event) => event.kind === "shape")).toBe(true);
  });
});

describe("the tiered skirt", () => {
  it("works the girls' 8 maxi's top rows, tier rows and tier widths", () => {
    const pieces = byId({ size: "8", skirtStyle: "tiered" });
    // girls 8 (derived): hip 27.75, hip depth 5.25, maxi 33 in; band 5 stitches = 1.4286 in
    // rows = round((33 − 1.4286) × 4 = 126.3) = 126; hip rows = round((5.25 − 1.4286) × 4 = 15.29) = 15
    // top rows = max(15 + 2, round(126 / 3) = 42) = 42; the other 84 spread in two: 42, 42
    expect([pieces.skirt_front.rows, pieces.skirt_tier2.rows, pieces.skirt_tier3.rows]).toEqual([42, 42, 42]);
    // hip quarter = round((27.75 + 1.5) × 3.5 / 4 = 25.59) = 26, the top panel's width all the way
    expect(pieces.skirt_front.counts.hip_sts).toBe(26);
    // tier 2 = round(2 × 26 × 1.35 = 70.2) = 70; tier 3 = round(70 × 1.35 = 94.5) = 94 (half to even)
    expect([pieces.skirt_tier2.cols, pieces.skirt_tier3.cols]).toEqual([70, 94]);
    expect(pieces.skirt_tier2.matchPoints.gather_to).toBe(52);
    expect(pieces.skirt_tier3.matchPoints.gather_to).toBe(70);
    const schedule = pieces.skirt_tier3.matchPoints.gather_schedule as number[];
    expect([schedule.length, schedule.reduce((a, b) => a + b, 0)]).toEqual([70, 94]);
  });

  it("keeps a maxi's top panel straight from the hip and gathers the body to the waist in its waistband", () => {
    const pieces = byId({ size: "M", skirtStyle: "tiered", skirtLength: "maxi" }, womensSkirtEngine);
    const top = pieces.skirt_front;
    expect(new Set(top.rowCounts)).toEqual(new Set([top.counts.hip_sts]));
    const band = pieces.skirt_waistband.matchPoints;
    // the body's edge is four hip quarters, the waistband four waist quarters
    expect(band.body_edge_stitches).toBe(4 * top.counts.hip_sts);
    expect(band.waist_target_stitches).toBeLessThan(band.body_edge_stitches as number);
    const gather = band.waist_gather_schedule as number[];
    expect([gather.length * 4, gather.reduce((a, b) => a + b, 0) * 4]).toEqual([
      band.waist_target_stitches,
      band.body_edge_stitches,
    ]);
  });

  it("gives each tier its assembly step with export metadata", () => {
    const draft = womensSkirtEngine.draft({ size: "M", skirtStyle: "tiered", exportMetadata: true });
    const steps = draft.pieces.flatMap((piece) => piece.assemblySteps ?? []);
    const [tier2, tier3] = draft.pieces.filter((piece) => piece.id.startsWith("skirt_tier"));
    expect(
      steps.map((step) => [step.key, step.params?.name, step.params?.lower, step.params?.upper, step.pieceIds]),
    ).toEqual([
      [
        "assembly.skirtTier",
        "Middle tier panel",
        tier2.cols,
        tier2.matchPoints.gather_to,
        ["skirt_tier2", "skirt_front", "skirt_back"],
      ],
      [
        "assembly.skirtTier",
        "Lower tier panel",
        tier3.cols,
        tier3.matchPoints.gather_to,
        ["skirt_tier3", "skirt_tier2"],
      ],
    ]);
    expect(steps[0].params?.schedule).toBe((tier2.matchPoints.gather_schedule as number[]).join(", "));
  });
});

describe("every skirt", () => {
  it.each([womensSkirtEngine, girlsSkirtEngine].map((engine) => [engine.id, engine] as const))(
    "%s drafts every size in every style and length",
    (_, engine) => {
      for (const size of engine.sizes) {
        for (const skirtStyle of SKIRT_STYLES) {
          for (const skirtLength of SKIRT_LENGTHS) {
            const draft = engine.draft({ size, skirtStyle, skirtLength });
            const name = `${size} ${skirtStyle} ${skirtLength}`;
            expect(draft.pieces.map((piece) => piece.id).slice(0, 2), name).toEqual(["skirt_front", "skirt_back"]);
            expect(draft.pieceCount, name).toBe(skirtStyle === "tiered" ? 9 : 5);
            for (const piece of draft.pieces) {
              expect(piece.cols <= 1000 && piece.rows <= 1000, `${name} ${piece.id}`).toBe(true);
              expect(
                piece.profile.flat().every(([start, end]) => end > start),
                `${name} ${piece.id}`,
              ).toBe(true);
            }
            const front = draft.pieces[0];
            // a pencil hem is never narrower than its waist
            if (skirtStyle === "pencil") expect(front.counts.base_sts).toBeGreaterThanOrEqual(front.counts.waist_sts);
          }
        }
      }
    },
  );

  it("meets the front and back quarter panels' hip notches, the seam distance the side seam to the hip", () => {
    const pieces = byId({ size: "M", skirtStyle: "aLine", skirtLength: "knee" }, womensSkirtEngine);
    const [front, back] = [pieces.skirt_front.notches[0], pieces.skirt_back.notches[0]];
    expect([front.id, front.kind, front.meets, back.id, back.kind, back.meets]).toEqual([
      ...["skirt_front_hip", "single", "skirt_back_hip"],
      ...["skirt_back_hip", "double", "skirt_front_hip"],
    ]);
    const panel = pieces.skirt_front;
    const hipRow = panel.matchPoints.hip_row as number;
    expect([front.row, front.col]).toEqual([hipRow, panel.intervals[hipRow - 1][0][1] - 1]);
    expect(panel.qty + pieces.skirt_back.qty).toBe(4);
    // an A-line flares: the side seam to the hip is longer than its rows alone
    expect(front.seamDistanceFromUnderarm!).toBeGreaterThan((hipRow - 1) / 4);
    expect(front.seamDistanceFromUnderarm).toBe(back.seamDistanceFromUnderarm);
  });

  it("defaults the length by style and lists the export names", () => {
    const rows = (style: string) => womensSkirtEngine.draft({ size: "M", skirtStyle: style }).finished.length;
    // A-line mini 18, tiered maxi 38, pencil knee 27 (to the nearest row)
    expect([rows("aLine"), rows("tiered"), rows("pencil")].map(Math.round)).toEqual([18, 38, 27]);
    const fields = womensSkirtEngine.draft({ size: "M", exportMetadata: true }).measurementFields!;
    expect(fields.slice(0, 4).map((field) => [field.meaning, field.label])).toEqual([
      ["waistCircumference", "Waist circumference"],
      ["hipCircumference", "Hip circumference"],
      ["hemCircumference", "Hem circumference"],
      ["length", "Length"],
    ]);
  });

  it("gives the published rows as they are and derives the rest between them", () => {
    const womens = SKIRT_TABLE.shapes["skirt-womens"].sizes;
    expect(womens.filter((row) => !row.derived).map((row) => [row.code, row.waist, row.hip, row.hipDepth])).toEqual([
      ["XS", 23.5, 33.5, 7.5],
      ["M", 29, 39, 8],
      ["3XL", 44.5, 54.5, 9],
    ]);
    // L a quarter of the way from M to 3XL: 29 + 15.5 / 4 = 32.875, 131.5 quarters → 132 (half to even)
    expect(womens[3]).toMatchObject({ code: "L", waist: 33, hip: 43, hipDepth: 8.25, derived: true });
    expect(() => womensSkirtEngine.prefill("2")).toThrow("There is no size called 2.");
  });
});

describe("skirt validation", () => {
  const issue = (input: GarmentInput, code: string) => {
    const { errors, warnings } = girlsSkirtEngine.validate(input);
    return [...errors, ...warnings].find((found) => found.code === code);
  };
  const at = (extra: Partial<GarmentInput>): GarmentInput => ({ size: "8", ...extra });

  it.each([
    [at({ size: "XS" }), "unknownSize", ["size"]],
    [at({ fit: "snug" }), "fitUnavailable", ["fit"]],
    [at({ stitch: "hdc" }), "stitchUnavailable", ["stitch"]],
    [at({ skirtStyle: "bubble" }), "skirtStyle", ["skirtStyle"]],
    [at({ skirtLength: "ankle" }), "skirtLength", ["skirtLength"]],
    [at({ measurements: { hipDepth: 21 } }), "absurd", ["hipDepth"]],
    [at({ gauge: { stitchesPer4in: 7, rowsPer4in: 16 } }), "skirtGauge", ["gauge"]],
    [at({ measurements: { hip: 20 } }), "skirtRatio", ["hip", "waist"]],
    [
      // the waistband round 80.4 in × 12.5 rib rows an inch: 1005 rows
      at({ gauge: { stitchesPer4in: 40, rowsPer4in: 40 }, measurements: { waist: 80, hip: 80 } }),
      "skirtGrid",
      ["gauge", "hip", "skirtLength"],
    ],
    [at({ measurements: { hipDepth: 1 } }), "skirtGeometry", ["hipDepth", "lengthAdjust", "gauge"]],
  ] as const)("%#: gives its code, fields and message", (input, code, fields) => {
    const found = issue(input, code);
    expect(found?.fields).toEqual(fields);
    expect(found?.message).toBe(
      englishGarmentWording.text(`issue.${code}`, { ...found?.params, ...fieldLabels(fields, englishGarmentWording) }),
    );
  });

  it("refuses too few rows below the hip before dividing by them", () => {
    // girls 2 mini 0.5 in shorter: round((9.5 − 1.43) × 4) = 32 rows, and a hip 9.5 in deep as many hip rows
    const { errors } = girlsSkirtEngine.validate({
      size: "2",
      skirtLength: "mini",
      lengthAdjust: -0.5,
      measurements: { hipDepth: 9.5 },
    });
    expect(errors.map((error) => error.code)).toEqual(["skirtGeometry"]);
  });
});
