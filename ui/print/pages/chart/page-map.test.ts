import { describe, expect, it } from "vitest";
import { buildPrintDocument } from "../../builder/build-document";
import { patternSettings, ringChart } from "../../testing/pattern-document";
import { loadTestPrintFonts } from "../../testing/print-font-files";
import { drawnTexts, recordingTarget } from "../../testing/recording-target";
import type { ChartPrintDocument } from "../document";
import { drawChartPage } from "./draw";
import type { ChartPage } from "./types";

const fonts = loadTestPrintFonts();

describe("the page map on chart pages", () => {
  // A wide, short band (like a collar) and a tall chart: both need several sheets.
  it.each([
    ["a wide band", 160, 9],
    ["a tall chart", 90, 140],
  ])("keeps the sheet tag below the map for %s", (_name, cols, rows) => {
    const doc = buildPrintDocument({
      pattern: ringChart(cols, rows, 3),
      settings: patternSettings(6.35, { pageMap: true }),
      fonts,
    }) as ChartPrintDocument;
    const page = doc.pages.find((p) => p.kind === "chart") as ChartPage;
    expect(doc.pagination.tiles.length).toBeGreaterThan(1);
    const target = recordingTarget();
    drawChartPage(target, doc, page);
    const map = doc.chart.mapBox!;
    const tag = drawnTexts(target.ops).find((t) => t.text === page.tag);
    expect(tag).toBeDefined();
    // The tag's baseline sits a line below the map's box, inside the heading band.
    expect(tag!.y).toBeGreaterThan(doc.content.y + map.h + tag!.size * 0.8);
    expect(tag!.y).toBeLessThan(doc.chart.area.y - doc.chart.colGutter);
  });
});
