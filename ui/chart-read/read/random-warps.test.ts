import { describe, expect, it } from "vitest";
import { readChartPicture } from "..";
import { inParallel, photoCopy, printedCharts, randomRecipe, readPicture, renderPage, seededRandom } from "../testing/printed-charts";

// A sample of the random warps; the benchmark reads 50 of them.
describe("random photo-like warps of the printed charts", () => {
  it("read the right count, or a wrong one with a size confidence below 2/3", async () => {
    const random = seededRandom(89);
    const charts = await printedCharts();
    const jobs = Array.from({ length: 8 }, (_, i) => {
      const chart = charts[i % 2];
      const recipe = randomRecipe(random);
      return async () => ({ chart, copy: await photoCopy(renderPage(chart, 150), recipe) });
    });
    const outcomes = (await inParallel(jobs)).map(({ chart, copy }) => {
      const p = readPicture(copy.path);
      const read = readChartPicture(p.data, p.width, p.height);
      const right = read.grid.cols === chart.pattern.grid.cols && read.grid.rows === chart.pattern.grid.rows;
      return { right, confidence: read.grid.sizeConfidence, path: copy.path };
    });
    expect(outcomes.filter((o) => !o.right && o.confidence >= 0.67)).toEqual([]);
    expect(outcomes.filter((o) => o.right).length).toBeGreaterThanOrEqual(7);
  }, 300_000);
});
