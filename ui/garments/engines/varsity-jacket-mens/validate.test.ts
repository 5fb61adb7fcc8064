import fc from "fast-check";
import { describe, expect, it } from "vitest";
import type { DraftIssue, GarmentInput } from "../../framework";
import { englishGarmentWording as wording } from "../../wording";
import { MENS_JACKET_BODY_FIELDS, MENS_JACKET_TABLE, mensJacketPrefill, validateMensJacket } from ".";

const validate = (input: unknown) => validateMensJacket(input as GarmentInput);
const brief = ({ code, fields, params, suggested }: DraftIssue) => ({
  code,
  fields,
  params,
  ...(suggested !== undefined && { suggested }),
});

function deepFreeze<T>(value: T): T {
  if (typeof value === "object" && value !== null) {
    Object.values(value).forEach(deepFreeze);
    Object.freeze(value);
  }
  return value;
}

describe("the size table's own numbers", () => {
  it.each(MENS_JACKET_TABLE.sizes)("raise nothing for %s, alone or all together", (size) => {
    const defaults = mensJacketPrefill(size);
    const variants = [
      { size },
      ...MENS_JACKET_BODY_FIELDS.map((field) => ({ size, measurements: { [field]: defaults[field] } })),
      { size, measurements: defaults },
    ];
    for (const input of variants) expect(validate(input), JSON.stringify(input)).toEqual({ errors: [], warnings: [] });
  });
});

describe("the jacket's errors", () => {
  it.each<[string, unknown, [code: string, fields: string[], message: string][]]>([
    [
      "an unknown size, and nothing else checked",
      { size: "XXL", fit: "tailored", stitch: "hdc", gauge: { stitchesPer4in: 41, rowsPer4in: 16 } },
      [["unknownSize", ["size"], "There is no size called XXL."]],
    ],
    ["an unknown fit", { size: "M", fit: "tailored" }, [["fitUnknown", ["fit"], "There is no fit called tailored."]]],
    [
      "a fit still to come",
      { size: "M", fit: "snug" },
      [["fitUnavailable", ["fit"], "The snug fit is coming soon. Classic fit is ready."]],
    ],
    [
      "a stitch still to come",
      { size: "M", stitch: "hdc" },
      [["stitchUnavailable", ["stitch"], "The hdc version is coming soon. Single crochet (sc) is ready."]],
    ],
    [
      "a fit and a stitch both wrong",
      { size: "M", fit: "roomy", stitch: "dc" },
      [
        ["fitUnavailable", ["fit"], "The roomy fit is coming soon. Classic fit is ready."],
        ["stitchUnknown", ["stitch"], "There is no stitch called dc."],
      ],
    ],
    [
      "a measurement over 100 in that the shared check let through",
      { size: "M", measurements: { chest: 100.5, hips: 101 } },
      [
        ["absurd", ["chest"], "Chest of 100.5 in looks wrong (over 100 in). Did you type centimeters?"],
        ["absurd", ["hips"], "Hips of 101 in looks wrong (over 100 in). Did you type centimeters?"],
      ],
    ],
    [
      "an upper arm as big as the chest",
      { size: "M", measurements: { upperArm: 39 } },
      [
        [
          "biggerThanChest",
          ["upperArm", "chest"],
          "Upper arm can't be as big as the chest (39 in). Check Upper arm and Chest.",
        ],
      ],
    ],
    [
      "a cross back and an armhole bigger than the chest",
      { size: "M", measurements: { chest: 20, crossBack: 21, armholeDepth: 20 } },
      [
        [
          "biggerThanChest",
          ["crossBack", "chest"],
          "Cross back can't be as big as the chest (20 in). Check Cross back and Chest.",
        ],
        [
          "biggerThanChest",
          ["armholeDepth", "chest"],
          "Armhole depth can't be as big as the chest (20 in). Check Armhole depth and Chest.",
        ],
      ],
    ],
  ])("%s", (_, input, expected) => {
    const { errors, warnings } = validate(input);
    expect(errors.map(({ code, fields, message }) => [code, fields, message])).toEqual(expected);
    expect(errors.every((error) => error.severity === "error")).toBe(true);
    expect(warnings).toEqual([]);
  });

  it("ends with the measurements and the gauge: the drafted shapes are not checked yet", () => {
    // A back neck band deeper than the neck and a cross back wider than the chest, which leaves the
    // shoulders a negative drop: both are for the drafting checks to refuse.
    const { errors, warnings } = validate({ size: "M", backNeckBand: { height: 30 }, measurements: { crossBack: 25 } });
    expect(errors).toEqual([]);
    expect(warnings.map((warning) => [warning.code, warning.fields[0]])).toEqual([["unlikelyHigh", "crossBack"]]);
  });

  it("stops at a shared check's error, returned as it is", () => {
    const input = { size: "XXL", lengthAdjust: 7 };
    expect(validate(input)).toEqual({
      errors: [expect.objectContaining({ code: "adjustOutOfRange", fields: ["lengthAdjust"] })],
      warnings: [],
    });
  });
});

describe("the gauge", () => {
  const RANGE =
    "Use a gauge of 6 to 40 stitches and 4 to 48 rows per 4 in. Check your swatch counts before continuing.";
  const INVALID = "Enter the stitches and the rows in 4 in. Both must be more than zero.";
  const unlikely = (stitches: number, rows: number) =>
    `${stitches} stitches and ${rows} rows in 4 in is unusual (usual: 8 to 24 stitches, 8 to 30 rows). Check your swatch. The pattern is made to the numbers you gave.`;

  const range = ["gaugeRange", { sLo: 6, sHi: 40, rLo: 4, rHi: 48 }, RANGE] as const;
  const invalid = ["gaugeInvalid", {}, INVALID] as const;

  it.each<[string, unknown, readonly [string, Record<string, number>, string]]>([
    ["41 stitches", { stitchesPer4in: 41, rowsPer4in: 16 }, range],
    ["49 rows", { stitchesPer4in: 14, rowsPer4in: 49 }, range],
    ["5.9 stitches", { stitchesPer4in: 5.9, rowsPer4in: 16 }, range],
    ["0 stitches", { stitchesPer4in: 0, rowsPer4in: 16 }, invalid],
    ["NaN rows", { stitchesPer4in: 14, rowsPer4in: NaN }, invalid],
    ["negative rows", { stitchesPer4in: 14, rowsPer4in: -16 }, invalid],
    ["stitches as text", { stitchesPer4in: "14", rowsPer4in: 16 }, invalid],
    ["no rows", { stitchesPer4in: 14 }, invalid],
  ])("of %s is an error", (_, gauge, [code, params, message]) => {
    expect(validate({ size: "M", gauge })).toEqual({
      errors: [{ severity: "error", code, fields: ["gauge"], params, message }],
      warnings: [],
    });
  });

  it.each([
    [25, 16],
    [40, 48],
    [6, 4],
    [14, 7.5],
  ])("of %d stitches and %d rows is only unusual", (stitches, rows) => {
    expect(validate({ size: "M", gauge: { stitchesPer4in: stitches, rowsPer4in: rows } })).toEqual({
      errors: [],
      warnings: [
        {
          severity: "warning",
          code: "gaugeUnlikely",
          fields: ["gauge"],
          params: { stitches, rows, sLo: 8, sHi: 24, rLo: 8, rHi: 30 },
          message: unlikely(stitches, rows),
        },
      ],
    });
  });

  it("raises nothing at the edges of the usual window", () => {
    for (const gauge of [
      { stitchesPer4in: 8, rowsPer4in: 8 },
      { stitchesPer4in: 24, rowsPer4in: 30 },
    ]) {
      expect(validate({ size: "M", gauge })).toEqual({ errors: [], warnings: [] });
    }
  });

  it("does not keep the measurement warnings back, as a bad measurement does", () => {
    const { errors, warnings } = validate({
      size: "M",
      fit: "snug",
      gauge: { stitchesPer4in: 41, rowsPer4in: 16 },
      measurements: { neckToWrist: 43 },
    });
    expect(errors.map((error) => error.code)).toEqual(["fitUnavailable", "gaugeRange"]);
    expect(warnings.map((warning) => warning.code)).toEqual(["unlikelyAbsolute"]);
    const stopped = validate({ size: "M", measurements: { neckToWrist: 43, upperArm: 39 } });
    expect(stopped.warnings).toEqual([]);
  });
});

describe("the jacket's warnings", () => {
  // For a 40.3 in chest: upper arm 10.881 to 16.523 in, cross back 13.702 to 20.15, armhole depth 7.657 to
  // 11.284, waist 32.3 to 44.3 and hips 35.3 to 46.3; the size's other measurements sit inside them all.
  const chest = 40.3;
  const forChest = (field: string, value: number, low: boolean, lo: number, hi: number, suggested: number) => ({
    code: low ? "unlikelyLow" : "unlikelyHigh",
    fields: [field],
    params: { value, lo, hi, chest },
    suggested,
  });

  it.each([
    // 0.333 × 40.3 = 13.4199 → 13.5
    ["upperArm", 10.8, true, 10.88, 16.52, 13.5],
    // A big upper arm, or a shallow armhole, also leaves the sleeve too narrow to move in.
    ["upperArm", 16.6, false, 10.88, 16.52, 13.5, ["sleeveRoomRequired"]],
    // 0.43 × 40.3 = 17.329 → 17.25
    ["crossBack", 13.5, true, 13.7, 20.15, 17.25],
    ["crossBack", 20.25, false, 13.7, 20.15, 17.25],
    // 0.2375 × 40.3 = 9.57125 → 9.5
    ["armholeDepth", 7.5, true, 7.66, 11.28, 9.5, ["sleeveRoomRequired"]],
    ["armholeDepth", 11.5, false, 7.66, 11.28, 9.5],
    // 40.3 − 6 and 40.3 + 1
    ["waist", 32, true, 32.3, 44.3, 34.3],
    ["waist", 44.5, false, 32.3, 44.3, 34.3],
    ["hips", 35, true, 35.3, 46.3, 41.3],
    ["hips", 46.5, false, 35.3, 46.3, 41.3],
  ])("for %s of %d", (field, value, low, lo, hi, suggested, errorCodes: string[] = []) => {
    const { errors, warnings } = validate({ size: "M", measurements: { chest, [field]: value } });
    expect(errors.map((error) => error.code)).toEqual(errorCodes);
    expect(warnings.map(brief)).toEqual([forChest(field, value, low, lo, hi, suggested)]);
  });

  it("say what is unusual in the maker's words", () => {
    const [low] = validate({ size: "M", measurements: { chest, upperArm: 10.8 } }).warnings;
    expect(low.message).toBe(
      "Upper arm of 10.8 in is smaller than usual for a 40.3 in chest (usual: 10.88 to 16.52 in). Check this measurement before making the pattern.",
    );
    const [high] = validate({ size: "M", measurements: { chest, hips: 46.5 } }).warnings;
    expect(high.message).toBe(
      "Hips of 46.5 in is bigger than usual for a 40.3 in chest (usual: 35.3 to 46.3 in). Check this measurement before making the pattern.",
    );
  });

  it("flag a chest and an arm unusual in themselves, then everything the small chest makes big", () => {
    const { errors, warnings } = validate({ size: "M", measurements: { chest: 25, neckToWrist: 43 } });
    expect(errors).toEqual([]);
    expect(warnings.slice(0, 2)).toEqual([
      {
        severity: "warning",
        code: "unlikelyAbsolute",
        fields: ["chest"],
        params: { value: 25, lo: 26, hi: 70 },
        message: "Chest of 25 in is outside the usual 26 to 70 in. Check this measurement before making the pattern.",
      },
      {
        severity: "warning",
        code: "unlikelyAbsolute",
        fields: ["neckToWrist"],
        params: { value: 43, lo: 27, hi: 42 },
        message:
          "Neck to wrist of 43 in is outside the usual 27 to 42 in. Check this measurement before making the pattern.",
      },
    ]);
    expect(warnings.slice(2).map((warning) => [warning.code, warning.fields[0]])).toEqual([
      ["unlikelyHigh", "upperArm"],
      ["unlikelyHigh", "crossBack"],
      ["unlikelyHigh", "armholeDepth"],
      ["unlikelyHigh", "waist"],
      ["unlikelyHigh", "hips"],
    ]);
  });

  it("raise nothing on the edges of the windows", () => {
    const measurements = { chest: 40, crossBack: 20, waist: 32, hips: 46, neckToWrist: 42 };
    expect(validate({ size: "M", measurements })).toEqual({ errors: [], warnings: [] });
  });
});

describe("any input", () => {
  // Mostly what the form sends, so that most inputs pass the shared checks and reach the jacket's own;
  // now and then text for a number, a negative or huge value, NaN, or nothing at all.
  const junk = fc.oneof(
    fc.double(),
    fc.constantFrom(0, -1, 1e308, -1e308),
    fc.string({ maxLength: 4 }),
    fc.constant(null),
  );
  const often = <T>(usual: fc.Arbitrary<T>) =>
    fc.oneof({ arbitrary: usual, weight: 6 }, { arbitrary: junk, weight: 1 });
  const inches = (min: number, max: number) =>
    often(fc.oneof(fc.double({ min, max, noNaN: true }), fc.integer({ min: Math.ceil(min), max: Math.floor(max) })));
  const oneOf = (...texts: string[]) => often(fc.constantFrom(...texts));
  const keyed = (keys: readonly string[], value: fc.Arbitrary<unknown>) =>
    often(fc.dictionary(fc.constantFrom(...keys), value, { maxKeys: keys.length }));
  const nearInput = fc.record(
    {
      size: oneOf(...MENS_JACKET_TABLE.sizes, "XXL", "__proto__", "toString"),
      fit: oneOf("classic", "snug", "roomy", "tailored", "constructor"),
      stitch: oneOf("sc", "hdc", "dc"),
      measurements: keyed([...MENS_JACKET_BODY_FIELDS, "bust", "__proto__", "constructor"], inches(0.5, 130)),
      gauge: often(fc.record({ stitchesPer4in: inches(-5, 60), rowsPer4in: inches(-5, 60) })),
      lengthAdjust: inches(-6, 6),
      sleeveAdjust: inches(-6, 6),
    },
    { requiredKeys: [] },
  );

  it("is validated without throwing, every issue known to the wording and filled in", () => {
    fc.assert(
      fc.property(fc.oneof(fc.jsonValue(), nearInput), (input) => {
        const { errors, warnings } = validate(deepFreeze(input));
        for (const issue of [...errors, ...warnings]) {
          expect(wording.text(`issue.${issue.code}`)).not.toBe(`issue.${issue.code}`);
          expect(issue.message).not.toMatch(/\{field\d*\}/);
        }
      }),
      { numRuns: 2000 },
    );
  });
});

describe("the checks of the drafted shapes", () => {
  const tallRows = { stitchesPer4in: 14, rowsPer4in: 48 };
  const codes = (input: unknown) => validate(input).errors.map(brief);
  const tooLarge = (piece: string) => ({
    code: "chartTooLarge",
    fields: ["gauge", "lengthAdjust", "neckToWrist", "chest"],
    params: { piece, max: 1000 },
  });

  it.each<[string, unknown, string]>([
    // (100 + 1 − 12 − 2.75) × 12 rows an inch is 1035 sleeve rows.
    ["a long arm at 48 rows", { size: "M", gauge: tallRows, measurements: { neckToWrist: 100 } }, "Sleeve"],
    // 98.75 in of waistband at 15 rib rows an inch.
    ["a wide waist at 48 rows", { size: "M", gauge: tallRows, measurements: { waist: 100, hips: 100 } }, "Waistband"],
    [
      "both, the sleeve first",
      { size: "M", gauge: tallRows, measurements: { neckToWrist: 100, waist: 100, hips: 100, upperArm: 38 } },
      "Sleeve",
    ],
  ])("names the first chart over 1000 stitches or rows, and stops there: %s", (_, input, piece) => {
    expect(codes(input)).toEqual([tooLarge(piece)]);
    expect(validate(input).errors[0].message).toBe(
      `The ${piece} chart would be too large. Each piece can have up to 1000 stitches across and 1000 rows. Check your gauge, measurements and length adjustments.`,
    );
  });

  it("wants a sleeve 5 in bigger around than the upper arm", () => {
    const { errors, warnings } = validate({ size: "M", measurements: { upperArm: 16.6 } });
    expect(errors.map(brief)).toEqual([
      { code: "sleeveRoomRequired", fields: ["upperArm"], params: { bicep: 19.84, minimum: 21.6 } },
    ]);
    expect(errors[0].message).toMatch(
      /^The sleeve is 19.84 in around, but your upper arm needs a sleeve at least 21.6 in/,
    );
    expect(warnings.map((warning) => warning.code)).toEqual(["unlikelyHigh"]);
  });

  it.each([
    [23.9, []],
    [24, ["backNeckBandInvalid"]],
  ])("holds a back neck band of %d in to the body's 24 in above the waistband", (height, expected) => {
    expect(validate({ size: "M", backNeckBand: { height } }).errors.map((error) => error.code)).toEqual(expected);
  });

  it("leaves the shape checks out while another error stands", () => {
    expect(codes({ size: "M", fit: "snug", measurements: { upperArm: 16.6 } }).map((issue) => issue.code)).toEqual([
      "fitUnavailable",
    ]);
  });
});
