import { describe, expect, it } from "vitest";
import { PhotoInputError } from "../errors";
import { linearToOklabInto, LINEAR, nearestOklab, oklabToRgb, paletteOklab } from "../color/oklab";
import {
  BLACK,
  CLEAR,
  WHITE,
  drain,
  drawn,
  maskOf,
  movedTo,
  paint,
  rowsOf,
  seeded,
  solid,
  type Rgba,
} from "../testing/pictures";
import { runSteps, type RgbaPicture } from "../types";
import { assignColors, ditherColors } from "./assign";
import { cellOklab } from "../color/oklab";
import { cleanEdgeCells } from "../cleanup/edge-pass";
import { DEFAULT_EDGE_CLEAN } from "../cleanup/edge-settings";
import { clusterPalette } from "./palette";
import { detectLineColor, forceLineCells } from "./line-color";
import type { ColorCatalog } from "./catalog";
import { convertPicture } from "./convert-picture";
import type { ConversionHooks } from "./result";
import type { ConversionSettings } from "./settings";

const RED: Rgba = [220, 30, 40, 255];
const DARK_RED: Rgba = [190, 40, 40, 255];
const BLUE: Rgba = [30, 40, 210, 255];
const GREEN: Rgba = [20, 170, 60, 255];

const convert = (picture: RgbaPicture, settings: Partial<ConversionSettings>, hooks?: ConversionHooks) =>
  runSteps(
    convertPicture(picture, { craft: "graphghan", cols: picture.width, rows: picture.height, ...settings }, hooks),
  );

const colorsOf = (result: ReturnType<typeof convert>) => result.colors.map((c) => [c.rgb.r, c.rgb.g, c.rgb.b]);

const catalog: ColorCatalog = {
  id: "yarn:test",
  brand: "Test Yarns",
  line: "Worsted",
  colors: [
    { code: "101", name: "Poppy", rgb: { r: 210, g: 35, b: 40 } },
    {
      code: "102",
      name: "Sea",
      rgb: { r: 30, g: 40, b: 200 },
      source: { catalogId: "sea-line", brand: "Other", line: "" },
    },
    { code: "103", name: "Snow", rgb: { r: 250, g: 250, b: 250 } },
  ],
};

/** A noisy photograph-like picture: two gradients, a disc and noise. */
function photo(width: number, height: number, seed = 7): RgbaPicture {
  const random = seeded(seed);
  const picture = solid(width, height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const inDisc = (x - width / 2) ** 2 + (y - height / 2) ** 2 < (height / 3) ** 2;
      const noise = (random() - 0.5) * 30;
      const base = inDisc ? [200 - y, 60 + x / 2, 40] : [40 + x, 120, 220 - y];
      picture.data.set([...base.map((v) => v + noise), 255], (y * width + x) * 4);
    }
  }
  return picture;
}

describe("conversion edge cases", () => {
  it("gives an empty palette and empty cells when no cell is opaque", () => {
    const result = convert(solid(4, 3, [200, 10, 10, 100]), {
      removeBackground: true,
      backgroundFill: { r: 1, g: 2, b: 3 },
    });
    expect(result.colors).toEqual([]);
    expect([...result.cells]).toEqual(new Array(12).fill(0));
    expect(result.stats).toMatchObject({ transparentCells: 12, backgroundCells: 0, exactColors: false });
  });

  it("with maxColors 1 gives the mean in Oklab of all opaque cells", () => {
    const lab = paletteOklab([
      { r: 220, g: 30, b: 40 },
      { r: 30, g: 40, b: 210 },
    ]);
    const mean = oklabToRgb((lab[0] + lab[3]) / 2, (lab[1] + lab[4]) / 2, (lab[2] + lab[5]) / 2);
    const result = convert(drawn(["rb."], { r: RED, b: BLUE, ".": CLEAR }), { maxColors: 1 });
    expect(result.colors).toEqual([{ rgb: mean, count: 2 }]);
    expect([...result.cells]).toEqual([1, 1, 0]);
    expect(convert(solid(3, 2, RED), { maxColors: 1 }).colors).toEqual([{ rgb: { r: 220, g: 30, b: 40 }, count: 6 }]);
  });

  it("keeps the colours of pixel art that fits exactly, unless a catalogue is given", () => {
    const art = drawn(["rrbg", "rb.g"], { r: RED, b: BLUE, g: GREEN, ".": CLEAR });
    const exact = convert(art, { mode: "pixelArt", maxColors: 3 });
    expect(colorsOf(exact)).toEqual([
      [220, 30, 40],
      [30, 40, 210],
      [20, 170, 60],
    ]);
    expect(rowsOf(exact.cells, 4)).toEqual(["1123", "120" + "3"]);
    expect(exact.stats.exactColors).toBe(true);
    expect(convert(art, { mode: "pixelArt", maxColors: 2 }).stats.exactColors).toBe(false);
    expect(convert(art, { mode: "pixelArt", maxColors: 3, catalog }).stats.exactColors).toBe(false);
  });

  it("merges colours that snap to the same shade and counts the loss", () => {
    const result = convert(drawn(["rrdb"], { r: RED, d: DARK_RED, b: BLUE }), { mode: "pixelArt", catalog });
    expect(result.stats.catalogMerged).toBe(1);
    expect(result.colors).toEqual([
      {
        rgb: { r: 210, g: 35, b: 40 },
        count: 3,
        catalog: { catalogId: "yarn:test", brand: "Test Yarns", line: "Worsted", code: "101", name: "Poppy" },
      },
      {
        rgb: { r: 30, g: 40, b: 200 },
        count: 1,
        catalog: { catalogId: "sea-line", brand: "Other", code: "102", name: "Sea" },
      },
    ]);
  });

  it("refuses a catalogue without shades", () => {
    expect(() => convert(solid(2, 2, RED), { catalog: { id: "empty", brand: "", colors: [] } })).toThrow(
      'Catalog "empty" has no colors.',
    );
  });

  describe("letterbox bands", () => {
    // A white picture with a black middle, placed in the middle four of six columns.
    const picture = () => paint(solid(4, 4), 1, 1, 2, 2, BLACK);
    const placed = { mode: "pixelArt" as const, cols: 6, rows: 4, place: { col: 1, row: 0, cols: 4, rows: 4 } };

    it("take the palette colour nearest the border colour without background removal", () => {
      const result = convert(picture(), placed);
      expect(rowsOf(result.cells, 6)).toEqual(["111111", "112211", "112211", "111111"]);
      expect(result.stats.backgroundCells).toBe(0);
    });

    it("count as background with removal and take the fill colour", () => {
      const result = convert(picture(), { ...placed, removeBackground: true, backgroundFill: { r: 0, g: 255, b: 0 } });
      expect(rowsOf(result.cells, 6)).toEqual(["222222", "221122", "221122", "222222"]);
      expect(result.colors).toEqual([
        { rgb: { r: 0, g: 0, b: 0 }, count: 4 },
        { rgb: { r: 0, g: 255, b: 0 }, count: 20, background: true },
      ]);
      expect(result.stats.backgroundCells).toBe(20);
    });

    it("give a fill equal to a palette colour its own last entry", () => {
      const result = convert(picture(), { ...placed, removeBackground: true, backgroundFill: { r: 0, g: 0, b: 0 } });
      expect(result.colors).toEqual([
        { rgb: { r: 0, g: 0, b: 0 }, count: 4 },
        { rgb: { r: 0, g: 0, b: 0 }, count: 20, background: true },
      ]);
    });
  });

  it("snaps the background fill to the catalogue", () => {
    const result = convert(paint(solid(4, 4), 1, 1, 2, 2, RED), {
      mode: "pixelArt",
      removeBackground: true,
      backgroundFill: { r: 240, g: 240, b: 255 },
      catalog,
    });
    expect(result.colors.at(-1)).toMatchObject({
      rgb: { r: 250, g: 250, b: 250 },
      background: true,
      catalog: { code: "103" },
    });
  });

  it("orders colours by cell count, ties by first cell", () => {
    const result = convert(drawn(["abbc", "dddc"], { a: RED, b: BLUE, c: GREEN, d: BLACK }), { mode: "pixelArt" });
    expect(rowsOf(result.cells, 4)).toEqual(["4223", "1113"]);
    expect(result.colors.map((c) => c.count)).toEqual([3, 2, 2, 1]);
  });

  it("gives every opaque cell its nearest palette colour in Oklab when dithering with strength 0", () => {
    const colors = Uint8Array.from({ length: 16 * 3 }, (_, i) => Math.floor(i / 3) * 16);
    const palette = [
      { r: 0, g: 0, b: 0 },
      { r: 120, g: 120, b: 120 },
      { r: 255, g: 255, b: 255 },
    ];
    const keys = drain(ditherColors(colors, new Uint8Array(16).fill(1), 4, 4, palette, 0)).value;
    const lab = new Float64Array(3);
    const expected = Array.from({ length: 16 }, (_, i) => {
      const v = LINEAR[i * 16];
      linearToOklabInto(v, v, v, lab, 0);
      return nearestOklab(lab[0], lab[1], lab[2], paletteOklab(palette)) + 1;
    });
    expect([...keys]).toEqual(expected);
  });
});

describe("background, lasso and lines in a conversion", () => {
  it("removes the background by colour, flooding in from the edges", () => {
    const picture = paint(paint(solid(6, 6), 1, 1, 4, 4, RED), 2, 2, 2, 2, WHITE);
    const result = convert(picture, { mode: "pixelArt", removeBackground: true });
    expect(rowsOf(result.cells, 6)).toEqual(["000000", "011110", "012210", "012210", "011110", "000000"]);
    expect(result.stats.backgroundCells).toBe(20);
  });

  it("removes the cells outside the subject mask, and nothing without a mask", () => {
    const settings = { mode: "pixelArt" as const, removeBackground: true, backgroundMethod: "subject" as const };
    const withMask = convert(solid(4, 2, RED), { ...settings, subjectMask: maskOf([".##.", ".##."]) });
    expect(rowsOf(withMask.cells, 4)).toEqual(["0110", "0110"]);
    expect(convert(solid(4, 2, RED), settings).stats.backgroundCells).toBe(0);
  });

  it("takes away the cells outside a valid lasso", () => {
    const lasso = [
      [0.25, 0.25],
      [0.75, 0.25],
      [0.75, 0.75],
      [0.25, 0.75],
    ] as const;
    const result = convert(solid(4, 4, RED), { mode: "pixelArt", lasso: lasso.map((p) => [...p] as [number, number]) });
    expect(rowsOf(result.cells, 4)).toEqual(["0000", "0110", "0110", "0000"]);
    expect(result.stats.backgroundCells).toBe(12);
    expect(
      convert(solid(4, 4, RED), {
        mode: "pixelArt",
        lasso: [
          [0.5, 0.5],
          [0.51, 0.5],
          [0.5, 0.51],
        ],
      }).stats.backgroundCells,
    ).toBe(0);
  });

  it("keeps thin dark lines as the line colour instead of blending them away", () => {
    const picture = paint(paint(solid(40, 40), 18, 0, 2, 40, BLACK), 0, 30, 40, 2, BLACK);
    const lined = convert(picture, { cols: 10, rows: 10, maxColors: 4 });
    const colorAt = (r: ReturnType<typeof convert>, i: number) => r.colors[r.cells[i] - 1].rgb;
    expect(colorAt(lined, 3 * 10 + 4)).toEqual({ r: 0, g: 0, b: 0 });
    expect(colorAt(lined, 7 * 10 + 2)).toEqual({ r: 0, g: 0, b: 0 });
    const blended = convert(picture, { cols: 10, rows: 10, maxColors: 4, closeLines: false });
    expect(colorAt(blended, 3 * 10 + 4).r).toBeGreaterThan(150);
  });
});

describe("the line colour of a picture", () => {
  const GREY: Rgba = [120, 120, 120, 255];
  const NAVY: Rgba = [20, 20, 90, 255];
  const NIGHT: Rgba = [30, 30, 30, 255];
  /** Two thin strokes (2 pixels wide) of `line` across a 40 × 40 picture of `ground`, and whatever `more` paints. */
  const strokes = (line: Rgba, ground: Rgba = WHITE, more = (p: RgbaPicture) => p) =>
    more(paint(paint(solid(40, 40, ground), 18, 0, 2, 40, line), 0, 30, 40, 2, line));
  const detect = (picture: RgbaPicture) =>
    runSteps(detectLineColor(picture, { x: 0, y: 0, width: 40, height: 40 }, 10, 10))?.rgb ?? null;

  it.each<[string, RgbaPicture, { r: number; g: number; b: number } | null]>([
    ["thin black strokes on white", strokes(BLACK), { r: 0, g: 0, b: 0 }],
    ["thin strokes too light to be lines", strokes(GREY), null],
    ["thin black strokes on a ground too dark to stand out from", strokes(BLACK, NIGHT), null],
    ["the darker of two thin colours", strokes(BLACK, WHITE, (p) => paint(p, 6, 0, 2, 40, NAVY)), { r: 0, g: 0, b: 0 }],
    [
      "thin navy strokes beside a thick black block, which is no line",
      strokes(NAVY, WHITE, (p) => paint(p, 0, 0, 12, 12, BLACK)),
      { r: 20, g: 20, b: 90 },
    ],
  ])("%s", (_name, picture, expected) => {
    expect(detect(picture)).toEqual(expected);
  });

  const FADED: Rgba = [0, 0, 0, 100];
  const uneven = () => paint(paint(solid(43, 37), 21, 0, 2, 37, BLACK), 0, 11, 43, 3, [10, 10, 10, 255]);
  it.each<[string, RgbaPicture]>([
    ["thin black strokes", strokes(BLACK)],
    ["strokes with a faded stroke beside one", strokes(BLACK, WHITE, (p) => paint(p, 20, 0, 2, 40, FADED))],
    [
      "grey strokes beside a block lighter than any line colour but near theirs",
      strokes([100, 100, 100, 255], WHITE, (p) => paint(p, 0, 0, 12, 12, [130, 130, 130, 255])),
    ],
    ["cells of uneven pixel spans", uneven()],
  ])("forcing skips the cells without dark pixels yet forces what reading every cell forces: %s", (_name, picture) => {
    const rect = { x: 0, y: 0, width: picture.width, height: picture.height };
    const found = runSteps(detectLineColor(picture, rect, 10, 10))!;
    expect(found.darkPixels!.some((n) => n === 0)).toBe(true);
    const force = (line: typeof found) => {
      const colors = new Uint8Array(300).fill(200);
      return { forced: [...runSteps(forceLineCells(picture, rect, 10, 10, line, colors, null))], colors: [...colors] };
    };
    const skipping = force(found);
    expect(skipping.forced).toContain(1);
    expect(skipping).toEqual(force({ ...found, darkPixels: null }));
  });

  it("finds and forces the same line in bytes that start anywhere in their buffer", () => {
    const picture = strokes(BLACK, [200, 60, 60, 255], (p) => paint(p, 0, 0, 40, 4, [0, 0, 0, 90]));
    const rect = { x: 0, y: 0, width: 40, height: 40 };
    const run = (p: RgbaPicture) => {
      const line = runSteps(detectLineColor(p, rect, 10, 10))!;
      const colors = new Uint8Array(300).fill(200);
      const forced = runSteps(forceLineCells(p, rect, 10, 10, line, colors, null));
      return { line: { rgb: line.rgb, darkPixels: [...line.darkPixels!] }, forced: [...forced], colors: [...colors] };
    };
    const expected = run(picture);
    expect(expected.line.rgb).toEqual({ r: 0, g: 0, b: 0 });
    expect(expected.forced).toContain(1);
    for (const [offset, clamped] of [
      [4, false],
      [1, true],
      [2, false],
    ] as const)
      expect(run(movedTo(picture, offset, clamped))).toEqual(expected);
  });

  it("counts no dark pixels when a pixel falls in more than one cell", () => {
    const small = paint(solid(8, 8), 3, 0, 1, 8, BLACK);
    expect(runSteps(detectLineColor(small, { x: 0, y: 0, width: 8, height: 8 }, 10, 10))?.darkPixels).toBeNull();
  });
});

describe("clean-up and keep details in a conversion", () => {
  // A white picture with one red pixel in the middle.
  const speck = () => paint(solid(5, 5), 2, 2, 1, 1, RED);
  const keepMiddle = { mask: maskOf([".....", ".....", "..#..", ".....", "....."]), eyes: [], simplify: 0 };

  it("merges a stray cell away", () => {
    const result = convert(speck(), { maxColors: 2 });
    expect(result.stats.confettiCells).toBe(1);
    expect(result.colors).toHaveLength(1);
  });

  it("spares protected cells and reports the protection", () => {
    const result = convert(speck(), { maxColors: 2, keepDetails: keepMiddle });
    expect(result.stats.confettiCells).toBe(0);
    expect(result.colors.map((c) => c.count)).toEqual([24, 1]);
    expect(result.stats.keepDetails).toEqual({ protectedCells: 1, catchlights: 0, weight: 6 });
    expect(
      convert(speck(), { maxColors: 2, keepDetails: keepMiddle }, { cleanupProtectedCells: true }).stats.confettiCells,
    ).toBe(1);
  });

  it("reports edge clean-up only when it ran", () => {
    expect(convert(speck(), {}).stats.edgeCells).toBe(0);
    expect(convert(speck(), { cleanEdges: false }).stats).not.toHaveProperty("edgeCells");
    expect(convert(speck(), { mode: "pixelArt" }).stats).not.toHaveProperty("edgeCells");
  });
});

describe("hooks", () => {
  it("let a caller build the palette and assign the cells", () => {
    const result = convert(
      solid(3, 3, RED),
      { cleanup: 0, cleanEdges: false },
      {
        *paletteSteps() {
          return [
            { r: 1, g: 2, b: 3 },
            { r: 4, g: 5, b: 6 },
          ];
        },
        *assignSteps(_c, _l, opaque) {
          yield 0.5;
          return Uint16Array.from(opaque, (o, i) => (o ? 1 + (i % 2) : 0));
        },
      },
    );
    expect(colorsOf(result)).toEqual([
      [1, 2, 3],
      [4, 5, 6],
    ]);
  });

  it("answer a recommended colour count when asked", () => {
    const result = convert(photo(48, 32), { maxColors: 8 }, { recommend: true, recommendMax: 12 });
    expect(result.recommendedColors).toBeGreaterThanOrEqual(2);
    expect(result.recommendedColors).toBeLessThanOrEqual(12);
    expect(convert(solid(2, 2, RED), {})).not.toHaveProperty("recommendedColors");
  });
});

describe("a conversion as a step-wise routine", () => {
  it("is deterministic: the same picture and settings give the same cells and colours", () => {
    const settings = { cols: 24, rows: 16, maxColors: 8, dither: true };
    const a = convert(photo(96, 64), settings);
    const b = convert(photo(96, 64), settings);
    expect(b.cells).toEqual(a.cells);
    expect(b.colors).toEqual(a.colors);
  });

  it("reports stages in order, from {sample, 0} to {finish, 1}", () => {
    const { yields } = drain(convertPicture(photo(48, 32), { craft: "c2c", cols: 24, rows: 16, maxColors: 6 }));
    expect(yields[0]).toEqual({ stage: "sample", fraction: 0 });
    expect(yields.at(-1)).toEqual({ stage: "finish", fraction: 1 });
    const fractions = yields.map((y) => y.fraction);
    expect(fractions).toEqual([...fractions].sort((x, y) => x - y));
  });

  it("reports dithering after every fourth row", () => {
    const { yields } = drain(
      convertPicture(photo(2, 16), { craft: "c2c", cols: 2, rows: 16, dither: true, cleanEdges: false }),
    );
    expect(yields.filter((y) => y.stage === "assign" && y.fraction < 0.85).map((y) => y.fraction)).toEqual([
      0.5875, 0.675, 0.7625,
    ]);
  });
});

describe("strides of the step-wise routines", () => {
  const cells = (n: number) => Uint8Array.from({ length: n * 3 }, (_, i) => (i * 7) & 255);
  const line = { rgb: { r: 0, g: 0, b: 0 }, darkPixels: null };
  const whole = (w: number, h: number) => ({ x: 0, y: 0, width: w, height: h });
  it.each<[string, () => Generator<number, unknown, void>, number[]]>([
    ["Oklab values every 65,536 cells", () => cellOklab(cells(131_072)), [0.5]],
    [
      "assignment every 4,096 cells with 1,024 colours",
      () => {
        const palette = Array.from({ length: 1024 }, (_, i) => ({ r: i & 255, g: i >> 2, b: 9 }));
        return assignColors(cells(8192), new Float32Array(8192 * 3), new Uint8Array(8192).fill(1), palette);
      },
      [0.5],
    ],
    ["line detection every 32 pixel rows", () => detectLineColor(solid(2, 64), whole(2, 64), 1, 1), [0.5]],
    [
      "line forcing every 16 rows of cells",
      () => forceLineCells(solid(1, 32), whole(1, 32), 1, 32, line, cells(32), null),
      [0.5],
    ],
    [
      "the edge pass every 65,536 / cols rows",
      () => {
        const n = 65_536 * 2;
        return cleanEdgeCells(
          cells(n),
          new Float32Array(n * 3),
          new Uint8Array(n),
          new Uint8Array(n),
          65_536,
          2,
          DEFAULT_EDGE_CLEAN,
          new Uint8Array(n),
          new Uint8Array(n),
          true,
        );
      },
      [0.5],
    ],
    [
      "dithering after every row",
      () => ditherColors(cells(4), new Uint8Array(4).fill(1), 1, 4, [{ r: 0, g: 0, b: 0 }], 1),
      [0.25, 0.5, 0.75],
    ],
  ])("%s", (_name, steps, yields) => {
    expect(drain(steps()).yields).toEqual(yields);
  });

  it("gives interleaved assignments with different palettes their own answers", () => {
    const n = 8192;
    const colors = cells(n);
    const lab = drain(cellOklab(colors)).value;
    const opaque = new Uint8Array(n).fill(1);
    const palettes = [0, 1].map((p) =>
      Array.from({ length: 1024 }, (_, i) => ({ r: (i * 3 + p * 50) & 255, g: (i * 5) & 255, b: (i + p * 90) & 255 })),
    );
    const alone = palettes.map((palette) => drain(assignColors(colors, lab, opaque, palette)).value);
    const [a, b] = palettes.map((palette) => assignColors(colors, lab, opaque, palette));
    let ra = a.next();
    let rb = b.next();
    while (!ra.done || !rb.done) {
      if (!ra.done) ra = a.next();
      if (!rb.done) rb = b.next();
    }
    expect([ra.value, rb.value]).toEqual(alone);
    expect(alone[0]).not.toEqual(alone[1]);
  });

  it("clusters with yields in the histogram, after every seed and after every pass", () => {
    const n = 131_072;
    const colors = cells(n);
    const lab = drain(cellOklab(colors)).value;
    const { yields } = drain(clusterPalette(colors, lab, new Uint8Array(n).fill(1), 3, { maxIterations: 2 }));
    expect(yields).toEqual([0.15, 0.3, 0.3 + 0.2 * (2 / 3), 0.5, 0.75, 1]);
  });
});

describe("settings checks", () => {
  const mask = { width: 2, height: 2, data: new Uint8Array(3) };
  const lines = { edges: null, color: { r: 0, g: 0, b: 0 } };
  it.each<[Partial<ConversionSettings> | Record<string, unknown>, string]>([
    [{ cols: 0 }, "cols must be an integer 1..2000 (got 0)."],
    [{ rows: 2001 }, "rows must be an integer 1..2000 (got 2001)."],
    [{ maxColors: 257 }, "maxColors must be an integer 1..256 (got 257)."],
    [{ cleanup: 1.5 }, "cleanup must be an integer 0..16 (got 1.5)."],
    [{ mode: "mosaic" }, 'Unknown import mode "mosaic".'],
    [{ mode: "lines" }, 'mode "lines" needs `lines`.'],
    [{ lines: { ...lines, thickness: 4 } }, "lines.thickness must be 1, 2 or 3."],
    [{ lines: { ...lines, color: { r: 256, g: 0, b: 0 } } }, "lines.color must be 8-bit RGB."],
    [{ crop: { x: 0, y: NaN, width: 1, height: 1 } }, "crop.y must be a finite number."],
    [{ crop: { x: 0, y: 0, width: 0, height: 1 } }, "crop width and height must be > 0."],
    [{ ditherStrength: Infinity }, "ditherStrength and backgroundTolerance must be finite."],
    [{ backgroundMethod: "magic" }, 'Unknown background method "magic".'],
    [{ subjectThreshold: 1.2 }, "subjectThreshold must be 0..1."],
    [{ lasso: [[0, 0], [1]] }, "lasso points must be [x, y] finite numbers."],
    [{ place: { col: 0, row: 0.5, cols: 1, rows: 1 } }, "place.row must be an integer (got 0.5)."],
    [{ place: { col: 3, row: 0, cols: 2, rows: 2 } }, "place 3,0 2×2 is not inside the 4×4 chart."],
    [{ backgroundFill: { r: 0, g: -1, b: 0 } }, "backgroundFill must be 8-bit RGB."],
    [{ subjectMask: mask }, "Subject mask data does not match its size."],
    [
      { keepDetails: { mask: { width: 0, height: 2, data: new Uint8Array(0) }, eyes: [], simplify: 0 } },
      "Subject mask must be at least 1x1 (got 0x2).",
    ],
  ])("refuses %o before any work", (bad, message) => {
    const run = () => convertPicture(solid(4, 4), { craft: "c2c", cols: 4, rows: 4, ...bad } as ConversionSettings);
    expect(run).toThrow(message);
    expect(run).toThrow(PhotoInputError);
  });

  it("refuses the picture with its own messages", () => {
    expect(() =>
      convertPicture({ width: 2, height: 2, data: new Uint8Array(4) }, { craft: "c2c", cols: 1, rows: 1 }),
    ).toThrow("Image data length 4 does not equal width*height*4 (16).");
  });
});
