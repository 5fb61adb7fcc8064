// What the chart-photo screen reads: a photo decoded into a frame, a PDF
// opened with its page thumbnails, and selected pages rendered, read flat in
// the chart-read worker and joined.
import {
  joinChartReads,
  type ChartRead,
  type ChartReadClient,
  type ChartReadRequestOptions,
  type RgbaPicture,
} from "../../chart-read";
import {
  closePdfDocument,
  openPdfDocument,
  pdfPageThumbnails,
  renderPdfPageForReading,
  chartPdfErrorOf,
  type PdfDocument,
  type PdfPageEntry,
} from "../../pdf";
import { decodePicture } from "../../shell/intake";
import { readOfJoined } from "./model";

/** The picture being read, with the copy the screen draws. */
export interface Frame extends RgbaPicture {
  readonly display: HTMLCanvasElement | OffscreenCanvas;
  readonly displayWidth: number;
  readonly displayHeight: number;
}

/** Longest side of a photo's working copy. */
const PHOTO_WORK_SIDE = 3600;
/** Longest side of a PDF page's display copy. */
const PAGE_DISPLAY_SIDE = 1400;

export async function photoFrame(bytes: Uint8Array, name: string): Promise<Frame> {
  const decoded = await decodePicture(bytes, name, { workMaxSide: PHOTO_WORK_SIDE });
  const display = decoded.display ?? canvasOf(decoded.image, decoded.displayWidth, decoded.displayHeight);
  return {
    ...decoded.image,
    display,
    displayWidth: decoded.displayWidth,
    displayHeight: decoded.displayHeight,
  };
}

/** The picture drawn on a canvas of the given size. */
function canvasOf(picture: RgbaPicture, width: number, height: number): HTMLCanvasElement {
  const full = document.createElement("canvas");
  full.width = picture.width;
  full.height = picture.height;
  full
    .getContext("2d")!
    .putImageData(new ImageData(Uint8ClampedArray.from(picture.data), picture.width, picture.height), 0, 0);
  if (width === picture.width && height === picture.height) return full;
  const small = document.createElement("canvas");
  small.width = width;
  small.height = height;
  const context = small.getContext("2d")!;
  context.imageSmoothingQuality = "high";
  context.drawImage(full, 0, 0, width, height);
  full.width = 0;
  full.height = 0;
  return small;
}

/** A rendered page as a frame: the display copy is scaled to at most 1,400 pixels a side. */
export function pageFrame(page: RgbaPicture): Frame {
  const scale = Math.min(1, PAGE_DISPLAY_SIDE / Math.max(page.width, page.height));
  const displayWidth = Math.max(1, Math.round(page.width * scale));
  const displayHeight = Math.max(1, Math.round(page.height * scale));
  return { ...page, display: canvasOf(page, displayWidth, displayHeight), displayWidth, displayHeight };
}

export interface OpenedPdf {
  readonly document: PdfDocument;
  readonly pages: readonly PdfPageEntry[];
}

/** Opens a PDF and makes its thumbnails; a failure closes what was opened and throws a `ChartPdfError`. */
export async function openPdf(bytes: Uint8Array, signal: AbortSignal): Promise<OpenedPdf> {
  let document: PdfDocument;
  try {
    document = await openPdfDocument(bytes);
  } catch (error) {
    throw chartPdfErrorOf(error);
  }
  try {
    return { document, pages: await pdfPageThumbnails(document, () => undefined, signal) };
  } catch (error) {
    void closePdfDocument(document);
    throw error;
  }
}

/** One page rendered for reading. */
export async function renderPage(document: PdfDocument, entry: PdfPageEntry): Promise<RgbaPicture> {
  return renderPdfPageForReading(await document.page(entry.index + 1), entry.kind);
}

/**
 * Several pages read flat (all queued to the worker at once) and joined
 * into one read, with how many pages could not be placed.
 */
export async function readJoinedPages(
  client: ChartReadClient,
  document: PdfDocument,
  entries: readonly PdfPageEntry[],
  jobs: number[],
): Promise<{ read: ChartRead; unplaced: number }> {
  const flat: ChartReadRequestOptions = { source: "flat" };
  const reads: Promise<ChartRead>[] = [];
  for (const entry of entries) {
    const page = await renderPage(document, entry);
    const { job, done } = client.read(page.data, page.width, page.height, flat);
    jobs.push(job);
    reads.push(done);
  }
  const joined = joinChartReads(await Promise.all(reads));
  return { read: readOfJoined(joined), unplaced: joined.report.unplaced.length };
}
