import { describe, expect, it } from "vitest";
import { DraftError, type GarmentInput } from "../../framework";
import {
  MENS_JACKET_TABLE,
  mensJacketEngine,
  mensJacketGeometry,
  mensJacketGeometryProblems,
  mensJacketInputs,
  mensJacketSchematic,
} from ".";

const inputsOf = (input: GarmentInput) => mensJacketInputs(input)!;
const geometryOf = (input: GarmentInput) => mensJacketGeometry(inputsOf(input));

/** The code and fields of the error a draft stops with. */
function draftError(input: GarmentInput): { code: string; fields: readonly string[]; message: string } {
  try {
    mensJacketEngine.draft(input);
  } catch (error) {
    if (error instanceof DraftError) return { code: error.code, fields: error.fields, message: error.message };
    throw error;
  }
  throw new Error(`${JSON.stringify(input)} drafts`);
}

describe("the jacket's geometry", () => {
  it("drafts size M at 14 × 16 from 96 body rows, the back starting at 82 stitches", () => {
    const g = geometryOf({ size: "M" });
    // (J − 2.5) × rpi = (26.5 − 2.5) × 4; the hem is 2 × 11.75 in at 3.5 stitches an inch.
    expect([g.bodyRows, g.yHps, g.E2]).toEqual([96, 24, 11.75]);
    const back = mensJacketEngine.draft({ size: "M" }).pieces[0];
    expect([back.rows, back.rowCounts[0], back.baseStitches]).toEqual([96, 82, 82]);
  });

  const gauges = [
    [6, 4],
    [10, 12],
    [14, 16],
    [18, 24],
    [24, 30],
    [40, 48],
  ] as const;
  it.each(MENS_JACKET_TABLE.sizes)("balances the cap of size %s against its armhole at every gauge", (size) => {
    for (const [stitchesPer4in, rowsPer4in] of gauges) {
      const g = geometryOf({ size, gauge: { stitchesPer4in, rowsPer4in } });
      // The half cap seam is the curve and half the flat top; 80 halvings leave nothing but rounding.
      expect(Math.abs(g.capHalf - g.armLen), `${size} at ${stitchesPer4in} × ${rowsPer4in}`).toBeLessThan(1e-9);
      expect(g.f).toBe(0.25 * g.Wb2);
    }
  });

  it("steps the underarm in by 2 stitches once the armhole comes in 1.5 in or more", () => {
    // 5X: D2 = 18 and C2 = 15.625, so 2 stitches at 3.5 an inch; M's shoulders are as wide as its chest.
    const wide = geometryOf({ size: "5X" });
    expect([wide.o, wide.stepSts, wide.step]).toEqual([2.375, 2, 2 / 3.5]);
    expect(wide.arm).toHaveLength(202);
    expect(wide.arm[1]).toEqual([wide.D2 - wide.step, wide.yUa]);
    const straight = geometryOf({ size: "M" });
    expect([straight.o, straight.step, straight.arm.length]).toEqual([0, 0, 201]);
    expect(straight.arm.at(-1)).toEqual([12, 22.5]);
  });

  it("slants the pocket 18° with the series sine and cosine, around 0.45 of the front's hem", () => {
    const g = geometryOf({ size: "M" });
    const centre = 0.45 * g.WfHem;
    const [sin18, cos18] = [0.3090169943749474, 0.9510565162951535];
    expect(g.slitBottom[0]).toBeCloseTo(centre + 3.25 * sin18, 14);
    expect(g.slitTop[0]).toBeCloseTo(centre - 3.25 * sin18, 14);
    expect(g.slitTop[1]).toBeCloseTo(2.75 + 6.5 * cos18, 14);
    expect(g.slitBottom[1]).toBe(2.75);
  });
});

describe("the geometry checks", () => {
  it.each<[string, GarmentInput, string, string[]]>([
    [
      "a cross back wider than the body",
      { size: "M", measurements: { chest: 30, crossBack: 25 } },
      "shoulderWiderThanChest",
      ["crossBack", "chest"],
    ],
    [
      "a neck as wide as the shoulders",
      { size: "M", measurements: { crossBack: 5, neckToWrist: 5 } },
      "neckWiderThanShoulder",
      ["crossBack"],
    ],
    [
      "an armhole under 1 in from the hem",
      { size: "M", measurements: { armholeDepth: 22 } },
      "armholeTooDeep",
      ["armholeDepth"],
    ],
    [
      "an arm too short for a sleeve",
      { size: "M", measurements: { neckToWrist: 13 } },
      "sleeveTooShort",
      ["neckToWrist", "crossBack"],
    ],
    [
      "an armhole too shallow for a cap row",
      { size: "M", measurements: { armholeDepth: 4 }, gauge: { stitchesPer4in: 14, rowsPer4in: 4 } },
      "armholeTooShallow",
      ["armholeDepth"],
    ],
  ])("%s stops the draft, while validation and the schematic stay quiet", (_, input, code, fields) => {
    expect(mensJacketGeometryProblems(inputsOf(input))[0]).toEqual({ code, fields });
    expect(draftError(input)).toMatchObject({ code, fields });
    expect(mensJacketEngine.validate(input).errors).toEqual([]);
    expect(mensJacketSchematic(input)).toBeUndefined();
  });

  it("finds the armhole too deep exactly when under one inch of body is left below it", () => {
    // Size M: 96 body rows, 6 of shoulder slope, 4 rows an inch; (depth + 0.5) × 4 armhole rows.
    const deepest = (depth: number) =>
      mensJacketGeometryProblems(inputsOf({ size: "M", measurements: { armholeDepth: depth } }));
    let depth = 9.5;
    while (deepest(depth).length === 0) depth += 0.125;
    expect(depth).toBe(21.25);
    expect(deepest(depth)).toEqual([{ code: "armholeTooDeep", fields: ["armholeDepth"] }]);
    const g = geometryOf({ size: "M", measurements: { armholeDepth: depth - 0.125 } });
    expect(g.bodyRows - g.slopeRows - g.ahdRows).toBe(4);
    expect(draftError({ size: "M", measurements: { armholeDepth: depth } }).message).toBe(
      "The armhole is deeper than the jacket has room for. Check the Armhole depth.",
    );
  });
});

describe("the geometry cache", () => {
  // Lengths no other test drafts, so that every entry here is this test's own.
  const input = (i: number): GarmentInput => ({ size: "L", lengthAdjust: -5 + i / 64 });

  it("keeps the 16 most recently used geometries, frozen, and drops the least recently used", () => {
    const first = Array.from({ length: 16 }, (_, i) => geometryOf(input(i)));
    // Using the oldest again makes the second the least recently used.
    expect(geometryOf(input(0))).toBe(first[0]);
    const seventeenth = geometryOf(input(16));
    for (const i of [0, ...Array.from({ length: 14 }, (_, k) => k + 2)]) expect(geometryOf(input(i))).toBe(first[i]);
    expect(geometryOf(input(16))).toBe(seventeenth);
    expect(geometryOf(input(1))).not.toBe(first[1]);
    expect(geometryOf(input(1))).toEqual(first[1]);

    const g = first[0];
    expect(Object.isFrozen(g) && Object.isFrozen(g.arm) && Object.isFrozen(g.arm[0])).toBe(true);
    expect(() => ((g.arm as [number, number][])[0][0] = 0)).toThrow(TypeError);
  });

  it("tells the inputs apart by everything the geometry is drawn from", () => {
    const base = geometryOf({ size: "S" });
    for (const other of [
      { size: "S", measurements: { chest: 35.5 } },
      { size: "S", gauge: { stitchesPer4in: 14, rowsPer4in: 18 } },
      { size: "S", sleeveAdjust: 1 },
      { size: "S", fit: "snug" },
    ]) {
      expect(geometryOf(other), JSON.stringify(other)).not.toBe(base);
    }
    expect(geometryOf({ size: "S", measurements: { chest: 35 } })).toBe(base);
  });
});
