// What the print scenes in chromium share: the font files served beside
// them, base64 for handing bytes to the test, and a page painted on a canvas.
import { PrintCanvasTarget } from "../canvas/canvas-target";
import { printFontSetFromBytes } from "../fonts/print-fonts";
import type { FontKey, PrintTarget } from "../core/target";
import type { PrintFontSet } from "../fonts/print-fonts";

const FILES: Record<FontKey, string> = {
  sans: "sans.ttf",
  sansBold: "sans-bold.ttf",
  mono: "mono.ttf",
  monoBold: "mono-bold.ttf",
};

/** The four print fonts fetched from beside the scene. */
export async function loadSceneFonts(): Promise<PrintFontSet> {
  const bytes = await Promise.all(
    Object.entries(FILES).map(
      async ([key, file]) => [key, new Uint8Array(await (await fetch(file)).arrayBuffer())] as const,
    ),
  );
  return printFontSetFromBytes(Object.fromEntries(bytes) as Record<FontKey, Uint8Array>);
}

export function base64(bytes: Uint8Array): string {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

/** A page of width × height points painted on a canvas at `scale`: its size, its RGBA pixels and a PNG of it. */
export async function canvasPage(
  fonts: PrintFontSet,
  width: number,
  height: number,
  scale: number,
  paint: (target: PrintTarget) => void,
) {
  const canvas = new OffscreenCanvas(Math.round(width * scale), Math.round(height * scale));
  const ctx = canvas.getContext("2d")!;
  paint(new PrintCanvasTarget(ctx, fonts, { scale }));
  const pixels = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
  const png = new Uint8Array(await (await canvas.convertToBlob({ type: "image/png" })).arrayBuffer());
  return { width: canvas.width, height: canvas.height, rgba: base64(new Uint8Array(pixels.buffer)), png: base64(png) };
}
