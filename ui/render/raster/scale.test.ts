import { describe, expect, it } from "vitest";
import { newRgbaImage, type RgbaPicture } from "./picture";
import { downsampleHalf, drawPictureScaled } from "./scale";

const picture = (width: number, height: number, pixels: number[][]): RgbaPicture => ({
  width,
  height,
  data: new Uint8ClampedArray(pixels.flat()),
});
const pixels = (p: RgbaPicture) =>
  Array.from({ length: p.width * p.height }, (_, k) => Array.from(p.data.subarray(4 * k, 4 * k + 4)));

describe("drawPictureScaled", () => {
  const RED = [255, 0, 0, 255];
  const CLEAR_GREEN = [0, 255, 0, 0];
  const source = { width: 2, height: 1, rgba: new Uint8ClampedArray([...RED, ...CLEAR_GREEN]) };

  it("copies a source at its own size pixel for pixel, and a transparent pixel lends no colour", () => {
    const p = newRgbaImage(2, 1);
    drawPictureScaled(p, source, 0, 0, 2, 1);
    expect(pixels(p)).toEqual([RED, [0, 0, 0, 0]]);
  });

  it("fades the pixels a fractional rectangle only partly covers", () => {
    const p = newRgbaImage(3, 1);
    drawPictureScaled(p, { width: 1, height: 1, rgba: new Uint8ClampedArray(RED) }, 0.25, 0, 2, 1, 0.8);
    expect(pixels(p).map((px) => px[3])).toEqual([153, 204, 51]);
  });

  it("averages the samples of a shrunk source, weighting colour by alpha", () => {
    const p = newRgbaImage(1, 1);
    drawPictureScaled(p, source, 0, 0, 1, 1);
    // Two samples a pixel: one wholly red, one wholly clear, so alpha halves and the colour stays red.
    expect(pixels(p)).toEqual([[255, 0, 0, 128]]);
  });

  it.each([
    ["empty rectangle", 0, 1],
    ["non-finite rectangle", NaN, 1],
  ])("draws nothing into an %s", (_, w, h) => {
    const p = newRgbaImage(2, 2);
    drawPictureScaled(p, source, 0, 0, w, h);
    expect(p.data.every((v) => v === 0)).toBe(true);
  });
});

describe("downsampleHalf", () => {
  it("takes each 2 × 2 block's alpha-weighted colour and mean alpha, counting pixels beyond the source as clear", () => {
    const source = picture(3, 2, [
      [255, 0, 0, 255],
      [0, 0, 255, 85],
      [10, 20, 30, 200],
      [255, 0, 0, 255],
      [0, 255, 0, 0],
      [10, 20, 30, 200],
    ]);
    const target = newRgbaImage(2, 1, { r: 1, g: 1, b: 1 }, 1);
    downsampleHalf(source, target);
    // Red weighs 510 against blue's 85: 255 × 510 / 595 = 218.6; alpha 595 / 4. The right block is half beyond the source.
    expect(pixels(target)).toEqual([
      [219, 0, 36, 149],
      [10, 20, 30, 100],
    ]);
  });

  it("writes only inside the rectangle, and a wholly clear block becomes transparent black", () => {
    const source = picture(
      2,
      2,
      Array.from({ length: 4 }, () => [200, 200, 200, 0]),
    );
    const target = newRgbaImage(2, 2, { r: 9, g: 9, b: 9 });
    downsampleHalf(source, target, { x: 0, y: 0, width: 1, height: 1 });
    expect(pixels(target)).toEqual([
      [0, 0, 0, 0],
      [9, 9, 9, 255],
      [9, 9, 9, 255],
      [9, 9, 9, 255],
    ]);
  });
});
