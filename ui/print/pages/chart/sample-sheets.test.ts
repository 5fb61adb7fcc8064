import { mkdirSync, readdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import type { ChartPage } from "./types";
import type { PrintDocument } from "../document";
import { printPageTitle } from "../../painter/paint";
import { pdfPagesOf } from "../../painter/pdf-pages";
import { defaultDeflater } from "../../pdf/deflate";
import { writePdf } from "../../pdf/write-pdf";
import type { ChartMode } from "../../settings/print-settings";
import { chartSymbolPath } from "../../symbols/symbol-paths";
import { writeChecked } from "../../testing/pdf-file";
import { patternSettings, ringChart } from "../../testing/pattern-document";
import { loadTestPrintFonts } from "../../testing/print-font-files";
import { recordingTarget } from "../../testing/recording-target";
import { run } from "../../testing/tools";
import { paintPrintPage } from "../../painter/paint";
import { buildPrintDocument } from "../../builder/build-document";
import { packSampleSheets, SAMPLE_LAYOUT } from "./sample-sheets";

const fonts = loadTestPrintFonts();
const screenshots = fileURLToPath(new URL("../../../../build/screenshots/", import.meta.url));

/** A size chart's document: chart pages only, in one style, at 4.2 mm cells. */
function sizeChart(
  title: string,
  cols: number,
  rows: number,
  mode: ChartMode = "blocks",
  extra: object = {},
): PrintDocument {
  const settings = patternSettings(4.2, {
    mode,
    bwSheet: false,
    sections: { cover: false, notes: false, materials: false, chart: true, instructions: false, terms: false },
  });
  return buildPrintDocument({ pattern: ringChart(cols, rows, 3), settings, fonts, info: { title }, ...extra });
}

const notesDoc = (): PrintDocument => {
  const settings = patternSettings(4.2, {
    sections: { cover: false, notes: true, materials: false, chart: false, instructions: false, terms: false },
  });
  return buildPrintDocument({ pattern: ringChart(4, 4, 2), settings, fonts, info: { notes: "Block each swatch." } });
};

const samplesOf = (doc: PrintDocument) => ((doc.pages[0] as ChartPage).samples ?? []).map((s) => s.title.join(" "));
const describeSheets = (docs: readonly PrintDocument[]) =>
  docs.map((d) => (d.pages[0].kind === "chart" && (d.pages[0] as ChartPage).samples ? samplesOf(d) : d.pages[0].kind));

describe("sample sheets", () => {
  it("places small charts side by side, row by row, with each grid inside its box under its title", () => {
    const sheets = packSampleSheets(
      ["XS", "S", "M", "L"].map((t) => sizeChart(`Size ${t}`, 12, 10)),
      "All sizes",
    );
    expect(sheets).toHaveLength(1);
    const sheet = sheets[0];
    expect([sheet.info.title, sheet.settings.fillChartPages, sheet.pages.length]).toEqual(["All sizes", false, 1]);
    const page = sheet.pages[0] as ChartPage;
    expect(page.refs).toEqual([]);
    const samples = page.samples!;
    expect(samples.map((s) => s.title)).toEqual([["Size XS"], ["Size S"], ["Size M"], ["Size L"]]);
    const { content } = sheet;
    // Side by side until the row is full, then the next row starts at the left.
    expect(samples[0]).toMatchObject({ x: content.x, y: content.y });
    expect(samples[1].x).toBeCloseTo(samples[0].x + samples[0].width + SAMPLE_LAYOUT.gap);
    const wrapped = samples.findIndex((s) => s.y > content.y);
    expect(wrapped).toBeGreaterThan(0);
    expect(samples[wrapped].x).toBe(content.x);
    expect(samples[wrapped].y).toBeCloseTo(
      content.y + Math.max(...samples.slice(0, wrapped).map((s) => s.height)) + SAMPLE_LAYOUT.gap,
    );
    for (const s of samples) {
      const { area } = s.document.chart!;
      expect(area.x).toBeGreaterThan(s.x);
      expect(area.x + area.w).toBeLessThan(s.x + s.width);
      expect(area.y + area.h).toBeLessThan(s.y + s.height);
      expect(Object.keys(s.document.pattern).sort()).toEqual(["cells", "craft", "grid", "instructions", "palette"]);
      expect(s.document).not.toHaveProperty("fonts");
    }
    expect(printPageTitle(sheet, 0)).toBe("All sizes · Color");
  });

  it("gives a page that is no chart a document of its own in its group's place, and the chart after it a new sheet", () => {
    // Pages are grouped by chart style (every other page in one group) in the order the groups first appear.
    expect(
      describeSheets(packSampleSheets([sizeChart("S", 12, 10), notesDoc(), sizeChart("M", 12, 10)], "Sizes")),
    ).toEqual([["S", "M"], "notes"]);
    expect(
      describeSheets(packSampleSheets([notesDoc(), sizeChart("S", 12, 10), sizeChart("M", 12, 10)], "Sizes")),
    ).toEqual(["notes", ["S", "M"]]);
    const between = [
      sizeChart("S sym", 12, 10, "symbols"),
      notesDoc(),
      sizeChart("S col", 12, 10),
      sizeChart("M sym", 12, 10, "symbols"),
    ];
    expect(describeSheets(packSampleSheets(between, "Sizes"))).toEqual([["S sym", "M sym"], "notes", ["S col"]]);
  });

  it("never puts symbol and colour charts on one sheet, the first style's charts first", () => {
    const sheets = packSampleSheets(
      [
        sizeChart("S sym", 10, 8, "symbols"),
        sizeChart("S col", 10, 8),
        sizeChart("M sym", 10, 8, "symbols"),
        sizeChart("M col", 10, 8),
      ],
      "Sizes",
    );
    expect(describeSheets(sheets)).toEqual([
      ["S sym", "M sym"],
      ["S col", "M col"],
    ]);
    expect(sheets.map((s) => (s.pages[0] as ChartPage).style)).toEqual(["symbols", "blocks"]);
  });

  it("prints a chart of two tiles, and one larger than a page, on a page of its own, unchanged", () => {
    const big = sizeChart("XL", 60, 20);
    expect(big.pagination!.tiles.length).toBe(2);
    const sheets = packSampleSheets([sizeChart("S", 10, 8), big, sizeChart("M", 10, 8)], "Sizes");
    expect(describeSheets(sheets)).toEqual([["S"], "chart", "chart", ["M"]]);
    expect(sheets[1].pages).toEqual([big.pages[0]]);
    expect(sheets[2].pages).toEqual([big.pages[1]]);
  });

  it("starts a new sheet for a sample taller than the room left, even when its row has room across", () => {
    // Two samples fill a row; the third opens a second row, the tall fourth fits across beside it but not below.
    const docs = [sizeChart("A", 30, 6), sizeChart("B", 30, 6), sizeChart("C", 8, 6), sizeChart("Tall", 8, 44)];
    const sheets = packSampleSheets(docs, "Sizes");
    expect(describeSheets(sheets)).toEqual([["A", "B", "C"], ["Tall"]]);
    const [, , c] = (sheets[0].pages[0] as ChartPage).samples!;
    expect(c.x).toBe(sheets[0].content.x);
    expect(c.x + c.width + SAMPLE_LAYOUT.gap + (sheets[1].pages[0] as ChartPage).samples![0].width).toBeLessThan(
      sheets[0].content.w,
    );
  });

  it("marks a sheet mandatory when one of its samples was", () => {
    const required = sizeChart("S", 10, 8);
    const marked = { ...required, pages: required.pages.map((p) => ({ ...p, mandatory: true })) };
    expect(packSampleSheets([sizeChart("M", 10, 8), marked], "Sizes")[0].pages[0].mandatory).toBe(true);
    expect(packSampleSheets([sizeChart("M", 10, 8)], "Sizes")[0].pages[0].mandatory).toBeUndefined();
  });

  it("draws each sample's title and grid and nothing of the sheet's own tile, in a file the PDF tools read back", async () => {
    const sheets = packSampleSheets(
      [
        sizeChart("Size S", 12, 10),
        sizeChart("Size M", 14, 12),
        sizeChart("Size L", 16, 14),
        sizeChart("Size S symbols", 12, 10, "symbols"),
      ],
      "Sizes S to L",
    );
    expect(sheets).toHaveLength(2);
    const target = recordingTarget();
    paintPrintPage(sheets[0], 0, target);
    const texts = target.ops.filter((o) => o.op === "text").map((o) => o.args[0]);
    for (const title of ["Size S", "Size M", "Size L"]) expect(texts).toContain(title);
    expect(texts).not.toContain("Chart");

    const pages = sheets.flatMap((doc) => pdfPagesOf(doc));
    const bytes = await writePdf(pages, fonts, {
      symbolPath: chartSymbolPath,
      deflate: defaultDeflater,
      info: { title: "Sizes", creationDate: new Date(Date.UTC(2026, 0, 1)) },
    });
    const path = writeChecked("sample-sheets.pdf", bytes);
    const text = run("pdftotext", ["-layout", path, "-"]);
    for (const expected of ["Size S", "Size M", "Size L", "Size S symbols", "Sizes S to L"])
      expect(text).toContain(expected);
    mkdirSync(screenshots, { recursive: true });
    for (const old of readdirSync(screenshots).filter((f) => f.startsWith("print-sample-sheet-")))
      rmSync(join(screenshots, old));
    run("pdftoppm", ["-png", "-r", "70", path, join(screenshots, "print-sample-sheet")]);
    expect(readdirSync(screenshots).filter((f) => f.startsWith("print-sample-sheet-"))).toHaveLength(2);
  });
});
