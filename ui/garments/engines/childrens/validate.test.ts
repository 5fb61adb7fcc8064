import { describe, expect, it } from "vitest";
import type { GarmentEngine, GarmentInput } from "../../framework";
import { kidsJacketEngine as jacket, kidsPulloverEngine as pullover } from ".";

/** A pocket that fits size 6's front: its welt from 1 in above the hem to below the 4.67 in underarm. */
const POCKET = {
  openingLength: 3,
  bottom: 1,
  centreFromFrontEdge: 3,
  angleDegrees: 15,
  weltWidth: 1,
  pouchWidth: 4,
  pouchHeight: 4.5,
};

const codes = (engine: GarmentEngine, input: GarmentInput) =>
  engine.validate(input).errors.map((issue) => [issue.code, issue.fields]);

describe("the children's validation", () => {
  it.each([
    ["an unknown size", jacket, { size: "XL" }, "unknownSize", ["size"]],
    ["the pullover at NB", pullover, { size: "NB" }, "kidsNewbornHeld", ["size"]],
    ["a fit not ready", jacket, { size: "6", fit: "classic" }, "kidsFitUnavailable", ["fit"]],
    ["a coming stitch", pullover, { size: "6", stitch: "hdc" }, "stitchUnavailable", ["stitch"]],
    ["a measurement over 60 in", jacket, { size: "6", measurements: { hips: 61 } }, "absurd", ["hips"]],
    [
      "a gauge of nothing",
      jacket,
      { size: "6", gauge: { stitchesPer4in: 0, rowsPer4in: 18 } },
      "gaugeInvalid",
      ["gauge"],
    ],
    [
      "33 stitches",
      pullover,
      { size: "6", gauge: { stitchesPer4in: 33, rowsPer4in: 18 } },
      "kidsGaugeLimit",
      ["gauge"],
    ],
    ["7 rows", pullover, { size: "6", gauge: { stitchesPer4in: 16, rowsPer4in: 7 } }, "kidsGaugeLimit", ["gauge"]],
    ["a neck cord", pullover, { size: "6", neckCord: true }, "kidsNeckCord", ["neckCord"]],
    [
      "a back neck band too deep",
      pullover,
      { size: "6", backNeckBand: { height: 5 } },
      "backNeckBandInvalid",
      ["backNeckBand", "gauge"],
    ],
    [
      "cross back past the chest",
      pullover,
      { size: "6M", measurements: { crossBack: 9 } },
      "shoulderWiderThanChest",
      ["crossBack", "chest"],
    ],
    [
      "an armhole deeper than the body",
      pullover,
      { size: "6M", measurements: { upperArm: 12 } },
      "pulloverArmholeTooDeep",
      ["armholeDepth", "backWaistLength", "lengthAdjust"],
    ],
    [
      "a sleeve shorter than its cap",
      jacket,
      { size: "6M", measurements: { sleeveToUnderarm: 0.25 }, sleeveAdjust: -6 },
      "sleeveTooShort",
      ["sleeveToUnderarm", "sleeveAdjust"],
    ],
    [
      "an opening short of the head",
      pullover,
      { size: "6M", measurements: { chest: 12, crossBack: 5 } },
      "kidsHeadOpening",
      ["gauge", "crossBack", "chest"],
    ],
    [
      "an envelope with no shoulder to sew",
      pullover,
      { size: "6M", measurements: { crossBack: 3 } },
      "kidsShoulderSeam",
      ["crossBack", "gauge"],
    ],
  ] as const)("refuses %s", (_, engine, input, code, fields) => {
    expect(codes(engine, input as GarmentInput)).toEqual([[code, fields]]);
  });

  it("reports in the children's order, each with its message", () => {
    const { errors } = jacket.validate({
      size: "6",
      fit: "close",
      stitch: "hdc",
      measurements: { chest: 61 },
      gauge: { stitchesPer4in: 40, rowsPer4in: 18 },
      neckCord: true,
    });
    expect(errors.map((issue) => [issue.code, issue.message])).toEqual([
      ["kidsFitUnavailable", "The close fit is coming soon. The roomy fit is ready."],
      ["stitchUnavailable", expect.any(String)],
      ["absurd", "Chest of 61 in looks wrong (over 60 in). Did you type centimeters?"],
      ["kidsGaugeLimit", "Enter a gauge of 8 to 32 stitches and 8 to 40 rows in 4 in."],
      ["kidsNeckCord", "Children’s garments must have no neck cords or drawstrings."],
    ]);
    expect(errors[0].params).toEqual({ fit: "close", readyFit: "roomy" });
  });

  it("refuses to draft a shoulder left with no stitches as kidsRowsCollapse", () => {
    // A 40 in chest on a 12M at 8 × 8: the left front's neck takes its whole shoulder on the last row.
    const input = { size: "12M", gauge: { stitchesPer4in: 8, rowsPer4in: 8 }, measurements: { chest: 40 } };
    expect(jacket.validate(input).errors).toEqual([]);
    expect(() => jacket.draft(input)).toThrow(
      expect.objectContaining({
        code: "kidsRowsCollapse",
        fields: ["gauge", "crossBack", "armholeDepth"],
        message:
          "These measurements and gauge leave a shoulder or pocket section with no stitches. Check the gauge, shoulders and armhole depth.",
      }),
    );
  });

  it("gives the sleeve's room in circumferences", () => {
    const [room] = jacket.validate({ size: "6M", measurements: { upperArm: 45 } }).errors;
    expect(room).toMatchObject({ code: "sleeveRoomRequired", params: { minimum: 63 } });
  });

  it.each([
    ["an angle of 90", { childPocket: { ...POCKET, angleDegrees: 90 } }, "kidsPocketInvalid"],
    ["a pocket missing its pouch", { childPocket: { ...POCKET, pouchHeight: undefined } }, "kidsPocketInvalid"],
    ["a count of 1", { childClosure: { count: 1 } }, "kidsClosureInvalid"],
    ["a position of 0", { childClosure: { positionsFromBottom: [0, 3, 6] } }, "kidsClosureInvalid"],
    ["a clearance of −1", { childClosure: { clearance: -1 } }, "kidsClosureInvalid"],
    ["snaps closer than their spacing", { childClosure: { positionsFromBottom: [1, 1.5, 6] } }, "kidsClosureInvalid"],
    ["a snap wider than the band", { childClosure: { snapDiameter: 1.5, minSpacing: 2 } }, "kidsClosureInvalid"],
    [
      "a count that is not the positions'",
      { childClosure: { count: 4, positionsFromBottom: [1, 4, 8] } },
      "kidsClosureInvalid",
    ],
    ["a pocket whose welt dips below the hem", { childPocket: { ...POCKET, bottom: 0.1 } }, "kidsPocketInvalid"],
    ["a pocket reaching the underarm", { childPocket: { ...POCKET, bottom: 2 } }, "kidsPocketInvalid"],
    ["a pocket off the front edge", { childPocket: { ...POCKET, centreFromFrontEdge: 0.5 } }, "kidsPocketInvalid"],
    ["a pouch narrower than the slit", { childPocket: { ...POCKET, pouchWidth: 2 } }, "kidsPocketInvalid"],
    ["a pouch shallower than the slit", { childPocket: { ...POCKET, pouchHeight: 2 } }, "kidsPocketInvalid"],
  ])("turns %s into its error, never a throw", (_, options, code) => {
    const input = { size: "6", ...options } as GarmentInput;
    expect(() => jacket.validate(input)).not.toThrow();
    expect(jacket.validate(input).errors.map((issue) => issue.code)).toEqual([code]);
  });

  it("drafts a pocket and snaps the maker placed", () => {
    const draft = jacket.draft({
      size: "6",
      childPocket: { ...POCKET, pouchWidth: 4.5, pouchHeight: 5 },
      childClosure: { count: 6 },
    });
    const pouch = draft.pieces.find((piece) => piece.id === "pocket_pouch")!;
    expect(pouch.finished).toMatchObject({ width: 4.5, height: 5 });
    const band = draft.pieces.find((piece) => piece.id === "snap_band")!;
    const snaps = band.matchPoints.snap_positions_from_bottom as number[];
    // Six snaps from half the 2.25 in waistband to 0.75 in below the band's top.
    expect(snaps).toHaveLength(6);
    expect(snaps[0]).toBe(1.12); // 2.25 / 2 = 1.125, to even
    expect(snaps[5]).toBe(Math.round((band.finished.length - 0.75) * 100) / 100);
    expect(band.noteCodes).toContain("note.kidsHardwareGeometry");
  });

  it("warns, never blocks, for measurements unusual for the child's own chest", () => {
    // A 6M baby's upper arm against 0.29 to 0.43 of its own chest of 15.88 in.
    const low = jacket.validate({ size: "6M", measurements: { upperArm: 4 } });
    expect(low.errors).toEqual([]);
    expect(low.warnings).toEqual([
      expect.objectContaining({
        code: "unlikelyLow",
        fields: ["upperArm"],
        params: { value: 4, lo: 4.605, hi: 6.828, chest: 15.88 },
      }),
    ]);
    // The same upper arm with a chest of 12 in is usual: 3.48 to 5.16.
    expect(
      jacket.validate({ size: "6M", measurements: { upperArm: 4, chest: 12 } }).warnings.map((issue) => issue.code),
    ).not.toContain("unlikelyLow");
    // Toddlers and children have their own windows: hips 0.85 to 1.22 of the chest (size 6's is ours, 24.7 in).
    expect(jacket.validate({ size: "6", measurements: { hips: 33 } }).warnings).toEqual([
      expect.objectContaining({
        code: "unlikelyHigh",
        fields: ["hips"],
        params: { value: 33, lo: 20.995, hi: 30.134, chest: 24.7 },
      }),
    ]);
    expect(jacket.validate({ size: "14", measurements: { chest: 41 } }).warnings.map((issue) => issue.code)).toContain(
      "unlikelyAbsolute",
    );
  });
});
