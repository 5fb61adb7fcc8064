import fc from "fast-check";
import { describe, expect, it } from "vitest";
import {
  bandJoin,
  bandOutline,
  boundingBox,
  catmullRom,
  checkRowStitches,
  clipHalfPlane,
  cosOfAngle,
  cubicBezier,
  displayNumber,
  distributeEvenly,
  dressSizeRow,
  ellipticalArc,
  landmarkCell,
  mirrorIntervals,
  normaliseIntervals,
  pointAlong,
  polygonArea,
  polylineLength,
  quarterEllipse,
  rectangleProfile,
  RowCollapseError,
  roundDecimalExact,
  roundHalfEven,
  roundHalfEvenTo,
  roundHalfUp,
  roundToHalfInch,
  roundToQuarter,
  seriesCos,
  seriesSin,
  shapingEvents,
  sinOfAngle,
  smoothstepInverse,
  splitCube,
  stripeSections,
  type Interval,
  type Point,
} from ".";
import { smoothstep } from "./trig";

/** The distance from x to the next double up. */
function ulp(x: number): number {
  const bits = new Float64Array([Math.abs(x)]);
  new BigInt64Array(bits.buffer)[0] += 1n;
  return bits[0] - Math.abs(x);
}

describe("rounding", () => {
  it.each([
    // x, tolerance, half up; a quarter-inch rounding of x by halves to even and up
    [2.5, 0, 3, 2.5, 2.5],
    [-2.5, 0, -2, -2.5, -2.5],
    [2.4999999999, 0, 2, 2.5, 2.5],
    [2.4999999999, 1e-9, 3, 2.5, 2.5],
    [1.125, 0, 1, 1, 1.25],
    [1.375, 0, 1, 1.5, 1.5],
  ])(
    "half up of %s with tolerance %s is %s; to the quarter by halves to even %s, by halves up %s",
    (x, tolerance, up, even, quarterUp) => {
      expect(roundHalfUp(x, tolerance)).toBe(up);
      expect(roundToQuarter(x)).toBe(even);
      expect(roundToQuarter(x, roundHalfUp)).toBe(quarterUp);
    },
  );

  it.each([
    [0.5, 0],
    [1.5, 2],
    [2.5, 2],
    [3.5, 4],
    [2.4999, 2],
    [2.5001, 3],
    [-0.5, 0],
    [-1.5, -2],
    [-2.5, -2],
    [2 ** 53, 2 ** 53],
  ])("roundHalfEven (%s) is %s", (x, expected) => {
    expect(roundHalfEven(x)).toBe(expected);
  });

  it.each([
    // value, decimals, roundHalfEvenTo (the product as the double has it), roundDecimalExact (the exact binary value)
    [0.125, 2, 0.12, 0.12],
    [0.375, 2, 0.38, 0.38],
    // 0.015 is a little below its decimal form, but 0.015 × 100 rounds to exactly 1.5.
    [0.015, 2, 0.02, 0.01],
    // 0.005 is a little above its decimal form, and 0.005 × 100 is exactly 0.5.
    [0.005, 2, 0, 0.01],
    [2.5, 0, 2, 2],
    [-2.675, 2, -2.68, -2.67],
  ])("%s to %s decimals: %s by the product, %s by the exact value", (x, d, byProduct, exact) => {
    expect(roundHalfEvenTo(x, d)).toBe(byProduct);
    expect(roundDecimalExact(x, d)).toBe(exact);
  });

  it("roundDecimalExact returns 0 and non-finite values unchanged and keeps the sign", () => {
    expect(Object.is(roundDecimalExact(-0, 2), -0)).toBe(true);
    expect(Object.is(roundDecimalExact(0, 2), 0)).toBe(true);
    expect(roundDecimalExact(NaN, 2)).toBeNaN();
    expect(roundDecimalExact(Infinity, 2)).toBe(Infinity);
    expect(roundDecimalExact(-Infinity, 2)).toBe(-Infinity);
    expect(Object.is(roundDecimalExact(-0.001, 2), -0)).toBe(true);
    expect(roundDecimalExact(-0.375, 2)).toBe(-0.38);
    // A subnormal and a value far beyond 2^53 read exactly.
    expect(roundDecimalExact(5e-324, 3)).toBe(0);
    expect(roundDecimalExact(1e300, 2)).toBe(1e300);
    expect(() => roundDecimalExact(1, 1.5)).toThrow(RangeError);
  });

  it("shows numbers and lengths as the pattern prints them", () => {
    expect([1.005, 2, 1 / 3, 12.345].map(displayNumber)).toEqual(["1", "2", "0.33", "12.35"]);
    expect([10.24, 10.25, 10.74, 10.75].map(roundToHalfInch)).toEqual([10, 10.5, 10.5, 11]);
  });

  it.each([
    [7, 3, [2, 3, 2]],
    [0, 4, [0, 0, 0, 0]],
    [5, 1, [5]],
    [5.5, 1, [6]],
    [4.5, 1, [4]],
    [3, 0, []],
  ])("distributeEvenly (%s, %s) is %j", (total, n, parts) => {
    expect(distributeEvenly(total, n)).toEqual(parts);
  });

  it("distributeEvenly's parts add up to the rounded total and differ by at most one", () => {
    fc.assert(
      fc.property(fc.double({ min: -1e6, max: 1e6, noNaN: true }), fc.integer({ min: 1, max: 500 }), (total, n) => {
        const parts = distributeEvenly(total, n);
        expect(parts).toHaveLength(n);
        expect(parts.reduce((a, b) => a + b, 0)).toBe(roundHalfEven(total) + 0);
        expect(Math.max(...parts) - Math.min(...parts)).toBeLessThanOrEqual(1);
      }),
    );
  });
});

describe("series trigonometry", () => {
  // The exact sine and cosine of each angle, as the nearest double.
  it.each([
    ["0", 0, 0, 1],
    ["π/6", Math.PI / 6, 0.5, Math.sqrt(3) / 2],
    ["π/4", Math.PI / 4, Math.SQRT1_2, Math.SQRT1_2],
    ["π/3", Math.PI / 3, Math.sqrt(3) / 2, 0.5],
    ["π/2", Math.PI / 2, 1, 0],
  ])("sin and cos of %s are within 2 ulps of the exact values", (_, x, sin, cos) => {
    const within = (got: number, exact: number) =>
      expect(Math.abs(got - exact)).toBeLessThanOrEqual(exact < 4 * 2 ** -52 ? 2 ** -52 : 2 * ulp(exact));
    within(seriesSin(x), sin);
    within(seriesCos(x), cos);
  });

  it("brings any angle onto the quarter turn by symmetry", () => {
    const angles = [0.3, 2, 3.5, 5.5, -1, 7.5, Math.PI, -Math.PI / 2];
    for (const a of angles) {
      // Against the platform only as a check of the quadrants, never of the last bit.
      expect(sinOfAngle(a)).toBeCloseTo(Math.sin(a), 14);
      expect(cosOfAngle(a)).toBeCloseTo(Math.cos(a), 14);
    }
    expect(sinOfAngle(0.3)).toBe(seriesSin(0.3));
    expect(cosOfAngle(Math.PI - 0.3)).toBe(-seriesCos(Math.PI - (Math.PI - 0.3)));
  });

  it("the split cube is the cube correctly rounded, where the plain product is not", () => {
    // The exact cube of m × 2^e is m³ × 2^3e: BigInt holds m³, and Number rounds it once.
    const exactCube = (x: number) => {
      const e = Math.floor(Math.log2(x)) - 52;
      const m = BigInt(x / 2 ** e);
      return Number(m * m * m) * 2 ** (3 * e);
    };
    fc.assert(
      fc.property(fc.double({ min: 1e-6, max: 1e6, noNaN: true }), (x) => {
        expect(splitCube(x)).toBe(exactCube(x));
      }),
    );
    const third = 1 / 3;
    expect(splitCube(third)).toBe(exactCube(third));
    expect(third * third * third).not.toBe(exactCube(third));
  });

  it("smoothstepInverse finds the u of a height", () => {
    expect(smoothstepInverse(0.5)).toBe(0.5);
    expect(smoothstepInverse(0)).toBeLessThan(1e-17);
    // Within a few ulps of 1 the curve's value rounds to 1: the last halvings no longer move.
    expect(1 - smoothstepInverse(1)).toBeLessThan(1e-8);
    for (const y of [0.001, 0.1, 0.25, 0.9, 0.999]) expect(smoothstep(smoothstepInverse(y))).toBeCloseTo(y, 15);
  });
});

describe("curves and measures", () => {
  it("a quarter ellipse runs from (0, −b) to (a, 0)", () => {
    const points = quarterEllipse(3, 2);
    expect(points).toHaveLength(61);
    expect(points[0]).toEqual([0, -2]);
    const [x, y] = points[60];
    expect(Math.abs(x - 3)).toBeLessThan(1e-15);
    expect(Math.abs(y)).toBeLessThan(1e-15);
    expect(quarterEllipse(1, 1, 4)).toHaveLength(5);
  });

  it("measures a polyline and finds points along it", () => {
    const line: Point[] = [
      [0, 0],
      [3, 4],
      [3, 4],
      [3, 10],
    ];
    expect(polylineLength(line)).toBe(11);
    expect(pointAlong(line, 2.5)).toEqual([1.5, 2]);
    // The zero-length segment gives its start; past the end, the last point; before the start, the first.
    expect(pointAlong(line, 5)).toEqual([3, 4]);
    expect(pointAlong(line, 8)).toEqual([3, 7]);
    expect(pointAlong(line, 99)).toEqual([3, 10]);
    expect(pointAlong(line, -1)).toEqual([0, 0]);
    expect(() => pointAlong([], 1)).toThrow(RangeError);
  });

  it("the shoelace area does not depend on the winding", () => {
    const square: Point[] = [
      [0, 0],
      [2, 0],
      [2, 3],
      [0, 3],
    ];
    expect(polygonArea(square)).toBe(6);
    expect(polygonArea([...square].reverse())).toBe(6);
  });
});

describe("row profiles", () => {
  const neck: Interval[][] = [
    [[0, 10]],
    [[1, 9]],
    [
      [1, 4],
      [6, 9],
    ],
    [
      [2, 4],
      [6, 8],
    ],
  ];

  it("a rectangle is the same row every time", () => {
    expect(rectangleProfile(4, 3)).toEqual({ base: 4, rows: [[[0, 4]], [[0, 4]], [[0, 4]]] });
  });

  it("normalising shifts the leftmost stitch to column 0 and finds the slit's dividers", () => {
    const widening: Interval[][] = [
      [[2, 6]],
      [[-1, 8]],
      [
        [-1, 3],
        [5, 8],
      ],
      [
        [-1, 3],
        [5, 8],
      ],
      [[0, 7]],
    ];
    const { intervals, cols, dividers } = normaliseIntervals(widening, [3, 4]);
    expect(cols).toBe(9);
    expect(intervals[0]).toEqual([[3, 7]]);
    expect(dividers).toEqual([
      { row: 3, col: 6 },
      { row: 4, col: 6 },
    ]);
    // Without a slit, a split row (a neck) has no divider.
    expect(normaliseIntervals(neck).dividers).toEqual([]);
  });

  it("mirroring twice gives the rows back", () => {
    const interval = fc
      .tuple(fc.integer({ min: 0, max: 50 }), fc.integer({ min: 1, max: 20 }))
      .map(([start, length]): Interval => [start, start + length]);
    fc.assert(
      fc.property(fc.array(fc.array(interval, { maxLength: 3 }), { maxLength: 8 }), (rows) => {
        expect(mirrorIntervals(mirrorIntervals(rows, 80), 80)).toEqual(rows);
      }),
    );
    expect(mirrorIntervals(neck, 10)[3]).toEqual([
      [2, 4],
      [6, 8],
    ]);
    expect(mirrorIntervals([[[0, 3]]], 10)).toEqual([[[7, 10]]]);
  });

  it("normalised rows start at column 0", () => {
    const interval = fc
      .tuple(fc.integer({ min: -40, max: 40 }), fc.integer({ min: 1, max: 20 }))
      .map(([start, length]): Interval => [start, start + length]);
    fc.assert(
      fc.property(
        fc.array(fc.array(interval, { minLength: 1, maxLength: 1 }), { minLength: 1, maxLength: 8 }),
        (rows) => {
          const { intervals, cols } = normaliseIntervals(rows);
          expect(Math.min(...intervals.map((row) => row[0][0]))).toBe(0);
          expect(Math.max(...intervals.map((row) => row[row.length - 1][1]))).toBe(cols);
        },
      ),
    );
  });

  it("lists the split, the shaping and the join of a piece", () => {
    const rows: Interval[][] = [...neck, [[2, 8]], [[2, 8]], [[3, 8]]];
    expect(shapingEvents(rows)).toEqual([
      { row: 2, from: 10, to: 8, leftEdge: 1, rightEdge: 1, kind: "shape" },
      { row: 3, from: 8, to: 6, leftEdge: 0, rightEdge: 0, kind: "split" },
      { row: 4, from: 6, to: 4, leftEdge: 1, rightEdge: 1, kind: "shape" },
      { row: 5, from: 4, to: 6, leftEdge: 0, rightEdge: 0, kind: "join" },
      { row: 7, from: 6, to: 5, leftEdge: 1, rightEdge: 0, kind: "shape" },
    ]);
    // A row moved sideways with the same count is still a shaping row.
    expect(shapingEvents([[[0, 4]], [[1, 5]]])).toEqual([
      { row: 2, from: 4, to: 4, leftEdge: 1, rightEdge: -1, kind: "shape" },
    ]);
  });

  it("an interval with no stitches collapses its piece", () => {
    expect(() => checkRowStitches("back", neck)).not.toThrow();
    const collapse = () => checkRowStitches("sleeve", [[[0, 10]], [[5, 5]]]);
    expect(collapse).toThrow(RowCollapseError);
    expect(collapse).toThrow("A row of the sleeve has no stitches.");
    try {
      collapse();
    } catch (error) {
      expect((error as RowCollapseError).pieceId).toBe("sleeve");
      expect((error as RowCollapseError).name).toBe("RowCollapseError");
    }
  });

  it.each([
    // x, y inches; the cell on a 40 × 60 piece at 4 stitches and 5 rows an inch, centre column 20
    [0, 0.3, { row: 2, col: 20 }],
    [0, 0.5, { row: 2, col: 20 }], // 2.5 rows: half to even
    [0, 0.7, { row: 4, col: 20 }], // 3.5 rows: half to even
    [-1.1, 2, { row: 10, col: 15 }],
    [0, -3, { row: 1, col: 20 }],
    [0, 99, { row: 60, col: 20 }],
    [-9, 1, { row: 5, col: 0 }],
    [9, 1, { row: 5, col: 39 }],
  ])("landmarkCell (%s, %s) is %j", (x, y, cell) => {
    expect(landmarkCell(x, y, 20, 4, 5, 40, 60)).toEqual(cell);
  });
});

describe("bands", () => {
  it.each([
    [100, 41, { rowPairs: 20, advance1: 0, advance2: 0, advance3plus: 20, ratio: 5 }],
    [30, 40, { rowPairs: 20, advance1: 10, advance2: 10, advance3plus: 0, ratio: 1.5 }],
    [10, 6, { rowPairs: 3, advance1: 0, advance2: 0, advance3plus: 3, ratio: 3.333 }],
    // A band of one row joins nowhere; its ratio is taken over one pair.
    [7, 1, { rowPairs: 0, advance1: 0, advance2: 0, advance3plus: 0, ratio: 7 }],
  ])("bandJoin (%s, %s)", (edgeStitches, ribRows, expected) => {
    expect(bandJoin(edgeStitches, ribRows)).toEqual({ edgeStitches, ribRows, ...expected });
  });

  it("stripes follow the order, padded, or stay plain", () => {
    expect(stripeSections(6, "collar", ["MC", "A", "B", "A"], "MC", false)).toEqual([
      "collar",
      "stripeA",
      "stripeB",
      "stripeA",
      "collar",
      "collar",
    ]);
    expect(stripeSections(3, "cuffs", ["A"], "B", false)).toEqual(["stripeA", "stripeB", "stripeB"]);
    expect(stripeSections(3, "cuffs", ["A", "B"], "B", true)).toEqual(["cuffs", "cuffs", "cuffs"]);
  });
});

describe("dress curves", () => {
  it("a Bézier curve runs through its ends", () => {
    const curve = cubicBezier([0, 0], [1, 2], [3, 2], [4, 0]);
    expect(curve).toHaveLength(17);
    expect(curve[0]).toEqual([0, 0]);
    expect(curve[16]).toEqual([4, 0]);
    expect(curve[8]).toEqual([2, 1.5]);
  });

  it("an arc takes the series sine and cosine in every quarter", () => {
    const arc = ellipticalArc(1, 2, 3, 1, 0, 2 * Math.PI, 4);
    const rounded = arc.map(([x, y]) => [Math.round(x * 1e12) / 1e12, Math.round(y * 1e12) / 1e12]);
    expect(rounded).toEqual([
      [4, 2],
      [1, 3],
      [-2, 2],
      [1, 1],
      [4, 2],
    ]);
  });

  it("Catmull-Rom passes through every point, and leaves short lines alone", () => {
    const points: Point[] = [
      [0, 0],
      [1, 1],
      [2, 0],
    ];
    const smooth = catmullRom(points);
    expect(smooth).toHaveLength(21);
    expect([smooth[0], smooth[10], smooth[20]]).toEqual(points);
    expect(catmullRom(points.slice(0, 2))).toEqual(points.slice(0, 2));
  });

  it("a band outline lies half its width each side", () => {
    expect(
      bandOutline(
        [
          [0, 0],
          [4, 0],
        ],
        2,
      ),
    ).toEqual([
      [0, 1],
      [4, 1],
      [4, -1],
      [0, -1],
    ]);
    // One point has no direction: it counts as length 1 and the band collapses onto it.
    expect(bandOutline([[1, 1]], 2)).toEqual([
      [1, 1],
      [1, 1],
    ]);
    expect(
      boundingBox([
        [1, 5],
        [-2, 3],
        [4, -1],
      ]),
    ).toEqual({ minX: -2, minY: -1, maxX: 4, maxY: 5 });
  });

  it("clipping keeps the reference side, the points on the line and the crossings", () => {
    const square: Point[] = [
      [0, 0],
      [4, 0],
      [4, 4],
      [0, 4],
    ];
    // The vertical line x = 2, keeping the left.
    expect(clipHalfPlane(square, [2, 0], [2, 1], [0, 0])).toEqual([
      [0, 0],
      [2, 0],
      [2, 4],
      [0, 4],
    ]);
    // A line through two corners keeps them once each, with no crossing added.
    expect(clipHalfPlane(square, [0, 0], [4, 4], [4, 0])).toEqual([
      [0, 0],
      [4, 0],
      [4, 4],
    ]);
  });

  it("looks a dress size up as a copy", () => {
    const table = { XS: { bust: 29, waist: 23.5 } };
    const row = dressSizeRow(table, "XS");
    expect(row).toEqual({ bust: 29, waist: 23.5 });
    expect(row).not.toBe(table.XS);
    expect(() => dressSizeRow(table, "XXL")).toThrow(new RangeError("Unknown dress size XXL"));
    expect(() => dressSizeRow(table, "constructor")).toThrow(RangeError);
  });
});
