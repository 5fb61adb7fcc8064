import { describe, expect, it } from "vitest";
import type { Rgb } from "../../base/vocabulary";
import type { RowOrder } from "../../document";
import { buildPiecePlacement, FILL_FALLBACK, sleeveFaceChart, sleeveRegionFor, stitchesInRows } from ".";
import { cellOfStitch, corner, namedChart, rectangle, region, stitchesOfRow, turnedRectangle } from "./testing";
import type { PieceChart, PiecePlacement } from "./types";

const NO_CHARTS = new Map<string, PieceChart>();
/** Pins the orientation: an upright frame with the chart as it is. */
const UPRIGHT = { projection: { theta: 0 } };

const columnsOfRow = (placement: PiecePlacement, r: number) =>
  stitchesOfRow(placement, r).map((i) => cellOfStitch(placement, i).col);

const finiteQuads = (placement: PiecePlacement) => placement.quads.every(Number.isFinite);

describe("missing pieces and fill regions", () => {
  it("gives a piece with no chart its outline and no stitches", () => {
    const placement = buildPiecePlacement(region(rectangle(0, 0, 4, 2)), null, NO_CHARTS);
    expect(placement).toMatchObject({ missing: true, n: 0, w: 4, h: 2, fx: 2, fy: 1 });
    expect([...placement.ring]).toEqual([-2, -1, 2, -1, 2, 1, -2, 1]);
  });

  const grey = (cells: number[], rgb: [number, Rgb][]) =>
    namedChart(cells.length, 1, { cells: Uint16Array.from(cells), rgb: new Map(rgb) });
  const red = { r: 200, g: 0, b: 0 };
  const blue = { r: 0, g: 0, b: 200 };
  it.each([
    ["no chart of that piece", undefined, FILL_FALLBACK],
    ["a chart of empty cells", grey([0, 0, 0], [[1, red]]), FILL_FALLBACK],
    ["keys without a colour", grey([3, 3, 0], [[1, red]]), FILL_FALLBACK],
    [
      "the most used colour, key 0 aside",
      grey(
        [0, 0, 0, 2, 1, 2],
        [
          [1, red],
          [2, blue],
        ],
      ),
      blue,
    ],
    [
      "the first met on a tie",
      grey(
        [2, 1, 1, 2],
        [
          [1, red],
          [2, blue],
        ],
      ),
      blue,
    ],
  ])("fills from %s", (_, chart, expected) => {
    const charts = new Map(chart ? [["collar", chart]] : []);
    const placement = buildPiecePlacement(
      region(rectangle(0, 0, 2, 2), { mode: "fill", fillFrom: "collar" }),
      null,
      charts,
    );
    expect(placement).toMatchObject({ missing: false, n: 0, fillRgb: expected });
  });
});

describe("frames", () => {
  it("frames a rectangle turned by 30° at 30° with its own width and height", () => {
    const placement = buildPiecePlacement(region(turnedRectangle(6, 2, Math.PI / 6, 3, -1)), null, NO_CHARTS);
    expect(Math.abs(placement.theta - Math.PI / 6)).toBeLessThan(1e-9);
    expect(placement.w).toBeCloseTo(6, 12);
    expect(placement.h).toBeCloseTo(2, 12);
    expect(placement.fx).toBeCloseTo(3, 12);
    expect(placement.fy).toBeCloseTo(-1, 12);
  });

  it("keeps the smaller angle when the best rectangles are within half a percent", () => {
    // Upright, the box of a square turned by 0.1° is 0.35 % larger than the square's own.
    const placement = buildPiecePlacement(region(turnedRectangle(4, 4, (0.1 * Math.PI) / 180)), null, NO_CHARTS);
    expect(placement.theta).toBe(0);
    expect(placement.w).toBeGreaterThan(4);
  });

  it("takes a projection's angle and a ring's upright frame as they are", () => {
    const square = turnedRectangle(2, 2, Math.PI / 6);
    expect(buildPiecePlacement(region(square, { projection: { theta: 0.2 } }), null, NO_CHARTS).theta).toBe(0.2);
    expect(buildPiecePlacement(region(square, { mode: "ring" }), null, NO_CHARTS).theta).toBe(0);
  });
});

describe("orientation", () => {
  // A chart 2.5 in wide and 15 in tall, in a region 15 in wide and 2.5 in tall.
  const tall = namedChart(10, 60);
  const wide = rectangle(0, 0, 15, 2.5);
  it.each([
    ["a piece is turned to fit", "back", 10],
    ["a sleeve is never turned", "sleeve", 60],
  ])("%s", (_, pieceId, frameRows) => {
    const placement = buildPiecePlacement(region(wide, { pieceId }), tall, NO_CHARTS);
    expect(placement.n).toBe(600);
    const [, top] = corner(placement, 0, 0);
    const [, bottom] = corner(placement, 0, 3);
    expect(top - bottom).toBeCloseTo(2.5 / frameRows, 5);
  });
});

describe("worked rows", () => {
  it.each<[RowOrder, boolean, string[]]>([
    ["alternating", false, ["rightToLeft", "leftToRight", "rightToLeft"]],
    ["alternating", true, ["leftToRight", "rightToLeft", "leftToRight"]],
    ["leftToRight", false, ["leftToRight", "leftToRight", "leftToRight"]],
    ["rightToLeft", true, ["rightToLeft", "rightToLeft", "rightToLeft"]],
  ])("%s rows, left-handed %s, run %j", (rowOrder, leftHanded, directions) => {
    const chart = namedChart(4, 3, { rowOrder, leftHanded });
    const placement = buildPiecePlacement(region(rectangle(0, 0, 4, 3), UPRIGHT), chart, NO_CHARTS);
    const rows = directions.map((_, r) => columnsOfRow(placement, r));
    expect(rows).toEqual(directions.map((d) => (d === "leftToRight" ? [0, 1, 2, 3] : [3, 2, 1, 0])));
  });

  it.each([
    ["topDown", [0, 1, 2]],
    ["bottomUp", [2, 1, 0]],
  ] as const)("numbers rows %s", (numbering, chartRows) => {
    const placement = buildPiecePlacement(
      region(rectangle(0, 0, 4, 3), UPRIGHT),
      namedChart(4, 3, { numbering }),
      NO_CHARTS,
    );
    expect([0, 1, 2].map((r) => cellOfStitch(placement, placement.rowEnds[r]).row)).toEqual(chartRows);
  });

  it("counts the stitches of rows done, part of a row rounded down", () => {
    // Rows of 4, 4, 3 (one cell worked nowhere) and 4 stitches.
    const chart = namedChart(4, 4, { noStitch: [[1, 2]] });
    const placement = buildPiecePlacement(region(rectangle(0, 0, 4, 4), UPRIGHT), chart, NO_CHARTS);
    expect([...placement.rowEnds]).toEqual([0, 4, 8, 11, 15]);
    const done = [2.5, 0, 1, 2.99, 3.5, 4, 9, -1, Number.NaN, Infinity].map((rows) => stitchesInRows(placement, rows));
    expect(done).toEqual([9, 0, 4, 10, 13, 15, 15, 0, 0, 15]);
  });
});

describe("gaps", () => {
  it("leaves a gap at a cell worked nowhere and adds nothing for key 0", () => {
    const chart = namedChart(5, 1, { noStitch: [[2, 0]] });
    (chart.cells as Uint16Array)[4] = 0;
    const placement = buildPiecePlacement(region(rectangle(0, 0, 5, 1), UPRIGHT), chart, NO_CHARTS);
    expect(columnsOfRow(placement, 0)).toEqual([0, 1, 3]);
    // The columns keep their places: the one worked nowhere and the empty one still take their width.
    expect([1, 2].map((i) => [corner(placement, i, 0)[0], corner(placement, i, 1)[0]])).toEqual([
      [-1.5, -0.5],
      [0.5, 1.5],
    ]);
  });
});

describe("waves and patches", () => {
  const rows = (placement: PiecePlacement, r: number, k: number) =>
    stitchesOfRow(placement, r).map((i) => Number(corner(placement, i, k)[1].toFixed(4)));
  it("raises the hem in scallops and lowers the top between its waves", () => {
    const hemWave = { amplitude: 1, cycles: 1, uniform: true };
    const hem = buildPiecePlacement(
      region(rectangle(0, 0, 4, 2), { ...UPRIGHT, hemWave }),
      namedChart(4, 2),
      NO_CHARTS,
    );
    // Bottom-left corners at u = 0, 0.25, 0.5, 0.75 of the bottom edge (y = −1).
    expect(rows(hem, 1, 3)).toEqual([-1, -0.5, 0, -0.5]);
    const growing = buildPiecePlacement(
      region(rectangle(0, 0, 4, 2), { ...UPRIGHT, hemWave: { ...hemWave, uniform: false } }),
      namedChart(4, 2),
      NO_CHARTS,
    );
    expect(rows(growing, 1, 3)).toEqual([
      -1,
      Number((-1 + 0.5 * Math.SQRT1_2).toFixed(4)),
      0,
      Number((-1 + 0.5 * Math.SQRT1_2).toFixed(4)),
    ]);
    const topWave = { amplitude: 0.5, cycles: 1 };
    const top = buildPiecePlacement(
      region(rectangle(0, 0, 4, 2), { ...UPRIGHT, topWave }),
      namedChart(4, 2),
      NO_CHARTS,
    );
    expect(rows(top, 0, 0)).toEqual([0.5, 0.75, 1, 0.75]);
  });

  it("marks the stitches that sit on top of the fabric, and only where some do", () => {
    const patch = new Uint8Array(8);
    patch[5] = 1;
    const box = region(rectangle(0, 0, 4, 2), UPRIGHT);
    const marked = buildPiecePlacement(box, namedChart(4, 2, { patch }), NO_CHARTS);
    expect([...marked.patch!].map((on, i) => (on ? cellOfStitch(marked, i) : undefined)).filter(Boolean)).toEqual([
      { col: 1, row: 1 },
    ]);
    expect(buildPiecePlacement(box, namedChart(4, 2, { patch: new Uint8Array(8) }), NO_CHARTS).patch).toBeUndefined();
  });
});

describe("sleeves", () => {
  it.each([
    ["front", 1, "sleeve_right"],
    ["front", 0, "sleeve"],
    ["back", 0, "sleeve_right"],
    ["back", 1, "sleeve"],
  ] as const)("with a right sleeve, the %s view's copy %d is the %s", (view, copy, pieceId) => {
    expect(sleeveRegionFor(region([], { pieceId: "sleeve", copy }), view, true)).toMatchObject({ pieceId, copy: 0 });
  });

  it("leaves other regions and garments without a right sleeve alone", () => {
    const cuff = region([], { pieceId: "cuff", copy: 1 });
    const sleeve = region([], { pieceId: "sleeve", copy: 1 });
    expect(sleeveRegionFor(cuff, "front", true)).toBe(cuff);
    expect(sleeveRegionFor(sleeve, "front", false)).toBe(sleeve);
  });

  it("cuts a sleeve's front and back faces out of its chart", () => {
    const chart = namedChart(40, 3, {
      sleeveFaces: { front: [0, 20], back: [20, 40] },
      patch: new Uint8Array(120).fill(1),
    });
    for (const [view, first] of [
      ["front", 0],
      ["back", 20],
    ] as const) {
      const face = sleeveFaceChart(chart, view);
      expect(face).toMatchObject({ cols: 20, rows: 3 });
      expect(face.sleeveFaces).toBeUndefined();
      expect(face.patch).toHaveLength(60);
      const placement = buildPiecePlacement(region(rectangle(0, 0, 5, 0.75), { pieceId: "sleeve" }), face, NO_CHARTS);
      const columns = columnsOfRow(placement, 0);
      expect([Math.min(...columns), Math.max(...columns)]).toEqual([first, first + 19]);
    }
  });

  it.each([
    ["an empty face", { front: [0, 0], back: [20, 40] }],
    ["a face past the chart", { front: [0, 20], back: [20, 41] }],
    ["a negative start", { front: [-1, 20], back: [20, 40] }],
    ["a fraction", { front: [0, 19.5], back: [20, 40] }],
    ["a face missing", { front: [0, 20] }],
  ])("leaves a chart with %s unchanged", (_, sleeveFaces) => {
    const chart = namedChart(40, 2, { sleeveFaces: sleeveFaces as unknown as PieceChart["sleeveFaces"] });
    expect(sleeveFaceChart(chart, "front")).toBe(chart);
  });
});

describe("what regions and charts cannot be trusted with", () => {
  const chart = namedChart(4, 2);
  const box = rectangle(0, 0, 4, 2);
  it.each([
    [
      "an outline of two points",
      region([
        [0, 0],
        [1, 1],
      ]),
      chart,
      false,
    ],
    [
      "a coordinate that is not a number",
      region([
        [0, 0],
        [1, Number.NaN],
        [1, 1],
      ]),
      chart,
      false,
    ],
    [
      "an infinite coordinate",
      region([
        [0, 0],
        [Infinity, 0],
        [1, 1],
      ]),
      chart,
      false,
    ],
    [
      "a hole of two points",
      region(box, {
        holes: [
          [
            [1, 1],
            [2, 1],
          ],
        ],
      }),
      chart,
      true,
    ],
    [
      "rails of unequal length",
      region(box, {
        mode: "band",
        rails: [
          [
            [0, 0],
            [4, 0],
          ],
          [
            [0, 2],
            [2, 2],
            [4, 2],
          ],
        ],
      }),
      chart,
      true,
    ],
    ["a cell list shorter than the grid", region(box), { ...chart, cells: new Uint16Array(7) }, true],
    [
      "a grid of no rows",
      region(box),
      { ...chart, rows: 0, cells: new Uint16Array(0), place: new Uint8Array(0) },
      true,
    ],
  ])("%s gives a missing placement", (_, given, piece, outlined) => {
    const placement = buildPiecePlacement(given, piece, NO_CHARTS);
    expect(placement).toMatchObject({ missing: true, n: 0 });
    expect(placement.ring.length > 0).toBe(outlined);
    expect([placement.theta, placement.fx, placement.fy, placement.w, placement.h].every(Number.isFinite)).toBe(true);
    expect(placement.ring.every(Number.isFinite)).toBe(true);
  });

  it.each([
    ["beyond both ends", [-0.5, 2], [0, 1, 2, 3]],
    ["turned round", [0.8, 0.2], []],
    ["not numbers", [Number.NaN, 1], [0, 1, 2, 3]],
  ])("clamps a slice %s", (_, slice, columns) => {
    const placement = buildPiecePlacement(region(box, { slice: slice as [number, number] }), chart, NO_CHARTS);
    expect(columnsOfRow(placement, 0)).toEqual(columns);
    expect(finiteQuads(placement)).toBe(true);
  });
});
