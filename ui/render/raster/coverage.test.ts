import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { coverageBox, finitePolygon, scanPolygons, type FillRule, type Polygon } from "./coverage";
import { regionCoverage, windingArea } from "../testing/coverage-oracle";

const SIDE = 12;

/** Coverage of every pixel of a SIDE × SIDE picture, row by row. */
function coverage(polygons: Polygon[], rule: FillRule = "nonzero", side = SIDE): number[] {
  return Array.from(scanPolygons(polygons, rule, { x0: 0, y0: 0, x1: side, y1: side }).values);
}

/** The fill rule on an integral of the winding number, written out again. */
const folded = (integral: number, rule: FillRule): number => {
  const a = Math.abs(integral);
  if (rule === "nonzero") return Math.min(1, a);
  const e = a - 2 * Math.floor(a / 2);
  return e <= 1 ? e : 2 - e;
};

describe("scanPolygons", () => {
  it("gives a quarter of a pixel to each of the four pixels a unit square straddles", () => {
    const c = coverage([[0.5, 0.5, 1.5, 0.5, 1.5, 1.5, 0.5, 1.5]]);
    const touched = [0, 1, SIDE, SIDE + 1];
    touched.forEach((k) => expect(c[k]).toBeCloseTo(0.25, 9));
    expect(c.filter((v, k) => !touched.includes(k) && v !== 0)).toEqual([]);
  });

  it.each<[string, Polygon, FillRule, number]>([
    // Two turns round the same square: winding 2 fills under non-zero, not under even-odd.
    ["twice round, non-zero", [2, 2, 6, 2, 6, 6, 2, 6, 2, 2, 6, 2, 6, 6, 2, 6], "nonzero", 1],
    ["twice round, even-odd", [2, 2, 6, 2, 6, 6, 2, 6, 2, 2, 6, 2, 6, 6, 2, 6], "evenodd", 0],
    ["clockwise", [2, 2, 6, 2, 6, 6, 2, 6], "evenodd", 1],
    ["anticlockwise", [2, 2, 2, 6, 6, 6, 6, 2], "nonzero", 1],
  ])("fills the inside of a square wound %s by the rule", (_, polygon, rule, inside) => {
    expect(coverage([polygon], rule)[3 * SIDE + 3]).toBeCloseTo(inside, 9);
  });

  it("clips to the picture exactly: a triangle reaching past every side covers what is inside", () => {
    // Past the left, right and bottom sides; each inside pixel's share must match the measured one.
    const polygon = [-7.3, 1.2, 19.6, 4.7, 3.1, 25.8];
    const c = coverage([polygon]);
    c.forEach((v, k) =>
      expect(v).toBeCloseTo(folded(windingArea(polygon, k % SIDE, Math.floor(k / SIDE)), "nonzero"), 6),
    );
  });
});

describe("coverageBox", () => {
  it.each<[string, Polygon, boolean]>([
    ["wholly right of the picture", [12, 2, 20, 2, 16, 8], false],
    ["wholly left", [-9, 2, 0, 2, -4, 8], false],
    ["wholly below", [2, 12, 8, 12, 5, 30], false],
    ["touching the first column", [-9, 2, 0.01, 2, -4, 8], true],
  ])("%s: %s", (_, polygon, touches) => {
    expect(coverageBox([polygon], SIDE, SIDE) !== null).toBe(touches);
  });
});

describe("finitePolygon", () => {
  it.each<[string, Polygon, Polygon | null]>([
    ["finite points are kept", [0, 0, 4, 0, 4, 4], [0, 0, 4, 0, 4, 4]],
    ["a point with NaN is dropped", [0, 0, NaN, 3, 4, 0, 4, 4], [0, 0, 4, 0, 4, 4]],
    ["a point with an infinity is dropped", [0, 0, 4, 0, 1, Infinity, 4, 4], [0, 0, 4, 0, 4, 4]],
    ["fewer than three finite points leave nothing", [0, 0, 4, 0, NaN, NaN], null],
    ["a lone trailing number is ignored", [0, 0, 4, 0, 4, 4, 9], [0, 0, 4, 0, 4, 4]],
  ])("%s", (_, polygon, expected) => {
    expect(finitePolygon(polygon)).toEqual(expected);
  });
});

/**
 * The scan conversion against both measures of `testing/coverage-oracle.ts`, pixel by
 * pixel. Everywhere it must equal the fill rule applied to the integral of the
 * winding number (the clipped shoelace area): that is what the accumulation
 * computes, whatever the polygon. Where a pixel is simple (its regions wind 0
 * or one same ±1, always so for a convex polygon) that is the true covered
 * area, and it must equal the region-by-region measure too. Where a
 * self-crossing polygon puts regions of different winding into one pixel
 * (the few pixels round a crossing), the accumulation folds their sum rather
 * than measuring each region; the second measure is not asked to agree there.
 */
describe("scanPolygons against the clipped-area oracle", () => {
  const coord = fc.double({ min: -3, max: SIDE + 3, noNaN: true });
  const selfCrossing = fc.array(fc.tuple(coord, coord), { minLength: 3, maxLength: 8 }).map((pts) => pts.flat());
  const convex = fc
    .record({
      cx: fc.double({ min: 0, max: SIDE, noNaN: true }),
      cy: fc.double({ min: 0, max: SIDE, noNaN: true }),
      r: fc.double({ min: 0.3, max: 8, noNaN: true }),
      turns: fc.uniqueArray(fc.double({ min: 0, max: 1, noNaN: true, maxExcluded: true }), {
        minLength: 3,
        maxLength: 9,
      }),
      clockwise: fc.boolean(),
    })
    .map(({ cx, cy, r, turns, clockwise }) => {
      const sorted = [...turns].sort((a, b) => (clockwise ? a - b : b - a));
      return sorted.flatMap((t) => [cx + r * Math.cos(2 * Math.PI * t), cy + r * Math.sin(2 * Math.PI * t)]);
    });

  const agree = (polygon: Polygon, rule: FillRule, mustBeSimple: boolean) => {
    const c = coverage([polygon], rule);
    for (let k = 0; k < c.length; k++) {
      const [px, py] = [k % SIDE, Math.floor(k / SIDE)];
      const integral = windingArea(polygon, px, py);
      expect(Math.abs(c[k] - folded(integral, rule))).toBeLessThan(1e-6);
      const exact = regionCoverage(polygon, px, py, rule);
      if (mustBeSimple) expect(exact.simple).toBe(true);
      if (exact.simple) expect(Math.abs(c[k] - exact.area)).toBeLessThan(1e-6);
    }
  };

  it.each<[string, fc.Arbitrary<number[]>, FillRule, boolean]>([
    ["convex, non-zero", convex, "nonzero", true],
    ["convex, even-odd", convex, "evenodd", true],
    ["self-crossing, non-zero", selfCrossing, "nonzero", false],
    ["self-crossing, even-odd", selfCrossing, "evenodd", false],
  ])("%s polygons agree within 1e-6 a pixel", (_, polygons, rule, mustBeSimple) => {
    fc.assert(
      fc.property(polygons, (polygon) => agree(polygon, rule, mustBeSimple)),
      { numRuns: 150, seed: 4242 },
    );
  });

  it("the two measures agree on the integral of the winding number", () => {
    // The oracles check each other: the region measure's winding-weighted area is the clipped shoelace area.
    const star = [6, 0.5, 8.9, 11, 0.4, 4.2, 11.6, 4.2, 3.1, 11];
    for (let py = 0; py < SIDE; py++) {
      for (let px = 0; px < SIDE; px++) {
        const once = regionCoverage(star, px, py, "evenodd").area;
        const twice = regionCoverage(star, px, py, "nonzero").area;
        // The pentagram winds 1 in its points and 2 in its centre: |integral| = odd area + 2 × (even, filled) area.
        expect(once + 2 * (twice - once)).toBeCloseTo(Math.abs(windingArea(star, px, py)), 9);
      }
    }
  });
});
