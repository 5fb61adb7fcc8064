// System printing: the pages become PNG pictures placed in a hidden root of
// the interface's own page, and the web view's print command prints that
// page, so the system's print dialog and printer drivers do the rest. This
// is the one place print touches the page, through `SystemPrintPage`.
import { defaultCanvasFactory, encodePicture, type AnyCanvas, type CanvasFactory } from "../../render";
import type { PrintDocument } from "../pages/document";
import { renderPrintPage } from "../painter/paint";
import { throwIfCancelled, yieldToInterface } from "../core/cancel";
import { pagesToPrint, printPageRange, type PrintRange } from "./range";

/** The hidden root holding the page pictures while a print is pending. */
export const PRINT_ROOT_ID = "vq-print-root";
/** Set on the page's root element while a print is pending; the print stylesheet keys on it. */
export const PRINTING_CLASS = "vq-printing";

/** The page the pictures are printed from: the interface's own window unless a caller says otherwise. */
export interface SystemPrintPage {
  readonly document: Document;
  /** The web view's print command, told the size of the pages in points. */
  print(paper: { readonly width: number; readonly height: number }): void | Promise<void>;
  addEventListener(type: "afterprint", listener: () => void): void;
  removeEventListener(type: "afterprint", listener: () => void): void;
  readonly urls: { createObjectURL(blob: Blob): string; revokeObjectURL(url: string): void };
}

export interface SystemPrintOptions {
  /** 1-based page numbers over all documents joined; null or absent for every page. */
  readonly range?: { readonly from: number; readonly to: number } | null;
  readonly onProgress?: (done: number, total: number) => void;
  readonly signal?: AbortSignal;
  readonly page?: SystemPrintPage;
  readonly canvasFactory?: CanvasFactory;
}

export interface SystemPrintResult {
  /** Pages handed to the print command; 0 when there was nothing to print and no print ran. */
  readonly pages: number;
  readonly dpi: PrintRange["dpi"];
}

/** The cleanup of the print whose root is in the page; cleared by that cleanup. */
let pending: (() => void) | null = null;
/** The same cleanup once that print's command is being issued. */
let issued: (() => void) | null = null;

/**
 * Cleans up after a print the host says has ended (printed, cancelled in
 * the system's dialog, or failed): WebKitGTK sends no "afterprint" for a
 * print cancelled in its dialog. Only a print whose command was issued is
 * ended; one still being prepared is not the print that ended. Answers
 * whether a print was ended.
 */
export function endIssuedPrint(): boolean {
  if (!issued) return false;
  issued();
  return true;
}

/** The interface's own page, printed by `print` (the window's print() unless given). */
export function interfacePrintPage(print: SystemPrintPage["print"] = () => globalThis.print()): SystemPrintPage {
  return {
    document: globalThis.document,
    print,
    addEventListener: (type, listener) => globalThis.addEventListener(type, listener),
    removeEventListener: (type, listener) => globalThis.removeEventListener(type, listener),
    urls: URL,
  };
}

/**
 * Renders the pages a print of the range covers into PNG pictures, one
 * reused canvas at 300, 200 or 150 dpi by their count, yielding and
 * checking the signal between pages; then puts them into the hidden root
 * with the first document's page size and issues the print command.
 * Completes once the command was issued (or there was nothing to print).
 * The root, its style and the pictures stay until the page's "afterprint",
 * a failure or the next print; a cancel gives `JobCancelled` and a failure
 * is passed on, both after releasing everything made so far.
 */
export async function printWithSystem(
  documents: readonly PrintDocument[],
  options: SystemPrintOptions = {},
): Promise<SystemPrintResult> {
  pending?.();
  const total = documents.reduce((sum, doc) => sum + doc.pages.length, 0);
  const pages = pagesToPrint(documents, printPageRange(total, options.range ?? null));
  const { dpi } = printPageRange(pages.length);
  if (pages.length === 0) return { pages: 0, dpi };
  const page = options.page ?? interfacePrintPage();
  const urls = await renderPictures(pages, dpi, page.urls, options);
  await showAndPrint(documents[0], urls, page, options.signal);
  return { pages: pages.length, dpi };
}

async function renderPictures(
  pages: ReturnType<typeof pagesToPrint>,
  dpi: number,
  urlMaker: SystemPrintPage["urls"],
  options: SystemPrintOptions,
): Promise<string[]> {
  const urls: string[] = [];
  let canvas: AnyCanvas | undefined;
  try {
    for (const [i, { document: doc, index }] of pages.entries()) {
      throwIfCancelled(options.signal);
      canvas = renderPrintPage(doc, index, {
        scale: dpi / 72,
        canvasFactory: options.canvasFactory ?? defaultCanvasFactory,
        ...(canvas ? { canvas } : {}),
      });
      urls.push(urlMaker.createObjectURL(await encodePicture(canvas, "png")));
      options.onProgress?.(i + 1, pages.length);
      await yieldToInterface();
    }
    return urls;
  } catch (error) {
    urls.forEach((url) => urlMaker.revokeObjectURL(url));
    throw error;
  } finally {
    if (canvas) {
      canvas.width = 0;
      canvas.height = 0;
    }
  }
}

async function showAndPrint(
  first: PrintDocument,
  urls: readonly string[],
  page: SystemPrintPage,
  signal: AbortSignal | undefined,
): Promise<void> {
  // A print started while this one rendered has put its root in place meanwhile.
  pending?.();
  const doc = page.document;
  const width = `${(first.width / 72).toFixed(3)}in`;
  const height = `${(first.height / 72).toFixed(3)}in`;
  const style = doc.createElement("style");
  style.textContent = `@page { size: ${width} ${height}; margin: 0; }`;
  const root = doc.createElement("div");
  root.id = PRINT_ROOT_ID;
  root.setAttribute("aria-hidden", "true");
  let cleaned = false;
  const cleanup = () => {
    if (cleaned) return;
    cleaned = true;
    if (pending === cleanup) pending = null;
    if (issued === cleanup) issued = null;
    page.removeEventListener("afterprint", cleanup);
    doc.documentElement.classList.remove(PRINTING_CLASS);
    root.remove();
    style.remove();
    urls.forEach((url) => page.urls.revokeObjectURL(url));
  };
  pending = cleanup;
  doc.head.append(style);
  doc.body.append(root);
  try {
    for (const url of urls) {
      throwIfCancelled(signal);
      const image = doc.createElement("img");
      image.src = url;
      image.alt = "";
      image.decoding = "async";
      image.style.width = width;
      image.style.height = height;
      root.append(image);
      await image.decode();
    }
    throwIfCancelled(signal);
    page.addEventListener("afterprint", cleanup);
    doc.documentElement.classList.add(PRINTING_CLASS);
    // Issued from here on: the host may tell of its end before the command's own answer comes back.
    issued = cleanup;
    await page.print({ width: first.width, height: first.height });
  } catch (error) {
    cleanup();
    throw error;
  }
}
