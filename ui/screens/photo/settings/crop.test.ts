import { describe, expect, it } from "vitest";
import {
  MIN_CROP_SIDE,
  WHOLE_CROP,
  clampCrop,
  cropForKey,
  cropPercents,
  growCrop,
  moveCrop,
  resizeCrop,
  type CropHandle,
} from "./crop";

const crop = (x: number, y: number, width: number, height: number) => ({ x, y, width, height });
const near = (actual: object, expected: object) =>
  Object.entries(expected).forEach(([k, v]) =>
    expect((actual as Record<string, number>)[k]).toBeCloseTo(v as number, 6),
  );

describe("the crop frame", () => {
  it.each<[string, CropHandle, number, number, ReturnType<typeof crop>]>([
    ["moving stops at the right edge without shrinking", "frame", 0.5, 0, crop(0.6, 0.1, 0.4, 0.4)],
    ["moving stops at the top edge", "frame", 0, -0.5, crop(0.3, 0, 0.4, 0.4)],
    ["the left edge stops at the picture's edge", "w", -0.9, 0, crop(0, 0.1, 0.7, 0.4)],
    [
      "the left edge stops short of the right edge by the minimum",
      "w",
      0.9,
      0,
      crop(0.7 - MIN_CROP_SIDE, 0.1, MIN_CROP_SIDE, 0.4),
    ],
    ["a corner moves two sides, each within bounds", "se", 0.9, -0.9, crop(0.3, 0.1, 0.7, MIN_CROP_SIDE)],
    ["the top edge keeps the bottom where it was", "n", 0, 0.05, crop(0.3, 0.15, 0.4, 0.35)],
  ])("%s", (_case, handle, dx, dy, expected) => {
    near(resizeCrop(crop(0.3, 0.1, 0.4, 0.4), handle, dx, dy), expected);
  });

  it.each([
    ["a frame hanging out is moved back in", crop(0.8, -0.2, 0.5, 0.5), crop(0.5, 0, 0.5, 0.5)],
    ["a sliver is widened to the minimum", crop(0.5, 0.5, 0, 0.001), crop(0.5, 0.5, MIN_CROP_SIDE, MIN_CROP_SIDE)],
    ["a frame larger than the picture becomes the whole picture", crop(-1, -1, 3, 3), WHOLE_CROP],
    ["numbers that are not finite read as the whole picture", crop(NaN, Infinity, NaN, NaN), WHOLE_CROP],
  ])("%s", (_case, given, expected) => near(clampCrop(given), expected));

  it("grows around its centre and shrinks no smaller than the minimum", () => {
    near(growCrop(crop(0.4, 0.4, 0.2, 0.2), 0.01), crop(0.39, 0.39, 0.22, 0.22));
    near(growCrop(crop(0.5, 0.5, MIN_CROP_SIDE, MIN_CROP_SIDE), -0.01), crop(0.5, 0.5, MIN_CROP_SIDE, MIN_CROP_SIDE));
    near(growCrop(WHOLE_CROP, 0.01), WHOLE_CROP);
  });

  it.each<[string, boolean, ReturnType<typeof crop> | null]>([
    ["ArrowRight", false, crop(0.21, 0.2, 0.5, 0.5)],
    ["ArrowUp", false, crop(0.2, 0.19, 0.5, 0.5)],
    ["ArrowRight", true, crop(0.2, 0.2, 0.51, 0.5)],
    ["ArrowDown", true, crop(0.2, 0.2, 0.5, 0.51)],
    ["+", false, crop(0.19, 0.19, 0.52, 0.52)],
    ["-", false, crop(0.21, 0.21, 0.48, 0.48)],
    ["a", false, null],
  ])("the key %s (Shift %s) changes the frame", (key, shift, expected) => {
    const next = cropForKey(crop(0.2, 0.2, 0.5, 0.5), key, shift);
    if (expected === null) expect(next).toBeNull();
    else near(next!, expected);
  });

  it("announces its place in whole percents", () => {
    expect(cropPercents(crop(0.123, 0.456, 0.5, 0.3333))).toEqual({ left: 12, top: 46, width: 50, height: 33 });
    expect(moveCrop(WHOLE_CROP, 0.01, 0)).toEqual(WHOLE_CROP);
  });
});
