import { describe, expect, it } from "vitest";
import { curvePieces, flattenPath, flattenQuadraticPath, roundedRectPolygon } from "./path";
import type { OutlineCommand } from "../../base/outline";

const pairs = (p: readonly number[]) => Array.from({ length: p.length / 2 }, (_, k) => [p[2 * k], p[2 * k + 1]]);
const square: OutlineCommand[] = [
  { c: "M", x: 0, y: 0 },
  { c: "L", x: 4, y: 0 },
  { c: "L", x: 4, y: 4 },
  { c: "L", x: 0, y: 4 },
];

describe("curvePieces", () => {
  it.each([
    [0, 2],
    [1, 2],
    [4, 3],
    [100, 14],
    [1e6, 32],
  ])("a control polygon %d long gives %d pieces", (length, pieces) => expect(curvePieces(length)).toBe(pieces));
});

describe("flattenPath", () => {
  it("closes a subpath at Z by adding its start, and returns the current point to the start", () => {
    const polygons = flattenPath([...square, { c: "Z" }, { c: "L", x: 9, y: 0 }, { c: "L", x: 9, y: 9 }]);
    expect(polygons.map(pairs)).toEqual([
      [
        [0, 0],
        [4, 0],
        [4, 4],
        [0, 4],
        [0, 0],
      ],
      [
        [0, 0],
        [9, 0],
        [9, 9],
      ],
    ]);
  });

  it("splits a cubic whose control points coincide into two pieces", () => {
    const [polygon] = flattenPath([
      { c: "M", x: 0, y: 0 },
      { c: "L", x: 5, y: 0 },
      { c: "C", x1: 5, y1: 0, x2: 5, y2: 0, x: 5, y: 0 },
    ]);
    expect(pairs(polygon)).toEqual([
      [0, 0],
      [5, 0],
      [5, 0],
      [5, 0],
    ]);
  });

  it("counts a cubic's pieces on its control polygon after the transform, and ends on its end point", () => {
    const cubic: OutlineCommand[] = [
      { c: "M", x: 0, y: 0 },
      { c: "C", x1: 0, y1: 1, x2: 1, y2: 1, x: 1, y: 0 },
    ];
    // Control polygon 3 long, then 300 long at 100 times the size: ceil(√3 × 1.4) = 3, ceil(√300 × 1.4) = 25.
    const [small] = flattenPath(cubic);
    const [large] = flattenPath(cubic, { a: 100, b: 0, c: 0, d: 100, e: 7, f: 0 });
    expect([small.length / 2 - 1, large.length / 2 - 1]).toEqual([3, 25]);
    expect(pairs(large).at(-1)).toEqual([107, 0]);
    expect(pairs(large)[1][0]).toBeGreaterThan(7);
  });

  it("drops subpaths of fewer than three points and points with non-finite coordinates", () => {
    const polygons = flattenPath([
      { c: "M", x: 0, y: 0 },
      { c: "L", x: 1, y: 0 },
      { c: "M", x: 0, y: 0 },
      { c: "L", x: NaN, y: 3 },
      { c: "C", x1: 1, y1: Infinity, x2: 0, y2: 0, x: 2, y: 2 },
      { c: "L", x: 2, y: 0 },
      { c: "L", x: 2, y: 2 },
    ]);
    expect(polygons.map(pairs)).toEqual([
      [
        [0, 0],
        [2, 0],
        [2, 2],
      ],
    ]);
  });
});

describe("flattenQuadraticPath", () => {
  it("flattens M, L and Q, and ends the subpath at any other command", () => {
    const polygons = flattenQuadraticPath([
      { c: "M", x: 0, y: 0 },
      { c: "Q", x1: 2, y1: 2, x: 4, y: 0 },
      { c: "Z" },
      { c: "M", x: 0, y: 5 },
      { c: "L", x: 1, y: 5 },
      { c: "C", x1: 0, y1: 0, x2: 0, y2: 0, x: 0, y: 0 },
      { c: "L", x: 1, y: 6 },
    ]);
    // The quadratic's control polygon is 4√2 long: ceil(√5.66 × 1.4) = 4 pieces through (2, 1) at its middle.
    expect(polygons.map(pairs)).toEqual([
      [
        [0, 0],
        [1, 0.75],
        [2, 1],
        [3, 0.75],
        [4, 0],
      ],
    ]);
  });
});

describe("roundedRectPolygon", () => {
  it("starts at the top-right corner and goes clockwise, max(2, ceil(r / 2)) pieces a corner", () => {
    const points = pairs(roundedRectPolygon(0, 0, 20, 10, 3));
    expect(points).toHaveLength(4 * 3);
    expect(points[0][0]).toBeCloseTo(17, 12);
    expect(points[0][1]).toBeCloseTo(0, 12);
    expect(points[3][0]).toBeCloseTo(20, 12);
    expect(points[3][1]).toBeCloseTo(7, 12);
    expect(points[6][1]).toBeCloseTo(10, 12);
  });

  it("becomes a stadium when the radius passes half the height", () => {
    const points = pairs(roundedRectPolygon(10, 20, 40, 10, 50));
    // Every point is 5 from the segment joining the two end centres.
    for (const [x, y] of points) expect(Math.hypot(x - Math.min(45, Math.max(15, x)), y - 25)).toBeCloseTo(5, 9);
    expect(Math.min(...points.map((p) => p[0]))).toBeCloseTo(10, 12);
    expect(Math.max(...points.map((p) => p[0]))).toBeCloseTo(50, 12);
  });

  it("a negative radius gives the plain rectangle", () => {
    const corners = new Set(pairs(roundedRectPolygon(1, 2, 3, 4, -5)).map((p) => p.join()));
    expect([...corners].sort()).toEqual(["1,2", "1,6", "4,2", "4,6"]);
  });
});
