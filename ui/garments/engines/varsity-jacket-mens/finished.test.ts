import { describe, expect, it } from "vitest";
import { DraftError, type GarmentInput } from "../../framework";
import { finishedMeasurementList, measurementFieldsFor } from "../../sizes";
import { yarnAssumptionsFor } from "../../yarn";
import {
  MENS_JACKET_LETTERS,
  MENS_JACKET_TABLE,
  mensJacketFinished,
  mensJacketFinishedMeasurements,
  mensJacketInputs,
  mensJacketPrefill,
} from ".";

const finishedOf = (input: GarmentInput) => mensJacketFinished(mensJacketInputs(input)!);

/** The paths of the parts of a value that are not frozen, leaving out the parts under the keys given. */
function unfrozenParts(value: unknown, path: string, leaveOut: readonly string[] = []): string[] {
  if (typeof value !== "object" || value === null) return [];
  const inner = Object.entries(value).filter(([key]) => !leaveOut.includes(key));
  return [
    ...(Object.isFrozen(value) ? [] : [path]),
    ...inner.flatMap(([key, part]) => unfrozenParts(part, `${path}.${key}`)),
  ];
}

describe("the size table", () => {
  it("is frozen throughout and shares the family's yarn rather than copying it", () => {
    expect(unfrozenParts(MENS_JACKET_TABLE, "table", ["yarn"])).toEqual([]);
    expect(MENS_JACKET_TABLE.yarn).toBe(yarnAssumptionsFor("varsity-jacket-mens"));
  });

  it.each([
    ["M", { chest: 39, waist: 34, hips: 41, crossBack: 16.75, upperArm: 13, armholeDepth: 9.5, neckToWrist: 33.5 }],
    // A single armhole depth is its own top.
    ["2X", { chest: 51, waist: 48, hips: 53, crossBack: 19.5, upperArm: 16.5, armholeDepth: 11, neckToWrist: 36.5 }],
  ])("prefills %s with the chest and cross back at the middle, the rest at the top", (size, defaults) => {
    expect(mensJacketPrefill(size)).toEqual(defaults);
  });

  it.each(["XXL", "m", "", "constructor", "__proto__"])("refuses to prefill the size %j with a range error", (size) => {
    let thrown: unknown;
    try {
      mensJacketPrefill(size);
    } catch (error) {
      thrown = error;
    }
    expect(thrown).toBeInstanceOf(RangeError);
    expect(thrown).not.toBeInstanceOf(DraftError);
    expect((thrown as Error).message).toBe(`Unknown size "${size}".`);
  });
});

describe("the drafting inputs", () => {
  it("start from the size, the classic fit, single crochet and the default gauges", () => {
    expect(mensJacketInputs({ size: "M" })).toEqual({
      size: "M",
      sizeIndex: 2,
      fit: "classic",
      ease: 9,
      stitch: "sc",
      defaults: mensJacketPrefill("M"),
      measurements: mensJacketPrefill("M"),
      gauge: { stitchesPer4in: 14, rowsPer4in: 16 },
      ribGauge: { stitchesPer4in: 14, rowsPer4in: 20 },
      spi: 3.5,
      rpi: 4,
      ribSpi: 3.5,
      ribRpi: 5,
      lengthAdjust: 0,
      sleeveAdjust: 0,
    });
  });

  it("take the maker's measurements of the seven and nothing else, a gauge and the rib rows it makes", () => {
    const inputs = mensJacketInputs({
      size: "L",
      measurements: { chest: 45, hips: 44.5, bust: 50 },
      gauge: { stitchesPer4in: 18, rowsPer4in: 22 },
      lengthAdjust: -2,
      sleeveAdjust: 1.5,
    })!;
    expect(inputs.measurements).toEqual({ ...mensJacketPrefill("L"), chest: 45, hips: 44.5 });
    expect([inputs.gauge, inputs.ribGauge, inputs.spi, inputs.rpi, inputs.ribRpi]).toEqual([
      { stitchesPer4in: 18, rowsPer4in: 22 },
      { stitchesPer4in: 18, rowsPer4in: 27.5 },
      4.5,
      5.5,
      6.875,
    ]);
    expect([inputs.lengthAdjust, inputs.sleeveAdjust]).toEqual([-2, 1.5]);
  });

  it.each([
    ["classic", 9],
    ["snug", 5],
    ["roomy", 13],
    ["tailored", 9],
    ["constructor", 9],
  ])("give the %s fit a chest ease of %d", (fit, ease) => {
    expect(mensJacketInputs({ size: "M", fit })?.ease).toBe(ease);
  });

  it.each([{ size: "XXL" }, {}, { size: "toString" }])("are none for %j", (input) => {
    expect(mensJacketInputs(input as GarmentInput)).toBeUndefined();
  });
});

const LETTERS = ["A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"] as const;
const NAMED = [
  "chestCircumference",
  "armholeDepthVertical",
  "armholeOffset",
  "waistbandCircumferenceClosed",
  "waistbandHeight",
  "hemCircumferenceBody",
  "highHipEstimate",
  "cuffCircumference",
  "sleeveBottomCircumference",
  "cbnToCuff",
  "bodyMidChest",
  "shoulderDrop",
  "shoulderDropCap",
  "easeChestOverMid",
  "easeChestOverTop",
] as const;

describe("the finished measurements", () => {
  // M: chest 39 + ease 9 → D 24, E 23.5. Cross back 16.75, neck to wrist 33.5: the drop cap is
  // ⌊0.16 × (33.5 − 8.375) / 0.125⌋ × 0.125 = ⌊32.16⌋ / 8 = 4, the drop min((24 − 16.75) / 2, 4) = 3.625,
  // so C = 16.75 + 7.25 = 24 = D. I: 9.5 + 0.5 = 10 deep, offset (24 − 24) / 2 = 0 → 10. F: the hem is
  // 23.5 + 22.25 = 45.75, 0.8 × 45.75 + 1.25 = 37.85 beats the high hip (34 + 41) / 2 = 37.5 and goes up
  // to 38, F 19. G = 33.5 + 1 − 12 = 22.5, cbnToCuff = 12 + 22.5 = 34.5.
  // L: the cap holds the drop: room (26 − 17.75) / 2 = 4.125, cap ⌊0.16 × 25.625 / 0.125⌋ / 8 = ⌊32.8⌋ / 8 = 4,
  // C = 17.75 + 8 = 25.75, offset 0.125, I = √(10.5² + 0.125²) = 10.5007 → 10.5.
  // XL: the high hip wins: 0.8 × 53.75 + 1.25 = 44.25 < (44 + 49) / 2 = 46.5, F 23.25; I = √(11² + 0.75²)
  // = 11.0255 → 11.03.
  it.each<[string, number[], number[]]>([
    [
      "XS",
      [7, 2.5, 20, 20, 19.5, 15.75, 22.5, 2.75, 9, 24.5, 1.5, 6],
      [40, 9, 0, 31.5, 2.5, 37.75, 29.5, 8, 12, 32.5, 31, 2.375, 3.75, 9, 8],
    ],
    [
      "S",
      [7.25, 2.5, 22, 22, 21.5, 17.5, 22.5, 2.75, 9.5, 25.5, 1.5, 6],
      [44, 9.5, 0, 35, 2.5, 41.75, 33.5, 8.5, 12.5, 33.5, 35, 3.125, 3.875, 9, 8],
    ],
    [
      "M",
      [7.5, 2.5, 24, 24, 23.5, 19, 22.5, 2.75, 10, 26.5, 1.5, 6.5],
      [48, 10, 0, 38, 2.5, 45.75, 37.5, 8.5, 13, 34.5, 39, 3.625, 4, 9, 8],
    ],
    [
      "L",
      [7.75, 2.5, 25.75, 26, 25.5, 20.75, 22.625, 2.75, 10.5, 27.5, 1.5, 6.5],
      [52, 10.5, 0.125, 41.5, 2.5, 49.75, 41.5, 9, 14, 35.5, 43, 4, 4, 9, 8],
    ],
    [
      "XL",
      [8, 2.5, 26.5, 28, 27.5, 23.25, 23.25, 2.75, 11.03, 28.5, 1.5, 6.5],
      [56, 11, 0.75, 46.5, 2.5, 53.75, 46.5, 9, 14.5, 36.5, 47, 4.125, 4.125, 9, 8],
    ],
    [
      "2X",
      [8.25, 2.5, 28, 30, 29.5, 25.25, 23.5, 2.75, 11.54, 29, 1.5, 7],
      [60, 11.5, 1, 50.5, 2.5, 57.75, 50.5, 9.5, 15, 37.5, 51, 4.25, 4.25, 9, 8],
    ],
    [
      "3X",
      [8.5, 2.5, 29, 32, 31.5, 27, 24, 2.75, 12.09, 29.5, 1.5, 7],
      [64, 12, 1.5, 54, 2.5, 61.75, 54, 9.5, 15.5, 38.5, 55, 4.25, 4.25, 9, 8],
    ],
    [
      "4X",
      [8.75, 2.5, 30, 34, 33.5, 28.5, 24.5, 2.75, 12.66, 30, 1.5, 7],
      [68, 12.5, 2, 57, 2.5, 65.75, 57, 10, 16, 39.5, 59, 4.375, 4.375, 9, 8],
    ],
    [
      "5X",
      [9, 2.5, 31.25, 36, 35.5, 30, 24.875, 2.75, 13.22, 30.5, 1.5, 7],
      [72, 13, 2.375, 60, 2.5, 69.75, 60, 10, 16.5, 40.5, 63, 4.5, 4.5, 9, 8],
    ],
  ])("of %s at its defaults", (size, letters, named) => {
    expect(finishedOf({ size })).toEqual({
      ...Object.fromEntries(LETTERS.map((letter, i) => [letter, letters[i]])),
      ...Object.fromEntries(NAMED.map((key, i) => [key, named[i]])),
    });
  });

  it.each<[string, GarmentInput, Record<string, number>]>([
    // J 26.5 + 2; G 33.5 + 1 − 12 − 1.5 = 21, cbnToCuff 12 + 21.
    ["follow the adjustments", { size: "M", lengthAdjust: 2, sleeveAdjust: -1.5 }, { J: 28.5, G: 21, cbnToCuff: 33 }],
    // (40 + 46.4) / 2 = 43.2 beats 37.85 and goes up, not to the nearest, to 43.5.
    [
      "pass over a high hip",
      { size: "M", measurements: { waist: 40, hips: 46.4 } },
      { highHipEstimate: 43.2, waistbandCircumferenceClosed: 43.5, F: 21.75 },
    ],
    // (24 − 25) / 2: drafting refuses the shoulders, so the record keeps the drop as it comes.
    [
      "keep a negative drop for a cross back wider than the chest",
      { size: "M", measurements: { crossBack: 25 } },
      { shoulderDrop: -0.5, C: 24 },
    ],
    // 40 + 13 over the size's middle and top.
    ["ease a roomy fit", { size: "M", fit: "roomy" }, { D: 26, easeChestOverMid: 13, easeChestOverTop: 12 }],
  ])("%s", (_, input, expected) => {
    expect(finishedOf(input)).toMatchObject(expected);
  });

  it.each<[string, unknown, string, string, string[]]>([
    ["an unknown size", { size: "XXL" }, "unknownSize", 'Unknown size "XXL".', ["size"]],
    ["no size", {}, "unknownSize", 'Unknown size "".', ["size"]],
    [
      "a chest written as text",
      { size: "M", measurements: { chest: "40" } },
      "notANumber",
      "Enter a number for Chest.",
      ["chest"],
    ],
  ])("refuse %s with a DraftError", (_, input, code, message, fields) => {
    let thrown: unknown;
    try {
      mensJacketFinishedMeasurements(input as GarmentInput);
    } catch (error) {
      thrown = error;
    }
    expect(thrown).toBeInstanceOf(DraftError);
    const { code: thrownCode, message: thrownMessage, fields: thrownFields } = thrown as DraftError;
    expect({ code: thrownCode, message: thrownMessage, fields: thrownFields }).toEqual({ code, message, fields });
  });

  it("list the letters A to L and the named values, never what only drafting uses", () => {
    const finished = mensJacketFinishedMeasurements({ size: "M" });
    const fields = measurementFieldsFor(finished, MENS_JACKET_LETTERS);
    const list = finishedMeasurementList({ finished, measurementFields: fields });
    expect(list.map((entry) => entry.field)).toEqual([
      ...LETTERS,
      "chestCircumference",
      "armholeDepthVertical",
      "waistbandCircumferenceClosed",
      "waistbandHeight",
      "hemCircumferenceBody",
      "cuffCircumference",
      "sleeveBottomCircumference",
      "cbnToCuff",
    ]);
    expect(list.slice(10, 12).map(({ meaning, label, value }) => [meaning, label, value])).toEqual([
      ["weltWidth", "Pocket welt width", 1.5],
      ["pocketLength", "Pocket opening length", 6.5],
    ]);
  });
});
