// Chart pictures on a real canvas: encoded bytes for the outside checkers,
// thumbnails, the canvas limits and the watermark layout with real text.
import { encodePicture, type PictureFormat } from "../picture/encode";
import { fitPictureSize, pictureSizes, renderChartPicture, type ChartPicture } from "../picture/picture";
import { drawWatermark, layoutWatermark, WATERMARK_POSITIONS, type WatermarkSettings } from "../picture/watermark";
import { librarySymbolProvider } from "../symbols/provider";
import type { RenderSource } from "../source/types";
import { randomChart } from "./random-chart";

function sampleChart(): RenderSource {
  const base = randomChart(30, 20, 6);
  const symbols = ["circle-filled", "star-five", "triangle-up-filled", "square-hollow", "dot-small", "heart-filled"];
  return { ...base, palette: base.palette.map((e, i) => ({ ...e, symbolId: symbols[i] })) };
}

async function bytesOf(blob: Blob): Promise<string> {
  const bytes = new Uint8Array(await blob.arrayBuffer());
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

const sizeOf = (p: ChartPicture) => ({
  width: p.width,
  height: p.height,
  downscaled: p.downscaled,
  margin: p.margin,
  cellPx: p.cellHeightPx,
});

/** The sample chart at each export size, encoded as PNG and JPEG; the thumbnail; the big chart at its limit. */
export async function pictureFiles(): Promise<{ name: string; base64: string; width: number; height: number }[]> {
  const source = sampleChart();
  const out: { name: string; base64: string; width: number; height: number }[] = [];
  for (const [size, cellPx] of Object.entries(pictureSizes)) {
    const p = renderChartPicture(source, {
      cellPx,
      mode: "blocksSymbols",
      symbols: librarySymbolProvider,
      center: "markers",
    });
    for (const format of ["png", "jpeg"] as PictureFormat[]) {
      const blob = await encodePicture(p.canvas, format, 0.9);
      out.push({
        name: `chart-${size}.${format === "png" ? "png" : "jpg"}`,
        base64: await bytesOf(blob),
        width: p.width,
        height: p.height,
      });
    }
  }
  const thumb = fitPictureSize(randomChart(400, 200, 12), { maxWidth: 256, maxHeight: 256 });
  out.push({
    name: "thumbnail-400x200.png",
    base64: await bytesOf(await encodePicture(thumb.canvas, "png")),
    width: thumb.width,
    height: thumb.height,
  });
  return out;
}

/** The 2000 × 2000 chart at 24 pixels a cell with centre markers: its size on a real canvas and whether it encodes. */
export async function bigPicture(): Promise<{ size: ReturnType<typeof sizeOf>; encoded: number }> {
  const p = renderChartPicture(randomChart(2000, 2000, 200), { cellPx: 24, center: "markers" });
  const blob = await encodePicture(p.canvas, "png");
  return { size: sizeOf(p), encoded: blob.size };
}

/**
 * The brand name at each position on a picture, drawn with real text: where
 * the layout put it and the box of pixels the drawing changed.
 */
export async function watermarkProbes(): Promise<
  {
    position: string;
    box: { x: number; y: number; w: number; h: number };
    ink: { x0: number; y0: number; x1: number; y1: number } | null;
    file?: string;
  }[]
> {
  const font = (size: number) => `600 ${size}px "IBM Plex Mono"`;
  const measure = (text: string, size: number): number => {
    const ctx = new OffscreenCanvas(1, 1).getContext("2d")!;
    ctx.font = font(size);
    return ctx.measureText(text).width;
  };
  const out = [];
  for (const position of WATERMARK_POSITIONS) {
    const picture = renderChartPicture(sampleChart(), { cellPx: 17, background: "transparent" });
    const settings: WatermarkSettings = { use: "name", position, opacity: 100, size: 30 };
    const layout = layoutWatermark(
      picture.width,
      picture.height,
      { logo: null, businessName: "Ada Yarns" },
      settings,
      measure,
    )!;
    // measure what the mark alone draws on an empty canvas of the same size
    const probe = new OffscreenCanvas(picture.width, picture.height);
    drawWatermark(probe, layout, {
      logo: () => {},
      text: (ctx, text, x, y, size) => {
        ctx.font = font(size);
        ctx.fillStyle = "#d81b60";
        ctx.fillText(text, x, y);
      },
    });
    const data = probe.getContext("2d")!.getImageData(0, 0, picture.width, picture.height).data;
    let ink: { x0: number; y0: number; x1: number; y1: number } | null = null;
    for (let i = 3; i < data.length; i += 4) {
      if (data[i] === 0) continue;
      const x = ((i - 3) / 4) % picture.width;
      const y = Math.floor((i - 3) / 4 / picture.width);
      ink = ink
        ? { x0: Math.min(ink.x0, x), y0: Math.min(ink.y0, y), x1: Math.max(ink.x1, x + 1), y1: Math.max(ink.y1, y + 1) }
        : { x0: x, y0: y, x1: x + 1, y1: y + 1 };
    }
    let file: string | undefined;
    if (position === "bottomRight" || position === "center") {
      const ctx = (picture.canvas as HTMLCanvasElement).getContext("2d")!;
      ctx.drawImage(probe, 0, 0);
      file = await bytesOf(await encodePicture(picture.canvas, "png"));
    }
    out.push({ position, box: layout.box, ink, file });
  }
  return out;
}
