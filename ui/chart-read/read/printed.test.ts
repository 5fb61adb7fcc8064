import { describe, expect, it } from "vitest";
import { rgbDeltaE } from "../../document";
import { readChartPicture, type ChartRead } from "..";
import type { Point } from "../types";
import {
  cellsRight,
  photoCopy,
  printedCharts,
  readPicture,
  renderPage,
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
const skewed: PhotoRecipe = {
  border: 0.07,
  corners: [
    [0.0, 0.08],
    [0.08, 0.0],
    [0.03, 0.05],
    [0.06, 0.02],
  ],
  barrel: 0.01,
  blur: 1.2,
  shade: 0.4,
};

describe("printed charts read back", () => {
  const cases = (["blocks-40x30", "symbols-50x60"] as const).flatMap((name) =>
    [150, 300].flatMap((dpi) => [
      { name, dpi, recipe: null },
      { name, dpi, recipe: dpi === 150 ? skewed : tilted },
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
});
