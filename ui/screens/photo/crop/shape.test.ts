import { describe, expect, it } from "vitest";
import { ranSettings, type PictureAnalysis, type RgbaPicture } from "../../../photo";
import { MIN_CROP_SIDE, WHOLE_CROP, cropForKey, resizeCropKeeping, type CropHandle } from "../settings/crop";
import { enlargesFirst, smallArtworkOf } from "../open";
import { fitPlaceFor, followShape, frameAspect, withMatchShape } from "./shape";
import { initialSettings, planFor, type PhotoSettings } from "../settings/state";
import { chooseCrop, cropChoice, rotated } from "../settings/crop-choice";
import { runSettings } from "../settings/run";

const crop = (x: number, y: number, width: number, height: number) => ({ x, y, width, height });
const near = (actual: object, expected: object) =>
  Object.entries(expected).forEach(([k, v]) =>
    expect((actual as Record<string, number>)[k]).toBeCloseTo(v as number, 6),
  );
/** A square preset (90 × 90 in) for a crochet chart, and a 400 × 200 picture. */
const square: PhotoSettings = {
  ...initialSettings({ kindId: "c2c", weight: 4 }),
  size: { kind: "preset", id: "queen" },
};

describe("keeping the preset's shape", () => {
  it("crops the picture's middle to the preset's shape, and lets go of it for the whole picture", () => {
    const on = withMatchShape(square, true, 400, 200);
    near(on.crop, crop(0.25, 0, 0.5, 1));
    expect(cropChoice(on)).toBe("part");
    expect(frameAspect(on, 400, 200)).toBeCloseTo(0.5);
    const off = withMatchShape(on, false, 400, 200);
    expect([off.crop, cropChoice(off), frameAspect(off, 400, 200)]).toEqual([WHOLE_CROP, "all", null]);
  });

  it("re-centres the shaped crop for the turned picture, where a free crop becomes the whole picture", () => {
    near(rotated(withMatchShape(square, true, 400, 200), 400, 200).crop, crop(0, 0.25, 1, 0.5));
    expect(rotated({ ...square, crop: crop(0.1, 0.1, 0.3, 0.3) }, 400, 200).crop).toEqual(WHOLE_CROP);
  });

  it("sizes the chart as the preset itself, not by the picture's shape", () => {
    const plan = planFor(withMatchShape(square, true, 400, 200), 400, 200);
    const free = planFor(square, 400, 200);
    expect(plan.cols / plan.rows).toBeCloseTo(1, 1);
    expect(free.cols / free.rows).toBeCloseTo(2, 1);
  });

  it.each<[string, PhotoSettings, number, number, ReturnType<typeof crop>]>([
    ["a preset gives its own shape", square, 400, 200, crop(0.25, 0, 0.5, 1)],
    ["a preset of the picture's own shape gives a frame inside the edges", square, 300, 300, crop(0.1, 0.1, 0.8, 0.8)],
    [
      "a size that follows the picture gives a frame inside the edges",
      { ...square, size: { kind: "custom", cols: 80 } },
      400,
      200,
      crop(0.1, 0.1, 0.8, 0.8),
    ],
  ])("Just part of it: %s, the shape itself not held", (_case, s, width, height, expected) => {
    const part = chooseCrop(withMatchShape(s, true, width, height), "part", width, height);
    near(part.crop, expected);
    expect(part.matchShape).toBe(false);
  });
});

describe("a frame that keeps its shape", () => {
  // Twice as wide as tall, in fractions.
  const frame = crop(0.3, 0.3, 0.4, 0.2);
  it.each<[string, CropHandle, number, number, ReturnType<typeof crop>]>([
    ["a corner grows it away from the opposite corner", "se", 0.1, 0, crop(0.3, 0.3, 0.5, 0.25)],
    ["the larger pull of a corner wins", "nw", -0.02, -0.1, crop(0.1, 0.2, 0.6, 0.3)],
    ["an edge grows it about the centre line across it", "e", 0.2, 0, crop(0.3, 0.25, 0.6, 0.3)],
    ["it stops at the picture's edge, shrunk to keep its shape", "e", 0.9, 0, crop(0.3, 0.225, 0.7, 0.35)],
    ["a bottom edge held by the top: the width follows about the middle", "s", 0, 0.1, crop(0.2, 0.3, 0.6, 0.3)],
    [
      "it shrinks no smaller than the minimum on either side",
      "sw",
      0.9,
      -0.9,
      crop(0.7 - 2 * MIN_CROP_SIDE, 0.3, 2 * MIN_CROP_SIDE, MIN_CROP_SIDE),
    ],
  ])("%s", (_case, handle, dx, dy, expected) => {
    const next = resizeCropKeeping(frame, handle, dx, dy, 2);
    near(next, expected);
    expect(next.width / next.height).toBeCloseTo(2, 6);
  });

  it.each([
    ["+", false, crop(0.29, 0.295, 0.42, 0.21)],
    ["-", false, crop(0.31, 0.305, 0.38, 0.19)],
    ["ArrowRight", true, crop(0.3, 0.2975, 0.41, 0.205)],
    ["ArrowLeft", false, crop(0.29, 0.3, 0.4, 0.2)],
  ])("the key %s (Shift %s) keeps its shape", (key, shift, expected) => {
    near(cropForKey(frame, key, shift, 2)!, expected);
  });
});

describe("a chart of its own shape", () => {
  const wide: PhotoSettings = { ...square, size: { kind: "custom", cols: 80, rows: 20, free: true } };

  it("letterboxes the picture where its proportions are kept, and not where it is stretched", () => {
    const plan = planFor(wide, 300, 300);
    const place = fitPlaceFor(wide, plan.cols, plan.rows, 300, 300);
    expect(place).toEqual({ col: 30, row: 0, cols: 20, rows: 20 });
    expect(runSettings(wide, plan, { place }).place).toEqual(place);
    expect(runSettings({ ...wide, fit: "stretch" }, plan, { place })).not.toHaveProperty("place");
    expect(fitPlaceFor({ ...wide, size: { kind: "custom", cols: 80 } }, plan.cols, plan.rows, 300, 300)).toBeNull();
  });

  it("keeps the place and the fit in the chart's settings, in their stored order", () => {
    const plan = planFor(wide, 300, 300);
    const stored = ranSettings(runSettings(wide, plan, { place: fitPlaceFor(wide, plan.cols, plan.rows, 300, 300) }));
    expect(Object.keys(stored).slice(0, 8)).toEqual([
      "version",
      "brightness",
      "contrast",
      "rotation",
      "crop",
      "place",
      "fit",
      "cols",
    ]);
    expect(Object.keys(ranSettings(runSettings(square, planFor(square, 400, 200))))).not.toContain("fit");
  });

  it("needs no fit when the shaped crop already has the chart's shape", () => {
    const on = withMatchShape(square, true, 400, 200);
    const plan = planFor(on, 400, 200);
    expect(fitPlaceFor(on, plan.cols, plan.rows, 400, 200)).toBeNull();
  });
});

describe("small artwork", () => {
  const picture = (width: number, height: number, paint: (x: number, y: number) => number[]): RgbaPicture => {
    const data = new Uint8ClampedArray(width * height * 4);
    for (let y = 0; y < height; y++)
      for (let x = 0; x < width; x++) data.set([...paint(x, y), 255], (y * width + x) * 4);
    return { width, height, data };
  };
  const photo: PictureAnalysis = {
    distinctColors: 5000,
    hasTransparency: false,
    pixelScale: 1,
    looksLikePixelArt: false,
  };
  const flat = (x: number) => (x < 32 ? [200, 30, 30] : [30, 30, 200]);

  it.each([
    [512, 300, true],
    [300, 512, true],
    [513, 20, false],
  ])("a %i × %i picture keeps a copy for the small-artwork test: %s", (width, height, kept) => {
    const source = { width, height, data: new Uint8ClampedArray(width * height * 4).fill(90) };
    const small = smallArtworkOf(source);
    expect(small !== null).toBe(kept);
    // Its own bytes: the engine may take the decoded ones.
    if (small)
      expect([small.data.buffer === source.data.buffer, small.data.length]).toEqual([false, source.data.length]);
  });

  it.each<[string, boolean, PictureAnalysis, RgbaPicture | null]>([
    ["a photograph", true, photo, null],
    ["flat small artwork", false, photo, picture(64, 64, flat)],
    ["pixel art", false, { ...photo, looksLikePixelArt: true }, null],
    ["a small picture full of soft steps", true, photo, picture(64, 64, (x, y) => [x * 3, y * 3, (x + y) * 2])],
  ])("%s is enlarged before sampling: %s", (_case, enlarged, analysis, small) => {
    expect(enlargesFirst({ analysis, small }, 80, 80)).toBe(enlarged);
  });
});

describe("a new size while the crop keeps the preset's shape", () => {
  const kept = { ...withMatchShape(square, true, 400, 200), crop: crop(0.1, 0, 0.5, 1) };
  it.each<[string, PhotoSettings, PhotoSettings, ReturnType<typeof crop>, boolean]>([
    // Centred on 0.35 across; the throw is 50 by 60 in.
    [
      "another preset's shape about the old centre",
      kept,
      { ...kept, size: { kind: "preset", id: "throw" } },
      crop(0.35 - 0.5 * (5 / 12), 0, 5 / 12, 1),
      true,
    ],
    [
      "the old centre too near the edge: moved back in",
      { ...kept, crop: crop(0, 0, 0.2, 1) },
      { ...kept, size: { kind: "preset", id: "throw" } },
      crop(0, 0, 5 / 12, 1),
      true,
    ],
    [
      "a custom size: the crop stays, the shape is let go",
      kept,
      { ...kept, size: { kind: "custom", cols: 80 } },
      crop(0.1, 0, 0.5, 1),
      false,
    ],
    ["no shape kept: nothing follows", square, { ...square, size: { kind: "preset", id: "throw" } }, WHOLE_CROP, false],
  ])("%s", (_case, before, after, expected, matchShape) => {
    const next = followShape(before, after, 400, 200);
    near(next.crop, expected);
    expect(next.matchShape).toBe(matchShape);
  });
});
