import { describe, expect, it } from "vitest";
import { cellOklab } from "../color/oklab";
import { convertPicture } from "../convert/convert-picture";
import type { ConversionSettings, CroppedSettings } from "../convert/settings";
import { WHOLE_PICTURE } from "../picture/geometry";
import { protectMask, type Face } from "../masks/keep-details";
import { applyToneSync } from "../picture/tone";
import { drain, facePicture, paint, rgbOf, solid, SKIN } from "../testing/pictures";
import { runSteps, type RgbaPicture } from "../types";
import { portraitColorDefaults, portraitColorCount } from "./defaults";
import { faceEllipse, portraitHooks } from "./hooks";
import { assignColors } from "../convert/assign";
import { clusterPalette } from "../convert/palette";
import { fallbackProtection, faceLineStrokes, isSkinTone } from "./protection";
import { portraitConversion } from "./run";
import { portraitSmoothing, preparePortrait, smoothPortrait } from "./smooth";

const copy = (p: RgbaPicture): RgbaPicture => ({
  width: p.width,
  height: p.height,
  data: new Uint8ClampedArray(p.data),
});
const pixel = (p: RgbaPicture, x: number, y: number): number[] => [
  ...p.data.subarray((y * p.width + x) * 4, (y * p.width + x) * 4 + 4),
];
const setBytes = (data: ArrayLike<number>): number => Array.from(data).filter((v) => v >= 128).length;

describe("the skin test", () => {
  it.each<[string, [number, number, number], boolean]>([
    ["light skin", [222, 170, 140], true],
    ["deep skin", [120, 80, 60], true],
    ["red just far enough over green", [106, 100, 80], true],
    ["red at 1.04 × green", [104, 100, 80], false],
    ["green at 1.04 × blue", [200, 104, 100], false],
    ["red − blue only 12", [112, 105, 100], false],
    ["too red for skin (red − green ≥ 2.8 × (green − blue))", [200, 80, 60], false],
    ["too yellow (red − green ≤ 0.28 × (green − blue))", [210, 200, 100], false],
    ["grey", [128, 128, 128], false],
    ["blue", [60, 80, 200], false],
  ])("%s", (_case, [r, g, b], skin) => {
    expect(isSkinTone(r, g, b)).toBe(skin);
  });
});

describe("how much a detail level smooths", () => {
  it.each<[number, ReturnType<typeof portraitSmoothing>]>([
    [100, null],
    [250, null],
    [0, { range: 56, passes: 2, regionThreshold: 1452 }],
    [-20, { range: 56, passes: 2, regionThreshold: 1452 }],
    [44, { range: 14 + 42 * 0.56, passes: 2, regionThreshold: 3 * (3 + 19 * 0.56) ** 2 }],
    [45, { range: 14 + 42 * 0.55, passes: 1, regionThreshold: 3 * (3 + 19 * 0.55) ** 2 }],
  ])("detail %d", (detail, plan) => {
    const got = portraitSmoothing(detail);
    if (plan === null) return expect(got).toBeNull();
    expect(got!.passes).toBe(plan.passes);
    expect(got!.range).toBeCloseTo(plan.range, 9);
    expect(got!.regionThreshold).toBeCloseTo(plan.regionThreshold, 9);
  });
});

describe("portrait smoothing", () => {
  const noisy = facePicture(40, 40, 10);

  it.each<[string, () => unknown, string]>([
    [
      "a side that is not a positive integer",
      () => smoothPortrait({ ...noisy, width: 0 }, { detail: 0 }),
      "Invalid portrait dimensions.",
    ],
    [
      "data of the wrong length",
      () => smoothPortrait({ width: 2, height: 2, data: new Uint8Array(15) }, { detail: 0 }),
      "Invalid portrait dimensions.",
    ],
    ["a detail that is not finite", () => smoothPortrait(noisy, { detail: Number.NaN }), "Invalid portrait detail."],
    [
      "a mask of another size",
      () => smoothPortrait(noisy, { detail: 50, protectedMask: new Uint8Array(39 * 40) }),
      "Protection mask must match the portrait.",
    ],
  ])("refuses %s before any work as a range error", (_case, call, message) => {
    expect(call).toThrow(RangeError);
    expect(call).toThrow(message);
  });

  it("leaves the picture as it is at detail 100, as a copy", () => {
    const out = runSteps(smoothPortrait(noisy, { detail: 100 }));
    expect(out.data).not.toBe(noisy.data);
    expect([...out.data]).toEqual([...noisy.data]);
  });

  it("flattens a noisy area into one colour, keeps a sharp edge, and never writes its input", () => {
    const before = copy(noisy);
    const picture = paint(solid(24, 12, [200, 60, 60, 255]), 12, 0, 12, 12, [40, 60, 200, 255]);
    for (let i = 0; i < picture.data.length; i++) if (i % 4 !== 3) picture.data[i] += (i * 7) % 9;
    const out = runSteps(smoothPortrait(picture, { detail: 0 }));
    const left = new Set<string>();
    const right = new Set<string>();
    for (let y = 0; y < 12; y++) for (let x = 0; x < 24; x++) (x < 12 ? left : right).add(pixel(out, x, y).join());
    expect([left.size, right.size]).toEqual([1, 1]);
    expect([...left][0]).not.toBe([...right][0]);
    runSteps(smoothPortrait(noisy, { detail: 0 }));
    expect([...noisy.data]).toEqual([...before.data]);
  });

  it("keeps protected and fully transparent pixels as they were", () => {
    const picture = copy(noisy);
    paint(picture, 0, 0, 4, 4, [10, 20, 30, 0]);
    const mask = new Uint8Array(40 * 40);
    for (let i = 600; i < 700; i++) mask[i] = 255;
    const out = runSteps(smoothPortrait(picture, { detail: 0, protectedMask: mask }));
    for (let i = 0; i < 40 * 40; i++) {
      const x = i % 40;
      const y = Math.floor(i / 40);
      if (mask[i] || (x < 4 && y < 4)) expect(pixel(out, x, y)).toEqual(pixel(picture, x, y));
    }
    expect(out.data).not.toEqual(picture.data);
  });

  it("yields every 16,384 pixels", () => {
    const big = solid(256, 130, [120, 90, 80, 255]);
    const { yields } = drain(smoothPortrait(big, { detail: 80 }));
    // One pass and the regions, each at least two strides long.
    expect(yields.length).toBeGreaterThanOrEqual(4);
    expect(yields.every((f, k) => f >= 0 && f <= 1 && (k === 0 || f >= yields[k - 1]))).toBe(true);
  });
});

describe("preparing a portrait", () => {
  const face = facePicture(48, 48);

  it("only tones the picture at detail 100", () => {
    const tone = { brightness: 20, contrast: -10 };
    const out = runSteps(preparePortrait(face, tone, 100, null, null));
    expect([...out.data]).toEqual([...applyToneSync(face, tone).data]);
  });

  it("flattens the background outside the subject and the protection as hard as smoothing goes", () => {
    // The subject mask at half size: the face oval's middle columns.
    const subject = { width: 24, height: 24, data: new Uint8Array(24 * 24) };
    for (let y = 0; y < 24; y++) for (let x = 8; x < 16; x++) subject.data[y * 24 + x] = 255;
    const protect = { width: 48, height: 48, data: new Uint8Array(48 * 48) };
    protect.data[2 * 48 + 2] = 255;
    const out = runSteps(preparePortrait(face, {}, 100, protect, subject));
    const flat = runSteps(smoothPortrait(face, { detail: 0 }));
    for (let y = 0; y < 48; y++) {
      for (let x = 0; x < 48; x++) {
        const inSubject = x >= 16 && x < 32;
        const expected = inSubject || (x === 2 && y === 2) ? pixel(face, x, y) : null;
        if (expected) expect(pixel(out, x, y)).toEqual(expected);
      }
    }
    // The background is one flat colour now, as the hardest smoothing made it away from the subject.
    expect(pixel(out, 1, 40)).toEqual(pixel(flat, 1, 40));
    expect(pixel(out, 1, 40)).toEqual(pixel(out, 6, 44));
  });
});

describe("protection without a face finder", () => {
  it("protects dark eyes and the mouth inside the skin's box, and not the cheeks", () => {
    const face = facePicture(96, 96, 0);
    const mask = fallbackProtection(face);
    const at = (fx: number, fy: number) => mask.data[Math.floor(fy * 96) * 96 + Math.floor(fx * 96)];
    expect([at(0.41, 0.33), at(0.59, 0.33), at(0.5, 0.535)]).toEqual([255, 255, 255]);
    expect([at(0.35, 0.45), at(0.1, 0.9), at(0.5, 0.15)]).toEqual([0, 0, 0]);
  });

  it("takes the default box for a face drawn in blue", () => {
    const drawing = solid(100, 100, [235, 240, 250, 255]);
    paint(drawing, 45, 45, 10, 2, [40, 60, 180, 255]);
    paint(drawing, 10, 80, 10, 2, [40, 60, 180, 255]);
    const mask = fallbackProtection(drawing);
    // The default box is 30..70 % across and 20..60 % down: its eye band (28..48 % of the box) holds rows 31..39.
    expect(mask.data[35 * 100 + 50]).toBe(255);
    expect(mask.data[35 * 100 + 20]).toBe(0);
    // A line outside the box is not looked at.
    expect(mask.data[80 * 100 + 15]).toBe(0);
  });

  it("protects the fixed band across the eye line when nothing in the box qualifies", () => {
    const skinOnly = solid(60, 50, SKIN);
    const mask = fallbackProtection(skinOnly);
    const rows = new Set<number>();
    const cols = new Set<number>();
    mask.data.forEach((v, i) => {
      if (v) {
        rows.add(Math.floor(i / 60));
        cols.add(i % 60);
      }
    });
    expect([Math.min(...rows), Math.max(...rows)]).toEqual([16, 17]);
    expect([Math.min(...cols), Math.max(...cols)]).toEqual([21, 38]);
    expect(setBytes(mask.data)).toBe(2 * 18);
  });
});

describe("the protection strokes of found faces", () => {
  const face: Face = {
    box: [0.2, 0.1, 0.6, 0.7],
    eyes: [
      [0.3, 0.3],
      [0.5, 0.34],
    ],
  };

  it("draws the eye and mouth lines with a brush sized to the face, then the user's strokes", () => {
    // 200 × 100: r = max(1, min(0.12 × 0.4 × 200, 0.12 × 0.6 × 100)) = 7.2 px, a point every 7.2 / 200.
    const user = { x: 0.9, y: 0.9, r: 0.01, mode: "erase" };
    const strokes = faceLineStrokes([face], [user], 200, 100);
    expect(strokes.at(-1)).toEqual(user);
    const lines = strokes.slice(0, -1);
    for (const s of lines) expect(s.r).toBeCloseTo(7.2 / 200, 12);
    const eye = lines.filter((s) => s.y === 0.32);
    const mouth = lines.filter((s) => Math.abs(s.y - (0.1 + 0.76 * 0.6)) < 1e-12);
    expect(eye.length + mouth.length).toBe(lines.length);
    expect(eye[0].x).toBeCloseTo(0.2 + 0.06 * 0.4, 12);
    expect(eye.at(-1)!.x).toBeCloseTo(0.2 + 0.94 * 0.4, 12);
    expect(mouth[0].x).toBeCloseTo(0.2 + 0.18 * 0.4, 12);
    expect(mouth.at(-1)!.x).toBeCloseTo(0.2 + 0.82 * 0.4, 12);
    expect(eye[1].x - eye[0].x).toBeCloseTo(7.2 / 200, 12);
    // The eye line: 0.352 wide at a point every 0.036, its end included.
    expect(eye).toHaveLength(Math.ceil(0.352 / 0.036) + 1);
  });

  it("uses a one-pixel brush and one-pixel spacing for a tiny face", () => {
    const tiny: Face = { box: [0.5, 0.5, 0.52, 0.52], eyes: face.eyes };
    const strokes = faceLineStrokes([tiny], [], 50, 50);
    expect(strokes.every((s) => s.r === 1 / 50)).toBe(true);
    const mask = protectMask({ faces: [], strokes }, 50, 50);
    expect(setBytes(mask.data)).toBeGreaterThan(0);
  });
});

describe("portrait colours", () => {
  const settings = (maxColors: number): CroppedSettings => ({
    craft: "graphghan",
    cols: 48,
    rows: 48,
    maxColors,
    crop: WHOLE_PICTURE,
  });

  /** The face picture as cells, as the palette hook receives them. */
  function cells(picture: RgbaPicture) {
    const n = picture.width * picture.height;
    const rgb = new Uint8Array(n * 3);
    for (let i = 0; i < n; i++) rgb.set(picture.data.subarray(i * 4, i * 4 + 3), i * 3);
    const lab = runSteps(cellOklab(rgb));
    return { rgb, lab, opaque: new Uint8Array(n).fill(1), weights: new Float32Array(n).fill(1) };
  }

  const face = cells(facePicture(48, 48));
  const palette = (maxColors: number) => {
    const c = face;
    return runSteps(
      portraitHooks(settings(maxColors)).paletteSteps(c.rgb, c.lab, c.opaque, 48, 48, maxColors, c.weights),
    );
  };
  const dark = (rgb: { r: number; g: number; b: number }) => Math.max(rgb.r, rgb.g, rgb.b) < 90;

  it("reserves four skin colours and two dark ones first at 18 colours", () => {
    const colors = palette(18);
    expect(colors).toHaveLength(18);
    expect(colors.slice(0, 4).every((c) => isSkinTone(c.r, c.g, c.b))).toBe(true);
    expect(colors.slice(4, 6).every(dark)).toBe(true);
  });

  it("reserves nothing at 5 colours and takes at most one accent before the rest", () => {
    const hooks = portraitHooks(settings(5));
    const colors = runSteps(hooks.paletteSteps(face.rgb, face.lab, face.opaque, 48, 48, 5, face.weights));
    expect(colors).toHaveLength(5);
    // Without reserved skin colours the assignment is the plain nearest colour.
    const keys = runSteps(hooks.assignSteps(face.rgb, face.lab, face.opaque, colors));
    expect([...keys]).toEqual([...runSteps(assignColors(face.rgb, face.lab, face.opaque, colors))]);
    // The rest is the whole picture's palette, the face counted twice.
    const e = faceEllipse(settings(5));
    const weights = face.weights.map((w, i) => {
      const dx = ((i % 48) + 0.5 - e.cx) / e.rx;
      const dy = (Math.floor(i / 48) + 0.5 - e.cy) / e.ry;
      return dx * dx + dy * dy <= 1 ? 2 * w : w;
    });
    const rest = (k: number) => runSteps(clusterPalette(face.rgb, face.lab, face.opaque, k, { weights }));
    // The green shirt and the red mouth are coloured enough for an accent; only one fits.
    expect(colors.slice(1)).toEqual(rest(4));
    expect(colors).not.toEqual(rest(5));
  });

  it("gives back the picture's own colours when they fit", () => {
    const flat = cells(paint(solid(8, 8, SKIN), 0, 0, 4, 4, [0, 0, 0, 255]));
    const got = runSteps(
      portraitHooks(settings(18)).paletteSteps(flat.rgb, flat.lab, flat.opaque, 8, 8, 18, flat.weights),
    );
    expect(got).toEqual([{ r: 0, g: 0, b: 0 }, rgbOf(SKIN)]);
  });

  it("keeps skin cells on the skin colours in the assignment", () => {
    const hooks = portraitHooks(settings(18));
    const colors = runSteps(hooks.paletteSteps(face.rgb, face.lab, face.opaque, 48, 48, 18, face.weights));
    const keys = runSteps(hooks.assignSteps(face.rgb, face.lab, face.opaque, colors));
    const cheek = 24 * 48 + 20;
    const key = keys[cheek] - 1;
    expect(key).toBeLessThan(4);
  });
});

describe("portrait colour defaults", () => {
  it.each<[string, unknown, { graphghanColors: number; c2cColors: number }]>([
    ["none sent", undefined, { graphghanColors: 18, c2cColors: 14 }],
    ["both in range", { graphghanColors: 20, c2cColors: 2 }, { graphghanColors: 20, c2cColors: 2 }],
    ["41 and 3.5 fall back", { graphghanColors: 41, c2cColors: 3.5 }, { graphghanColors: 18, c2cColors: 14 }],
    ["text and 1 fall back", { graphghanColors: "20", c2cColors: 1 }, { graphghanColors: 18, c2cColors: 14 }],
  ])("%s", (_case, remote, expected) => {
    expect(portraitColorDefaults(remote)).toEqual(expected);
  });

  it.each([
    ["c2c", 14],
    ["graphghan", 18],
    ["tapestry", 18],
  ])("a %s portrait starts with %d colours", (kind, count) => {
    expect(portraitColorCount(portraitColorDefaults(), kind)).toBe(count);
  });
});

describe("the portrait branch", () => {
  const SETTINGS: ConversionSettings = { craft: "graphghan", cols: 24, rows: 24, maxColors: 8, cleanup: 2 };
  const keepEmpty = { mask: { width: 8, height: 8, data: new Uint8Array(64) }, eyes: [], simplify: 0 };
  const run = (
    picture: RgbaPicture,
    settings: ConversionSettings,
    portrait: Parameters<typeof portraitConversion>[2],
  ) => runSteps(portraitConversion(picture, settings, portrait, null));

  it("works on a copy of at most 1,024 pixels and never on the source", () => {
    const big = facePicture(1100, 600, 4);
    const before = new Uint8Array(big.data);
    const result = run(big, { ...SETTINGS, keepDetails: keepEmpty }, { detail: 20, showChanged: true, compare: true });
    expect(result.cells).toHaveLength(24 * 24);
    expect(Buffer.from(big.data).equals(Buffer.from(before))).toBe(true);
  });

  it("answers changed stitches only from the clean-up, all zero without it", () => {
    const face = facePicture(64, 64, 12);
    const tidy = run(face, SETTINGS, { detail: 60, showChanged: true });
    const untidy = run(face, { ...SETTINGS, cleanup: 0 }, { detail: 60, showChanged: true });
    expect(setBytes(tidy.portraitChanged!)).toBeGreaterThan(0);
    expect(untidy.portraitChanged).toEqual(new Uint8Array(24 * 24));
    expect(run(face, SETTINGS, { detail: 60 }).portraitChanged).toBeUndefined();
  });

  it("compares with the direct conversion in the result's own colours", () => {
    const face = facePicture(64, 64, 12);
    const result = run(face, SETTINGS, { detail: 0, compare: true });
    const before = result.portraitBefore!;
    expect(before.colors.map((c) => c.rgb)).toEqual(result.colors.map((c) => c.rgb));
    expect(before.colors.reduce((sum, c) => sum + c.count, 0)).toBe(24 * 24);
    expect(Math.max(...before.cells)).toBeLessThanOrEqual(result.colors.length);
    expect(Math.min(...before.cells)).toBeGreaterThan(0);
  });

  it("at detail 100 with no tidying converts the toned picture like a plain run without the line and edge passes", () => {
    const face = facePicture(24, 24, 0);
    const result = run(face, { ...SETTINGS, cleanup: 0, maxColors: 40 }, { detail: 100 });
    const plain = runSteps(
      convertPicture(face, { ...SETTINGS, cleanup: 0, maxColors: 40, cleanEdges: false, closeLines: false }),
    );
    expect([...result.cells]).toEqual([...plain.cells]);
  });

  it("rejects a detail that is not a number before any work", () => {
    expect(() => portraitConversion(solid(4, 4), SETTINGS, { detail: Number.POSITIVE_INFINITY }, null)).toThrow(
      "Invalid portrait detail.",
    );
  });

  it("protects likely eyes and mouth while keep details holds no stroke, and lets the clean-up reach them", () => {
    const face = facePicture(64, 64, 4);
    const result = run(face, { ...SETTINGS, keepDetails: keepEmpty }, { detail: 30 });
    expect(result.stats.keepDetails!.protectedCells).toBeGreaterThan(0);
    const without = run(face, { ...SETTINGS, keepDetails: keepEmpty }, { detail: 30, fallbackProtection: false });
    expect(without.stats.keepDetails!.protectedCells).toBe(0);
  });
});
