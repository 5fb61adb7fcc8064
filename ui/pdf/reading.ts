// What chart reading needs of a PDF: which pages are drawings and which
// are scans, a page rendered for reading, and the thumbnails of a document.
import { canvasFitFactor, PdfOpenError, pdfPageSize, renderPdfPage, type PdfDocument, type PdfPage } from "./document";

export type PdfPageKind = "drawn" | "scanned";
export type ChartPdfReason = "locked" | "tooLarge" | "damaged" | "unexpected";

/** Why a PDF page could not be brought in for reading. */
export class ChartPdfError extends Error {
  override readonly name = "ChartPdfError";
  constructor(
    readonly reason: ChartPdfReason,
    cause?: unknown,
  ) {
    super(`PDF could not be brought in: ${reason}`, { cause });
  }
}

/** The chart reading view of an opening error. */
export function chartPdfErrorOf(error: unknown): ChartPdfError {
  if (error instanceof ChartPdfError) return error;
  const reason = error instanceof PdfOpenError ? error.reason : "unexpected";
  const mapped = ({ password: "locked", tooLarge: "tooLarge", damaged: "damaged" } as const)[
    reason as "password" | "tooLarge" | "damaged"
  ];
  return new ChartPdfError(mapped ?? "unexpected", error);
}

export interface PdfPageEntry {
  /** 0-based. */
  readonly index: number;
  readonly kind: PdfPageKind;
  readonly thumb: { readonly width: number; readonly height: number; readonly data: Uint8ClampedArray };
}

/** Pages past this get no thumbnail of their own. */
const THUMBNAIL_PAGES = 400;
/** Pixels per point below which a rendered page is too coarse to read. */
const MIN_READING_SCALE = 0.75;

/**
 * "scanned" for a page that paints an image and little else (fewer than 20
 * path operations and 10 text shows); every other page is "drawn".
 */
export async function pdfPageKind(page: PdfPage): Promise<PdfPageKind> {
  const { OPS } = await import("pdfjs-dist");
  const images = new Set<number>([
    OPS.paintImageXObject,
    OPS.paintImageXObjectRepeat,
    OPS.paintInlineImageXObject,
    OPS.paintInlineImageXObjectGroup,
    OPS.paintImageMaskXObject,
    OPS.paintImageMaskXObjectGroup,
    OPS.paintImageMaskXObjectRepeat,
    OPS.paintSolidColorImageMask,
  ]);
  const paths = new Set<number>([
    OPS.constructPath,
    OPS.fill,
    OPS.eoFill,
    OPS.stroke,
    OPS.fillStroke,
    OPS.eoFillStroke,
  ]);
  const texts = new Set<number>([OPS.showText, OPS.showSpacedText]);
  const list = await page.getOperatorList();
  let image = 0;
  let path = 0;
  let text = 0;
  for (const op of list.fnArray) {
    if (images.has(op)) image++;
    else if (paths.has(op)) path++;
    else if (texts.has(op)) text++;
  }
  return image >= 1 && path < 20 && text < 10 ? "scanned" : "drawn";
}

/** Draws a page on a fresh canvas on white and reads its pixels back; the canvas and the page are let go after. */
async function renderOnWhite(
  page: PdfPage,
  scale: number,
): Promise<{ width: number; height: number; data: Uint8ClampedArray }> {
  const canvas = document.createElement("canvas");
  try {
    const { width, height } = await renderPdfPage(page, canvas, { scale, background: "#ffffff" }).done;
    const context = canvas.getContext("2d", { willReadFrequently: true });
    if (!context) throw new ChartPdfError("unexpected");
    return { width, height, data: context.getImageData(0, 0, width, height).data };
  } finally {
    canvas.width = 0;
    canvas.height = 0;
    page.cleanup();
  }
}

/**
 * A page as RGBA pixels for the chart reader: 4 pixels per point for a
 * drawn page, 2.5 for a scan; "tooLarge" when a canvas cannot hold the page
 * at 0.75 pixels per point.
 */
export async function renderPdfPageForReading(
  page: PdfPage,
  kind: PdfPageKind,
): Promise<{ width: number; height: number; data: Uint8ClampedArray }> {
  const scale = kind === "drawn" ? 4 : 2.5;
  const { width, height } = pdfPageSize(page);
  if (scale * canvasFitFactor(width * scale, height * scale) < MIN_READING_SCALE) throw new ChartPdfError("tooLarge");
  return renderOnWhite(page, scale);
}

const cancelledImport = () => new DOMException("The PDF import was cancelled.", "AbortError");

/**
 * Every page's kind and thumbnail (at most 320 pixels a side, 0.35 pixels
 * per point), in order; pages after the 400th are listed as drawn with a
 * blank 1 x 1 thumbnail, unrendered. Yields to the event loop every 8 pages.
 */
export async function pdfPageThumbnails(
  document: PdfDocument,
  progress: (page: number, pages: number) => void,
  signal?: AbortSignal,
): Promise<PdfPageEntry[]> {
  const entries: PdfPageEntry[] = [];
  for (let index = 0; index < document.pages; index++) {
    if (signal?.aborted) throw cancelledImport();
    if (index >= THUMBNAIL_PAGES) {
      entries.push({
        index,
        kind: "drawn",
        thumb: { width: 1, height: 1, data: new Uint8ClampedArray([255, 255, 255, 255]) },
      });
    } else {
      const page = await document.page(index + 1);
      const kind = await pdfPageKind(page);
      const { width, height } = pdfPageSize(page);
      const thumb = await renderOnWhite(page, Math.min(0.35, 320 / Math.max(1, width, height)));
      entries.push({ index, kind, thumb });
    }
    progress(index + 1, document.pages);
    if ((index + 1) % 8 === 0) await new Promise((resolve) => setTimeout(resolve, 0));
  }
  return entries;
}
