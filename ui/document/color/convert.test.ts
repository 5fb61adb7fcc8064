import { describe, expect, it } from "vitest";
import fc from "fast-check";
import { labToRgb, linearToRgb, packRgb, parseHex, rgbToHex, rgbToLab, rgbToLinear } from "./convert";

const byte = fc.integer({ min: 0, max: 255 });
const rgb = fc.record({ r: byte, g: byte, b: byte });

describe("hex colours", () => {
  it.each([
    ["#ABC", { r: 170, g: 187, b: 204 }],
    ["  #a0b1c2 ", { r: 160, g: 177, b: 194 }],
    ["a0B1c2", { r: 160, g: 177, b: 194 }],
    ["fff", { r: 255, g: 255, b: 255 }],
  ])("parses %j", (text, expected) => {
    expect(parseHex(text)).toEqual(expected);
  });

  it.each(["#12345", "xyz", "", "#", "##abc", "#abcdef0", "#ab cd"])("refuses %j naming the text", (text) => {
    expect(() => parseHex(text)).toThrow(new RangeError(`Not a hex color: "${text}"`));
  });

  it("formats rounded, clamped channels in lower case", () => {
    expect(rgbToHex({ r: 255.4, g: -3, b: 16.6 })).toBe("#ff0011");
    expect(packRgb({ r: 255.4, g: -3, b: 16.6 })).toBe(0xff0011);
  });

  it("round-trips every colour", () => {
    fc.assert(
      fc.property(rgb, (c) => {
        expect(parseHex(rgbToHex(c))).toEqual(c);
      }),
    );
  });
});

describe("conversions", () => {
  it("takes bytes through linear light and Lab and back unchanged", () => {
    fc.assert(
      fc.property(rgb, (c) => {
        expect(linearToRgb(rgbToLinear(c))).toEqual(c);
        expect(labToRgb(rgbToLab(c))).toEqual(c);
      }),
    );
  });

  it.each([
    [
      { r: 255, g: 255, b: 255 },
      { L: 100, a: 0, b: 0 },
    ],
    [
      { r: 0, g: 0, b: 0 },
      { L: 0, a: 0, b: 0 },
    ],
    [
      { r: 255, g: 0, b: 0 },
      { L: 53.24, a: 80.09, b: 67.2 },
    ],
    [
      { r: 0, g: 0, b: 255 },
      { L: 32.3, a: 79.19, b: -107.86 },
    ],
  ])("places %j at its known Lab", (c, lab) => {
    const got = rgbToLab(c);
    expect(got.L).toBeCloseTo(lab.L, 1);
    expect(got.a).toBeCloseTo(lab.a, 1);
    expect(got.b).toBeCloseTo(lab.b, 1);
  });
});
