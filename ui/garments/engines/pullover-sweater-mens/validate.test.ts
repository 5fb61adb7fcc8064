import { describe, expect, it } from "vitest";
import { DraftError, type DraftIssue, type GarmentInput } from "../../framework";
import { MENS_PULLOVER_TABLE, mensPulloverEngine, validateMensPullover } from ".";

const validate = (input: unknown) => validateMensPullover(input as GarmentInput);
const brief = ({ code, fields, message }: DraftIssue) => [code, fields, message];
const codes = (issues: readonly DraftIssue[]) => issues.map((issue) => issue.code);

describe("the pullover's gauge", () => {
  it.each<[string, GarmentInput, string[], string[]]>([
    [
      "61 stitches is an error",
      { size: "M", gauge: { stitchesPer4in: 61, rowsPer4in: 16 } },
      ["pulloverGaugeLimit"],
      [],
    ],
    ["61 rows likewise", { size: "M", gauge: { stitchesPer4in: 14, rowsPer4in: 61 } }, ["pulloverGaugeLimit"], []],
    [
      "25 stitches only a warning",
      { size: "5X", gauge: { stitchesPer4in: 25, rowsPer4in: 16 } },
      [],
      ["gaugeUnlikely"],
    ],
    ["8 / 8 silent", { size: "M", gauge: { stitchesPer4in: 8, rowsPer4in: 8 } }, [], []],
  ])("%s", (_, input, errors, warnings) => {
    const validation = validate(input);
    expect([codes(validation.errors), codes(validation.warnings)]).toEqual([errors, warnings]);
  });

  it("says how far the gauge may go", () => {
    const [error] = validate({ size: "M", gauge: { stitchesPer4in: 61, rowsPer4in: 16 } }).errors;
    expect(error.message).toBe("Enter a gauge of no more than 60 stitches and 60 rows in 4 in.");
  });
});

describe("the pullover's errors", () => {
  it.each<[string, unknown, (string | string[])[][]]>([
    [
      "a gauge of no stitches",
      { size: "M", gauge: { stitchesPer4in: 0, rowsPer4in: 16 } },
      [["gaugeInvalid", ["gauge"], "Enter the stitches and the rows in 4 in. Both must be more than zero."]],
    ],
    [
      "a cross back wider than the body",
      { size: "M", measurements: { crossBack: 22 } },
      [
        [
          "shoulderWiderThanChest",
          ["crossBack", "chest"],
          "The shoulders come out as wide as the chest. Check the Cross back and the Chest.",
        ],
      ],
    ],
    [
      "a neck as wide as the shoulders",
      { size: "M", measurements: { chest: 10, crossBack: 6 } },
      [["neckWiderThanShoulder", ["crossBack"], "The neck comes out as wide as the shoulders. Check the Cross back."]],
    ],
    [
      "an upper arm no deepening serves",
      { size: "M", measurements: { upperArm: 30 } },
      [
        [
          "sleeveRoomRequired",
          ["upperArm", "armholeDepth"],
          "The sleeve is 25.81 in around, but your upper arm needs a sleeve at least 34 in around for enough room to move. Increase the armhole depth or check your upper-arm measurement before making this pattern.",
        ],
      ],
    ],
    [
      "an armhole deeper than the body",
      { size: "M", measurements: { armholeDepth: 22 } },
      [
        [
          "pulloverArmholeTooDeep",
          ["armholeDepth", "lengthAdjust"],
          "The armhole is deeper than the body has room for. Check the Armhole depth and the Length.",
        ],
      ],
    ],
    [
      "a sleeve too short for its cap",
      { size: "M", sleeveAdjust: -6, measurements: { neckToWrist: 14 } },
      [
        [
          "sleeveTooShort",
          ["neckToWrist", "sleeveAdjust"],
          "The sleeve comes out too short to reach from the armhole. Check the Neck to wrist and the Sleeve length.",
        ],
      ],
    ],
    [
      "hips past what anyone measures",
      { size: "M", measurements: { hips: 101 } },
      [["absurd", ["hips"], "Hips of 101 in looks wrong (over 100 in). Did you type centimeters?"]],
    ],
  ])("reports %s", (_, input, expected) => {
    expect(validate(input).errors.map(brief)).toEqual(expected);
  });

  it("gives the bicep the sleeve reached and the one the arm needs, after 3 in of deepening", () => {
    const [error] = validate({ size: "M", measurements: { upperArm: 30 } }).errors;
    expect(error.params).toEqual({ bicep: 25.81, minimum: 34 });
  });

  it("calls a band with no rows too large to chart, and a cap of no rows too shallow", () => {
    // At 0.1 rows in 4 in the neckband's 2 × round(20.4 × 0.03125 / 2) rows are none, and so is the cap.
    const { errors } = validate({ size: "M", gauge: { stitchesPer4in: 14, rowsPer4in: 0.1 } });
    expect(errors.find((issue) => issue.code === "armholeTooShallow")).toMatchObject({
      fields: ["upperArm", "armholeDepth"],
      message: "The armhole is too shallow to draw a sleeve cap. Check the Upper arm.",
    });
    expect(errors.find((issue) => issue.code === "pulloverGridLimit")).toMatchObject({
      fields: ["gauge", "lengthAdjust"],
      message:
        "A piece of this pullover would be too large to chart. Each piece can have up to 1000 stitches across and 1000 rows, and each band up to 998 rows. Check your gauge and length adjustment.",
    });
  });

  it("refuses to draft or measure on the first error, and never throws while validating", () => {
    for (const input of [null, { size: 5 }, { size: "M", gauge: "14" }, { size: "M", measurements: { chest: "40" } }]) {
      expect(() => validate(input)).not.toThrow();
    }
    const input = { size: "M", measurements: { upperArm: 30 } };
    for (const run of [() => mensPulloverEngine.draft(input), () => mensPulloverEngine.finishedMeasurements(input)]) {
      expect(run).toThrow(DraftError);
      expect(() => run()).toThrow(expect.objectContaining({ code: "sleeveRoomRequired" }));
    }
  });
});

describe("the pullover's warnings", () => {
  it.each<[string, GarmentInput, (string | string[])[]]>([
    [
      "a chest outside the usual",
      { size: "5X", measurements: { chest: 65 } },
      [
        "unlikelyAbsolute",
        ["chest"],
        "Chest of 65 in is outside the usual 30 to 64 in. Check this measurement before making the pattern.",
      ],
    ],
    [
      "a thin upper arm for the chest",
      { size: "5X", measurements: { upperArm: 16 } },
      [
        "unlikelyLow",
        ["upperArm"],
        "Upper arm of 16 in is smaller than usual for a 63 in chest (usual: 17.01 to 25.83 in). Check this measurement before making the pattern.",
      ],
    ],
    [
      "a neckband that needs its stretch to pass the head",
      { size: "M" },
      [
        "pulloverHeadPass",
        ["size"],
        "The neck opening may be tight to pull over the head (24 in). Stretch a rib swatch to check before making the pattern.",
      ],
    ],
    [
      "a hem rib tight over the hips",
      { size: "5X", measurements: { hips: 75 } },
      [
        "pulloverHipPass",
        ["hips"],
        "The hem rib may be tight to pull over hips of 75 in. Stretch a rib swatch to check before making the pattern.",
      ],
    ],
  ])("warns of %s", (_, input, expected) => {
    const { errors, warnings } = validate(input);
    expect(errors).toEqual([]);
    expect(warnings.map(brief)).toContainEqual(expected);
  });

  it("raises nothing for the table's own numbers of a size whose neck passes the head", () => {
    for (const size of ["XL", "2X", "3X", "4X", "5X"]) {
      expect(validate({ size, measurements: mensPulloverEngine.prefill(size) }), size).toEqual({
        errors: [],
        warnings: [],
      });
    }
    expect(() => mensPulloverEngine.prefill("6X")).toThrow(new RangeError('Unknown size "6X".'));
    expect(mensPulloverEngine.prefill("XS")).toEqual({
      chest: 31,
      waist: 26,
      hips: 33,
      crossBack: 15.25,
      upperArm: 11,
      armholeDepth: 8.5,
      neckToWrist: 31.5,
    });
    expect(MENS_PULLOVER_TABLE.sizes).toHaveLength(9);
  });
});
