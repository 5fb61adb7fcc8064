import { execFileSync } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { D65, xyzToLab, type Lab } from "../../document";
import { BRADFORD, BRADFORD_INVERSE, bradfordMatrix, labToLinear, type Vec3 } from "./colour";

const ORACLE = join(dirname(fileURLToPath(import.meta.url)), "../testing/skein_oracle.py");

/** Papers as photographed (linear) and the whites they are corrected to. */
const PAIRS: { paper: Vec3; target: Lab }[] = [
  { paper: [0.92, 0.55, 0.21], target: { L: 92, a: 0, b: 0 } },
  { paper: [0.7, 0.72, 0.9], target: { L: 92, a: 0, b: -2 } },
  { paper: [0.12, 0.11, 0.08], target: { L: 40.5, a: 0, b: 0 } },
  { paper: [0, 0.5, 0.5], target: { L: 100, a: 0, b: -15 } },
];
/** Colours on the 0..1 scale; the last ones dark, where the two L*a*b* formulas part by a little. */
const XYZ: Vec3[] = [
  [0.95047, 1, 1.08883],
  [0.4, 0.3, 0.2],
  [0.05, 0.08, 0.3],
  [0.2, 0.5, 0.1],
  [0.005, 0.004, 0.003],
];

const ours = (xyz: Vec3): Lab => xyzToLab({ X: xyz[0] * 100, Y: xyz[1] * 100, Z: xyz[2] * 100 }, D65);

describe("the colour arithmetic against NumPy and skimage", () => {
  const oracle = JSON.parse(
    execFileSync("/usr/bin/python3", [ORACLE], { input: JSON.stringify({ pairs: PAIRS, xyz: XYZ }), encoding: "utf8" }),
  ) as { matrices: number[][][]; lab: number[][]; skimage: number[][] };

  it("makes the same Bradford matrices", () => {
    PAIRS.forEach(({ paper, target }, i) => {
      const matrix = bradfordMatrix(paper, labToLinear(target), 1e-6);
      matrix.forEach((row, r) =>
        row.forEach((v, c) => expect(Math.abs(v - oracle.matrices[i][r][c])).toBeLessThan(1e-9)),
      );
    });
  });

  it("inverts the Bradford matrix to the inverse as it is usually printed (7 places)", () => {
    const printed = [
      [0.9869929, -0.1470543, 0.1599627],
      [0.4323053, 0.5183603, 0.0492912],
      [-0.0085287, 0.0400428, 0.9684867],
    ];
    BRADFORD_INVERSE.forEach((row, r) => row.forEach((v, c) => expect(Math.abs(v - printed[r][c])).toBeLessThan(5e-8)));
    expect(BRADFORD[0][0]).toBe(0.8951);
  });

  it("makes the same L*a*b* values", () => {
    XYZ.forEach((xyz, i) => {
      const { L, a, b } = ours(xyz);
      [L, a, b].forEach((v, c) => expect(Math.abs(v - oracle.lab[i][c])).toBeLessThan(1e-9));
      // skimage rounds the dark segment's constants (0.008856, 7.787), so it agrees to 1e-6 above it only.
      if (i < XYZ.length - 1)
        [L, a, b].forEach((v, c) => expect(Math.abs(v - oracle.skimage[i][c])).toBeLessThan(1e-6));
      else [L, a, b].forEach((v, c) => expect(Math.abs(v - oracle.skimage[i][c])).toBeLessThan(1e-3));
    });
  });
});
