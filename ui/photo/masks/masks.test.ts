import { describe, expect, it } from "vitest";
import { encodeLinear } from "../color/oklab";
import { BLACK, WHITE, flagsOf, maskOf, paint, rowsOf, solid } from "../testing/pictures";
import { normaliseCrop, WHOLE_PICTURE } from "../picture/geometry";
import type { Point } from "../types";
import { applyEditLayer, paintEditLayer } from "./edit-layer";
import { findCatchlights, sharpenCells, smoothCells } from "./keep-cells";
import {
  eyeSpots,
  normaliseKeepSettings,
  protectMask,
  protectedFingerprint,
  protectedWeight,
  smallestEyeCells,
  DEFAULT_KEEP_SETTINGS,
} from "./keep-details";
import { checkMask, dilateMask, growCells, maskBounds, maskCellCoverage, maskCells, maskCoverage } from "./mask";
import { recolourSubjectEdges, subjectBackgroundCells } from "./subject";
import { paletteOklab } from "../color/oklab";
import { drawn } from "../testing/pictures";

describe("picture masks", () => {
  it.each([
    [{ width: 0, height: 1, data: new Uint8Array(0) }, "Subject mask must be at least 1x1 (got 0x1)."],
    [{ width: 2, height: 2, data: new Uint8Array(3) }, "Subject mask data does not match its size."],
  ])("refuses %o", (mask, message) => {
    expect(() => checkMask(mask)).toThrow(message);
  });

  it("measures coverage per cell over the crop", () => {
    const mask = maskOf(["##..", "#...", "....", "...."]);
    expect([...maskCellCoverage(mask, WHOLE_PICTURE, 2, 2)]).toEqual([0.75, 0, 0, 0]);
    expect([...maskCells(mask, normaliseCrop({ x: 0, y: 0, width: 0.5, height: 0.5 }), 2, 1, 0.6)]).toEqual([1, 0]);
    expect([...maskCells(mask, WHOLE_PICTURE, 2, 2, 0.8)]).toEqual([0, 0, 0, 0]);
    expect(maskCoverage(mask)).toBe(3 / 16);
  });

  it("bounds the inside pixels with a margin, or null", () => {
    const mask = { width: 10, height: 10, data: new Uint8Array(100) };
    expect(maskBounds(mask)).toBeNull();
    mask.data[4 * 10 + 3] = 200;
    expect(maskBounds(mask, 0.1)).toEqual({ x: 0.2, y: 0.3, width: 0.3, height: 0.3 });
  });

  it("widens masks in a square and grows or shrinks cell flags", () => {
    expect([...dilateMask(maskOf(["..#..", "....."]), 1).data]).toEqual([0, 255, 255, 255, 0, 0, 255, 255, 255, 0]);
    expect([...dilateMask({ width: 2, height: 1, data: Uint8Array.of(127, 128) }, 0).data]).toEqual([0, 255]);
    expect(rowsOf(growCells(flagsOf(["000", "010", "000"]), 3, 3, 1), 3)).toEqual(["111", "111", "111"]);
    expect(rowsOf(growCells(flagsOf(["1110"]), 4, 1, -1), 4)).toEqual(["1100"]);
    expect(rowsOf(growCells(flagsOf(["11", "11"]), 2, 2, -1), 2)).toEqual(["11", "11"]);
  });
});

describe("edit layers", () => {
  it("paints one disc for a single point; a tiny radius still paints the pixel under it", () => {
    const layer = new Uint8Array(25);
    expect(paintEditLayer(layer, 5, 5, [[2.5, 2.5]], 0.2, "keep")).toBe(true);
    expect(rowsOf(layer, 5)).toEqual(["00000", "00000", "00100", "00000", "00000"]);
    expect(paintEditLayer(layer, 5, 5, [[2.5, 2.5]], 1, "remove")).toBe(true);
    expect(rowsOf(layer, 5)).toEqual(["00000", "00200", "02220", "00200", "00000"]);
    expect(paintEditLayer(layer, 5, 5, [[2.5, 2.5]], 1, "remove")).toBe(false);
  });

  it("leaves no gaps along a stroke and applies keep and remove to a mask", () => {
    const layer = new Uint8Array(10);
    paintEditLayer(
      layer,
      5,
      2,
      [
        [0.5, 0.5],
        [4.5, 0.5],
      ],
      0.5,
      "keep",
    );
    expect(rowsOf(layer, 5)).toEqual(["11111", "00000"]);
    layer[9] = 2;
    const mask = { width: 5, height: 2, data: new Uint8Array(10).fill(200) };
    expect([...applyEditLayer(mask, layer).data]).toEqual([255, 255, 255, 255, 255, 200, 200, 200, 200, 0]);
    expect(applyEditLayer(mask, null)).toBe(mask);
    expect(() => applyEditLayer(mask, new Uint8Array(3))).toThrow("Edit layer does not match the mask size.");
    expect(() => paintEditLayer(new Uint8Array(3), 5, 2, [], 1, "keep")).toThrow(
      "Edit layer does not match the mask size.",
    );
  });
});

describe("subject cells", () => {
  it("drops small specks apart from the subject and fills small enclosed holes, not ones at the edge", () => {
    const mask = maskOf(["#.########", "##########", "###..#####", "##########", "..........", "##.....###"]);
    const background = subjectBackgroundCells(mask, WHOLE_PICTURE, 10, 6, new Uint8Array(60).fill(1));
    expect(rowsOf(background, 10)).toEqual([
      "0100000000",
      "0000000000",
      "0000000000",
      "0000000000",
      "1111111111",
      "1111111000",
    ]);
  });

  it("recolours subject cells next to removed ones from their subject pixels only", () => {
    const picture = drawn(["rwww"], { r: [200, 0, 0, 255], w: [255, 255, 255, 255] });
    const colors = Uint8Array.of(188, 137, 137, 255, 255, 255);
    const lab = paletteOklab([
      { r: 188, g: 137, b: 137 },
      { r: 255, g: 255, b: 255 },
    ]);
    const args = [
      picture,
      maskOf(["#..."]),
      WHOLE_PICTURE,
      2,
      1,
      Uint8Array.of(1, 0),
      Uint8Array.of(0, 1),
      colors,
      lab,
    ] as const;
    expect(recolourSubjectEdges(...args, Uint8Array.of(1, 0))).toBe(0);
    expect(recolourSubjectEdges(...args, Uint8Array.of(0, 0))).toBe(1);
    expect([...colors.subarray(0, 3)]).toEqual([200, 0, 0]);
    expect([...lab.subarray(0, 3)]).toEqual([...paletteOklab([{ r: 200, g: 0, b: 0 }])]);
  });

  it("never flags cells that are not opaque", () => {
    const opaque = flagsOf(["0111"]);
    expect([...subjectBackgroundCells(maskOf(["...."]), WHOLE_PICTURE, 4, 1, opaque)]).toEqual([0, 1, 1, 1]);
  });
});

describe("keep-details protection", () => {
  it("falls back to defaults for values out of range and for lists of unequal length", () => {
    expect(normaliseKeepSettings({ weight: 100, sharpen: 1, simplifyCleanup: [1, 2, 3] })).toEqual({
      ...DEFAULT_KEEP_SETTINGS,
      sharpen: 1,
    });
    expect(normaliseKeepSettings({ simplifyCleanup: [0, 1], simplifySmooth: [0, 2] })).toMatchObject({
      simplifyCleanup: [0, 1],
      simplifySmooth: [0, 2],
    });
    expect(normaliseKeepSettings(true)).toEqual(DEFAULT_KEEP_SETTINGS);
  });

  it("draws faces as ellipses a little above the box centre, then strokes paint or erase", () => {
    const face = {
      box: [0.25, 0.25, 0.75, 0.75] as const,
      eyes: [
        [0.4, 0.4],
        [0.6, 0.4],
      ] as const,
    };
    const mask = protectMask(
      {
        faces: [face],
        strokes: [
          { x: 0.5, y: 0.5, r: 0.05, mode: "erase" },
          { x: 0.05, y: 0.05, r: 0.05, mode: "protect" },
        ],
      },
      20,
      20,
    );
    const at = (x: number, y: number) => mask.data[y * 20 + x];
    expect([at(10, 2), at(10, 15), at(10, 16), at(9, 9), at(10, 10), at(1, 1), at(19, 19)]).toEqual([
      255, 255, 0, 0, 0, 255, 0,
    ]);
    expect(protectMask({ faces: [], strokes: [] }, 4, 4).data.every((v) => v === 0)).toBe(true);
  });

  it("turns eyes into spots and measures the smallest face in cells", () => {
    const face = {
      box: [0, 0, 1, 1] as const,
      eyes: [
        [0.4, 0.5],
        [0.6, 0.5],
      ] as const,
    };
    const spots = eyeSpots([face], 100, 50);
    expect(spots.map((s) => [s.x, s.y])).toEqual([
      [0.4, 0.5],
      [0.6, 0.5],
    ]);
    expect(spots[0].r).toBeCloseTo(0.044);
    expect(smallestEyeCells([face], 200, normaliseCrop({ x: 0, y: 0, width: 0.5, height: 1 }), 50)).toBeCloseTo(9);
    expect(smallestEyeCells([], 200, WHOLE_PICTURE, 50)).toBeNull();
  });

  it.each([
    [0, 10, 1],
    [10, 90, 6],
    [50, 50, 1.5],
    [90, 10, 1],
  ])("weighs %i protected cells among %i others at %f", (p, u, weight) => {
    expect(protectedWeight(p, u, DEFAULT_KEEP_SETTINGS)).toBeCloseTo(weight);
  });

  it("fingerprints the pattern of equal keys under the mask, not the key numbers", () => {
    const mask = [1, 1, 1, 0];
    expect(protectedFingerprint([1, 1, 2, 0], mask)).toBe(protectedFingerprint([5, 5, 3, 9], mask));
    expect(protectedFingerprint([1, 2, 2, 0], mask)).not.toBe(protectedFingerprint([1, 1, 2, 0], mask));
    expect(protectedFingerprint([1, 2], [0, 0])).toBe("811c9dc5");
  });

  it("sharpens protected cells and smooths the others in linear light", () => {
    const colors = Uint8Array.of(0, 0, 0, 255, 255, 255, 0, 0, 0);
    smoothCells(colors, Uint8Array.of(1, 1, 1), Uint8Array.of(0, 0, 0), 3, 1, 1);
    const half = encodeLinear(0.5);
    expect([...colors]).toEqual([
      half,
      half,
      half,
      encodeLinear(1 / 3),
      encodeLinear(1 / 3),
      encodeLinear(1 / 3),
      half,
      half,
      half,
    ]);

    const grey = Uint8Array.of(50, 50, 50, 128, 128, 128, 50, 50, 50);
    sharpenCells(grey, Uint8Array.of(1, 1, 1), Uint8Array.of(0, 1, 0), 3, 1, 0.5);
    expect(grey[3]).toBeGreaterThan(128);
    expect([grey[0], grey[6]]).toEqual([50, 50]);
  });
});

describe("catch-lights", () => {
  // A dark 40 × 20 picture with a 2 × 2 white highlight in each eye.
  const eyesPicture = () => paint(paint(solid(40, 20, [30, 30, 30, 255]), 9, 9, 2, 2, WHITE), 29, 9, 2, 2, WHITE);
  const eye = (x: number) => ({ x, y: 0.5, r: 0.1 });

  it("gives each eye's highlight its cell and colour", () => {
    expect(findCatchlights(eyesPicture(), WHOLE_PICTURE, 16, 8, [eye(0.25), eye(0.75)], 0.5)).toEqual([
      { cell: 4 * 16 + 4, rgb: { r: 255, g: 255, b: 255 } },
      { cell: 4 * 16 + 12, rgb: { r: 255, g: 255, b: 255 } },
    ]);
  });

  it("lists a cell once when two eyes land in it, and skips highlights too small for the cells", () => {
    expect(findCatchlights(eyesPicture(), WHOLE_PICTURE, 16, 8, [eye(0.25), eye(0.25)], 0.5)).toHaveLength(1);
    expect(findCatchlights(eyesPicture(), WHOLE_PICTURE, 4, 2, [eye(0.25)], 0.5)).toEqual([]);
    expect(findCatchlights(solid(40, 20, BLACK), WHOLE_PICTURE, 16, 8, [eye(0.25)], 0.5)).toEqual([]);
  });
});

describe("lasso", async () => {
  const {
    isValidLasso,
    lassoBounds,
    lassoCrop,
    lassoOutsideCells,
    resampleLasso,
    rotateLasso,
    roundLasso,
    smoothLasso,
  } = await import("./lasso");
  const square: Point[] = [
    [0.2, 0.2],
    [0.8, 0.2],
    [0.8, 0.8],
    [0.2, 0.8],
  ];

  it("needs three finite points spanning 0.02 each way and some area", () => {
    expect(isValidLasso(square)).toBe(true);
    expect(
      isValidLasso([
        [0.5, 0.5],
        [0.51, 0.5],
        [0.5, 0.51],
      ]),
    ).toBe(false);
    expect(
      isValidLasso([
        [0.1, 0.1],
        [0.5, 0.5],
        [0.9, 0.9],
      ]),
    ).toBe(false);
    expect(
      isValidLasso([
        [0.1, 0.1],
        [NaN, 0.5],
        [0.9, 0.2],
      ]),
    ).toBe(false);
    expect(
      lassoOutsideCells(
        [
          [0.5, 0.5],
          [0.51, 0.5],
          [0.5, 0.51],
        ],
        WHOLE_PICTURE,
        3,
        3,
      ).every((v) => v === 0),
    ).toBe(true);
  });

  it.each<[string, Point[], number]>([
    [
      "4 of 9 sub-positions inside counts as outside",
      [
        [-0.1, -0.1],
        [0.55, -0.1],
        [0.55, 0.6],
        [-0.1, 0.6],
      ],
      1,
    ],
    [
      "5 of 9 sub-positions inside counts as inside",
      [
        [-0.1, -0.1],
        [1.1, -0.1],
        [1.1, 0.3],
        [0.55, 0.3],
        [0.55, 0.6],
        [-0.1, 0.6],
      ],
      0,
    ],
  ])("%s", (_name, outline, outside) => {
    expect([...lassoOutsideCells(outline, WHOLE_PICTURE, 1, 1)]).toEqual([outside]);
  });

  it("marks the cells outside an outline through the crop", () => {
    expect(rowsOf(lassoOutsideCells(square, WHOLE_PICTURE, 5, 5), 5)).toEqual([
      "11111",
      "10001",
      "10001",
      "10001",
      "11111",
    ]);
    expect(
      rowsOf(lassoOutsideCells(square, normaliseCrop({ x: 0.2, y: 0.2, width: 0.6, height: 0.6 }), 3, 3), 3),
    ).toEqual(["000", "000", "000"]);
  });

  it("bounds, crops, turns and rounds outlines", () => {
    expect(
      lassoBounds([
        [-1, 0.5],
        [0.5, 2],
      ]),
    ).toEqual({ x: 0, y: 0.5, width: 0.5, height: 0.5 });
    const crop = lassoCrop([
      [0.5, 0.5],
      [0.51, 0.5],
      [0.5, 0.9],
    ]);
    expect(crop.x).toBeCloseTo(0.485);
    expect(crop.width).toBeCloseTo(0.04);
    expect(crop.height).toBeCloseTo(0.4);
    expect(rotateLasso([[0.1, 0.2]], 1)).toEqual([[0.8, 0.1]]);
    expect(rotateLasso([[0.1, 0.2]], 4)).toEqual([[0.1, 0.2]]);
    expect(roundLasso([[0.123456, 0.99999]])).toEqual([[0.1235, 1]]);
  });

  it("resamples long outlines at equal steps and smooths them inside the picture", () => {
    expect(resampleLasso(square, 4)).toEqual(square);
    const dense = square.flatMap(([x, y], i): Point[] => {
      const [nx, ny] = square[(i + 1) % 4];
      return Array.from({ length: 10 }, (_, k): Point => [x + ((nx - x) * k) / 10, y + ((ny - y) * k) / 10]);
    });
    const eight = resampleLasso(dense, 8);
    expect(eight).toHaveLength(8);
    expect(eight[1][0]).toBeCloseTo(0.5);
    expect(eight[1][1]).toBeCloseTo(0.2);
    const smooth = smoothLasso([
      [-0.5, 0],
      [1.5, 0],
      [1.5, 1],
      [-0.5, 1],
    ]);
    expect(smooth).toHaveLength(16);
    expect(smooth.every(([x, y]) => x >= 0 && x <= 1 && y >= 0 && y <= 1)).toBe(true);
    expect(
      smoothLasso([
        [0.5, 0.5],
        [0.50001, 0.5],
      ]),
    ).toHaveLength(1);
  });
});
