import { describe, expect, it } from "vitest";
import { rgbDeltaE } from "../../document";
import { joinChartReads, readChartPicture, type ChartRead } from "..";
import type { Point } from "../types";
import {
  cellsRight,
  PHONE_PHOTO,
  photoCopy,
  printedCharts,
  printedSymbolChart,
  printedNearShadesChart,
  printedTwoPageChart,
  readPicture,
  renderPage,
  SKEWED_PHOTO,
  trueCrossing,
  type PhotoRecipe,
  type PrintedChart,
} from "../testing/printed-charts";

/** The largest distance of a mesh point from its true line crossing, in cells. */
function worstMeshError(read: ChartRead, chart: PrintedChart, dpi: number, map: (p: Point) => Point): number {
  const { cols, rows, mesh } = read.grid;
  const cell = (Math.min(chart.cw, chart.ch) * dpi) / 72;
  let worst = 0;
  for (let r = 0; r <= rows; r++)
    for (let c = 0; c <= cols; c++) {
      const t = map(trueCrossing(chart, dpi, r, c));
      const i = (r * (cols + 1) + c) * 2;
      worst = Math.max(worst, Math.hypot(mesh[i] - t.x, mesh[i + 1] - t.y));
    }
  return worst / cell;
}

const readFile = (path: string, flat: boolean) => {
  const p = readPicture(path);
  return readChartPicture(p.data, p.width, p.height, { source: flat ? "flat" : "photo" });
};

const tilted: PhotoRecipe = {
  border: 0.06,
  corners: [
    [0.05, 0.02],
    [0.01, 0.06],
    [0.07, 0.03],
    [0.02, 0.01],
  ],
  barrel: 0.02,
  blur: 1.2,
  shade: 0.3,
};

describe("printed charts read back", () => {
  const cases = (["blocks-40x30", "symbols-50x60"] as const).flatMap((name) =>
    [150, 300].flatMap((dpi) => [
      { name, dpi, recipe: null },
      { name, dpi, recipe: dpi === 150 ? SKEWED_PHOTO : tilted },
    ]),
  );

  it.each(cases.map((c) => ({ ...c, kind: c.recipe ? "a photo-like copy" : "flat" })))(
    "$name at $dpi dpi, $kind",
    async ({ name, dpi, recipe }) => {
      const chart = (await printedCharts()).find((c) => c.name === name)!;
      const render = renderPage(chart, dpi);
      const copy = recipe ? await photoCopy(render, recipe) : { path: render, map: (p: Point) => p };
      const read = readFile(copy.path, !recipe);
      expect([read.grid.cols, read.grid.rows]).toEqual([chart.pattern.grid.cols, chart.pattern.grid.rows]);
      expect(read.pageFound).toBe(!!recipe);
      expect(worstMeshError(read, chart, dpi, copy.map)).toBeLessThan(0.25);
      const colour = chart.mode === "blocks";
      expect(read.mode).toBe(colour ? "color" : "symbol");
      const { right, flagged } = cellsRight(read, chart);
      if (!recipe) {
        expect(right).toBe(1);
        expect(read.keyFound).toBe(true);
        const printed = chart.pattern.palette.length;
        expect(read.key.slice(0, printed).every((e) => e.fromKey)).toBe(true);
        read.key.slice(0, printed).forEach((e, i) => {
          const quad = e.keyQuad!;
          if (i > 0)
            expect(quad[0].x > read.key[i - 1].keyQuad![0].x || quad[0].y > read.key[i - 1].keyQuad![2].y).toBe(true);
          if (colour) expect(rgbDeltaE(e.color!, chart.pattern.palette[i].rgb)).toBeLessThanOrEqual(3);
        });
      } else {
        expect(right).toBeGreaterThanOrEqual(colour ? 0.99 : 0.98);
        expect(flagged).toBeGreaterThanOrEqual(0.8);
      }
    },
    180_000,
  );

  // Cells of about 14 pixels, blurred by a pixel: the lighter colour of a cell takes in its symbol's grey edges,
  // the key boxes' pale outlines lie beside dark symbols, the dim symbols are small and every tenth line is heavy.
  it("a 100 x 120 symbol chart's 3,600 x 2,700 photo-like copy reads as symbols with the printed key, its doubtful cells flagged", async () => {
    const chart = await printedSymbolChart(100, 120);
    const copy = await photoCopy(renderPage(chart, 230), PHONE_PHOTO);
    const read = readFile(copy.path, false);
    expect([read.grid.cols, read.grid.rows]).toEqual([100, 120]);
    expect(read.mode).toBe("symbol");
    expect(read.keyFound).toBe(true);
    const printed = read.key.slice(0, chart.pattern.palette.length);
    expect(printed.every((e) => e.fromKey)).toBe(true);
    printed.forEach((e, i) => i > 0 && expect(e.keyQuad![0].x).toBeGreaterThan(printed[i - 1].keyQuad![0].x));
    const { right, flagged } = cellsRight(read, chart);
    expect(right).toBeGreaterThanOrEqual(0.98);
    expect(flagged).toBeGreaterThanOrEqual(0.8);
  }, 180_000);

  // Each page prints its row numbers beside the grid, a few pixels from
  // its outer lines; on a short page they mark as clearly as those lines.
  it("a 40 x 70 chart printed over two pages, 3 rows on both, reads flat at 288 dpi and joins into the chart", async () => {
    const chart = await printedTwoPageChart();
    const reads = chart.pages.map((page) => readFile(renderPage(chart, 288, page), true));
    expect(reads.map((r) => [r.grid.cols, r.grid.rows])).toEqual([
      [40, 58],
      [40, 15],
    ]);
    const joined = joinChartReads(reads);
    // Rows are numbered from the bottom: the chart's top rows are on the second page.
    expect(joined.report).toMatchObject({ direction: "rows", order: [1, 0], unplaced: [] });
    expect(joined.report.links.map((l) => [l.direction, l.overlap])).toEqual([["rows", 3]]);
    const { palette, cells, grid } = chart.pattern;
    expect([joined.cols, joined.rows]).toEqual([grid.cols, grid.rows]);
    const printed = joined.key.map((e) =>
      e.color
        ? palette.reduce((best, p) => (rgbDeltaE(p.rgb, e.color!) < rgbDeltaE(best.rgb, e.color!) ? p : best)).key
        : -1,
    );
    expect([...joined.cells].map((i) => (i >= 0 ? printed[i] : -1))).toEqual([...cells]);
    // Each printed colour is one merged entry counting its cells in the whole chart; the repeated rows' shades count none.
    const counts = palette.map((p) => [p.key, cells.filter((c) => c === p.key).length]);
    const merged = joined.key.flatMap((e, i) => (e.count > 0 ? [[printed[i], e.count]] : []));
    expect(merged.sort((a, b) => a[0] - b[0])).toEqual(counts.sort((a, b) => a[0] - b[0]));
  }, 180_000);

  // A PDF's own drawing fills each cell with its colour exactly: shades a
  // few units apart are kept apart when no key on the page names them.
  it("a 70 x 47 chart in eight near shades, its key on another page, reads flat at 288 dpi cell for cell", async () => {
    const chart = await printedNearShadesChart();
    const read = readFile(renderPage(chart, 288), true);
    expect([read.grid.cols, read.grid.rows, read.mode, read.keyFound]).toEqual([70, 47, "color", false]);
    const { palette, cells } = chart.pattern;
    const printed = read.key.map(
      (e) => palette.reduce((best, p) => (rgbDeltaE(p.rgb, e.color!) < rgbDeltaE(best.rgb, e.color!) ? p : best)).key,
    );
    expect([...printed].sort()).toEqual(palette.map((p) => p.key));
    read.key.forEach((e, i) => expect(rgbDeltaE(e.color!, palette[printed[i] - 1].rgb)).toBeLessThan(1));
    expect([...read.cells].map((i) => printed[i])).toEqual([...cells]);
    expect(read.confidence.every((c) => c >= 0.5)).toBe(true);
  }, 180_000);

  // A filled diamond, heart and star match alike as pictures; their ink and moments tell them apart.
  it("the same chart in symbols alone reads flat at 288 dpi into its eight symbols, cell for cell", async () => {
    const chart = await printedNearShadesChart("symbols");
    const read = readFile(renderPage(chart, 288), true);
    expect([read.grid.cols, read.grid.rows, read.mode, read.keyFound, read.key.length]).toEqual([
      70,
      47,
      "symbol",
      false,
      8,
    ]);
    // Each entry stands for one printed symbol, and no two for the same.
    const printed = read.key.map((_, i) => new Set(chart.pattern.cells.filter((_, c) => read.cells[c] === i)));
    expect(printed.map((keys) => keys.size)).toEqual(new Array(8).fill(1));
    expect(new Set(printed.map((keys) => [...keys][0])).size).toBe(8);
  }, 180_000);
});
