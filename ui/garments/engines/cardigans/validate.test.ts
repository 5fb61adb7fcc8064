import { describe, expect, it } from "vitest";
import { DraftError, type DraftIssue, type GarmentInput } from "../../framework";
import { hoodedCardiganEngine, mensCardiganEngine } from ".";

const brief = ({ code, fields, message }: DraftIssue) => [code, fields, message];
const validate = (input: GarmentInput) => mensCardiganEngine.validate(input);

describe("the cardigans' errors, in their order", () => {
  it.each<[string, GarmentInput, (string | string[])[][]]>([
    [
      "a gauge outside 8 to 24 stitches",
      { size: "M", gauge: { stitchesPer4in: 25, rowsPer4in: 16 } },
      [["cardiganGaugeLimit", ["gauge"], "Enter a gauge of 8 to 24 stitches and 8 to 30 rows in 4 in."]],
    ],
    [
      "a head and a crown outside their windows",
      { size: "M", hood: true, measurements: { headCircumference: 30, crownToNeck: 8 } },
      [
        ["hoodMeasurementLimit", ["headCircumference"], "Head circumference must be between 18 and 28 in."],
        ["hoodMeasurementLimit", ["crownToNeck"], "Crown to back neckline must be between 9 and 18 in."],
      ],
    ],
    [
      "a cross back wider than the body",
      { size: "M", measurements: { crossBack: 24 } },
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
      "an armhole the body has no room for, and the pocket with it",
      { size: "M", lengthAdjust: -6, measurements: { armholeDepth: 20 } },
      [
        [
          "cardiganBodyLimit",
          ["armholeDepth", "lengthAdjust"],
          "The body comes out too short for the armhole and the V-neck. Check the Armhole depth and the Length.",
        ],
        [
          "cardiganPocketLimit",
          ["chest", "lengthAdjust"],
          "The patch pocket does not fit on the front below the armhole. Check the Chest and the Length, or leave the pockets out.",
        ],
      ],
    ],
    [
      "a sleeve too short for its cap",
      { size: "M", sleeveAdjust: -6, measurements: { neckToWrist: 12 } },
      [
        [
          "sleeveTooShort",
          ["neckToWrist", "sleeveAdjust"],
          "The sleeve comes out too short to reach from the armhole. Check the Neck to wrist and the Sleeve length.",
        ],
      ],
    ],
    [
      "an upper arm no armhole serves",
      { size: "M", pockets: false, measurements: { upperArm: 60 } },
      [
        [
          "cardiganArmLimit",
          ["upperArm", "armholeDepth"],
          "The sleeve is 19.34 in around, too tight for your upper arm. Check the upper-arm measurement and the armhole depth before making this pattern.",
        ],
      ],
    ],
    [
      "a hood wider at its base than it is deep, once all else passes",
      { size: "5X", hood: true, measurements: { headCircumference: 18 } },
      [
        [
          "hoodJoinLimit",
          ["headCircumference", "crownToNeck"],
          "The hood does not fit the neckline, or would be too large to chart. Check the head circumference and the crown to back neckline measurement.",
        ],
      ],
    ],
    [
      "a row with no stitches, last, naming the garment",
      { size: "M", pockets: false, measurements: { chest: 15, crossBack: 5 } },
      [
        [
          "rowsCollapse",
          ["gauge", "crossBack"],
          "A row of the V-neck cardigan, adult comes out with no stitches. Check the Gauge and the Cross back.",
        ],
      ],
    ],
  ])("reports %s", (_, input, expected) => {
    expect(validate(input).errors.map(brief)).toEqual(expected);
  });

  it("lets an arm thicker than the size's deepen the armhole until the sleeve has room", () => {
    expect(validate({ size: "M", pockets: false, measurements: { upperArm: 22 } }).errors).toEqual([]);
  });

  it("validates the hooded cardigan as the men's with its hood on, and refuses to draft on the first error", () => {
    const head = { size: "M", measurements: { headCircumference: 30 } };
    expect(hoodedCardiganEngine.validate(head).errors.map((issue) => issue.code)).toEqual(["hoodMeasurementLimit"]);
    expect(validate(head).errors).toEqual([]);
    expect(() => hoodedCardiganEngine.draft(head)).toThrow(DraftError);
    expect(() => mensCardiganEngine.finishedMeasurements({ size: "Q" })).toThrow(
      expect.objectContaining({ code: "unknownSize" }),
    );
    expect(hoodedCardiganEngine.prefill("XS")).toMatchObject({
      crossBack: 14.75,
      headCircumference: 23,
      crownToNeck: 12,
    });
    expect(() => mensCardiganEngine.prefill("6X")).toThrow(new RangeError('Unknown size "6X".'));
  });
});

describe("the cardigans' warnings", () => {
  it("warns of a chest outside the usual and measurements unusual for it, and of nothing at the sizes' own", () => {
    const { errors, warnings } = validate({ size: "XS", measurements: { chest: 29 } });
    expect(errors).toEqual([]);
    expect(warnings.map((issue) => [issue.code, issue.fields])).toEqual([
      ["unlikelyAbsolute", ["chest"]],
      ["unlikelyHigh", ["crossBack"]],
      ["unlikelyHigh", ["armholeDepth"]],
    ]);
    for (const size of mensCardiganEngine.sizes) {
      expect(validate({ size }), size).toEqual({ errors: [], warnings: [] });
      expect(hoodedCardiganEngine.validate({ size }), size).toEqual({ errors: [], warnings: [] });
    }
  });
});
