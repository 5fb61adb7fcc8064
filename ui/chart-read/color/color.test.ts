import { describe, expect, it } from "vitest";
import type { Plane, Quad } from "../types";
import { splitTwo, cellColours } from "./split";
import { DRAWN_COLOURS, drawnColours, matchColours } from "./matching";
import { fitPaper, paperWhite, type ColourPage } from "./paper";
import { NEAR_WHITE, swatchesByColour } from "./swatches";
import { warpColour } from "./colour-page";
import { sampleColourInto } from "./cell-samples";
import { distanceFromWhite, labInto } from "./lab";
import { applyHomography, homographyFromRect } from "../../base/page-geometry/homography";
import { filledGaps, paleSwatches, MAX_ROW_EXTENSION } from "./pale";

/** Cells of grey colours at the given OKLab lightness (x 100), a and b 0. */
const greys = (...runs: [number, number][]) =>
  Float32Array.from(runs.flatMap(([L, n]) => Array.from({ length: n }, () => [L, 0, 0]).flat()));

describe("the two-colour split and cell colours", () => {
  it("puts each sample with the nearer of the darkest and lightest and moves the centres to the means", () => {
    const s = splitTwo(Float32Array.of(0, 0, 0, 10, 10, 10, 200, 200, 200, 220, 220, 220), 4, 2);
    expect([...s.dark, ...s.light]).toEqual([5, 5, 5, 210, 210, 210]);
    expect([s.darkCount, s.lightCount]).toEqual([2, 2]);
  });

  it.each([
    ["one colour", 81, [120, 120, 120], [120, 120, 120], 1],
    ["50 dark samples of 81", 50, [0, 0, 0], [255, 255, 255], 50 / 81],
    ["20 dark samples of 81", 20, [255, 255, 255], [0, 0, 0], 61 / 81],
  ])("%s", (_, dark, main, other, cover) => {
    const samples = new Float32Array(81 * 3).fill(255);
    if (dark === 81) samples.fill(120);
    else samples.fill(0, 0, dark * 3);
    const c = cellColours(samples);
    expect([[...c.rgb], [...c.other], c.cover]).toEqual([main, other, cover]);
  });
});

describe("colour matching", () => {
  it("rates a cell by its lead over the second centre and by a distance over 9, 0 from 18", () => {
    const cells = greys([50, 1000], [70, 1000], [55, 1], [38, 1], [30, 1]);
    const m = matchColours(cells, greys([50, 1], [70, 1]));
    expect(m.fromKey).toBe(2);
    expect(m.confidence[2000]).toBeCloseTo(0.8, 2);
    expect(m.confidence[2001]).toBeCloseTo(((1.6 * 20) / 44) * (1 - 3 / 9), 2);
    expect(m.confidence[2002]).toBe(0);
    expect(m.confidence[0]).toBe(1);
  });

  it("gives the key's colours first, in key order, even when no cell uses one", () => {
    const m = matchColours(greys([40, 300], [80, 300]), greys([80, 1], [60, 1], [40, 1]));
    expect(Array.from(m.counts)).toEqual([300, 0, 300]);
    expect(m.fromKey).toBe(3);
    expect(m.labels[0]).toBe(2);
  });

  it("seeds from the cells themselves without a key", () => {
    const m = matchColours(greys([30, 400], [60, 500], [90, 100]), null);
    expect(m.fromKey).toBe(0);
    expect(Array.from(m.centres).filter((_, i) => i % 3 === 0)).toEqual([60, 30, 90]);
    expect(Array.from(m.counts)).toEqual([500, 400, 100]);
  });

  it.each([
    ["two cell colours 3 apart become one entry", null, 1],
    ["two key colours 3 apart stay two entries", greys([50, 1], [53, 1]), 2],
  ])("%s", (_, key, entries) => {
    expect(matchColours(greys([50, 400], [53, 400]), key).counts.length).toBe(entries);
  });

  it("keeps a drawn page's shades 2 apart, and a colour of one cell, without a key", () => {
    const m = matchColours(greys([50, 400], [52, 400], [80, 1]), null, 64, DRAWN_COLOURS);
    expect(Array.from(m.counts)).toEqual([400, 400, 1]);
    expect(m.confidence.every((c) => c === 1)).toBe(true);
  });

  it.each([
    ["exact fills", 0, true],
    ["fills spread by a scan's noise", 3, false],
  ])("takes cells of eight %s for a drawn page or not", (_, noise, drawn) => {
    let seed = 7;
    const wobble = () => ((seed = (seed * 16807) % 2147483647) / 2147483647 - 0.5) * 2 * noise;
    const cells = Float32Array.from(
      { length: 8 * 500 * 3 },
      (_, i) => (i % 3 === 0 ? 20 + 8 * Math.floor(i / 1500) : 0) + wobble(),
    );
    expect(drawnColours(cells, 8)).toBe(drawn);
  });
});

const page = (width: number, height: number, paint: (x: number, y: number) => [number, number, number]) => {
  const planes = [0, 1, 2].map(() => ({ width, height, data: new Float32Array(width * height) })) as unknown as [
    Plane,
    Plane,
    Plane,
  ];
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const c = paint(x, y);
      for (let ch = 0; ch < 3; ch++) planes[ch].data[y * width + x] = c[ch];
    }
  return { width, height, planes } as ColourPage;
};
const rect = (x0: number, y0: number, x1: number, y1: number): Quad => [
  { x: x0, y: y0 },
  { x: x1, y: y0 },
  { x: x1, y: y1 },
  { x: x0, y: y1 },
];

describe("the paper model", () => {
  it("follows paper that darkens from left to right, outside the grid", () => {
    const p = page(300, 200, (x, y) => {
      const white = 250 - (60 * x) / 300;
      return x > 80 && x < 220 && y > 50 && y < 150 ? [20, 20, 20] : [white, white - 10, white - 20];
    });
    const model = fitPaper(p, rect(80, 50, 220, 150));
    for (const x of [0.1, 0.5, 0.9]) {
      expect(paperWhite(model, 0, x, 0.5)).toBeCloseTo(250 - 60 * x, -0.5);
      expect(paperWhite(model, 2, x, 0.5)).toBeCloseTo(230 - 60 * x, -0.5);
    }
  });

  it("takes the brightest pixel's brightness for every channel with fewer than 50 paper samples", () => {
    const p = page(40, 30, (x, y) => (x === 5 && y === 5 ? [200, 220, 240] : [90, 90, 90]));
    const model = fitPaper(p, rect(0, 0, 40, 30));
    expect([0, 1, 2].map((ch) => paperWhite(model, ch, 0.3, 0.7))).toEqual([220, 220, 220]);
  });
});

describe("the colour page", () => {
  it("averages s x s bilinear colour samples through the homography, wherever the picture's bytes start", () => {
    const width = 37;
    const height = 29;
    const bytes = new Uint8Array(width * height * 4 + 1);
    const data = bytes.subarray(1);
    for (let i = 0; i < width * height; i++) {
      const x = i % width;
      const y = (i - x) / width;
      data.set([(x * 7) % 256, (y * 9 + x) % 256, (x * y) % 256, 128 + (i % 127)], i * 4);
    }
    const h = homographyFromRect(20, 15, [
      { x: 3, y: 2 },
      { x: 34, y: 5 },
      { x: 31, y: 27 },
      { x: 1, y: 24 },
    ])!;
    const s = 2;
    const shifted = warpColour({ width, height, data }, h, 20, 15, s);
    const aligned = warpColour({ width, height, data: Uint8Array.from(data) }, h, 20, 15, s);
    expect(shifted).toEqual(aligned);
    const sample = new Float32Array(3);
    for (const [x, y] of [
      [0, 0],
      [19, 0],
      [7, 11],
      [19, 14],
    ]) {
      const mean = [0, 0, 0];
      for (let j = 0; j < s; j++)
        for (let i = 0; i < s; i++) {
          const p = applyHomography(h, x + (i + 0.5) / s, y + (j + 0.5) / s);
          sampleColourInto({ width, height, data }, p.x, p.y, sample, 0);
          for (let ch = 0; ch < 3; ch++) mean[ch] += sample[ch] / (s * s);
        }
      for (let ch = 0; ch < 3; ch++) expect(aligned.planes[ch].data[y * 20 + x]).toBeCloseTo(mean[ch], 3);
    }
  });
});

describe("key swatches by colour", () => {
  it(`takes every colour whose channels are all at least ${NEAR_WHITE} for paper`, () => {
    const lab = new Float64Array(3);
    let farthest = 0;
    for (let r = NEAR_WHITE; r <= 255; r += 0.5)
      for (let g = NEAR_WHITE; g <= 255; g += 0.5)
        for (let b = NEAR_WHITE; b <= 255; b += 0.5) {
          labInto(r, g, b, lab, 0);
          farthest = Math.max(farthest, distanceFromWhite(lab));
        }
    expect(farthest).toBeLessThanOrEqual(7);
  });

  it("keeps even, lined-up squares and leaves out one over an eighth of the page and a mottled one", () => {
    const swatch = (x: number, y: number, side: number, x0: number, y0: number) =>
      x >= x0 && x < x0 + side && y >= y0 && y < y0 + side;
    let seed = 7;
    const noise = () => ((seed = (seed * 1103515245 + 12345) >>> 0) >>> 24) / 255 - 0.5;
    const p = page(800, 600, (x, y) => {
      if (swatch(x, y, 30, 40, 500)) return [200, 40, 50];
      if (swatch(x, y, 30, 140, 500)) return [30, 110, 190];
      if (swatch(x, y, 30, 240, 500)) return [40, 150, 70];
      if (swatch(x, y, 30, 340, 500)) return [120 + 110 * noise(), 60 + 110 * noise(), 150 + 110 * noise()];
      if (swatch(x, y, 110, 500, 420)) return [240, 200, 40];
      return [255, 255, 255];
    });
    const found = swatchesByColour(p, rect(100, 50, 700, 350));
    expect(found.map((s) => [s.x, s.y, s.side])).toEqual([
      [55, 515, 30],
      [155, 515, 30],
      [255, 515, 30],
    ]);
    expect(found.map((s) => s.rgb)).toEqual([
      [200, 40, 50],
      [30, 110, 190],
      [40, 150, 70],
    ]);
  });
});

describe("pale swatches beside labels", () => {
  it(`follows a key's rows at most ${MAX_ROW_EXTENSION} row pitches beyond the rows it found`, () => {
    const width = 400;
    const height = 1200;
    const data = new Float32Array(width * height).fill(255);
    const ink = (x0: number, y0: number, x1: number, y1: number) => {
      for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) data[y * width + x] = 0;
    };
    for (let k = 0; k < 46; k++) {
      // Rows at the shortest pitch searched for (1.1 x the side), so that the first best pitch is the true one.
      const y = 100 + 22 * k;
      for (const x of [100, 200]) {
        ink(x - 10, y - 10, x + 10, y - 8);
        ink(x - 10, y + 8, x + 10, y + 10);
        ink(x - 10, y - 10, x - 8, y + 10);
        ink(x + 8, y - 10, x + 10, y + 10);
        for (let s = x + 20; s < x + 66; s += 6) ink(s, y - 6, s + 3, y + 6);
      }
    }
    const found = [
      { x: 100, y: 100, side: 20 },
      { x: 200, y: 100, side: 20 },
    ];
    const added = paleSwatches(found, { width, height, data });
    expect(added.length).toBe(2 * MAX_ROW_EXTENSION);
    expect(Math.max(...added.map((s) => s.y))).toBe(100 + 22 * MAX_ROW_EXTENSION);
    expect(new Set(added.map((s) => s.x))).toEqual(new Set([100, 200]));
  });

  it.each([
    ["a missed middle square", [100, 200, 500], [100, 200, 300, 400, 500]],
    ["gaps of two and three steps", [0, 50, 150, 300], [0, 50, 100, 150, 200, 250, 300]],
    ["a gap off the step", [100, 200, 350], [100, 200, 350]],
  ])("fills %s on the key's step", (_, values, filled) => {
    expect(filledGaps(values)).toEqual(filled);
  });

  it("takes squares between found ones on the key's step, and beyond them with three sides of an outline", () => {
    const width = 800;
    const height = 200;
    const data = new Float32Array(width * height).fill(255);
    const ink = (x0: number, y0: number, x1: number, y1: number) => {
      for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) data[y * width + x] = 0;
    };
    const y = 100;
    /** Columns 100 to 700: the sides each square's outline keeps (top, bottom, left, right). */
    const sides = [4, 4, 0, 3, 4, 3, 2];
    sides.forEach((kept, k) => {
      const x = 100 + 100 * k;
      if (kept > 0) ink(x - 10, y - 10, x + 10, y - 8);
      if (kept > 1) ink(x - 10, y + 8, x + 10, y + 10);
      if (kept > 2) ink(x - 10, y - 10, x - 8, y + 10);
      if (kept > 3) ink(x + 8, y - 10, x + 10, y + 10);
      ink(x - 3, y - 3, x + 3, y + 3);
      for (let s = x + 20; s < x + 66; s += 6) ink(s, y - 6, s + 3, y + 6);
    });
    const found = [100, 200, 500].map((x) => ({ x, y, side: 20 }));
    const added = paleSwatches(found, { width, height, data });
    expect(added.map((s) => [s.x, s.y])).toEqual([
      [300, y],
      [400, y],
      [600, y],
    ]);
  });
});
