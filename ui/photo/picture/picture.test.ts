import { describe, expect, it } from "vitest";
import { BLACK, CLEAR, WHITE, drain, drawn, movedTo, paint, scaled, solid, type Rgba } from "../testing/pictures";
import { analysePicture, pixelBlockSize } from "./analysis";
import { checkPicture } from "./check";
import {
  cellSpans,
  centredCrop,
  cropPicture,
  cropToPixels,
  fitPlace,
  normaliseCrop,
  opaqueBounds,
  placeInGrid,
  placeMask,
  rotatePicture,
  rowsForCols,
  WHOLE_PICTURE,
} from "./geometry";
import { sampleArea, sampleNearest } from "./sample";
import { applyTone, applyToneSync, toneCurve } from "./tone";
import type { PixelRect, RgbaPicture } from "../types";

describe("picture checks", () => {
  it.each([
    [{ width: 0, height: 2, data: new Uint8Array(0) }, "Image must be at least 1x1 with integer size (got 0x2)."],
    [{ width: 1.5, height: 2, data: new Uint8Array(12) }, "Image must be at least 1x1 with integer size (got 1.5x2)."],
    [{ width: 2, height: 2, data: new Uint8Array(15) }, "Image data length 15 does not equal width*height*4 (16)."],
  ])("refuses %o", (picture, message) => {
    expect(() => checkPicture(picture)).toThrow(message);
    expect(() => checkPicture(picture)).toThrow(RangeError);
  });
});

describe("tone curve", () => {
  it("leaves the picture itself when brightness and contrast are 0 (or not numbers)", () => {
    const picture = solid(2, 2);
    expect(applyToneSync(picture, {})).toBe(picture);
    expect(applyToneSync(picture, { brightness: NaN, contrast: 0 })).toBe(picture);
  });

  it("shifts by brightness and stretches around mid-grey by contrast, keeping alpha", () => {
    const curve = toneCurve({ brightness: 40 });
    expect(curve.slope).toBe(1);
    expect(curve.offset).toBeCloseTo(102);
    const bright = applyToneSync(drawn(["ab"], { a: [0, 100, 200, 7], b: WHITE }), { brightness: 40 });
    expect([...bright.data]).toEqual([102, 202, 255, 7, 255, 255, 255, 255]);
    const hard = applyToneSync(drawn(["ab"], { a: [127, 128, 129, 255], b: BLACK }), { contrast: 100 });
    expect([...hard.data.subarray(0, 3)]).toEqual([0, 128, 255]);
  });

  it("yields after every 65,536 bytes", () => {
    const { yields } = drain(applyTone(solid(32_769, 1), { contrast: 10 }));
    expect(yields).toEqual([65_536 / 131_076, 131_072 / 131_076, 1]);
  });
});

describe("crops, spans and placement", () => {
  it("makes crops valid and never empty", () => {
    const made = normaliseCrop({ x: NaN, y: 0.9, width: 2, height: 0.5 });
    expect(made).toEqual({ x: 0, y: 0.5, width: 1, height: 0.5 });
    // Made once: a crop already made comes back as it is, unless it is thinner than the side now asked for.
    expect(normaliseCrop(made)).toBe(made);
    expect(normaliseCrop(normaliseCrop({ x: 0.99, y: 0, width: 0.01, height: 1 }), 0.04)).toEqual({
      x: 0.96,
      y: 0,
      width: 0.04,
      height: 1,
    });
    expect(normaliseCrop(undefined)).toBe(WHOLE_PICTURE);
    expect(cropToPixels(normaliseCrop({ x: 0.999, y: 0, width: 0, height: 1 }), 10, 4)).toEqual({
      x: 9,
      y: 0,
      width: 1,
      height: 4,
    });
    expect(cropToPixels(normaliseCrop({ x: 0.25, y: 0.5, width: 0.5, height: 0.5 }), 8, 4)).toEqual({
      x: 2,
      y: 2,
      width: 4,
      height: 2,
    });
  });

  it("gives every cell at least one pixel, repeating pixels when cells outnumber them", () => {
    expect([...cellSpans(4, 10, 2)]).toEqual([10, 11, 10, 11, 11, 12, 11, 12]);
    expect([...cellSpans(2, 0, 5)]).toEqual([0, 2, 2, 5]);
  });

  it("centres crops of an aspect and keeps a picture's shape in rows", () => {
    expect(centredCrop(200, 100, 1)).toEqual({ x: 0.25, y: 0, width: 0.5, height: 1 });
    expect(centredCrop(200, 100, -1)).toEqual({ x: 0, y: 0, width: 1, height: 1 });
    expect(rowsForCols(40, 200, 100, 0.5)).toBe(10);
    expect(rowsForCols(NaN, 200, 100, 1)).toBe(1);
  });

  it.each([
    ["a wide picture in a square chart", 200, 100, { col: 0, row: 10, cols: 40, rows: 20 }],
    ["a tall picture in a square chart", 100, 200, { col: 10, row: 0, cols: 20, rows: 40 }],
    ["a picture one cell off", 100, 102, null],
  ])("letterboxes %s", (_name, width, height, place) => {
    expect(fitPlace(40, 40, width, height, 1)).toEqual(place);
  });

  it("widens place-sized arrays into the chart", () => {
    const place = { col: 1, row: 0, cols: 2, rows: 1 };
    expect([...placeInGrid(Uint16Array.of(5, 6), place, 4, 2)]).toEqual([0, 5, 6, 0, 0, 0, 0, 0]);
    expect([...placeInGrid(Float32Array.of(1, 2, 3, 4, 5, 6), place, 3, 1, 3)]).toEqual([0, 0, 0, 1, 2, 3, 4, 5, 6]);
    const flags = Uint8Array.of(1, 1);
    expect(placeMask(flags, { col: 0, row: 0, cols: 2, rows: 1 }, 2, 1)).toBe(flags);
  });
});

describe("picture operations", () => {
  const ab = drawn(["ab"], { a: [1, 2, 3, 4], b: [5, 6, 7, 8] });
  const pixels = (p: { data: ArrayLike<number> }) => Array.from(p.data);

  it.each([
    [1, 1, 2, [1, 2, 3, 4, 5, 6, 7, 8]],
    [2, 2, 1, [5, 6, 7, 8, 1, 2, 3, 4]],
    [3, 1, 2, [5, 6, 7, 8, 1, 2, 3, 4]],
    [-1, 1, 2, [5, 6, 7, 8, 1, 2, 3, 4]],
  ])("turns a picture by %i quarter turns", (turns, width, height, data) => {
    const turned = rotatePicture(ab, turns);
    expect([turned.width, turned.height, pixels(turned)]).toEqual([width, height, data]);
  });

  it("returns the picture itself for no turn", () => {
    expect(rotatePicture(ab, 4)).toBe(ab);
  });

  it("cuts out rectangles inside the picture only", () => {
    expect(pixels(cropPicture(ab, { x: 1, y: 0, width: 1, height: 1 }))).toEqual([5, 6, 7, 8]);
    expect(() => cropPicture(solid(3, 3), { x: 1, y: 1, width: 4, height: 4 })).toThrow(
      "Crop 1,1 4×4 is not inside the 3×3 picture.",
    );
  });

  it("finds the opaque bounds", () => {
    expect(opaqueBounds(paint(solid(6, 5, CLEAR), 2, 1, 3, 2, [9, 9, 9, 128]))).toEqual({
      x: 2,
      y: 1,
      width: 3,
      height: 2,
    });
    expect(opaqueBounds(solid(2, 2, [9, 9, 9, 127]))).toBeNull();
  });
});

describe("picture analysis", () => {
  const blocks = () => scaled(drawn(["ab", "ba"], { a: BLACK, b: WHITE }), 2);

  it("finds the block size of blown-up pixel art, and 1 once a block is broken", () => {
    expect(pixelBlockSize(blocks())).toBe(2);
    expect(pixelBlockSize(paint(blocks(), 1, 1, 1, 1, WHITE))).toBe(1);
  });

  it("does not call a 512-pixel-wide picture of single pixels pixel art, but does at scale 2", () => {
    const stripes = (scale: number) => {
      const p = solid(512, 2 * scale);
      for (let x = 0; x < 512; x += 2 * scale) paint(p, x, 0, scale, 2 * scale, BLACK);
      return p;
    };
    expect(analysePicture(stripes(1))).toMatchObject({ pixelScale: 1, looksLikePixelArt: false });
    expect(analysePicture(stripes(2))).toMatchObject({ distinctColors: 2, pixelScale: 2, looksLikePixelArt: true });
  });

  it("counts colours up to the limit plus one and notes transparency", () => {
    const many = solid(300, 1);
    for (let x = 0; x < 300; x++) many.data.set([x & 255, x >> 8, 0, 255], x * 4);
    expect(analysePicture(many, 256)).toEqual({
      distinctColors: 257,
      hasTransparency: false,
      pixelScale: 1,
      looksLikePixelArt: false,
    });
    expect(analysePicture(paint(solid(2, 1), 0, 0, 1, 1, CLEAR)).hasTransparency).toBe(true);
  });

  /** 300 opaque colours in a row, then the pixel `last`. */
  const manyThen = (last: Rgba) => {
    const p = solid(301, 1);
    for (let x = 0; x < 300; x++) p.data.set([x & 255, x >> 8, 7, 255], x * 4);
    return paint(p, 300, 0, 1, 1, last);
  };
  it.each<[string, RgbaPicture, number, boolean]>([
    ["a transparent pixel past the colour limit", manyThen([1, 2, 3, 127]), 257, true],
    ["a pixel just opaque enough past the limit", manyThen([1, 2, 3, 128]), 257, false],
    ["a transparent pixel before the limit", paint(manyThen(WHITE), 0, 0, 1, 1, [0, 0, 7, 0]), 257, true],
    [
      "opaque pixels of one colour but different alpha",
      drawn(["ab"], { a: [9, 8, 7, 255], b: [9, 8, 7, 130] }),
      1,
      false,
    ],
  ])("tells colours and transparency apart: %s", (_name, picture, distinctColors, hasTransparency) => {
    expect(analysePicture(picture, 256)).toMatchObject({ distinctColors, hasTransparency });
  });
});

describe("sampling", () => {
  const whole = (picture: RgbaPicture): PixelRect => ({ x: 0, y: 0, width: picture.width, height: picture.height });
  const sample = (picture: RgbaPicture, cols: number, rows: number) =>
    drain(sampleArea(picture, whole(picture), cols, rows)).value;

  it("averages in linear light, weighted by alpha", () => {
    expect([...sample(drawn(["kw"], { k: BLACK, w: WHITE }), 1, 1).rgb]).toEqual([188, 188, 188]);
    const half = sample(drawn(["rc"], { r: [255, 0, 0, 255], c: [0, 0, 255, 0] }), 1, 1);
    expect([...half.rgb, ...half.alpha]).toEqual([255, 0, 0, 128]);
    const none = sample(solid(2, 2, [50, 60, 70, 0]), 1, 1);
    expect([...none.rgb, ...none.alpha]).toEqual([0, 0, 0, 0]);
  });

  it("repeats pixels when the chart is larger than the crop", () => {
    const grid = sample(drawn(["ab"], { a: BLACK, b: WHITE }), 4, 1);
    expect([...grid.rgb].filter((_, i) => i % 3 === 0)).toEqual([0, 0, 255, 255]);
    const pair = drawn(["ab"], { a: BLACK, b: WHITE });
    expect(sampleNearest(pair, whole(pair), 4, 1).rgb[6]).toBe(255);
  });

  it("copies the pixel nearest each cell centre in pixel-art sampling", () => {
    const picture = drawn(["abc"], { a: [1, 1, 1, 9], b: [2, 2, 2, 255], c: [3, 3, 3, 255] });
    const grid = sampleNearest(picture, whole(picture), 2, 1);
    expect([...grid.rgb, ...grid.alpha]).toEqual([1, 1, 1, 3, 3, 3, 9, 255]);
  });

  it.each([
    ["sampling grid", () => drain(sampleArea(solid(2, 2), { x: 0, y: 0, width: 2, height: 2 }, 0, 2))],
    ["nearest grid", () => sampleNearest(solid(2, 2), { x: 0, y: 0, width: 2, height: 2 }, 2, 1.5)],
  ])("refuses a bad %s", (_name, run) => {
    expect(run).toThrow(/^Target grid must be at least 1x1 with integer size \(got \d+(\.5)?x\d+(\.5)?\)\.$/);
  });

  it.each([
    [0, true],
    [4, false],
    [1, false],
    [3, true],
  ])("reads the pixels of bytes that start %i bytes into their buffer (clamped: %s)", (offset, clamped) => {
    // Two cells of 2 × 2 pixels: black, white, half-clear blue and white; then red, black and two reds.
    const picture = drawn(["kwrk", "cwrr"], { k: BLACK, w: WHITE, r: [255, 0, 0, 255], c: [0, 0, 255, 100] });
    const grid = sample(movedTo(picture, offset, clamped), 2, 1);
    expect([...grid.rgb, ...grid.alpha]).toEqual([202, 202, 219, 225, 0, 0, 216, 255]);
  });

  it("yields every d rows of cells, d from the crop's pixels per row of cells", () => {
    // 32,768 pixels wide and one pixel per cell row: d = 262,144 / 32,768 = 8 rows of 16.
    expect(drain(sampleArea(solid(32_768, 16), { x: 0, y: 0, width: 32_768, height: 16 }, 4, 16)).yields).toEqual([
      0.5,
    ]);
  });
});
