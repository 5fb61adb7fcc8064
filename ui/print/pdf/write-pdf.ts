import { PdfWriteError } from "../core/errors";
import type { PrintTarget } from "../core/target";
import type { PrintFontSet } from "../fonts/print-fonts";
import { pdfDate, pdfDict, pdfHexText, pdfNumber, pdfRef } from "./format";
import { type Deflater, PdfObjectTable } from "./object-table";
import { PdfPageCanvas } from "./page-canvas";
import { PdfResources } from "./resources";
import type { SymbolPathSource } from "./uses";

export interface PdfPage {
  readonly width: number;
  readonly height: number;
  draw(target: PrintTarget): void;
}

export interface PdfInfo {
  readonly title?: string;
  readonly author?: string;
  readonly subject?: string;
  readonly keywords?: string;
  readonly creator?: string;
  readonly producer?: string;
  /** Written as the creation date; with the same date, the same pages give the same bytes. */
  readonly creationDate?: Date;
  /** The document language, "en" by default. */
  readonly lang?: string;
  /** Further information entries; keys are a letter and up to 62 letters or digits. */
  readonly custom?: Readonly<Record<string, string>>;
}

export interface WritePdfOptions {
  /** Outlines of the chart symbols that pages draw. */
  readonly symbolPath: SymbolPathSource;
  /** Compression for streams; none writes the file uncompressed. */
  readonly deflate?: Deflater | null;
  readonly info?: PdfInfo;
  /** An XMP packet, stored uncompressed as the document's metadata. */
  readonly metadataXml?: string;
  /** Awaited after each page, so the caller can report progress, yield and cancel. */
  readonly onPage?: (pageIndex: number, pageCount: number) => void | Promise<void>;
  /** The value the parts that differ between copies are painted with (see `PrintTarget.copyPart`). */
  readonly copy?: { readonly value: unknown };
}

/** The file-wide objects every file has, numbered before any page's. */
export const CATALOG = 1;
export const INFO = 2;
export const PAGE_TREE = 3;
export const RESOURCES = 4;
const CUSTOM_KEY = /^[A-Za-z][A-Za-z0-9]{0,62}$/;
const STANDARD_INFO_KEYS = new Set(["Title", "Author", "Subject", "Keywords", "Creator", "Producer", "CreationDate"]);
const encoder = new TextEncoder();
/** The largest page side the format allows, in points (200 inches). */
export const MAX_PAGE_SIDE = 14400;

/**
 * Writes the pages as a PDF 1.7 file: one resource dictionary shared by all
 * pages, font subsets, symbol fonts and pictures written once each, and a
 * file identifier that depends only on the contents. A request no reader
 * could open is refused with a `PdfWriteError` before anything is drawn.
 * Errors of the draw callbacks, the deflater and the fonts pass through
 * unchanged.
 */
export async function writePdf(
  pages: readonly PdfPage[],
  fonts: PrintFontSet,
  options: WritePdfOptions,
): Promise<Uint8Array> {
  checkRequest(pages, options.info);
  const deflate = options.deflate ?? null;
  const table = new PdfObjectTable();
  const resources = new PdfResources(table, fonts, options.symbolPath);
  await writePages(
    table,
    resources,
    pages,
    deflate,
    (page) => {
      const canvas = new PdfPageCanvas(resources, page.height, options.copy);
      page.draw(canvas);
      return canvas.content();
    },
    options.onPage,
  );
  return finishPdf(table, options);
}

/**
 * Numbers the file-wide objects, then each page's content stream (from
 * `content`, which paints it) and page object in turn, then writes the
 * resources the pages used and the page tree. Gives the pages' content
 * stream numbers.
 */
export async function writePages(
  table: PdfObjectTable,
  resources: PdfResources,
  pages: readonly PdfPage[],
  deflate: Deflater | null,
  content: (page: PdfPage) => Uint8Array,
  onPage?: WritePdfOptions["onPage"],
): Promise<number[]> {
  for (let i = 0; i < RESOURCES; i++) table.alloc();
  const pageRefs: string[] = [];
  const contents: number[] = [];
  for (let i = 0; i < pages.length; i++) {
    const page = pages[i];
    // Painting numbers the resources a page uses first, before its own objects.
    const data = content(page);
    const contentNumber = table.alloc();
    contents.push(contentNumber);
    await table.stream(contentNumber, "", data, deflate);
    const pageNumber = table.alloc();
    table.set(
      pageNumber,
      pdfDict([
        "/Type /Page",
        `/Parent ${pdfRef(PAGE_TREE)}`,
        `/MediaBox [0 0 ${pdfNumber(page.width)} ${pdfNumber(page.height)}]`,
        `/Resources ${pdfRef(RESOURCES)}`,
        `/Contents ${pdfRef(contentNumber)}`,
      ]),
    );
    pageRefs.push(pdfRef(pageNumber));
    await onPage?.(i, pages.length);
  }
  await resources.write(deflate);
  table.set(RESOURCES, resources.dictionary());
  table.set(PAGE_TREE, pdfDict(["/Type /Pages", `/Kids [${pageRefs.join(" ")}]`, `/Count ${pages.length}`]));
  return contents;
}

/** The information dictionary, the metadata stream and the catalog after the pages, then the whole file. */
export async function finishPdf(
  table: PdfObjectTable,
  options: Pick<WritePdfOptions, "info" | "metadataXml">,
): Promise<Uint8Array> {
  const info = options.info ?? {};
  table.set(INFO, infoDictionary(info));
  let metadata = 0;
  if (options.metadataXml !== undefined) {
    metadata = table.alloc();
    await table.stream(metadata, "/Type /Metadata /Subtype /XML", encoder.encode(options.metadataXml), null);
  }
  const catalog = [
    "/Type /Catalog",
    `/Pages ${pdfRef(PAGE_TREE)}`,
    `/Lang (${documentLanguage(info.lang)})`,
    "/ViewerPreferences << /DisplayDocTitle true >>",
  ];
  if (metadata) catalog.push(`/Metadata ${pdfRef(metadata)}`);
  table.set(CATALOG, pdfDict(catalog));
  return table.serialize(CATALOG, INFO);
}

/** Refuses, with a `PdfWriteError`, pages or information no reader could open. */
export function checkRequest(pages: readonly PdfPage[], info: PdfInfo | undefined): void {
  if (pages.length === 0) throw new PdfWriteError("noPages", "A PDF file needs at least one page.");
  pages.forEach((page, i) => {
    for (const side of [page.width, page.height]) {
      if (!(side > 0 && side <= MAX_PAGE_SIDE)) {
        throw new PdfWriteError(
          "pageSize",
          `Page ${i + 1} is ${page.width} by ${page.height} points; each side must be above 0 and at most ${MAX_PAGE_SIDE}.`,
        );
      }
    }
  });
  const created = info?.creationDate;
  if (created !== undefined) {
    const year = created.getUTCFullYear();
    if (!(year >= 0 && year <= 9999))
      throw new PdfWriteError("creationDate", "The creation date is not a date a PDF file can hold.");
  }
}

function infoDictionary(info: PdfInfo): string {
  const entries: string[] = [];
  const texts: Array<[string, string | undefined]> = [
    ["Title", info.title],
    ["Author", info.author],
    ["Subject", info.subject],
    ["Keywords", info.keywords],
    ["Creator", info.creator],
    ["Producer", info.producer],
  ];
  for (const [key, value] of texts) if (value) entries.push(`/${key} ${pdfHexText(value)}`);
  entries.push(`/CreationDate ${pdfDate(info.creationDate ?? new Date())}`);
  // A key may appear once in a dictionary, so custom entries cannot stand in for the ones above.
  for (const [key, value] of Object.entries(info.custom ?? {})) {
    if (value && CUSTOM_KEY.test(key) && !STANDARD_INFO_KEYS.has(key)) entries.push(`/${key} ${pdfHexText(value)}`);
  }
  return pdfDict(entries);
}

/** The language tag with anything but ASCII letters, digits and "-" removed; "en" when nothing is left. */
export function documentLanguage(lang: string | undefined): string {
  const clean = (lang ?? "en").replace(/[^A-Za-z0-9-]/g, "");
  return clean || "en";
}
