import { it } from "vitest";
import { readChartPicture, type ChartReadDiagnostics } from ".";
import { photoCopy, printedCharts, readPicture, renderPage, trueCrossing } from "./testing/printed-charts";

it("explore", async () => {
  const charts = await printedCharts();
  for (const chart of charts) {
    const { cols, rows } = chart.pattern.grid;
    for (const dpi of [150, 300]) {
      const path = renderPage(chart, dpi);
      const variants = [
        { label: "flat", path, map: (p: { x: number; y: number }) => p, flat: true },
        { label: "photo", ...photoCopy(path, { border: 0.06, corners: [[0.05, 0.02], [0.01, 0.06], [0.07, 0.03], [0.02, 0.01]], barrel: 0.02, blur: 1.2, shade: 0.3 }), flat: false },
      ];
      for (const v of variants) {
        const pic = readPicture(v.path);
        const diagnostics: ChartReadDiagnostics = {};
        const t = performance.now();
        try {
          const r = readChartPicture(pic.data, pic.width, pic.height, { source: v.flat ? "flat" : "photo", diagnostics });
          let worst = 0;
          for (let rr = 0; rr <= Math.min(rows, r.grid.rows); rr++)
            for (let c = 0; c <= Math.min(cols, r.grid.cols); c++) {
              const t = v.map(trueCrossing(chart, dpi, rr, c));
              const i = (rr * (r.grid.cols + 1) + c) * 2;
              worst = Math.max(worst, Math.hypot(r.grid.mesh[i] - t.x, r.grid.mesh[i + 1] - t.y));
            }
          const cell = chart.cw * dpi / 72;
          console.log(chart.name, dpi, v.label, `${pic.width}x${pic.height}`, Math.round(performance.now() - t), "ms", r.grid.cols, r.grid.rows, r.grid.sizeConfidence.toFixed(2), "worst", (worst / cell).toFixed(3), "cells", r.pageFound, JSON.stringify(diagnostics.count));
        } catch (e) { console.log(chart.name, dpi, v.label, String(e)); }
      }
    }
  }
}, 600_000);
