import { describe, expect, it } from "vitest";
import { newRgbaImage, type RgbaPicture } from "./picture";
import { randomStream } from "./random";
import { resampleInto } from "./resample";
import { downsampleHalf } from "./scale";

const pixels = (p: RgbaPicture) =>
  Array.from({ length: p.width * p.height }, (_, k) => Array.from(p.data.subarray(4 * k, 4 * k + 4)));

/** A 1 × 2 source: opaque red, then blue at alpha 85. */
const pair = (): RgbaPicture => ({ width: 2, height: 1, data: new Uint8ClampedArray([255, 0, 0, 255, 0, 0, 255, 85]) });

describe("resampleInto", () => {
  it.each<[string, "clear" | { r: number; g: number; b: number } | undefined, number[]]>([
    // Premultiplied mean: red 0.5, blue 1/6, alpha 2/3; over green, blue is 42.5, which rounds to 42.
    ["clear replaces the pixel with the un-premultiplied mean", "clear", [191, 0, 64, 170]],
    ["a background colour lies under it, opaque", { r: 0, g: 255, b: 0 }, [128, 85, 42, 255]],
    ["no background composites over the pixel there", undefined, [128, 85, 42, 255]],
  ])("%s", (_, background, expected) => {
    const target = newRgbaImage(1, 1, { r: 0, g: 255, b: 0 });
    resampleInto(pair(), target, 0, 0, 1, 1, 0, 0, 2, 0, 0, background);
    expect(pixels(target)).toEqual([expected]);
  });

  it("maps target pixel x to the source span from scale × (x − offX) + originX, and enlarges", () => {
    const target = newRgbaImage(6, 1, { r: 9, g: 9, b: 9 });
    // Half a source pixel a target pixel from source x 0.25: red, half and half, blue, a span
    // half beyond the source (only its inside counts), then one wholly beyond (clear).
    resampleInto(pair(), target, 1, 0, 6, 1, 1, 0, 0.5, 0.25, 0, "clear");
    expect(pixels(target)).toEqual([
      [9, 9, 9, 255],
      [255, 0, 0, 255],
      [191, 0, 64, 170],
      [0, 0, 255, 85],
      [0, 0, 255, 85],
      [0, 0, 0, 0],
    ]);
  });

  it("at scale 2 agrees with halving, row cache and all", () => {
    const next = randomStream(7);
    const side = 16;
    const source: RgbaPicture = {
      width: side,
      height: side,
      data: Uint8ClampedArray.from({ length: side * side * 4 }, () => Math.floor(next() * 256)),
    };
    const [halved, resampled] = [newRgbaImage(side / 2, side / 2), newRgbaImage(side / 2, side / 2)];
    downsampleHalf(source, halved);
    resampleInto(source, resampled, 0, 0, side / 2, side / 2, 0, 0, 2, 0, 0, "clear");
    resampled.data.forEach((v, i) => expect(Math.abs(v - halved.data[i])).toBeLessThanOrEqual(1));
  });

  it("touches nothing outside [x0, x1) × [y0, y1)", () => {
    const target = newRgbaImage(3, 2, { r: 5, g: 5, b: 5 });
    resampleInto(pair(), target, 1, 1, 2, 2, 0, 0, 1, 0, 0, "clear");
    expect(pixels(target).map((p) => p[0])).toEqual([5, 5, 5, 5, 0, 5]);
  });
});
