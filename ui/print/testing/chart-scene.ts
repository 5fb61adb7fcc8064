// A chart section of several pages in chromium: a cross-stitch chart with
// symbols, part stitches, backstitch across the page edges, no-stitch cells
// and an unknown key, cut into pages with an overlap and painted on a canvas
// and written as a PDF file, for the end-to-end test that compares them.
import { BackstitchLines, FractionalStitches, type Pattern } from "../../document";
import { chart, entry } from "../../document/testing/fixtures";
import { CHART_SYMBOLS } from "../../render";
import type { ChartPrintDocument } from "../pages/document";
import { drawPageFrame, drawPageHeading } from "../pages/page-frame";
import { drawChartTile } from "../pages/chart/grid/draw-tile";
import type { ChartTile } from "../pages/chart/pagination";
import { defaultDeflater } from "../pdf/deflate";
import { writePdf } from "../pdf/write-pdf";
import type { ChartMode } from "../settings/print-settings";
import { chartSymbolPath } from "../symbols/symbol-paths";
import type { PrintTarget } from "../core/target";
import type { PrintFontSet } from "../fonts/print-fonts";
import { chartStyleLabel } from "../wording/wording";
import { chartPrintDocumentWith } from "./chart-print-document";
import { base64, canvasPage, loadSceneFonts } from "./scene-support";
import { TEST_COLORS } from "./test-page";

const COLS = 64;
const ROWS = 56;

let fonts: PrintFontSet | undefined;

async function loadFonts(): Promise<void> {
  fonts = await loadSceneFonts();
}

function sceneChart(): {
  pattern: Pattern;
  backstitch: BackstitchLines;
  fractional: FractionalStitches;
  mask: Uint8Array;
} {
  const pattern = chart({ cols: COLS, rows: ROWS, colors: TEST_COLORS.length, craft: "crossStitch" });
  const palette = TEST_COLORS.map((rgb, i) =>
    entry(i + 1, { name: `Colour ${i + 1}`, rgb, symbolId: CHART_SYMBOLS[i * 9].id }),
  );
  const cx = COLS / 2;
  const cy = ROWS / 2;
  for (let r = 0; r < ROWS; r++) {
    for (let c = 0; c < COLS; c++) {
      const ring = Math.floor(Math.hypot(c - cx, r - cy) / 5);
      pattern.cells[r * COLS + c] = ring > 6 ? 0 : (ring % TEST_COLORS.length) + 1;
    }
  }
  pattern.cells[2 * COLS + 3] = 9; // a key the palette lacks
  const mask = new Uint8Array(COLS * ROWS);
  for (let r = 40; r < 46; r++) for (let c = 4; c < 12; c++) mask[r * COLS + c] = 1;
  const backstitch = new BackstitchLines();
  backstitch.add({ x0: 10, y0: 20, x1: 118, y1: 20, key: 4 });
  backstitch.add({ x0: 60, y0: 4, x1: 68, y1: 106, key: 1 });
  const fractional = new FractionalStitches();
  fractional.set(10 * COLS + 20, { quarters: [0, 2, 0, 0], halves: [3, 0] });
  fractional.set(11 * COLS + 21, { quarters: [1, 0, 4, 0], halves: [0, 0] });
  return { pattern: { ...pattern, palette }, backstitch, fractional, mask };
}

/** The chart in colour and symbols, then the same tiles as black-and-white sheets. */
function sceneDocument(): { doc: ChartPrintDocument; pages: { tile: ChartTile; mode: ChartMode }[] } {
  const { pattern, backstitch, fractional, mask } = sceneChart();
  const doc = chartPrintDocumentWith(fonts!, pattern, {
    mode: "blocksSymbols",
    cellPt: 11,
    overlap: 2,
    noStitch: { mask, style: "shaded" },
    objects: { backstitch, fractional },
    gridBits: Array.from({ length: 41 }, (_, i) => ((i * 7) % 3 === 0 ? 1 : 0)),
  });
  const tiles = doc.pagination.tiles;
  const pages = [
    ...tiles.map((tile) => ({ tile, mode: doc.chartMode })),
    ...tiles.map((tile) => ({ tile, mode: "symbols" as const })),
  ];
  return { doc: { ...doc, pages: pages.map(({ tile }) => ({ kind: "chart", tile })) }, pages };
}

function paintPage(
  target: PrintTarget,
  doc: ChartPrintDocument,
  page: { tile: ChartTile; mode: ChartMode },
  index: number,
  total: number,
): void {
  target.fillRect(0, 0, doc.width, doc.height, { r: 255, g: 255, b: 255 });
  drawPageFrame(target, doc, index);
  const sheet = (index % (total / 2)) + 1;
  drawPageHeading(
    target,
    doc,
    doc.wording.chartTitle,
    doc.wording.chartTag(chartStyleLabel(doc.wording, page.mode), sheet, total / 2),
  );
  drawChartTile(target, doc, page.tile, page.mode);
}

function pageCount(): number {
  return sceneDocument().pages.length;
}

/** One page on a canvas. */
function drawCanvas(scale: number, index: number) {
  const { doc, pages } = sceneDocument();
  return canvasPage(fonts!, doc.width, doc.height, scale, (target) =>
    paintPage(target, doc, pages[index], index, pages.length),
  );
}

async function pdf(): Promise<string> {
  const { doc, pages } = sceneDocument();
  const bytes = await writePdf(
    pages.map((page, i) => ({
      width: doc.width,
      height: doc.height,
      draw: (t: PrintTarget) => paintPage(t, doc, page, i, pages.length),
    })),
    fonts!,
    {
      symbolPath: chartSymbolPath,
      deflate: defaultDeflater,
      info: { title: doc.info.title, creationDate: new Date(Date.UTC(2026, 0, 2)) },
    },
  );
  return base64(bytes);
}

Object.assign(globalThis, { printChart: { loadFonts, pageCount, drawCanvas, pdf } });
