import { describe, expect, it } from "vitest";
import { applyHomography, translation } from "./homography";
import { rowSamplePoints } from "./warp";

describe("rowSamplePoints", () => {
  it("maps each sub-pixel centre through the homography, half a pixel back, in pixel then sub-row order", () => {
    const h = [1.1, 0.05, 3, 0.03, 0.95, 2, 0.001, 0.0005, 1];
    const fx = new Float64Array(3 * 4);
    const fy = new Float64Array(3 * 4);
    rowSamplePoints(h, 5, 3, 2, 100, 100, fx, fy);
    for (let x = 0; x < 3; x++)
      for (let j = 0; j < 2; j++)
        for (let i = 0; i < 2; i++) {
          const p = applyHomography(h, x + (i + 0.5) / 2, 5 + (j + 0.5) / 2);
          const k = (x * 2 + j) * 2 + i;
          expect([fx[k], fy[k]]).toEqual([p.x - 0.5, p.y - 0.5]);
        }
  });

  it("clamps inside the picture and sends a point on the horizon line to 0", () => {
    const fx = new Float64Array(3);
    const fy = new Float64Array(3);
    rowSamplePoints(translation(-1, 8), 0, 3, 1, 10, 8, fx, fy);
    expect([...fx]).toEqual([0, 0, 1]);
    expect([...fy]).toEqual([8 - 1.0001, 8 - 1.0001, 8 - 1.0001]);
    // w = 0 at every point of the row: 0 / 0.
    rowSamplePoints([0, 0, 0, 0, 0, 0, 0, 0, 0], 0, 3, 1, 10, 8, fx, fy);
    expect([...fx, ...fy]).toEqual([0, 0, 0, 0, 0, 0]);
  });
});
