import fc from "fast-check";
import { describe, expect, it } from "vitest";
import type { Rgb } from "../../base/vocabulary";
import { buildPiecePlacement } from ".";
import { namedChart, region } from "./testing";
import type { GarmentRegion, PieceChart, ScenePoint } from "./types";

const COLOURS = new Map<number, Rgb>([
  [1, { r: 180, g: 40, b: 40 }],
  [2, { r: 40, g: 60, b: 160 }],
]);

/** A convex outline: points round a turned ellipse at sorted angles. */
const convexOutline = fc
  .record({
    rx: fc.double({ min: 0.5, max: 30, noNaN: true }),
    ry: fc.double({ min: 0.5, max: 30, noNaN: true }),
    turn: fc.double({ min: -Math.PI, max: Math.PI, noNaN: true }),
    cx: fc.double({ min: -50, max: 50, noNaN: true }),
    cy: fc.double({ min: -50, max: 50, noNaN: true }),
    angles: fc.uniqueArray(fc.integer({ min: 0, max: 359 }), { minLength: 3, maxLength: 40 }),
  })
  .map(({ rx, ry, turn, cx, cy, angles }): ScenePoint[] =>
    [...angles]
      .sort((a, b) => a - b)
      .map((degrees) => {
        const [x, y] = [rx * Math.cos((degrees * Math.PI) / 180), ry * Math.sin((degrees * Math.PI) / 180)];
        return [cx + x * Math.cos(turn) - y * Math.sin(turn), cy + x * Math.sin(turn) + y * Math.cos(turn)];
      }),
  );

/** Keys 0 to 3 (3 has no colour), with cells worked nowhere, drawn from a seed. */
const chartOf = fc
  .record({
    cols: fc.integer({ min: 1, max: 120 }),
    rows: fc.integer({ min: 1, max: 160 }),
    seed: fc.integer({ min: 1, max: 2 ** 30 }),
    noStitchShare: fc.double({ min: 0, max: 0.6, noNaN: true }),
    stitchW: fc.double({ min: 0.05, max: 1, noNaN: true }),
    numbering: fc.constantFrom("topDown" as const, "bottomUp" as const),
    rowOrder: fc.constantFrom("alternating" as const, "leftToRight" as const, "rightToLeft" as const),
    leftHanded: fc.boolean(),
  })
  .map(({ cols, rows, seed, noStitchShare, ...rest }): PieceChart => {
    let state = seed;
    const next = () => {
      state = (Math.imul(state, 1103515245) + 12345) >>> 0;
      return (state >>> 8) / 2 ** 24;
    };
    const cells = Uint16Array.from({ length: cols * rows }, () => Math.floor(next() * 4));
    const place = Uint8Array.from({ length: cols * rows }, () => (next() < noStitchShare ? 0 : 1));
    return { ...namedChart(cols, rows), cells, place, rgb: COLOURS, stitchH: 0.25, ...rest };
  });

const wave = fc.option(
  fc.record({ amplitude: fc.double({ min: -1, max: 1, noNaN: true }), cycles: fc.integer({ min: 1, max: 9 }) }),
  {
    nil: undefined,
  },
);

const regionOptions = fc.record({
  mode: fc.constantFrom(undefined, "stretch" as const),
  projection: fc.option(
    fc.record({
      theta: fc.double({ min: -1, max: 1, noNaN: true }),
      transpose: fc.boolean(),
      flipX: fc.boolean(),
      flipY: fc.boolean(),
    }),
    { nil: undefined },
  ),
  hemWave: wave,
  topWave: wave,
});

describe("placements of any convex outline and chart", () => {
  it("lay every coloured stitch once, inside the frame, in rows that add up", () => {
    fc.assert(
      fc.property(convexOutline, chartOf, regionOptions, (outline, chart, options) => {
        const given: GarmentRegion = region(outline, options);
        const placement = buildPiecePlacement(given, chart, new Map());
        let coloured = 0;
        for (let i = 0; i < chart.cells.length; i++)
          if (chart.place[i] === 1 && COLOURS.has(chart.cells[i])) coloured++;
        expect(placement.n).toBe(coloured);
        expect(placement.quads).toHaveLength(placement.n * 8);

        const reach = Math.abs(options.hemWave?.amplitude ?? 0) + Math.abs(options.topWave?.amplitude ?? 0);
        const slack = 1e-4 * Math.max(1, placement.w, placement.h);
        const outside = placement.quads.findIndex((value, i) => {
          const bound = i % 2 === 0 ? placement.w / 2 : placement.h / 2 + reach;
          return !(Math.abs(value) <= bound + slack);
        });
        expect(outside).toBe(-1);

        const { rowEnds } = placement;
        expect(rowEnds).toHaveLength(placement.rows + 1);
        expect(rowEnds.every((end, r) => r === 0 || end >= rowEnds[r - 1])).toBe(true);
        expect(rowEnds[placement.rows]).toBe(placement.n);
      }),
      { numRuns: 150 },
    );
  });
});
