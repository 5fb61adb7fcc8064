import { describe, expect, it } from "vitest";
import { patternSettings, ringChart } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { posterLayout, posterScale } from "./poster";

const fonts = loadTestPrintFonts();
const settings = patternSettings(6.35);

describe("the poster picture", () => {
  it.each([
    ["a 40 × 30 chart keeps 24 pixels a cell", 40, 30, false],
    ["a 2000 × 2000 chart comes out about 4096 pixels wide, downscaled", 2000, 2000, true],
  ])("%s", (_, cols, rows, downscaled) => {
    const layout = posterLayout({ pattern: ringChart(cols, rows, 4), settings, fonts })!;
    const { doc } = layout;
    expect(doc.pages.map((p) => p.kind)).toEqual(["poster"]);
    expect(doc.pagination.tiles).toEqual([expect.objectContaining({ col: 0, row: 0, cols, rows })]);
    expect([doc.chart.area.w, doc.chart.area.h, doc.height]).toEqual([
      cols * 10 * doc.pattern.grid.cellAspect,
      rows * 10,
      rows * 10 + 38,
    ]);
    const scale = posterScale(doc.width, doc.height, 24);
    expect(scale.downscaled).toBe(downscaled);
    const px = Math.round(doc.width * scale.scale);
    if (downscaled) {
      expect(px).toBeGreaterThan(4000);
      expect(px * Math.round(doc.height * scale.scale)).toBeLessThanOrEqual(16_777_216);
    } else expect(px).toBe(Math.round(doc.width * 2.4));
  });

  it("widens a small mosaic chart to hold its disclosure below the chart", () => {
    const layout = posterLayout({ pattern: ringChart(6, 6, 2, "mosaicOverlay"), settings, fonts })!;
    expect(layout.doc.width).toBe(240);
    expect(layout.notes.length).toBeGreaterThan(1);
    expect(layout.doc.height).toBe(layout.bandHeight + 16 + layout.notes.length * 11);
  });

  it("draws nothing for a chart without cells", () => {
    const base = ringChart(4, 1, 2);
    expect(
      posterLayout({
        pattern: { ...base, grid: { ...base.grid, rows: 0 }, cells: new Uint16Array(0) },
        settings,
        fonts,
      }),
    ).toBeNull();
  });
});
