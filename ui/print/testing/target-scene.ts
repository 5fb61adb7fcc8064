// The test page in chromium: painted on a canvas by the canvas target and
// written as a PDF file by the PDF writer, both from the same fonts, for the
// end-to-end test that compares the two.
import { CHART_SYMBOLS } from "../../render";
import { PrintCanvasTarget } from "../canvas/canvas-target";
import { defaultDeflater } from "../pdf/deflate";
import { writePdf } from "../pdf/write-pdf";
import { chartSymbolPath } from "../symbols/symbol-paths";
import type { PrintFontSet } from "../fonts/print-fonts";
import { base64, canvasPage, loadSceneFonts } from "./scene-support";
import { paintTestPage, testPageDocument } from "./test-page";

let fonts: PrintFontSet | undefined;

async function loadFonts(): Promise<void> {
  fonts = await loadSceneFonts();
}

/** The page on a canvas. */
function drawCanvas(scale: number) {
  const document = testPageDocument(fonts!);
  return canvasPage(fonts!, document.width, document.height, scale, (target) => paintTestPage(target, document));
}

async function pdf(): Promise<string> {
  const document = testPageDocument(fonts!);
  const bytes = await writePdf(
    [{ width: document.width, height: document.height, draw: (t) => paintTestPage(t, document) }],
    fonts!,
    {
      symbolPath: chartSymbolPath,
      deflate: defaultDeflater,
      info: { title: document.info.title, creationDate: new Date(Date.UTC(2026, 0, 2)) },
    },
  );
  return base64(bytes);
}

const SYMBOL_PX = 96;

/** The symbol's coverage: one alpha byte per pixel of a SYMBOL_PX square. */
function coverage(draw: (ctx: OffscreenCanvasRenderingContext2D) => void): Uint8Array {
  const canvas = new OffscreenCanvas(SYMBOL_PX, SYMBOL_PX);
  const ctx = canvas.getContext("2d")!;
  draw(ctx);
  const rgba = ctx.getImageData(0, 0, SYMBOL_PX, SYMBOL_PX).data;
  return Uint8Array.from({ length: SYMBOL_PX * SYMBOL_PX }, (_, i) => rgba[i * 4 + 3]);
}

/**
 * Every library symbol as the browser reads its SVG path data and as print
 * draws its parsed outline: per symbol, the pixels whose coverage differs by
 * more than half, and the pixels either covers.
 */
function symbolAgreement() {
  return CHART_SYMBOLS.map((symbol, index) => {
    const browser = coverage((ctx) => {
      ctx.scale(SYMBOL_PX / 100, SYMBOL_PX / 100);
      ctx.fill(new Path2D(symbol.d), "evenodd");
    });
    const printed = coverage((ctx) =>
      new PrintCanvasTarget(ctx, fonts!, { scale: 1 }).symbol(index, 0, 0, SYMBOL_PX, { r: 0, g: 0, b: 0 }),
    );
    let differing = 0;
    let covered = 0;
    for (let i = 0; i < browser.length; i++) {
      if (Math.abs(browser[i] - printed[i]) > 128) differing++;
      if (browser[i] > 128 || printed[i] > 128) covered++;
    }
    return { id: symbol.id, differing, covered };
  });
}

Object.assign(globalThis, { printTest: { loadFonts, drawCanvas, pdf, symbolAgreement } });
