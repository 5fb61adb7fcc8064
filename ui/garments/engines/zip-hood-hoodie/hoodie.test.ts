import { describe, expect, it } from "vitest";
import type { DraftPiece, GarmentInput } from "../../framework";
import { englishGarmentWording } from "../../wording";
import {
  buildHoodAndMask,
  HOODIE_TABLE,
  hoodieEngine,
  hoodieGeometry,
  hoodieInputs,
  hoodieLettering,
  hoodOf,
  type HoodMeasures,
  type HoodPieces,
  type LetteringLayout,
} from ".";
import { largestLetters } from "./testing/largest";

const thrownBy = (act: () => unknown) => {
  try {
    act();
  } catch (error) {
    return error;
  }
  return undefined;
};
const piece = (pieces: readonly DraftPiece[], id: string) => pieces.find((p) => p.id === id)!;
const LIMITS: Readonly<Record<string, number>> = {
  back: 500,
  front_left: 500,
  front_right: 500,
  sleeve: 500,
  kangaroo_left: 500,
  kangaroo_right: 500,
  hem_rib: 1000,
  cuff: 1000,
  zip_placket: 1000,
};

describe("drafting every size", () => {
  const cases = HOODIE_TABLE.sizes.flatMap((size) => [
    [`${size} without letters`, { size }] as const,
    [`${size} with each area's most letters`, largestLetters(size)] as const,
  ]);

  it.each(cases)("drafts %s within the limits", (_, input) => {
    const draft = hoodieEngine.draft({ ...input, chartOrientation: "asWorn" });
    for (const p of draft.pieces) {
      expect(
        p.profile.every((row) => row.length > 0 && row.every(([a, b]) => b > a)),
        p.id,
      ).toBe(true);
      if (LIMITS[p.id]) expect(Math.max(p.cols, p.rows), p.id).toBeLessThanOrEqual(LIMITS[p.id]);
      if (p.construction === "band" && p.id !== "zip_placket") expect(p.rows % 2, p.id).toBe(0);
    }
    const letters = draft.pieces.filter((p) => p.id.startsWith("hoodie_letter_"));
    const typed = ["letterChest", "letterHood", "letterHoodBack", "letterSleeve"];
    expect(letters).toHaveLength(
      typed.reduce((sum, key) => sum + ((input as Record<string, string>)[key] ?? "").length, 0),
    );
    for (const side of ["left", "right"]) {
      const mask = piece(draft.pieces, `mask_${side}`);
      const front = piece(draft.pieces, `front_${side}`);
      const join = mask.frontNeckAttachment!;
      expect(join.frontPieceId).toBe(`front_${side}`);
      expect(join.edgeStitches).toBe(front.rowCounts.at(-1));
      expect(join.advances.filter((a) => a >= 0).reduce((sum, a) => sum + a, 0)).toBe(join.edgeStitches);
    }
  });

  it("puts each size's chest letters on the chest, hood letters under the hood's top", () => {
    for (const size of HOODIE_TABLE.sizes) {
      const draft = hoodieEngine.draft(largestLetters(size));
      const hoodHeight = piece(draft.pieces, "hood_left").finished.height;
      for (const p of draft.pieces.filter((one) => one.id.startsWith("hoodie_letter_hood"))) {
        const { yIn, heightIn } = p.matchPoints.placement as Record<string, number>;
        expect(yIn + heightIn, p.id).toBeCloseTo(hoodHeight - 0.25, 12);
      }
    }
  });
});

describe("the hoodie's edge cases", () => {
  it.each([
    ["XS", 15], // W = (32 + 6) / 2 = 19: 19 − 4
    ["M", 16], // W = 23: held to 16
  ])("gives %s with no text no letter pieces and a chest area of min(16, W − 4)", (size, width) => {
    const inputs = hoodieInputs({ size })!;
    const g = hoodieGeometry(inputs);
    const layout = hoodieLettering(inputs, g, hoodOf(inputs, g) as HoodPieces) as LetteringLayout;
    expect(layout.pieces).toEqual([]);
    expect(layout.areas.chest.width).toBe(width);
    expect(hoodieEngine.draft({ size }).pieces.some((p) => p.id.startsWith("hoodie_letter_"))).toBe(false);
  });

  it("splits AB 1 about the zip: A and B left of it, 1 right, the blank no piece", () => {
    const draft = hoodieEngine.draft({ size: "M", letterChest: "AB 1", exportMetadata: true });
    const letters = draft.pieces.filter((p) => p.id.startsWith("hoodie_letter_"));
    expect(letters.map((p) => [p.id, p.matchPoints.character])).toEqual([
      ["hoodie_letter_chest_1", "A"],
      ["hoodie_letter_chest_2", "B"],
      ["hoodie_letter_chest_4", "1"],
    ]);
    const x = letters.map((p) => (p.matchPoints.placement as Record<string, number>).xIn);
    const clearance = 3 / 4;
    expect([x[0] + 2 < -clearance, x[1] + 2 <= -clearance, x[2] >= clearance]).toEqual([true, true, true]);
    expect(letters.map((p) => p.assemblySteps)).toEqual([
      [
        expect.objectContaining({
          key: "assembly.appliquePatch",
          params: { character: "A", target: "Right front", area: "chest" },
        }),
      ],
      [
        expect.objectContaining({
          pieceIds: ["hoodie_letter_chest_2", "front_right"],
          sewnPieceIds: ["hoodie_letter_chest_2"],
        }),
      ],
      [expect.objectContaining({ params: { character: "1", target: "Left front", area: "chest" } })],
    ]);
    expect(hoodieEngine.draft({ size: "M", letterChest: "AB 1" }).pieces.some((p) => p.assemblySteps)).toBe(false);
  });

  it("sews hood letters onto both hood panels and says the hood back in words", () => {
    const draft = hoodieEngine.draft({ size: "M", letterHoodBack: "Z", exportMetadata: true });
    expect(piece(draft.pieces, "hoodie_letter_hoodBack_1").assemblySteps![0].params).toEqual({
      character: "Z",
      target: "Left hood side, Right hood side",
      area: "hood back",
    });
  });

  it("makes the sleeve's raglan edge the body's seam, and refuses an arm whose bicep outgrows it", () => {
    const draft = hoodieEngine.draft({ size: "M" });
    expect(piece(draft.pieces, "sleeve").finished.raglan_edge).toBeCloseTo(draft.finished.raglanSeam, 3);
    // Upper arm 30: (33 − 4) / 2 = 14.5 is longer than the 12.65 in seam.
    const { errors } = hoodieEngine.validate({ size: "M", measurements: { upperArm: 30 } });
    expect(errors.map((issue) => [issue.code, issue.fields])).toEqual([
      ["hoodieGeometry", ["upperArm", "armholeDepth", "neckToWrist", "lengthAdjust"]],
    ]);
  });

  it("buys an even zip at least 2 in longer than the zip worked", () => {
    for (const size of HOODIE_TABLE.sizes) {
      for (const lengthAdjust of [-6, -2.3, 0, 1.7, 6]) {
        const { zipLength, zipBuyLength } = hoodieGeometry(hoodieInputs({ size, lengthAdjust })!);
        expect(zipBuyLength % 2).toBe(0);
        expect(zipBuyLength - zipLength).toBeGreaterThanOrEqual(2);
        expect(zipBuyLength - zipLength).toBeLessThan(4);
      }
    }
  });
});

describe("the hood and mask builder", () => {
  const inputs = hoodieInputs({ size: "M" })!;
  const g = hoodieGeometry(inputs);
  const measures: HoodMeasures = {
    headCircumference: 23,
    neckWidth: g.neckWidth,
    neckDepth: 0,
    hoodNeckline: g.hoodNeckline,
    maskNeckline: g.maskNeckline,
    maskHeight: 8,
    eyeGap: 1.5,
    gauge: inputs.gauge,
    ribGauge: inputs.ribGauge,
    frontEdgeStitches: 13,
  };

  it.each([
    ["a head of no size", { headCircumference: 0 }, "hoodieHeadMeasurement"],
    ["a negative neck depth", { neckDepth: -1 }, "hoodieHeadMeasurement"],
    ["a gauge of no rows", { ribGauge: { stitchesPer4in: 14, rowsPer4in: 0 } }, "hoodieHeadGauge"],
    ["a mask neckline longer than the hood's", { maskNeckline: 20 }, "hoodieHeadNeckline"],
    ["no mask neckline", { maskNeckline: 0 }, "hoodieHeadNeckline"],
    ["a mask too tall for any hood to rise above", { maskHeight: 1e17 }, "hoodieHeadEyeGap"],
    ["a head too big to chart", { headCircumference: 2000 }, "hoodieHeadGrid"],
  ] as const)("refuses %s", (_, change, code) => {
    expect(buildHoodAndMask({ ...measures, ...change })).toBe(code);
  });

  it("mirrors the right hood panel and takes the right mask's rows in reverse", () => {
    const built = buildHoodAndMask(measures) as HoodPieces;
    const width = built.hoodLeft.cols;
    expect(built.hoodRight.profile).toEqual(built.hoodLeft.profile.map(([[a, b]]) => [[width - b, width - a]]));
    expect(built.maskRight.profile).toEqual([...built.maskLeft.profile].reverse());
    expect(built.maskRight.matchPoints.frontPieceId).toBe("front_right");
    expect(built.border).toMatchObject({ cols: 3, rows: 108, matchPoints: { noCords: 1 } });
  });
});

describe("validating the hoodie", () => {
  const codes = (input: GarmentInput) => {
    const { errors, warnings } = hoodieEngine.validate(input, englishGarmentWording);
    return {
      errors: errors.map((issue) => [issue.code, issue.fields]),
      warnings: warnings.map((issue) => [issue.code, issue.fields]),
    };
  };

  it.each([
    ["a letter not drawn", { letterChest: "CAFÉ" }, [["hoodieLetteringCharacters", ["letterChest"]]], []],
    ["a mark not drawn", { letterHood: "HI!" }, [["hoodieLetteringCharacters", ["letterHood"]]], []],
    ["33 characters", { letterSleeve: "A".repeat(33) }, [["hoodieLetters", ["letterSleeve"]]], []],
    [
      "a sleeve text too long for its patch",
      { letterSleeve: "AB" },
      [["hoodieLetteringOverflow", ["letterSleeve"]]],
      [],
    ],
    [
      "a head of 25.5 only as a warning",
      { measurements: { headCircumference: 25.5 } },
      [],
      [["hoodieHeadEstimate", ["headCircumference"]]],
    ],
    ["a head of 27", { measurements: { headCircumference: 27 } }, [["hoodieHead", ["headCircumference"]]], []],
    ["a mask of 3", { measurements: { maskHeight: 3 } }, [["hoodieFace", ["maskHeight"]]], []],
    ["an eye gap of 4", { measurements: { eyeGap: 4 } }, [["hoodieFace", ["eyeGap"]]], []],
    ["a gauge of 31", { gauge: { stitchesPer4in: 31, rowsPer4in: 16 } }, [["hoodieGauge", ["gauge"]]], []],
    [
      "a body too long to chart",
      { gauge: { stitchesPer4in: 30, rowsPer4in: 30 }, measurements: { backWaistLength: 90 } },
      [["hoodieGrid", ["gauge", "lengthAdjust"]]],
      [],
    ],
    [
      "a neck to wrist too short for the sleeve",
      { measurements: { neckToWrist: 20 } },
      [["hoodieGeometry", ["upperArm", "armholeDepth", "neckToWrist", "lengthAdjust"]]],
      [],
    ],
    ["a size it has not", { size: "6X" }, [["unknownSize", ["size"]]], []],
    ["a fit it has not", { fit: "snug" }, [["fitUnavailable", ["fit"]]], []],
  ])("reports %s", (_, change, errors, warnings) => {
    expect(codes({ size: "M", ...change } as GarmentInput)).toEqual({ errors, warnings });
  });

  it("checks the gauge before the head and the face, and stops there", () => {
    const { errors } = codes({
      size: "M",
      gauge: { stitchesPer4in: 40, rowsPer4in: 16 },
      measurements: { headCircumference: 30, maskHeight: 2, upperArm: 40 },
    });
    expect(errors.map(([code]) => code)).toEqual(["hoodieGauge", "hoodieHead", "hoodieFace"]);
  });

  it("refuses to draft on the first error, naming it", () => {
    expect(thrownBy(() => hoodieEngine.draft({ size: "M", letterChest: "#1" }))).toMatchObject({
      code: "hoodieLetteringCharacters",
      fields: ["letterChest"],
    });
    expect(() => hoodieEngine.prefill("6X")).toThrow(RangeError);
  });
});
