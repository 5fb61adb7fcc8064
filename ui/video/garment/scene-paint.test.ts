import { describe, expect, it } from "vitest";
import type { Rgb } from "../../base/vocabulary";
import { blendPixel, newRgbaImage, type RgbaPicture } from "../../render";
import {
  brighterRgb,
  buildPiecePlacement,
  drawGarmentMarks,
  drawGarmentScene,
  drawPlacement,
  drawPlacements,
  fitCamera,
  garmentSceneAspect,
  lightenRgb,
  pairViewsCamera,
  paintPlacementStitches,
  pixelMap,
  placementBounds,
  poseOf,
  ringToPixels,
  strokePolyline,
  timesRgb,
  unionOutline,
  type GarmentMark,
  type GarmentScene,
  type PiecePlacement,
  type SceneCamera,
} from ".";
import { mergeRecords } from "./raised";
import { frameQuad, handPlacement, namedChart, rectangle, region } from "./testing";

const WHITE: Rgb = { r: 255, g: 255, b: 255 };
const NAVY: Rgb = { r: 30, g: 44, b: 92 };
const CREAM: Rgb = { r: 236, g: 226, b: 204 };

const pixel = (picture: RgbaPicture, x: number, y: number) => {
  const k = (Math.floor(y) * picture.width + Math.floor(x)) * 4;
  return [...picture.data.subarray(k, k + 4)];
};

const sceneOf = (front: readonly PiecePlacement[], back: readonly PiecePlacement[] = []): GarmentScene => ({
  views: back.length ? ["front", "back"] : ["front"],
  placements: { front, back },
  pieces: [],
  marks: { front: [], back: [] },
});

/** The point `distance` pixels along a closed pixel ring from its first point. */
function alongRing(ring: readonly number[], distance: number): [number, number] {
  let left = distance;
  const count = ring.length / 2;
  for (let k = 0; ; k = (k + 1) % count) {
    const j = (k + 1) % count;
    const [x0, y0, x1, y1] = [ring[2 * k], ring[2 * k + 1], ring[2 * j], ring[2 * j + 1]];
    const length = Math.hypot(x1 - x0, y1 - y0);
    if (left <= length) return [x0 + ((x1 - x0) * left) / length, y0 + ((y1 - y0) * left) / length];
    left -= length;
  }
}

const ringLength = (ring: readonly number[]) =>
  ring.reduce((sum, _, k) => {
    if (k % 2) return sum;
    const j = (k + 2) % ring.length;
    return sum + Math.hypot(ring[j] - ring[k], ring[j + 1] - ring[k + 1]);
  }, 0);

/** A one-colour chart with a square of patch stitches (lettering on top) in a second colour. */
function patchedChart(cols: number, rows: number, patch: readonly [col0: number, row0: number, size: number]) {
  const [c0, r0, size] = patch;
  const inPatch = (i: number) => {
    const [col, row] = [i % cols, Math.floor(i / cols)];
    return col >= c0 && col < c0 + size && row >= r0 && row < r0 + size;
  };
  return namedChart(cols, rows, {
    cells: Uint16Array.from({ length: cols * rows }, (_, i) => (inPatch(i) ? 2 : 1)),
    rgb: new Map([
      [1, NAVY],
      [2, CREAM],
    ]),
    patch: Uint8Array.from({ length: cols * rows }, (_, i) => (inPatch(i) ? 1 : 0)),
  });
}

/** The distinct colours of the pixels lying wholly inside stitch i. */
function coloursInside(picture: RgbaPicture, placement: PiecePlacement, camera: SceneCamera, i: number): number {
  const corners = ringToPixels(placement.quads.subarray(i * 8, i * 8 + 8), pixelMap(camera, poseOf(placement)));
  const xs = corners.filter((_, k) => k % 2 === 0);
  const ys = corners.filter((_, k) => k % 2 === 1);
  const seen = new Set<string>();
  for (let y = Math.ceil(Math.min(...ys)); y + 1 <= Math.floor(Math.max(...ys)); y++)
    for (let x = Math.ceil(Math.min(...xs)); x + 1 <= Math.floor(Math.max(...xs)); x++)
      seen.add(pixel(picture, x, y).join());
  return seen.size;
}

describe("colour arithmetic", () => {
  it.each([
    ["255 × 0.5, half to even", timesRgb({ r: 255, g: 253, b: 10 }, 0.5), { r: 128, g: 126, b: 5 }],
    ["× past 255 is clamped", timesRgb({ r: 200, g: 0, b: 1 }, 1.5), { r: 255, g: 0, b: 2 }],
    ["+ 18 capped at 255", brighterRgb({ r: 250, g: 237, b: 0 }), { r: 255, g: 255, b: 18 }],
    ["lightened by 0.5", lightenRgb({ r: 100, g: 50, b: 0 }, 0.5), { r: 178, g: 150, b: 100 }],
  ])("%s", (_, got, want) => expect(got).toEqual(want));
});

describe("cameras and aspect", () => {
  const box = (w: number, h: number) => ({ minX: 0, minY: 0, maxX: w, maxY: h });
  it.each([
    ["equal scales stack", box(1, 1), box(1, 1), 100, 100, true],
    ["a wide garment stacks", box(20, 5), box(20, 5), 700, 600, true],
    ["a tall garment goes side by side", box(5, 20), box(5, 20), 700, 600, false],
  ])("%s", (_, front, back, width, height, stacked) => {
    expect(pairViewsCamera(front, back, width, height).stacked).toBe(stacked);
  });

  it("fits the box with the margin and centres it; nothing is 0..1 by 0..1", () => {
    expect(fitCamera(box(10, 5), 120, 100)).toEqual({
      cx: 5,
      cy: 2.5,
      scale: (120 - 14) / 10,
      width: 120,
      height: 100,
    });
    expect(placementBounds([])).toEqual(box(1, 1));
  });

  const filled = (w: number, h: number, rgb: Rgb) =>
    handPlacement(frameQuad(-w / 2, -h / 2, w / 2, h / 2), [rgb], { fillRgb: rgb });
  it.each([
    ["front", sceneOf([filled(10, 20, NAVY)], [filled(8, 20, CREAM)]), "front", 0.5],
    ["back", sceneOf([filled(10, 20, NAVY)], [filled(8, 20, CREAM)]), "back", 0.4],
    ["both side by side", sceneOf([filled(10, 20, NAVY)], [filled(8, 20, CREAM)]), "both", 21 / 20],
    ["both stacked", sceneOf([filled(20, 5, NAVY)], [filled(20, 5, CREAM)]), "both", 20 / 13],
    ["both without a back", sceneOf([filled(10, 20, NAVY)]), "both", 0.5],
  ] as const)("garmentSceneAspect %s", (_, scene, view, ratio) => {
    expect(garmentSceneAspect(scene, view)).toBeCloseTo(ratio, 12);
  });

  it("paints a wide garment's back below its front and a tall one's beside it", () => {
    for (const [w, h, below] of [
      [20, 5, true],
      [5, 20, false],
    ] as const) {
      const picture = newRgbaImage(700, 600, WHITE);
      drawGarmentScene(picture, sceneOf([filled(w, h, NAVY)], [filled(w, h, CREAM)]), "both");
      const [front, back] = below
        ? [pixel(picture, 350, 200), pixel(picture, 350, 400)]
        : [pixel(picture, 250, 300), pixel(picture, 450, 300)];
      expect([front, back]).toEqual([
        [NAVY.r, NAVY.g, NAVY.b, 255],
        [CREAM.r, CREAM.g, CREAM.b, 255],
      ]);
    }
  });

  it('"both" without back placements paints what "front" paints', () => {
    const scene = sceneOf([
      buildPiecePlacement(region(rectangle(-4, -3, 4, 3)), patchedChart(16, 12, [4, 4, 4]), new Map()),
    ]);
    const [both, front] = [newRgbaImage(300, 200, WHITE), newRgbaImage(300, 200, WHITE)];
    drawGarmentScene(both, scene, "both");
    drawGarmentScene(front, scene, "front");
    expect(both.data).toEqual(front.data);
  });
});

describe("missing pieces and seams", () => {
  const camera: SceneCamera = { cx: 0, cy: 0, scale: 20, width: 220, height: 160 };
  const missing = buildPiecePlacement(region(rectangle(-4, -3, 4, 3), { outline: true }), null, new Map());

  it("draws nothing for a missing hidden piece, a faint fill and a dashed outline for a missing one", () => {
    const hidden = newRgbaImage(220, 160, WHITE);
    drawPlacements(hidden, [{ ...missing, hidden: true }], camera);
    expect(hidden.data).toEqual(newRgbaImage(220, 160, WHITE).data);

    const picture = newRgbaImage(220, 160, WHITE);
    drawPlacements(picture, [missing], camera);
    const ink = { r: 96, g: 90, b: 84 };
    const faint = Uint8ClampedArray.of(255, 255, 255, 255);
    blendPixel(faint, 0, ink.r, ink.g, ink.b, 0.07);
    expect(pixel(picture, 110, 80)).toEqual([...faint]);
    // w = max(1.2, 20 × 0.06): dashes of 4w drawn, 3w left out, from the ring's first point
    const w = 1.2;
    const ring = ringToPixels(missing.ring, pixelMap(camera, poseOf(missing)));
    const at = (d: number) => pixel(picture, ...alongRing(ring, d))[0];
    for (const d of [2 * w, 9 * w, 16 * w]) expect(at(d)).toBeLessThan(200);
    for (const d of [5.5 * w, 12.5 * w]) expect(at(d)).toBeGreaterThan(240);
  });

  it("draws the ink of the finished-garment view", () => {
    const picture = newRgbaImage(220, 160, WHITE);
    const ink = { r: 128, g: 122, b: 116 };
    drawPlacements(picture, [missing], camera, { ink });
    const faint = Uint8ClampedArray.of(255, 255, 255, 255);
    blendPixel(faint, 0, ink.r, ink.g, ink.b, 0.07);
    expect(pixel(picture, 110, 80)).toEqual([...faint]);
  });

  it("draws a seam fraction of 0.5 over the first half of the ring's length", () => {
    const placement = buildPiecePlacement(
      region(rectangle(-1, -0.75, 1, 0.75), { outline: true }),
      patchedChart(8, 6, [0, 0, 0]),
      new Map(),
    );
    const wide: SceneCamera = { cx: 0, cy: 0, scale: 100, width: 260, height: 210 };
    const picture = newRgbaImage(260, 210, WHITE);
    const seamColour = { r: 255, g: 0, b: 255 };
    drawPlacement(picture, placement, wide, poseOf(placement), { seam: 0.5, seamColour, seamAlpha: 1 });
    const ring = ringToPixels(placement.ring, pixelMap(wide, poseOf(placement)));
    const total = ringLength(ring);
    const magenta = (share: number) => pixel(picture, ...alongRing(ring, share * total)).join() === "255,0,255,255";
    expect([0.05, 0.2, 0.4, 0.45, 0.55, 0.6, 0.8, 0.95].map(magenta)).toEqual([
      true,
      true,
      true,
      true,
      false,
      false,
      false,
      false,
    ]);
  });
});

describe("stitches", () => {
  it("shows knots and bevels at 1,400 pixels and flat tiles at 300", () => {
    const placement = buildPiecePlacement(
      region(rectangle(-12, -10, 12, 10)),
      patchedChart(96, 80, [40, 30, 12]),
      new Map(),
    );
    const plain = placement.rowEnds[10] + 5;
    const patches = [...placement.patch!.keys()].filter((i) => placement.patch![i]);
    const patched = patches[patches.length >> 1];
    const counts = [1400, 300].map((side) => {
      const picture = newRgbaImage(side, side, WHITE);
      drawGarmentScene(picture, sceneOf([placement]), "front");
      const camera = fitCamera(placementBounds([placement]), side, side);
      return [coloursInside(picture, placement, camera, plain), coloursInside(picture, placement, camera, patched)];
    });
    expect(counts[0][0]).toBeGreaterThan(3);
    expect(counts[0][1]).toBeGreaterThan(3);
    expect(counts[1]).toEqual([1, 1]);
  });

  it.each([
    ["0.03 px apart are separate tiles", 0.03, false],
    ["0.01 px apart are one strip", 0.01, true],
  ])("two stitches of one colour %s", (_, apart, strip) => {
    const placement = handPlacement([...frameQuad(0, -5, 10, 5), ...frameQuad(10 + apart, -5, 20, 5)], [NAVY, NAVY]);
    const picture = newRgbaImage(40, 20, WHITE);
    drawPlacement(picture, placement, { cx: 10, cy: 0, scale: 1, width: 40, height: 20 }, poseOf(placement), {
      alpha: 0.5,
    });
    // where the two meet (pixel column 19 holds x 9 … 10), against the middle of the first
    expect(pixel(picture, 19, 10).join() === pixel(picture, 15, 10).join()).toBe(strip);
  });

  it("merges raised records of one row and colour that share a side", () => {
    const at = (x: number, row = 0, rgb = NAVY) => ({ quad: frameQuad(x, 0, x + 1, 1), rgb, row, seed: x });
    const tilted = { quad: [1, 1.2, 2, 1, 2, 0, 1, 0], rgb: NAVY, row: 0, seed: 9 };
    expect(mergeRecords([at(0), at(1), at(2)]).map((r) => r.quad)).toEqual([frameQuad(0, 0, 3, 1)]);
    expect(mergeRecords([at(1), at(0)]).map((r) => r.quad)).toEqual([frameQuad(0, 0, 2, 1)]);
    expect(mergeRecords([at(0), at(1, 1)])).toHaveLength(2);
    expect(mergeRecords([at(0), at(1, 0, CREAM)])).toHaveLength(2);
    expect(mergeRecords([at(0), tilted])).toHaveLength(2);
  });
});

describe("rounded appliqués", () => {
  it("rounds the outer corners only: the corner stays bare, two colours meet with no gap", () => {
    // 3 × 3 stitches of 10 px, the left column cream, the rest navy
    const quads: number[] = [];
    const colours: Rgb[] = [];
    for (let row = 0; row < 3; row++)
      for (let col = 0; col < 3; col++) {
        quads.push(...frameQuad(col * 10 - 15, 5 - row * 10, col * 10 - 5, 15 - row * 10));
        colours.push(col === 0 ? CREAM : NAVY);
      }
    const placement = handPlacement(quads, colours, { perRow: 3, roundedApplique: true });
    const picture = newRgbaImage(40, 40, WHITE);
    // the colours meet at pixel x 14.5, so pixel column 14 is half cream, half navy
    drawPlacement(picture, placement, { cx: 0.5, cy: 0, scale: 1, width: 40, height: 40 }, poseOf(placement));
    // the rounded corner leaves the corner pixel all but bare (cream would be 226 in green)
    expect(pixel(picture, 5, 5)[1]).toBeGreaterThan(250);
    const mean = [133, 135, 148, 255];
    expect([pixel(picture, 14, 5), pixel(picture, 14, 20)]).toEqual([mean, mean]);
  });
});

describe("union outline", () => {
  const square = (x: number, y: number) => frameQuad(x, y, x + 1, y + 1);
  it.each([
    ["two squares side by side: one loop of four corners", [square(0, 0), square(1, 0)], 0, [8]],
    ["rounded: nine points a corner", [square(0, 0), square(1, 0)], 0.2, [72]],
    [
      "a ring of eight squares: outline and hole",
      [0, 1, 2].flatMap((x) => [0, 1, 2].filter((y) => x !== 1 || y !== 1).map((y) => square(x, y))),
      0,
      [8, 8],
    ],
  ])("%s", (_, quads, radius, sizes) => {
    expect(unionOutline(quads, radius).map((loop) => loop.length)).toEqual(sizes);
  });

  it("rounds only corners whose edges are both in the rounding set", () => {
    const [loop] = unionOutline([square(0, 0)], 0.2, new Set());
    expect(loop).toEqual(square(0, 0));
  });
});

describe("marks", () => {
  const camera: SceneCamera = { cx: 0, cy: 0, scale: 40, width: 120, height: 120 };
  it.each([
    ["a wood button has holes at ±0.22 o", { material: "wood" }, 8.8, [56, 45, 36]],
    ["a wood-finish button has holes at ±0.25 o", { finish: "wood" }, 10, [48, 35, 27]],
    ["a plain button has none", {}, 8.8, [242, 238, 228]],
  ])("%s", (_, look, offset, rgb) => {
    const picture = newRgbaImage(120, 120, WHITE);
    drawGarmentMarks(picture, [{ x: 0, y: 0, r: 1, ...look }], camera);
    expect(pixel(picture, 60 + offset, 60)).toEqual([...rgb, 255]);
    expect(pixel(picture, 60 - offset - 1, 60)).toEqual([...rgb, 255]);
  });

  it("skips marks whose position is not a number", () => {
    const button: GarmentMark = { x: 0, y: 0, r: 1 };
    const [with_, without] = [newRgbaImage(120, 120, WHITE), newRgbaImage(120, 120, WHITE)];
    drawGarmentMarks(with_, [{ x: Number.NaN, y: 0, r: 1 }, { x: 0, y: Infinity, r: 1 }, button], camera);
    drawGarmentMarks(without, [button], camera);
    expect(with_.data).toEqual(without.data);
  });
});

describe("what is not trusted", () => {
  const placement = handPlacement(frameQuad(-5, -5, 5, 5), [NAVY]);
  it.each([0, -1, Number.NaN, Infinity])("a camera of scale %s paints nothing", (scale) => {
    const picture = newRgbaImage(40, 40, WHITE);
    drawPlacements(
      picture,
      [placement],
      { cx: 0, cy: 0, scale, width: 40, height: 40 },
      { marks: [{ x: 0, y: 0, r: 1 }] },
    );
    expect(picture.data).toEqual(newRgbaImage(40, 40, WHITE).data);
  });

  it("walks a stroke far past the picture by its length only; a squeezed stitch stays in its place", () => {
    const picture = newRgbaImage(40, 20, WHITE);
    strokePolyline(picture, [-1e12, 10.5, 1e12, 10.5], false, 2, NAVY, 1, 1, [4, 3]);
    const inked = Array.from({ length: 40 }, (_, x) => pixel(picture, x, 10)[0] < 128).filter(Boolean).length;
    expect(inked).toBeGreaterThan(15);
    expect(inked).toBeLessThan(30);

    // a knot whose top edge is a point: its shadows and rim keep near it
    const squeezed = handPlacement([0, 5, 0, 5, 5, -5, -5, -5], [NAVY], { crochetKnots: true });
    const knot = newRgbaImage(200, 60, WHITE);
    drawPlacement(knot, squeezed, { cx: 0, cy: 0, scale: 1, width: 200, height: 60 }, poseOf(squeezed));
    expect([pixel(knot, 10, 30), pixel(knot, 190, 30)]).toEqual([
      [255, 255, 255, 255],
      [255, 255, 255, 255],
    ]);
  });

  it.each([
    [16_385, 1],
    [4_097, 4_097],
  ])("a picture of %s × %s is refused before painting", (width, height) => {
    const picture = { width, height, data: new Uint8ClampedArray(4) };
    expect(() => drawGarmentScene(picture, sceneOf([placement]), "front")).toThrow(RangeError);
    const camera = { cx: 0, cy: 0, scale: 1, width, height };
    expect(() => drawPlacements(picture, [placement], camera)).toThrow(RangeError);
    expect(() => drawPlacement(picture, placement, camera, poseOf(placement))).toThrow(RangeError);
    expect(() => paintPlacementStitches(picture, placement, camera, poseOf(placement))).toThrow(RangeError);
    expect(() => drawGarmentMarks(picture, [{ x: 0, y: 0, r: 1 }], camera)).toThrow(RangeError);
    expect([...picture.data]).toEqual([0, 0, 0, 0]);
  });
});
