import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { noStitchOf, paletteKey, type PaletteEntry, type Pattern } from "../../document";
import { chart } from "../../document/testing/fixtures";
import { buildPrintDocument } from "../builder/build-document";
import { printDocumentsPdf } from "../export/pdf";
import { packSampleSheets } from "../pages/chart/sample-sheets";
import type { ChartPage } from "../pages/chart/types";
import type { ChartPrintDocument, PrintDocument } from "../pages/document";
import { noSections } from "../settings/print-settings";
import { writeChecked } from "../testing/pdf-file";
import { patternSettings } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { run, runBinary } from "../testing/tools";
import { combinedBack, SIZE_LINE_SIZES } from "../testing/size-lines-document";
import { groupSampleStrips } from "./combined-charts";

const screenshots = fileURLToPath(new URL("../../../build/screenshots/", import.meta.url));
const fonts = loadTestPrintFonts();
const DPI = 216;
const PX = DPI / 72;
const chartOnly = { ...noSections, chart: true };
const pdfOptions = { creationDate: new Date(Date.UTC(2026, 0, 1)), lang: "en-US" };

function readPpm(data: Buffer): { width: number; pixels: Buffer } {
  const match = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(data.subarray(0, 32).toString("latin1"))!;
  return { width: Number(match[1]), pixels: data.subarray(match[0].length) };
}

/** The page rendered as pixels, and its luminance at a point given in page points. */
function rendered(path: string, page: number): (x: number, y: number) => number {
  const { width, pixels } = readPpm(runBinary("pdftoppm", ["-r", String(DPI), "-f", `${page}`, "-l", `${page}`, path]));
  return (x, y) => {
    const i = (Math.floor(y * PX) * width + Math.floor(x * PX)) * 3;
    return 0.2126 * pixels[i] + 0.7152 * pixels[i + 1] + 0.0722 * pixels[i + 2];
  };
}

/** The words pdftotext reads on each page. */
const pageWords = (path: string): string[][] =>
  run("pdftotext", ["-layout", path, "-"])
    .split("\f")
    .filter((page) => page.trim() !== "")
    .map((page) => page.split(/\s+/).filter(Boolean));

describe("a combined size chart printed with its size lines", () => {
  const { sized, charts, doc } = combinedBack(fonts);
  const [combined] = charts;

  it("nests the Back of every size on the heart and prints it over two sheets that qpdf, pdffonts and pdftotext accept", async () => {
    expect(charts).toHaveLength(1);
    expect(combined.lines.map((l) => l.label)).toEqual(SIZE_LINE_SIZES);
    expect(doc.pagination.tiles).toHaveLength(2);
    expect(doc.sizeLines?.map((l) => l.label)).toEqual(SIZE_LINE_SIZES);
    // A document given no size lines keeps neither the lines nor their room.
    const plain = buildPrintDocument({
      pattern: combined.pattern,
      settings: patternSettings(1.65, { sections: chartOnly }),
      fonts,
    });
    expect("sizeLines" in plain || "sizeLinesLabel" in plain).toBe(false);
    expect(plain.chart?.sizeLabelGutter).toBeUndefined();

    const path = writeChecked("combined-back.pdf", await printDocumentsPdf([doc], fonts, pdfOptions));
    const listed = run("pdffonts", [path]).split("\n").slice(2).filter(Boolean);
    expect(listed.length).toBeGreaterThan(0);
    expect(listed.every((line) => /^[A-Z]{6}\+\S+ .* yes yes yes/.test(line))).toBe(true);
    const pages = pageWords(path);
    expect(pages).toHaveLength(2);
    pages.forEach((words, n) => {
      const tile = doc.pagination.tiles[n];
      expect(words.join(" ")).toContain("Size lines");
      // Each label once in the legend, and once more on a sheet its outline crosses.
      for (const line of doc.sizeLines!) {
        // A piece of positive length inside the tile.
        const crosses = line.segments.some(([xa, ya, xb, yb]) => {
          const [l, r] = [Math.max(xa, tile.col), Math.min(xb, tile.col + tile.cols)];
          const [t, b] = [Math.max(ya, tile.row), Math.min(yb, tile.row + tile.rows)];
          return l <= r && t <= b && r - l + (b - t) > 0;
        });
        expect(
          words.filter((w) => w === line.label),
          `${line.label} on sheet ${n + 1}`,
        ).toHaveLength(crosses ? 2 : 1);
      }
    });
    mkdirSync(screenshots, { recursive: true });
    for (const page of [1, 2])
      run("pdftoppm", [
        "-png",
        "-r",
        "110",
        "-f",
        `${page}`,
        "-l",
        `${page}`,
        "-singlefile",
        path,
        `${screenshots}print-size-lines-${page}`,
      ]);
  });

  it("draws each size's outline on its own cells: a white halo over the cells, black along the edge", async () => {
    // The same pages with nothing of the size lines drawn: the grid stays where it was.
    const bare: ChartPrintDocument = { ...doc, sizeLines: [] };
    const withPath = writeChecked("combined-back-lines.pdf", await printDocumentsPdf([doc], fonts, pdfOptions));
    const barePath = writeChecked("combined-back-bare.pdf", await printDocumentsPdf([bare], fonts, pdfOptions));
    const { cols, rows } = combined.pattern.grid;
    const { cellWidth: cw, cellHeight: ch } = doc.pagination;
    const lines = doc.sizeLines!;
    // Each size's outline as its own cells give it: the horizontal runs of edges between a
    // worked cell and an unworked (or missing) one, moved by its line's offsets.
    const edgesOf = (n: number): [number, number, number][] => {
      const { pattern } = sized[n];
      const { offsetX, offsetY } = combined.lines[n];
      const { cols: w, rows: h } = pattern.grid;
      const marks = noStitchOf(pattern)?.mask;
      const worked = (r: number, c: number) => r >= 0 && r < h && !marks?.[r * w + c];
      const runs: [number, number, number][] = [];
      for (let r = 0; r <= h; r++)
        for (let c = 0; c < w; c++) {
          if (worked(r, c) === worked(r - 1, c)) continue;
          const last = runs[runs.length - 1];
          if (last && last[1] === r + offsetY && last[2] === c + offsetX) last[2] += 1;
          else runs.push([c + offsetX, r + offsetY, c + offsetX + 1]);
        }
      return runs;
    };
    const own = lines.map((_, n) => edgesOf(n));
    const shared = (me: number, y: number, xa: number, xb: number) =>
      own.some((runs, i) => i !== me && runs.some((s) => s[1] === y && s[0] < xb && s[2] > xa));
    let checked = 0;
    for (const [n, tile] of doc.pagination.tiles.entries()) {
      const page = doc.pages.findIndex((p) => p.kind === "chart" && (p as ChartPage).tile === tile) + 1;
      const lit = rendered(withPath, page);
      const plain = rendered(barePath, page);
      const x0 = doc.chart.area.x + (doc.chart.area.w - tile.cols * cw) / 2;
      const y0 = doc.chart.area.y;
      lines.forEach((line, me) => {
        // Its own inner edges, away from the border and the major grid lines, inside this tile.
        const edges = own[me].filter(
          ([xa, ya, xb]) =>
            xb - xa >= 3 &&
            ya > 0 &&
            ya < rows &&
            (rows - ya) % 10 !== 0 &&
            ya % 10 !== 0 &&
            xa > tile.col &&
            xb < Math.min(cols, tile.col + tile.cols) &&
            !shared(me, ya, xa, xb),
        );
        if (edges.length === 0) return;
        const [xa, y, xb] = edges.reduce((a, b) => (b[2] - b[0] > a[2] - a[0] ? b : a));
        const halo = line.width / 2 + 0.2;
        const samples = 24;
        let core = 0;
        let white = 0;
        for (let k = 0; k < samples; k++) {
          const px = x0 + (xa - tile.col + ((k + 0.5) / samples) * (xb - xa)) * cw;
          const py = y0 + (y - tile.row) * ch;
          if (lit(px, py) < 60) core += 1;
          if ([-halo, halo].some((d) => lit(px, py + d) > 170 && plain(px, py + d) < 120)) white += 1;
        }
        expect(core, `${line.label}'s line on sheet ${n + 1}`).toBeGreaterThanOrEqual(samples / 5);
        expect(white, `${line.label}'s halo on sheet ${n + 1}`).toBeGreaterThanOrEqual(samples * 0.6);
        checked += 1;
      });
    }
    expect(checked).toBeGreaterThanOrEqual(SIZE_LINE_SIZES.length);
  });
});

describe("sample strips", () => {
  /** A flat band of rows that all repeat one colour sequence. */
  const palette: PaletteEntry[] = [
    { r: 180, g: 40, b: 50 },
    { r: 40, g: 70, b: 160 },
    { r: 225, g: 175, b: 50 },
  ].map((rgb, i) => ({ key: paletteKey(i + 1), name: `Stripe ${i + 1}`, abbrev: "", rgb, symbolId: "", order: i }));
  const band = (rows: number, sequence: string): Pattern => ({
    ...chart({ cols: sequence.length, rows, colors: 3, craft: "graphghan", cells: sequence.repeat(rows) }),
    palette,
  });

  it("print two strips side by side on one sample sheet", async () => {
    const groups = groupSampleStrips([
      { label: "S", pattern: band(30, "1122331122") },
      { label: "M", pattern: band(34, "1212121212") },
      { label: "L", pattern: band(38, "1122331122") },
    ]);
    expect(groups.map((g) => g.labels)).toEqual([["S", "L"], ["M"]]);
    const documents: PrintDocument[] = groups.map((group) =>
      buildPrintDocument({
        pattern: group.pattern,
        settings: patternSettings(6.35, { sections: chartOnly }),
        fonts,
        info: { title: `Band sample · Sizes: ${group.labels.join(" / ")}` },
      }),
    );
    const sheets = packSampleSheets(documents, "Band");
    expect(sheets).toHaveLength(1);
    const path = writeChecked("sample-strips.pdf", await printDocumentsPdf(sheets, fonts, pdfOptions));
    const text = run("pdftotext", [path, "-"]).replace(/\s+/g, " ");
    expect(text).toContain("Band sample · Sizes: S / L");
    expect(text).toContain("Band sample · Sizes: M");
    mkdirSync(screenshots, { recursive: true });
    run("pdftoppm", ["-png", "-r", "90", "-singlefile", path, `${screenshots}print-sample-strips`]);
  });
});
