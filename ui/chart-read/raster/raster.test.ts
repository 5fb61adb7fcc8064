import { describe, expect, it } from "vitest";
import type { Plane, Point, Quad } from "../types";
import { adaptiveThreshold, dilate, otsuThreshold } from "../../base/page-geometry/threshold";
import { boundaryPixels, connectedComponents } from "../../base/page-geometry/components";
import { blockDownsample } from "../../base/page-geometry/downsample";
import { boxBlur, sampleGrey, warpGrey } from "./plane";
import {
  columnsInside,
  convexHull,
  enlargeQuadBy,
  enlargeQuadByDistance,
  orderCorners,
  pointInQuad,
  quadFromHull,
  quadSize,
  readingOrder,
  refineEdges,
} from "../../base/page-geometry/quad";
import {
  applyHomography,
  homographyFromRect,
  invertHomography,
  mapQuad,
  multiplyHomographies,
} from "../../base/page-geometry/homography";
import { median, selectInPlace } from "../geometry/select";

const plane = (width: number, values: number[]): Plane => ({
  width,
  height: values.length / width,
  data: Float32Array.from(values),
});
const bits = (rows: string[]) => ({
  width: rows[0].length,
  height: rows.length,
  data: Uint8Array.from(rows.join("").split(""), (ch) => (ch === "#" ? 1 : 0)),
});
const show = (b: { width: number; data: Uint8Array }) =>
  Array.from({ length: b.data.length / b.width }, (_, r) =>
    Array.from(b.data.subarray(r * b.width, (r + 1) * b.width), (v) => (v ? "#" : ".")).join(""),
  );

describe("Otsu threshold", () => {
  it.each([
    ["two clusters split at the first best cut", [10, 10, 10, 200, 200, 200], 10.5],
    ["an uneven split", [0, 0, 0, 0, 0, 0, 100, 100, 255], 0.5 + otsuBrute([0, 0, 0, 0, 0, 0, 100, 100, 255])],
    ["one value has no split", [77, 77, 77], 128],
    ["values outside 0..255 are clamped", [-40, -1, 300, 900], 0.5],
  ])("%s", (_name, values, expected) => {
    expect(otsuThreshold(plane(values.length, values))).toBe(expected);
  });
});

/** Between-class variance maximised by brute force over every cut. */
function otsuBrute(values: number[]): number {
  let best = -1;
  let bestT = -1;
  for (let t = 0; t < 256; t++) {
    const lo = values.filter((v) => v <= t);
    const hi = values.filter((v) => v > t);
    if (!lo.length || !hi.length) continue;
    const m = (a: number[]) => a.reduce((s, v) => s + v, 0) / a.length;
    const between = lo.length * hi.length * (m(lo) - m(hi)) ** 2;
    if (between > best) {
      best = between;
      bestT = t;
    }
  }
  return bestT;
}

describe("adaptive threshold", () => {
  it("averages only the part of the window inside the plane", () => {
    // Window 3 (half size 1), offset 10. Pixel 0 sees (50 + 100) / 2 = 75: 50 < 65 is ink;
    // padding with zeros or dividing by the full window would make it paper.
    const out = adaptiveThreshold(plane(4, [50, 100, 100, 100]), 3, 10);
    expect(Array.from(out.data)).toEqual([1, 0, 0, 0]);
  });

  it("finds a dark dot on an uneven background and the window half size is at least 1", () => {
    const values = [200, 190, 180, 170, 60, 150, 140, 130];
    expect(Array.from(adaptiveThreshold(plane(8, values), 5, 10).data)).toEqual([0, 0, 0, 0, 1, 0, 0, 0]);
    expect(Array.from(adaptiveThreshold(plane(3, [100, 0, 100]), 1, 10).data)).toEqual([0, 1, 0]);
  });

  it("leaves skipped columns at 0 and thresholds the rest as without them", () => {
    // Dark dots on every row; the window still averages over the skipped columns.
    const width = 7;
    const values = Array.from({ length: 3 * width }, (_, i) => (i % 3 === 0 ? 20 : 150 + (i % width)));
    const full = adaptiveThreshold(plane(width, values), 3, 10).data;
    const runs: [number, number][] = [
      [0, 3],
      [2, 2],
      [4, 7],
    ];
    const skipped = adaptiveThreshold(plane(width, values), 3, 10, (y) => runs[y]).data;
    const expected = Array.from(full, (v, i) => {
      const [from, to] = runs[Math.floor(i / width)];
      return i % width >= from && i % width < to ? 0 : v;
    });
    expect(full.some((v, i) => v && !expected[i])).toBe(true);
    expect(Array.from(skipped)).toEqual(expected);
  });
});

describe("dilation", () => {
  it("grows by separate horizontal and vertical radii", () => {
    const grown = dilate(bits([".....", ".....", "..#..", ".....", "....."]), 2, 1);
    expect(show(grown)).toEqual([".....", "#####", "#####", "#####", "....."]);
  });
});

describe("connected components", () => {
  it("joins 8-connected pixels, numbers in raster order and lists by area then label", () => {
    const c = connectedComponents(
      bits([
        "#.#...#", // a V joined on the next row; a lone pixel at the right
        ".#....#",
        "......#",
        "##.....",
      ]),
    );
    expect(c.list.map((k) => [k.label, k.area])).toEqual([
      [1, 3],
      [2, 3],
      [3, 2],
    ]);
    expect(c.list[0]).toMatchObject({ x0: 0, y0: 0, x1: 2, y1: 1, cx: 1, cy: 1 / 3 });
    expect(Array.from(c.labels.subarray(0, 7))).toEqual([1, 0, 1, 0, 0, 0, 2]);
    expect(Array.from(c.labels.subarray(21))).toEqual([3, 3, 0, 0, 0, 0, 0]);
  });

  it("gives boundary pixels: on the plane's edge or beside another label", () => {
    const c = connectedComponents(bits(["....", ".###", ".###", ".###"]));
    const edge = boundaryPixels(c, 4, 4, c.list[0]).map((p) => `${p.x},${p.y}`);
    expect(edge).not.toContain("2.5,2.5");
    expect(edge).toHaveLength(8);
  });
});

describe("hulls and quads", () => {
  it("drops collinear and inner points and has a positive area", () => {
    const pts: Point[] = [];
    for (let i = 0; i <= 4; i++) pts.push({ x: i, y: 0 }, { x: i, y: 4 }, { x: 0, y: i }, { x: 4, y: i });
    pts.push({ x: 2, y: 2 });
    const hull = convexHull(pts);
    expect(hull).toHaveLength(4);
    let area = 0;
    hull.forEach((a, i) => {
      const b = hull[(i + 1) % hull.length];
      area += a.x * b.y - b.x * a.y;
    });
    expect(area / 2).toBe(16);
  });

  it("reduces a 41-point hull to its four corners, ordered from the top-left", () => {
    const corners = [
      { x: 10, y: 5 },
      { x: 110, y: 12 },
      { x: 104, y: 70 },
      { x: 4, y: 62 },
    ];
    const pts: Point[] = [];
    for (let e = 0; e < 4; e++) {
      const a = corners[e];
      const b = corners[(e + 1) % 4];
      const nx = b.y - a.y;
      const ny = a.x - b.x;
      const len = Math.hypot(nx, ny);
      pts.push(a);
      for (let i = 1; i <= (e === 0 ? 10 : 9); i++) {
        const t = i / (e === 0 ? 11 : 10);
        const bulge = 0.4 * Math.sin(Math.PI * t);
        pts.push({ x: a.x + (b.x - a.x) * t + (nx / len) * bulge, y: a.y + (b.y - a.y) * t + (ny / len) * bulge });
      }
    }
    const hull = convexHull(pts);
    expect(hull).toHaveLength(41);
    expect(quadFromHull(hull)).toEqual(corners);
    expect(quadFromHull(hull.slice(0, 3))).toBeNull();
  });

  it("orders corners and measures, contains and refines quads", () => {
    const q = orderCorners([
      { x: 9, y: 9 },
      { x: 0, y: 10 },
      { x: 1, y: 0 },
      { x: 10, y: 1 },
    ]);
    expect(q).toEqual([
      { x: 1, y: 0 },
      { x: 10, y: 1 },
      { x: 9, y: 9 },
      { x: 0, y: 10 },
    ]);
    expect(quadSize(q).width).toBeCloseTo(Math.hypot(9, 1));
    expect(pointInQuad(q, { x: 5, y: 5 })).toBe(true);
    expect(pointInQuad(q, { x: 1, y: 0 })).toBe(true);
    expect(pointInQuad(q, { x: 11, y: 5 })).toBe(false);
    // Edge points of a square 1 pixel outside the rough quad pull its edges out.
    const rough: Quad = [
      { x: 1, y: 1 },
      { x: 99, y: 1 },
      { x: 99, y: 99 },
      { x: 1, y: 99 },
    ];
    const boundary: Point[] = [];
    for (let i = 0; i <= 100; i++) boundary.push({ x: i, y: 0 }, { x: i, y: 100 }, { x: 0, y: i }, { x: 100, y: i });
    const refined = refineEdges(rough, boundary, 3);
    refined.forEach((p, i) => {
      expect(p.x).toBeCloseTo([0, 100, 100, 0][i], 9);
      expect(p.y).toBeCloseTo([0, 0, 100, 100][i], 9);
    });
    expect(refineEdges(rough, boundary.slice(0, 20), 3)).toEqual(rough);
  });

  it("enlarges quads about their centroid by a fraction or a distance", () => {
    const box: Quad = [
      { x: 0, y: 0 },
      { x: 40, y: 0 },
      { x: 40, y: 20 },
      { x: 0, y: 20 },
    ];
    expect(enlargeQuadBy(box, 0.5)[0]).toEqual({ x: -10, y: -5 });
    // Half extents 20 and 10: 2 pixels more on every side.
    expect(enlargeQuadByDistance(box, 2)[2]).toEqual({ x: 42, y: 22 });
  });

  it.each<[string, Quad, boolean]>([
    [
      "a tilted quad, clockwise",
      [
        { x: 3.2, y: 2.7 },
        { x: 27.9, y: 5.1 },
        { x: 25.3, y: 21.6 },
        { x: 1.4, y: 18.2 },
      ],
      true,
    ],
    [
      "the same quad, counter-clockwise",
      [
        { x: 1.4, y: 18.2 },
        { x: 25.3, y: 21.6 },
        { x: 27.9, y: 5.1 },
        { x: 3.2, y: 2.7 },
      ],
      true,
    ],
    [
      "a box reaching past the plane",
      [
        { x: -8, y: -3 },
        { x: 40, y: -3 },
        { x: 40, y: 12 },
        { x: -8, y: 12 },
      ],
      true,
    ],
    [
      "a quad with a side under a pixel",
      [
        { x: 2, y: 2 },
        { x: 20, y: 2 },
        { x: 20.5, y: 2.5 },
        { x: 2, y: 15 },
      ],
      false,
    ],
  ])("gives the columns of each row surely inside %s", (_, quad, some) => {
    const width = 30;
    const inside = columnsInside(quad, width);
    const margin = (x: number, y: number) =>
      Math.min(
        ...quad.map((a, i) => {
          const b = quad[(i + 1) % 4];
          const d = Math.abs((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / Math.hypot(b.x - a.x, b.y - a.y);
          return pointInQuad(quad, { x, y }) ? d : -d;
        }),
      );
    let taken = 0;
    for (let y = -2; y < 26; y++) {
      const [from, to] = inside(y);
      for (let x = 0; x < width; x++) {
        const m = margin(x + 0.5, y + 0.5);
        if (x >= from && x < to) {
          taken++;
          expect(m).toBeGreaterThanOrEqual(1 - 1e-9);
        } else if (some) expect(m).toBeLessThan(1 + 1e-9);
      }
    }
    expect(taken > 0).toBe(some);
  });

  it("puts items in reading order: rows by y within half an item, each by x", () => {
    const items = [
      { x: 50, y: 12, side: 10, id: "b" },
      { x: 10, y: 30, side: 10, id: "c" },
      { x: 5, y: 10, side: 10, id: "a" },
      { x: 70, y: 8, side: 10, id: "x" },
    ];
    expect(readingOrder(items).map((i) => i.id)).toEqual(["a", "b", "x", "c"]);
  });
});

describe("homographies", () => {
  const quad: Quad = [
    { x: 12.5, y: 30 },
    { x: 410, y: 8 },
    { x: 450.25, y: 300 },
    { x: 20, y: 333 },
  ];

  it("maps the rectangle's corners to the quad and back within 1e-9", () => {
    const h = homographyFromRect(200, 100, quad)!;
    const inverse = invertHomography(h)!;
    const rect = [
      [0, 0],
      [200, 0],
      [200, 100],
      [0, 100],
    ];
    rect.forEach(([x, y], i) => {
      const p = applyHomography(h, x, y);
      expect(Math.abs(p.x - quad[i].x) + Math.abs(p.y - quad[i].y)).toBeLessThan(1e-9);
      const back = applyHomography(inverse, p.x, p.y);
      expect(Math.abs(back.x - x) + Math.abs(back.y - y)).toBeLessThan(1e-9);
    });
    const identity = multiplyHomographies(h, inverse)!;
    identity.forEach((v, i) => expect(Math.abs(v - [1, 0, 0, 0, 1, 0, 0, 0, 1][i])).toBeLessThan(1e-9));
    expect(mapQuad(inverse, quad)[2].x).toBeCloseTo(200, 9);
  });

  it("has none for corners on one line or not finite", () => {
    const line: Quad = [
      { x: 0, y: 0 },
      { x: 10, y: 10 },
      { x: 20, y: 20 },
      { x: 30, y: 30 },
    ];
    expect(homographyFromRect(100, 100, line)).toBeNull();
    expect(homographyFromRect(100, 100, [quad[0], quad[1], quad[2], { x: Number.NaN, y: 0 }])).toBeNull();
  });
});

describe("sampling, warps and reductions", () => {
  const ramp = plane(4, [0, 10, 20, 30, 40, 50, 60, 70]);

  it("samples bilinearly at pixel centres, clamped at the edges", () => {
    expect(sampleGrey(ramp, 0.5, 0.5)).toBe(0);
    expect(sampleGrey(ramp, 1, 0.5)).toBeCloseTo(5);
    expect(sampleGrey(ramp, 2, 1)).toBeCloseTo(35);
    expect(sampleGrey(ramp, -5, -5)).toBe(0);
    expect(sampleGrey(ramp, 99, 99)).toBeCloseTo(70, 1);
  });

  it("warps through a homography with sub-samples and yields every 64 rows", () => {
    const big = plane(
      128,
      Array.from({ length: 128 * 130 }, (_, i) => i % 128),
    );
    const steps = warpGrey(big, [2, 0, 0, 0, 2, 0, 0, 0, 1], 64, 65, 2);
    let yields = 0;
    let r = steps.next();
    for (; !r.done; r = steps.next()) yields++;
    expect(yields).toBe(1);
    // Output pixel x averages source pixels 2x and 2x + 1.
    expect(r.value.data[10]).toBeCloseTo(20.5, 4);
  });

  it("block-downsamples by averaging and remembers the scale", () => {
    const small = blockDownsample(plane(4, [0, 10, 20, 30, 40, 50, 60, 70]), 2);
    expect(small).toMatchObject({ width: 2, height: 1, scale: 2 });
    expect(Array.from(small.data)).toEqual([25, 45]);
  });

  it("box-blurs rows then columns with clamped edges", () => {
    const p = plane(3, [0, 0, 9, 0, 0, 9, 0, 0, 9]);
    boxBlur(p, 1);
    expect(Array.from(p.data)).toEqual([0, 3, 6, 0, 3, 6, 0, 3, 6]);
  });

  it("selects by rank without sorting the whole range", () => {
    const values = Float64Array.from([5, 1, 4, 1, 5, 9, 2, 6]);
    expect(selectInPlace(values, 3)).toBe(4);
    expect(median([3, 1, 2, 4])).toBe(3);
    expect(median([], 7)).toBe(7);
  });
});
