import { describe, expect, it } from "vitest";
import { PhotoInputError } from "../errors";
import { BLACK, CLEAR, WHITE, maskOf, paint, seeded, solid } from "../testing/pictures";
import type { PictureMask, RgbaPicture } from "../types";
import { enlargePicture, enlargePlan, isSmallGraphic } from "./enlarge";
import { inpaintPicture } from "./inpaint";

const pixel = (p: RgbaPicture, x: number, y: number) => [
  ...p.data.subarray((y * p.width + x) * 4, (y * p.width + x) * 4 + 4),
];
/** Every channel of every pixel drawn at random (seeded), fully opaque. */
function noise(w: number, h: number, seed: number): RgbaPicture {
  const random = seeded(seed);
  const picture = solid(w, h);
  for (let i = 0; i < w * h * 4; i++) if (i % 4 !== 3) picture.data[i] = Math.floor(random() * 256);
  return picture;
}

const emptyMask = (w: number, h: number): PictureMask => ({ width: w, height: h, data: new Uint8Array(w * h) });

describe("inpainting", () => {
  it.each([
    ["an empty mask", (w: number, h: number) => emptyMask(w, h)],
    [
      "a mask over every pixel (nothing to fill from)",
      (w: number, h: number) => ({ width: w, height: h, data: new Uint8Array(w * h).fill(255) }),
    ],
  ])("%s gives an equal copy", (_name, makeMask) => {
    const picture = paint(solid(6, 5, WHITE), 1, 1, 2, 2, [200, 30, 10, 255]);
    const out = inpaintPicture(picture, makeMask(6, 5));
    expect(out.data).not.toBe(picture.data);
    expect([...out.data]).toEqual([...picture.data]);
  });

  it("fills a hole in a flat colour with that colour and leaves known pixels alone", () => {
    const picture = paint(solid(9, 9, [40, 120, 200, 255]), 3, 3, 3, 3, [255, 0, 0, 255]);
    const mask = maskOf([
      ".........",
      ".........",
      ".........",
      "...###...",
      "...###...",
      "...###...",
      ".........",
      ".........",
      ".........",
    ]);
    const out = inpaintPicture(picture, mask);
    for (let y = 0; y < 9; y++) for (let x = 0; x < 9; x++) expect(pixel(out, x, y)).toEqual([40, 120, 200, 255]);
    expect(pixel(picture, 4, 4)).toEqual([255, 0, 0, 255]);
  });

  it("fills a gap between black and white with values from both sides", () => {
    const picture = paint(solid(12, 4, WHITE), 0, 0, 6, 4, BLACK);
    const mask = maskOf(["....####....", "....####....", "....####....", "....####...."]);
    const out = inpaintPicture(picture, mask);
    expect(pixel(out, 4, 1)[0]).toBeLessThan(128);
    expect(pixel(out, 7, 1)[0]).toBeGreaterThan(128);
  });

  it.each([
    ["narrower", { width: 5, height: 4, data: new Uint8Array(20) }],
    ["with too few bytes", { width: 6, height: 4, data: new Uint8Array(23) }],
  ])("refuses a mask %s than the picture", (_name, mask) => {
    expect(() => inpaintPicture(solid(6, 4), mask)).toThrow(
      new PhotoInputError("mask", "The remove mask does not match the picture."),
    );
  });
});

describe("enlarging", () => {
  it.each([
    [100, 80, 150, 120, { width: 300, height: 240 }],
    [100, 80, 40, 32, null],
    [100, 80, 1000, 800, { width: 400, height: 320 }],
    [1000, 800, 1500, 1200, { width: 2048, height: 1638 }],
    [100, 80, 52, 30, null],
    [100, 80, 53, 30, { width: 106, height: 85 }],
  ])("a %s × %s picture for a %s × %s chart: %j", (w, h, cols, rows, plan) => {
    expect(enlargePlan(w, h, cols, rows)).toEqual(plan);
  });

  it("keeps a flat colour flat and lends no colour from transparent pixels", () => {
    const picture = paint(solid(4, 4, [0, 0, 255, 255]), 2, 0, 2, 4, CLEAR);
    const out = enlargePicture(picture, 12, 12);
    expect(out.width).toBe(12);
    for (let y = 0; y < 12; y++) {
      for (let x = 0; x < 12; x++) {
        const [r, g, b, a] = pixel(out, x, y);
        if (a > 0) expect([r, g, b]).toEqual([0, 0, 255]);
      }
    }
    expect(pixel(out, 0, 5)).toEqual([0, 0, 255, 255]);
    expect(pixel(out, 11, 5)[3]).toBe(0);
  });

  it.each([
    ["a flat two-colour logo", true, paint(solid(40, 40, WHITE), 10, 10, 20, 20, [200, 0, 0, 255]), 100],
    ["a noisy photograph", false, noise(40, 40, 7), 100],
    [
      "a logo already big enough for the chart",
      false,
      paint(solid(40, 40, WHITE), 10, 10, 20, 20, [200, 0, 0, 255]),
      20,
    ],
    ["a picture over 512 pixels", false, solid(600, 10, WHITE), 1000],
    ["a picture with under 16 opaque pixels", false, paint(solid(5, 5, CLEAR), 0, 0, 3, 3, WHITE), 100],
  ] as const)("%s is a small graphic: %s", (_name, expected, picture, cols) => {
    expect(isSmallGraphic(picture, cols, cols)).toBe(expected);
  });
});
