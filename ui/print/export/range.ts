import type { PrintDocument, PrintPage } from "../pages/document";

/** Where system printing changes resolution and where the dialog suggests a PDF instead. */
export const PRINT_RASTER_LIMITS = { steerAbovePages: 60, lowDpiAbovePages: 100 } as const;

/** The printed pages (1-based, inclusive), their count, the raster resolution and whether a PDF is the better choice. */
export interface PrintRange {
  readonly from: number;
  readonly to: number;
  readonly count: number;
  readonly dpi: 150 | 200 | 300;
  readonly steer: boolean;
}

const dpiFor = (count: number): PrintRange["dpi"] =>
  count <= 24 ? 300 : count <= PRINT_RASTER_LIMITS.lowDpiAbovePages ? 200 : 150;

/**
 * The pages a print covers: the whole document without a range, else the
 * range clamped to the document (ends given the wrong way round are swapped).
 */
export function printPageRange(
  pageCount: number,
  range?: { readonly from: number; readonly to: number } | null,
): PrintRange {
  const n = Math.max(0, Math.floor(Number.isFinite(pageCount) ? pageCount : 0));
  if (n === 0) return { from: 0, to: 0, count: 0, dpi: 300, steer: false };
  const clamp = (v: number, fallback: number) =>
    Number.isFinite(v) ? Math.min(n, Math.max(1, Math.floor(v))) : fallback;
  let from = range ? clamp(range.from, 1) : 1;
  let to = range ? clamp(range.to, n) : n;
  if (from > to) [from, to] = [to, from];
  const count = to - from + 1;
  return { from, to, count, dpi: dpiFor(count), steer: count > PRINT_RASTER_LIMITS.steerAbovePages };
}

const isMandatory = (page: PrintPage): boolean =>
  (page.kind === "notes" || page.kind === "chart") && (page as { mandatory?: boolean }).mandatory === true;

/**
 * The pages of all documents that a print of `range` covers, in document
 * order: those within the range, and every notes or chart page marked
 * mandatory wherever it lies.
 */
export function pagesToPrint(
  documents: readonly PrintDocument[],
  range: PrintRange,
): { readonly document: PrintDocument; readonly index: number }[] {
  if (range.count === 0) return [];
  const chosen: { document: PrintDocument; index: number }[] = [];
  let position = 0;
  for (const document of documents) {
    document.pages.forEach((page, index) => {
      position++;
      if ((position >= range.from && position <= range.to) || isMandatory(page)) chosen.push({ document, index });
    });
  }
  return chosen;
}
