// The test page in chromium: painted on a canvas by the canvas target and
// written as a PDF file by the PDF writer, both from the same fonts, for the
// end-to-end test that compares the two.
import { PrintCanvasTarget } from "../canvas/canvas-target";
import { printFontSetFromBytes } from "../fonts/print-fonts";
import { defaultDeflater } from "../pdf/deflate";
import { writePdf } from "../pdf/write-pdf";
import { chartSymbolPath } from "../symbols/symbol-paths";
import type { FontKey, PrintFontSet } from "../target";
import { paintTestPage, testPageDocument } from "./test-page";

const FILES: Record<FontKey, string> = { sans: "sans.ttf", sansBold: "sans-bold.ttf", mono: "mono.ttf", monoBold: "mono-bold.ttf" };

let fonts: PrintFontSet | undefined;

async function loadFonts(): Promise<void> {
  const bytes = await Promise.all(
    Object.entries(FILES).map(async ([key, file]) => [key, new Uint8Array(await (await fetch(file)).arrayBuffer())] as const),
  );
  fonts = printFontSetFromBytes(Object.fromEntries(bytes) as Record<FontKey, Uint8Array>);
}

function base64(bytes: Uint8Array): string {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

/** The page on a canvas: its size, its RGBA pixels and a PNG of it. */
async function drawCanvas(scale: number) {
  const document = testPageDocument(fonts!);
  const canvas = new OffscreenCanvas(Math.round(document.width * scale), Math.round(document.height * scale));
  const ctx = canvas.getContext("2d")!;
  paintTestPage(new PrintCanvasTarget(ctx, fonts!, { scale }), document);
  const pixels = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
  const png = new Uint8Array(await (await canvas.convertToBlob({ type: "image/png" })).arrayBuffer());
  return { width: canvas.width, height: canvas.height, rgba: base64(new Uint8Array(pixels.buffer)), png: base64(png) };
}

async function pdf(): Promise<string> {
  const document = testPageDocument(fonts!);
  const bytes = await writePdf([{ width: document.width, height: document.height, draw: (t) => paintTestPage(t, document) }], fonts!, {
    symbolPath: chartSymbolPath,
    deflate: defaultDeflater,
    info: { title: document.info.title, creationDate: new Date(Date.UTC(2026, 0, 2)) },
  });
  return base64(bytes);
}

Object.assign(globalThis, { printTest: { loadFonts, drawCanvas, pdf } });
