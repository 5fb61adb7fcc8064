import { describe, expect, it } from "vitest";
import { blendPixel, blitPicture, fillRectRgba, newRgbaImage, toByte } from "./picture";

const WHITE = { r: 255, g: 255, b: 255 };
const pixel = (p: { width: number; data: Uint8ClampedArray }, x: number, y: number) =>
  Array.from(p.data.subarray((y * p.width + x) * 4, (y * p.width + x) * 4 + 4));

describe("toByte", () => {
  it.each([
    [127.5, 128],
    [128.5, 128],
    [0.5, 0],
    [1.5, 2],
    [127.49, 127],
    [-3, 0],
    [300, 255],
    [NaN, 0],
  ])("%d → %d, as a clamped array stores it", (v, byte) => {
    expect(toByte(v)).toBe(byte);
    expect(Uint8ClampedArray.of(v)[0]).toBe(byte);
  });
});

describe("newRgbaImage", () => {
  it("rounds the sides, keeps at least one pixel, and starts transparent black or in the colour", () => {
    expect(newRgbaImage(2.6, 0.2)).toMatchObject({ width: 3, height: 1 });
    expect(Array.from(newRgbaImage(2, 1).data)).toEqual([0, 0, 0, 0, 0, 0, 0, 0]);
    expect(Array.from(newRgbaImage(2, 1, { r: 10, g: 20.5, b: 300 }, 7).data)).toEqual([
      10, 20, 255, 7, 10, 20, 255, 7,
    ]);
  });

  it.each([
    [16_385, 1],
    [1, 16_385],
    [4097, 4096],
    [Infinity, 2],
    [NaN, 2],
  ])("refuses %d × %d with a RangeError", (w, h) => {
    expect(() => newRgbaImage(w, h)).toThrow(RangeError);
  });

  it("allows the largest picture, 4096 × 4096", () => {
    expect(newRgbaImage(4096, 4096).data.length).toBe(16_777_216 * 4);
  });
});

describe("blendPixel", () => {
  it.each([
    ["half red over transparent", [0, 0, 0, 0], 0.5, [255, 0, 0, 128]],
    ["half red over opaque white (127.5 rounds to 128)", [255, 255, 255, 255], 0.5, [255, 128, 128, 255]],
    ["full red replaces", [9, 9, 9, 40], 1, [255, 0, 0, 255]],
    ["nothing over transparent leaves it", [0, 0, 0, 0], 0, [0, 0, 0, 0]],
    ["half red over half blue (191.5 rounds to 192)", [0, 0, 255, 128], 0.5, [170, 0, 85, 192]],
  ])("%s", (_, dst, a, expected) => {
    const data = new Uint8ClampedArray(dst);
    blendPixel(data, 0, 255, 0, 0, a);
    expect(Array.from(data)).toEqual(expected);
  });

  it("over a translucent pixel gives source-over's bytes, each rounded as toByte rounds it", () => {
    const mismatched: number[][] = [];
    for (let k = 0; k <= 4000; k++) {
      const a = Math.fround(((k * 53) % 4001) / 4000) * 0.999;
      const [under, over, cover] = [(k * 37) % 256, (k * 101) % 256, (k * 7) % 255];
      const d = cover / 255;
      const keep = d * (1 - a);
      const out = a + keep;
      const expected = out > 0 ? [toByte((over * a + under * keep) / out), toByte(out * 255)] : [under, cover];
      const data = new Uint8ClampedArray([under, under, under, cover]);
      blendPixel(data, 0, over, over, over, a);
      if (data[0] !== expected[0] || data[3] !== expected[1]) mismatched.push([under, over, cover, a]);
    }
    expect(mismatched).toEqual([]);
  });

  it("over an opaque pixel gives the bytes of the general source-over, for every coverage a fill can give", () => {
    const general = (under: number, over: number, a: number) => {
      const keep = (255 / 255) * (1 - a);
      return toByte((over * a + under * keep) / (a + keep));
    };
    const mismatched: number[][] = [];
    for (let k = 0; k <= 4000; k++) {
      const a = Math.fround(k / 4000) * (k % 3 === 0 ? 0.55 : 1) + (k % 7) * 1e-17;
      const [under, over] = [(k * 37) % 256, (k * 101) % 256];
      const data = new Uint8ClampedArray([under, under, under, 255]);
      blendPixel(data, 0, over, over, over, a);
      if (data[0] !== general(under, over, a) || data[3] !== 255) mismatched.push([under, over, a]);
    }
    expect(mismatched).toEqual([]);
  });
});

describe("fillRectRgba", () => {
  it("fills the rounded pixel rectangle, clipped, with alpha capped at 1", () => {
    const p = newRgbaImage(4, 3);
    fillRectRgba(p, 2.4, -5, 9, 6.6, WHITE, 3);
    const alphas = Array.from({ length: 12 }, (_, k) => p.data[4 * k + 3]);
    expect(alphas).toEqual([0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0]);
  });

  it("draws nothing for alpha 0", () => {
    const p = newRgbaImage(2, 2);
    fillRectRgba(p, 0, 0, 2, 2, WHITE, 0);
    expect(p.data.every((v) => v === 0)).toBe(true);
  });
});

describe("blitPicture", () => {
  it("replaces the pixels it covers, clipped on every side", () => {
    const target = newRgbaImage(3, 3, WHITE);
    const source = newRgbaImage(3, 3, { r: 1, g: 2, b: 3 }, 0);
    blitPicture(target, source, -1, 2);
    expect([pixel(target, 0, 2), pixel(target, 1, 2), pixel(target, 2, 2), pixel(target, 0, 1)]).toEqual([
      [1, 2, 3, 0],
      [1, 2, 3, 0],
      [255, 255, 255, 255],
      [255, 255, 255, 255],
    ]);
  });
});
