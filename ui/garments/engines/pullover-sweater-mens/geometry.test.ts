import { describe, expect, it } from "vitest";
import { mensPulloverGeometry, mensPulloverInputs, mensPulloverProfiles, SLOPE_TAN } from ".";

const geometryOf = (size: string) => {
  const inputs = mensPulloverInputs({ size })!;
  return { inputs, g: mensPulloverGeometry(inputs) };
};

describe("the pullover's worked figures at 14 × 16", () => {
  it("drafts M with no armhole shaping", () => {
    const { g } = geometryOf("M");
    expect({
      // (39 + 3) / 4
      D: g.D,
      // min((21 − 16.75) / 2, floor(0.16 × (33.5 − 16.75 / 2) / 0.125) × 0.125) = min(2.125, 4)
      drop: g.drop,
      // 16.75 + 2 × 2.125
      C: g.C,
      // 10.5 − 21 / 2
      o: g.o,
      step: g.step,
      // min(round(4.25 × tan 17° × 4) = round(5.197), floor((10.5 − 4.125) × 3.5 / 3) = 7)
      slopeRows: g.slopeRows,
      // round((26.5 − 10 / 3.5) × 4) = round(94.571)
      bodyRows: g.bodyRows,
      // round((9.5 + 0.5) × 4), never deepened: the bicep is past 13 + 4
      armholeRows: g.armhole.rows,
      // round((33.5 + 0.5 − 10.5 − 10 / 3.5) × 4) = round(82.571)
      sleeveRows: g.sleeveRows,
      // round-half-even(8.5 / 0.85 / 0.25) × 0.25 / 2 = 40 × 0.25 / 2
      SB2: g.SB2,
    }).toEqual({
      D: 10.5,
      drop: 2.125,
      C: 21,
      o: 0,
      step: 0,
      slopeRows: 5,
      bodyRows: 95,
      armholeRows: 40,
      sleeveRows: 83,
      SB2: 5,
    });
    expect(SLOPE_TAN).toBeCloseTo(0.305731, 6);
    expect(2 * g.armhole.Wb2).toBeGreaterThanOrEqual(17);
    // No armhole shaping: every row below the shoulder slope is the full 74 stitches, round(21 × 3.5 = 73.5).
    const { back } = mensPulloverProfiles(geometryOf("M").inputs, g);
    const belowSlope = back.rows.slice(0, g.bodyRows - g.slopeRows);
    expect(belowSlope.every((row) => row.length === 1 && row[0][0] === 0 && row[0][1] === 74)).toBe(true);
  });

  it("drafts 5X with an armhole offset and its underarm step", () => {
    const { inputs, g } = geometryOf("5X");
    expect({
      // (63 + 3) / 4
      D: g.D,
      // min((33 − 22.25) / 2 = 5.375, floor(0.16 × (39.5 − 11.125) / 0.125) × 0.125 = 36 × 0.125)
      drop: g.drop,
      // 22.25 + 2 × 4.5
      C: g.C,
      // 16.5 − 15.625
      o: g.o,
      // min(max(1, min(2, trunc(0.875 × 3.5) = 3)) / 3.5, 0.875) = 2 / 3.5
      step: g.step,
      // min(round(6.625 × tan 17° × 4) = round(8.102), floor(11.125 × 3.5 / 3) = 12)
      slopeRows: g.slopeRows,
      // round((31.5 − 2.857) × 4) = round(114.571)
      bodyRows: g.bodyRows,
      // round((12.5 + 0.5) × 4)
      armholeRows: g.armhole.rows,
      // round((39.5 + 0.5 − 15.625 − 2.857) × 4) = round(86.071)
      sleeveRows: g.sleeveRows,
      // round-half-even(10 / 0.85 / 0.25 = 47.06) × 0.25 / 2
      SB2: g.SB2,
    }).toEqual({
      D: 16.5,
      drop: 4.5,
      C: 31.25,
      o: 0.875,
      step: 2 / 3.5,
      slopeRows: 8,
      bodyRows: 115,
      armholeRows: 52,
      sleeveRows: 86,
      SB2: 5.875,
    });
    const { back } = mensPulloverProfiles(inputs, g);
    // round(33 × 3.5 = 115.5) stitches, half up; the step takes round(2 / 3.5 × 3.5) = 2 off each side at once.
    const underarmRow = g.bodyRows - g.slopeRows - g.armhole.rows;
    expect(back.base).toBe(116);
    expect(back.rows[underarmRow - 1]).toEqual([[0, 116]]);
    expect(back.rows[underarmRow]).toEqual([[2, 114]]);
  });

  it("hands out one frozen geometry for the same inputs", () => {
    const { inputs, g } = geometryOf("L");
    expect(mensPulloverGeometry({ ...inputs })).toBe(g);
    expect(Object.isFrozen(g) && Object.isFrozen(g.armhole.arm) && Object.isFrozen(g.armhole.arm[0])).toBe(true);
  });

  it("deepens the armhole by at most 3 in worth of rows for a thick upper arm", () => {
    const inputs = mensPulloverInputs({ size: "M", measurements: { upperArm: 16 } })!;
    const g = mensPulloverGeometry(inputs);
    expect(g.armhole.rows).toBeGreaterThan(g.startRows);
    expect(g.armhole.rows - g.startRows).toBeLessThanOrEqual(12);
    expect(g.roomy).toBe(2 * g.armhole.Wb2 >= 20);
  });
});
