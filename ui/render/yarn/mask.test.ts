import { describe, expect, it } from "vitest";
import { rasterizeMask, supersamplingFor, trimMask } from "./mask";
import { MATERIALS, straightLine, type Tube } from "./primitives";

const tube = (points: number[], r: number): Tube => ({
  kind: "tube",
  points,
  r,
  material: MATERIALS.yarn,
  seed: 1,
  tone: 1,
  plyDir: 1,
});

describe("supersampling", () => {
  it.each([
    [9, 4, 4],
    [10, 4, 3],
    [21.9, 4, 3],
    [30, 4, 2],
    [44, 4, 1],
    [50, 4, 1],
    [9, 2, 2],
  ])("a cell of %f pixels with at most %i gives %i × %i subpixels", (z, max, n) => {
    expect(supersamplingFor(z, max)).toBe(n);
  });
});

describe("the mask rasteriser", () => {
  it("covers a straight tube across its diameter and nothing far away", () => {
    const mask = rasterizeMask([tube(straightLine([2, 10], [30, 10]), 3)], 2);
    const at = (x: number, y: number) => mask.a[(y - mask.oy) * mask.w + (x - mask.ox)];
    expect(at(16, 9)).toBeGreaterThan(0.99);
    expect(at(16, 11)).toBeGreaterThan(0.99);
    expect(mask.oy).toBeGreaterThanOrEqual(10 - 3 * 1.9 - 1);
    // The cast shadow falls down and to the right of the tube.
    const below = mask.shadow[(14 - mask.oy) * mask.w + (16 - mask.ox)];
    const above = mask.shadow[(6 - mask.oy) * mask.w + (16 - mask.ox)];
    expect(below).toBeGreaterThan(above);
  });

  it.each([
    ["no primitives", []],
    ["a tube of no radius", [tube(straightLine([4, 4], [12, 4]), 0)]],
  ])("trims %s to a 1 × 1 empty mask", (_name, primitives) => {
    const mask = rasterizeMask(primitives, 3);
    expect([mask.w, mask.h, mask.a[0], mask.shadow[0]]).toEqual([1, 1, 0, 0]);
  });

  it("keeps an empty mask at its offset", () => {
    const mask = trimMask({
      w: 3,
      h: 2,
      ox: -4,
      oy: 7,
      a: new Float32Array(6),
      l: new Float32Array(6),
      s: new Float32Array(6),
      shadow: new Uint8Array(6),
    });
    expect([mask.w, mask.h, mask.ox, mask.oy]).toEqual([1, 1, -4, 7]);
  });

  it("trims to the pixels with coverage or shadow and moves the offset with them", () => {
    const a = new Float32Array(12);
    const shadow = new Uint8Array(12);
    a[1 * 4 + 1] = 0.5;
    shadow[2 * 4 + 2] = 9;
    const mask = trimMask({ w: 4, h: 3, ox: 10, oy: 20, a, l: new Float32Array(12), s: new Float32Array(12), shadow });
    expect([mask.w, mask.h, mask.ox, mask.oy]).toEqual([2, 2, 11, 21]);
    expect([...mask.a]).toEqual([0.5, 0, 0, 0]);
    expect([...mask.shadow]).toEqual([0, 0, 0, 9]);
  });

  it("skips a primitive with coordinates that are not finite", () => {
    const mask = rasterizeMask([tube([0, 0, Number.NaN, 5], 2), tube(straightLine([2, 2], [10, 2]), 1)], 1);
    expect(mask.w).toBeLessThan(20);
    expect(Math.max(...mask.a)).toBeGreaterThan(0.9);
  });
});
