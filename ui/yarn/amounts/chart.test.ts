import { describe, expect, it } from "vitest";
import type { Craft } from "../../base/vocabulary";
import {
  BackstitchLines,
  createPattern,
  FractionalStitches,
  writeBackstitch,
  writeFractional,
  type PaletteEntry,
  type PaletteKey,
  type Pattern,
  type YarnInfo,
} from "../../document";
import { chartYardage, crossStitchYardage, flossYardsPerCell } from ".";

const entry = (key: number, yarn?: YarnInfo): PaletteEntry => ({
  key: key as PaletteKey,
  name: `Color ${key}`,
  abbrev: String.fromCharCode(64 + key),
  rgb: { r: key, g: key, b: key },
  symbolId: "",
  order: key,
  ...(yarn ? { yarn } : {}),
});

/** A 4 × 4 chart: four crosses of 1, two of 2, one of 3 (whose strand count is wrong), the rest empty. */
function chart(craft: Craft, gauge?: Pattern["gauge"]): Pattern {
  const palette = [
    entry(1, { strands: 2, yardsPerSkein: 8.7, gramsPerSkein: 100 }),
    entry(2, { strands: 3 }),
    entry(3, { strands: 2.5 }),
  ];
  const pattern = createPattern({ craft, cols: 4, rows: 4, palette, ...(gauge ? { gauge } : {}) });
  pattern.cells.set([1, 1, 1, 1, 2, 2, 3, 0]);
  return pattern;
}

/**
 * In the empty cell: a quarter of 1, a quarter of 5 (not in the palette) and
 * a half of 2; backstitch of 5 five cells long, and one of 3.
 */
function records() {
  const fractional = new FractionalStitches();
  fractional.set(7, { quarters: [1, 0, 5, 0], halves: [0, 2] });
  const backstitch = new BackstitchLines();
  backstitch.add({ x0: 0, y0: 0, x1: 6, y1: 8, key: 5 });
  backstitch.add({ x0: 0, y0: 0, x1: 2, y1: 0, key: 3 });
  return { fractional, backstitch };
}

describe("crossStitchYardage", () => {
  const floss = (strands: number, count = 14) => flossYardsPerCell(count, strands);
  const backstitchYards = (cells: number, strands: number, count = 14) => (((cells / count) * 3) / 36) * (strands / 6);

  it("counts crosses, quarters, halves as two quarters and backstitch at each colour's strands, keys outside the palette too", () => {
    const estimate = crossStitchYardage(chart("crossStitch"), records());
    expect(estimate.invalidStrandKeys).toEqual([3]);
    expect(estimate.perColor.map((row) => [row.key, row.cells, row.skeins])).toEqual([
      [1, 4, 1],
      [2, 2, undefined],
      [5, 0, undefined],
    ]);
    expect(estimate.perColor.map((row) => row.yards)).toEqual([
      expect.closeTo(4.25 * floss(2) * 1.1, 12),
      expect.closeTo(2.5 * floss(3) * 1.1, 12),
      expect.closeTo((0.25 * floss(2) + backstitchYards(5, 2)) * 1.1, 12),
    ]);
    expect(estimate).toMatchObject({ yardsPerCell: floss(2), wastePercent: 10 });
    expect(estimate.totalYards).toBeCloseTo(
      estimate.perColor.reduce((sum, row) => sum + row.yards, 0),
      12,
    );
  });

  it("takes a swatch figure for 2 strands, the chart's fabric count and extra for tails", () => {
    const pattern = { ...chart("crossStitch"), fabric: { count: 18, color: { r: 255, g: 255, b: 255 } } };
    const withGauge = {
      ...pattern,
      gauge: { stitchesPer4in: 72, rowsPer4in: 72, cellStitches: 1, cellRows: 1, wastePercent: 0 },
    };
    const [one, two, five] = crossStitchYardage(withGauge, records(), 0.02).perColor;
    expect(one.yards).toBeCloseTo(4.25 * 0.02, 12);
    expect(two.yards).toBeCloseTo(2.5 * 0.03, 12);
    expect(five.yards).toBeCloseTo(0.25 * 0.02 + backstitchYards(5, 2, 18), 12);
    expect(crossStitchYardage(pattern, records()).perColor[0].yards).toBeCloseTo(4.25 * floss(2, 18) * 1.1, 12);
  });

  it("falls back to 14-count and 10 % on a chart whose own figures are unusable", () => {
    const broken = {
      ...chart("crossStitch"),
      fabric: { count: 0, color: { r: 255, g: 255, b: 255 } },
      gauge: { stitchesPer4in: 56, rowsPer4in: 56, cellStitches: 1, cellRows: 1, wastePercent: Number.NaN },
    };
    expect(crossStitchYardage(broken, records(), Number.NaN).perColor[0].yards).toBeCloseTo(4.25 * floss(2) * 1.1, 12);
  });
});

describe("chartYardage", () => {
  const gauge = { stitchesPer4in: 16, rowsPer4in: 18, cellStitches: 1, cellRows: 1 };

  it("has no estimate for filet, nor without a swatch figure", () => {
    expect(chartYardage(chart("filet", { ...gauge, yardsPerCell: 0.05 }))).toBeUndefined();
    expect(chartYardage(chart("graphghan", gauge))).toBeUndefined();
    expect(chartYardage(chart("graphghan", { ...gauge, yardsPerCell: 0 }))).toBeUndefined();
  });

  it("estimates a yarn chart from its cell counts, its gauge and each colour's skeins", () => {
    const estimate = chartYardage(chart("graphghan", { ...gauge, yardsPerCell: 0.05, wastePercent: 20 }));
    expect(estimate).toMatchObject({ yardsPerCell: 0.05, wastePercent: 20 });
    expect(estimate?.perColor).toEqual([
      {
        key: 1,
        cells: 4,
        yards: expect.closeTo(0.24, 12),
        meters: expect.any(Number),
        skeins: 1,
        grams: expect.closeTo((0.24 / 8.7) * 100, 12),
      },
      { key: 2, cells: 2, yards: expect.closeTo(0.12, 12), meters: expect.any(Number) },
      { key: 3, cells: 1, yards: expect.closeTo(0.06, 12), meters: expect.any(Number) },
    ]);
  });

  it("reads a cross-stitch chart's fractional and backstitch records, with its gauge's swatch figure", () => {
    const pattern = chart("crossStitch");
    const { fractional, backstitch } = records();
    writeFractional(pattern, fractional);
    writeBackstitch(pattern, backstitch);
    expect(chartYardage(pattern)).toEqual(crossStitchYardage(pattern, records()));
    const swatched = {
      ...pattern,
      gauge: { stitchesPer4in: 56, rowsPer4in: 56, cellStitches: 1, cellRows: 1, yardsPerCell: 0.02 },
    };
    expect(chartYardage(swatched)).toEqual(crossStitchYardage(swatched, records(), 0.02));
  });
});
