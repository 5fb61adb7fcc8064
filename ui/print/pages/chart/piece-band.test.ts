import { describe, expect, it } from "vitest";
import { buildPrintDocument } from "../../builder/build-document";
import { dividedChart, patternSettings } from "../../testing/pattern-document";
import { loadTestPrintFonts } from "../../testing/print-font-files";
import { drawnTexts, recordingTarget } from "../../testing/recording-target";
import type { ChartPrintDocument } from "../document";
import { drawChartPage } from "./draw";
import type { ChartPage } from "./types";

const fonts = loadTestPrintFonts();

/** The first chart page of a chart split into three pieces (a main piece, and two sides at the top), drawn. */
function firstChartPage(pieceNames: boolean) {
  const doc = buildPrintDocument({
    pattern: dividedChart(24, 30, 14),
    settings: patternSettings(6.35, { pieceNames }),
    fonts,
  }) as ChartPrintDocument;
  const page = doc.pages.find((p) => p.kind === "chart") as ChartPage;
  const target = recordingTarget();
  drawChartPage(target, doc, page);
  return { doc, texts: drawnTexts(target.ops) };
}

describe("piece names on chart pages", () => {
  it("name the pieces of the tile's first row above the grid, in the room the frame keeps for them", () => {
    const { doc, texts } = firstChartPage(true);
    expect(doc.pieces?.map((p) => p.tag)).toEqual(["A", "B", "C"]);
    expect(doc.chart.pieceBand).toBe(11);
    const baseline = doc.chart.area.y - doc.chart.colGutter - 3;
    const band = texts.filter((t) => Math.abs(t.y - baseline) < 1e-9);
    expect(band.map((t) => [t.text, t.font])).toEqual([
      ["B", "monoBold"],
      [doc.pieces![1].name, "sans"],
      ["C", "monoBold"],
      [doc.pieces![2].name, "sans"],
    ]);
    // Each pair is centred over its side of the gap: B is the right side, C the left.
    const middle = doc.chart.area.x + doc.chart.area.w / 2;
    expect(band[0].x).toBeGreaterThan(middle);
    expect(band[2].x).toBeLessThan(middle);
  });

  it("leave the grid its room and draw nothing when switched off", () => {
    const { doc, texts } = firstChartPage(false);
    expect(doc.chart.pieceBand).toBe(0);
    expect(texts.some((t) => t.font === "monoBold" && ["B", "C"].includes(t.text))).toBe(false);
  });
});
