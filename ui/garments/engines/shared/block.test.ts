import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { polylineLength, roundHalfUp, smoothstepInverse } from "../../maths";
import { armholeCurve, capCurve, deepenArmhole, shoulderWithDrop, SMOOTHSTEP_INVERSE_TABLE, solveHalfBicep } from ".";

const halfUp = (x: number) => roundHalfUp(x);

describe("the shoulder drop", () => {
  it.each([
    // front width, cross back, neck to wrist: room, cap, drop, width
    ["the men's M", 24, 16.75, 33.5, 3.625, 4, 3.625, 24],
    ["a drop held to its cap", 30, 16, 30, 7, 3.5, 3.5, 23],
    ["a cross back wider than the front", 16, 18, 33, -1, 3.75, -1, 16],
  ])("%s", (_, frontWidth, crossBack, neckToWrist, room, dropCap, drop, width) => {
    expect(shoulderWithDrop(frontWidth, crossBack, neckToWrist, 0.16)).toEqual({ room, dropCap, drop, width });
  });

  it("drops in whole eighths and never past its cap", () => {
    fc.assert(
      fc.property(
        fc.double({ min: 8, max: 40, noNaN: true }),
        fc.double({ min: 8, max: 30, noNaN: true }),
        fc.double({ min: 15, max: 45, noNaN: true }),
        fc.double({ min: 0, max: 0.3, noNaN: true }),
        (frontWidth, crossBack, neckToWrist, fraction) => {
          const shoulders = shoulderWithDrop(frontWidth, crossBack, neckToWrist, fraction);
          expect(Number.isInteger(shoulders.dropCap * 8)).toBe(true);
          expect(shoulders.drop).toBeLessThanOrEqual(shoulders.dropCap);
          // A negative drop is the cross back wider than the body, and only that.
          expect(shoulders.drop < 0).toBe(crossBack > frontWidth);
          expect(shoulders.width).toBe(crossBack + 2 * shoulders.drop);
        },
      ),
    );
  });
});

describe("the armhole and the cap", () => {
  it("shares one frozen inverse smoothstep table of 201 entries", () => {
    expect(SMOOTHSTEP_INVERSE_TABLE).toHaveLength(201);
    expect(SMOOTHSTEP_INVERSE_TABLE.every((u, k) => u === smoothstepInverse(k / 200))).toBe(true);
    expect(SMOOTHSTEP_INVERSE_TABLE[100]).toBe(0.5);
    expect(Object.isFrozen(SMOOTHSTEP_INVERSE_TABLE)).toBe(true);
  });

  it("runs the armhole from the underarm, through its step, to the shoulder point", () => {
    const arm = armholeCurve(12, 14, 0.5, 9, 9.5);
    expect(arm).toHaveLength(202);
    expect(arm.slice(0, 2)).toEqual([
      [12, 14],
      [11.5, 14],
    ]);
    expect(arm[arm.length - 1]).toEqual([9, 23.5]);
    expect(armholeCurve(12, 14, 0, 9, 9.5)).toHaveLength(201);
  });

  it("solves the bicep whose half cap seam matches the armhole", () => {
    const arm = armholeCurve(12, 14, 0.5, 9, 9.5);
    const halfSeam = polylineLength(arm);
    const halfBicep = solveHalfBicep(halfSeam, 0.95, 0.25);
    const cap = capCurve(halfBicep, 0.25 * halfBicep, 0, 0.95);
    expect(Math.abs(polylineLength(cap) + 0.25 * halfBicep - halfSeam)).toBeLessThan(1e-9);
    // A seam beyond what a 30 in half bicep can give stops at the top of the range.
    expect(solveHalfBicep(500, 0.95, 0.25)).toBeCloseTo(30, 9);
  });
});

describe("the armhole deepened for the sleeve's room", () => {
  // A bicep that grows by 0.25 in a row from 10 in.
  const growing = (rows: number) => ({ block: rows, bicep: 10 + (rows - 36) * 0.25 });

  it.each([
    ["is left alone when the sleeve has room", 9, 36, 0, true],
    ["stops at the first row deep enough", 12, 44, 8, true],
    ["stops after 3 in worth of rows and says the sleeve has no room", 40, 48, 12, false],
  ])("%s", (_, minimum, rows, added, roomy) => {
    const deepened = deepenArmhole(36, 4, minimum, halfUp, growing);
    expect(deepened).toMatchObject({ rows, added, block: rows, roomy });
  });

  it("never adds more than round(3 × rpi) rows, whatever the gauge and the arm", () => {
    fc.assert(
      fc.property(
        fc.integer({ min: 1, max: 200 }),
        fc.double({ min: 0.5, max: 15, noNaN: true }),
        fc.double({ min: 0, max: 400, noNaN: true }),
        fc.double({ min: 0, max: 1, noNaN: true }),
        (startRows, rpi, minimum, growth) => {
          let calls = 0;
          const deepened = deepenArmhole(startRows, rpi, minimum, halfUp, (rows) => {
            calls += 1;
            return { block: rows, bicep: 10 + (rows - startRows) * growth };
          });
          expect(deepened.added).toBeLessThanOrEqual(halfUp(3 * rpi));
          expect(calls).toBe(deepened.added + 1);
          expect(deepened.roomy).toBe(deepened.bicep >= minimum);
          if (!deepened.roomy) expect(deepened.added).toBe(halfUp(3 * rpi));
        },
      ),
    );
  });
});
