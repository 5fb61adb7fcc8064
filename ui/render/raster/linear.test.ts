import { describe, expect, it } from "vitest";
import { toLinear, toSrgbByte } from "./linear";

describe("linear-light tables", () => {
  it.each([
    [0, 0],
    [255, 1],
    [10, 10 / 255 / 12.92],
    [128, Math.pow((128 / 255 + 0.055) / 1.055, 2.4)],
    [127.6, Math.pow((128 / 255 + 0.055) / 1.055, 2.4)],
    [-20, 0],
    [900, 1],
  ])("toLinear(%d) decodes the rounded, clamped byte", (v, expected) => expect(toLinear(v)).toBeCloseTo(expected, 12));

  it.each([
    [0, 0],
    [1, 255],
    [-1, 0],
    [7, 255],
    [0.002, Math.round(0.001953125 * 12.92 * 255)],
    [0.2, 124],
  ])("toSrgbByte(%d) looks up the table at round(x × 4096)", (x, byte) => expect(toSrgbByte(x)).toBe(byte));

  it("every byte survives the trip to linear light and back", () => {
    for (let v = 0; v < 256; v++) expect(toSrgbByte(toLinear(v))).toBe(v);
  });
});
