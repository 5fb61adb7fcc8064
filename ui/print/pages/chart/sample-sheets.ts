import type { ChartPage, ChartSample, SampleDocument } from "./types";
import type { PrintDocument, PrintPage } from "../document";
import { wrapText } from "../../text/print-text";

/** Sample sheets, in points: gaps between samples and the room around each sample's grid. */
export const SAMPLE_LAYOUT = {
  gap: 16,
  side: 8,
  titleSize: 10,
  titleLeading: 14,
  numbers: 20,
  above: 8,
  below: 12,
} as const;

interface Entry {
  readonly doc: PrintDocument;
  readonly page: PrintPage;
}

interface Sheet {
  readonly doc: PrintDocument;
  readonly page: ChartPage & { readonly samples: ChartSample[]; mandatory?: boolean };
  readonly style: string;
}

const groupOf = (page: PrintPage): string => (page.kind === "chart" ? String((page as ChartPage).style) : "other");

/** The pages of all documents, grouped by chart style (every other page in one group) in the order the groups first appear. */
function groupedEntries(documents: readonly PrintDocument[]): Entry[] {
  const entries = documents.flatMap((doc) => doc.pages.map((page) => ({ doc, page })));
  const order = [...new Set(entries.map((e) => groupOf(e.page)))];
  return order.flatMap((group) => entries.filter((e) => groupOf(e.page) === group));
}

/** A sample's own document as the sheet keeps it: no fonts, wording, objects or pages, the chart cut down to what its grid draws. */
function sampleDocument(doc: PrintDocument, area: { x: number; y: number; w: number; h: number }): SampleDocument {
  const { fonts: _fonts, wording: _wording, objects: _objects, pages: _pages, pattern, chart, ...rest } = doc;
  const { craft, grid, cells, palette, instructions } = pattern;
  return { ...rest, pattern: { craft, grid, cells, palette, instructions }, chart: { ...chart!, area } };
}

/**
 * Packs small charts side by side onto shared sample sheets. Every chart
 * page of one tile that fits a page becomes a sample, placed left to right
 * and row by row on a sheet of its chart style; a chart of several tiles,
 * one too big for a page and every other page keep a one-page document of
 * their own and close the open sheet. Sheets take the first sample's
 * document with the given title and unfilled chart pages; a sheet is
 * mandatory when one of its samples was.
 */
export function packSampleSheets(documents: readonly PrintDocument[], title: string): PrintDocument[] {
  const L = SAMPLE_LAYOUT;
  const out: PrintDocument[] = [];
  let sheet: Sheet | null = null;
  let x = 0;
  let y = 0;
  let rowHeight = 0;
  const alone = (entry: Entry) => {
    out.push({ ...entry.doc, pages: [entry.page] });
    sheet = null;
  };
  const startSheet = (doc: PrintDocument, page: ChartPage): Sheet => {
    const first = { ...page, refs: [], samples: [] as ChartSample[] };
    const started: Sheet = {
      doc: {
        ...doc,
        info: { ...doc.info, title },
        settings: { ...doc.settings, fillChartPages: false },
        pages: [first],
      },
      page: first,
      style: page.style,
    };
    out.push(started.doc);
    x = 0;
    y = 0;
    rowHeight = 0;
    return started;
  };
  for (const entry of groupedEntries(documents)) {
    const { doc } = entry;
    const page = entry.page as ChartPage;
    const { chart, pagination, fonts, content } = doc;
    if (page.kind !== "chart" || !chart || !pagination || pagination.tiles.length > 1) {
      alone(entry);
      continue;
    }
    const { tile } = page;
    const gridW = tile.cols * pagination.cellWidth;
    const gridH = tile.rows * pagination.cellHeight;
    const width = gridW + 2 * chart.rowGutter + 2 * L.side;
    const titleLines = wrapText(fonts, "sansBold", L.titleSize, doc.info.title, width);
    const top = titleLines.length * L.titleLeading + chart.colGutter + L.numbers + L.above;
    const height = top + gridH + chart.colGutter + L.numbers + L.below;
    if (width > content.w || height > content.h) {
      alone(entry);
      continue;
    }
    let open: Sheet | null = sheet;
    if (open && x + width > open.doc.content.w) {
      x = 0;
      y += rowHeight + L.gap;
      rowHeight = 0;
    }
    if (!open || open.style !== page.style || y + height > open.doc.content.h) open = startSheet(doc, page);
    sheet = open;
    const at = { x: open.doc.content.x + x, y: open.doc.content.y + y };
    const area = { x: at.x + chart.rowGutter + L.side, y: at.y + top, w: gridW, h: gridH };
    open.page.samples.push({
      document: sampleDocument(doc, area),
      page: { ...page, refs: [] },
      title: titleLines,
      ...at,
      width,
      height,
    });
    if (page.mandatory) open.page.mandatory = true;
    x += width + L.gap;
    rowHeight = Math.max(rowHeight, height);
  }
  return out;
}
