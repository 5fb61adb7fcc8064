import { describe, expect, it } from "vitest";
import fc from "fast-check";
import { ChartImportError, readChartPicture, type ChartReadOptions, type Quad } from "..";

type Kind = "noise" | "stripes" | "checkers";

/** A picture of noise, stripes or a checkerboard, from a seed. */
function picture(kind: Kind, width: number, height: number, seed: number, period: number): Uint8ClampedArray {
  const data = new Uint8ClampedArray(width * height * 4);
  let s = seed >>> 0 || 1;
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      s ^= s << 13;
      s ^= s >>> 17;
      s ^= s << 5;
      const v =
        kind === "noise"
          ? s & 255
          : kind === "stripes"
            ? Math.floor(x / period) % 2 === 0
              ? 20
              : 235
            : (Math.floor(x / period) + Math.floor(y / period)) % 2 === 0
              ? 30
              : 225;
      data.set([v, (v * 7) & 255, 255 - v, 255], (y * width + x) * 4);
    }
  return data;
}

/** Sides from 1 to 3000, most of them small (log-uniform). */
const side = fc.double({ min: 0, max: Math.log(3000), noNaN: true }).map((v) => Math.max(1, Math.round(Math.exp(v))));
const coordinate = fc.oneof(fc.double({ min: -500, max: 3500, noNaN: true }), fc.constantFrom(Number.NaN, Infinity, 0));
const point = fc.record({ x: coordinate, y: coordinate });
const quad: fc.Arbitrary<Quad> = fc.tuple(point, point, point, point);
const count = fc.oneof(fc.integer({ min: 1, max: 60 }), fc.constantFrom(0, 1001, 2.5, Number.NaN));
const someOptions: fc.Arbitrary<ChartReadOptions> = fc
  .record(
    {
      grid: fc.record({ cols: count, rows: count }),
      pageQuad: quad,
      gridQuad: quad,
      source: fc.constantFrom("flat" as const, "photo" as const),
      mode: fc.constantFrom("auto" as const, "color" as const, "symbol" as const),
      brightness: fc.oneof(fc.double({ min: -150, max: 150 }), fc.constant(Number.NaN)),
      contrast: fc.double({ min: -150, max: 150, noNaN: true }),
      cancelAfter: fc.integer({ min: 1, max: 40 }),
    },
    { requiredKeys: [] },
  )
  .map(({ cancelAfter, ...rest }) => {
    let polls = 0;
    return cancelAfter === undefined ? rest : { ...rest, shouldCancel: () => ++polls >= cancelAfter };
  });
// Half the reads run with no options, so that most pictures go through every stage.
const options = fc.oneof(fc.constant({}), someOptions);

describe("reading any picture", () => {
  it("answers a chart read or a ChartImportError, nothing else", () => {
    let reads = 0;
    fc.assert(
      fc.property(
        fc.constantFrom<Kind>("noise", "stripes", "checkers"),
        side,
        side,
        fc.integer(),
        fc.integer({ min: 2, max: 80 }),
        options,
        (kind, width, height, seed, period, opts) => {
          try {
            const read = readChartPicture(picture(kind, width, height, seed, period), width, height, opts);
            expect(read.grid.cols).toBeGreaterThanOrEqual(1);
            expect(read.grid.mesh.every(Number.isFinite)).toBe(true);
            expect(read.grid.mesh).toHaveLength((read.grid.cols + 1) * (read.grid.rows + 1) * 2);
            reads++;
          } catch (e) {
            if (!(e instanceof ChartImportError)) throw e;
          }
        },
      ),
      { numRuns: 500, seed: 89 },
    );
    expect(reads).toBeGreaterThan(10);
  }, 600_000);
});
