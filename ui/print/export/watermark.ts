// The brand's watermark on a saved picture: laid out by the renderer for the
// picture's size and painted with the print fonts, so a business name sets
// exactly as it does on the pages.
import type { RgbaPicture } from "../../base/services/types";
import {
  defaultCanvasFactory,
  drawWatermark,
  encodePicture,
  getContext2d,
  layoutWatermark,
  type AnyCanvas,
  type WatermarkSettings,
  type WatermarkUse,
} from "../../render";
import { PrintCanvasTarget } from "../canvas/canvas-target";
import type { PrintFontSet } from "../fonts/print-fonts";
import { INK_COLORS } from "../core/ink";
import { pictureBytes } from "../pages/page-frame";
import { drawTextRun, measureTextRun } from "../text/print-text";

/** The brand as a picture's watermark: its name and decoded logo, with where and how strongly to draw it. */
export interface PictureWatermark extends WatermarkSettings {
  readonly businessName: string;
  readonly logo: RgbaPicture | null;
}

/** The name is set in the bold sans. */
const NAME_FONT = "sansBold";

/**
 * Paints the watermark on the picture's canvas (width × height pixels) and
 * gives the mark drawn, "logo" or "name"; null when nothing fits or there is
 * no 2D context to draw with.
 */
export function paintPictureWatermark(
  canvas: AnyCanvas,
  width: number,
  height: number,
  fonts: PrintFontSet,
  watermark: PictureWatermark,
): WatermarkUse | null {
  const { logo, businessName } = watermark;
  const layout = layoutWatermark(
    width,
    height,
    { logo: logo ? { width: logo.width, height: logo.height } : null, businessName },
    watermark,
    (text, size) => measureTextRun(fonts, text, NAME_FONT, size),
  );
  const drawn = drawWatermark(canvas, layout, {
    logo: (ctx, box) => {
      if (logo)
        new PrintCanvasTarget(ctx, fonts, { scale: 1 }).image(
          box.x,
          box.y,
          box.w,
          box.h,
          logo.width,
          logo.height,
          pictureBytes(logo.data),
        );
    },
    text: (ctx, text, x, y, size) =>
      drawTextRun(new PrintCanvasTarget(ctx, fonts, { scale: 1 }), fonts, text, x, y, NAME_FONT, size, INK_COLORS.ink),
  });
  return drawn && layout ? layout.mark : null;
}

/**
 * A PNG file with the watermark painted on it, and the mark drawn; the same
 * bytes and no mark when nothing could be placed.
 */
export async function watermarkPngFile(
  png: Uint8Array,
  fonts: PrintFontSet,
  watermark: PictureWatermark,
): Promise<{ readonly bytes: Uint8Array; readonly mark: WatermarkUse | null }> {
  const bitmap = await createImageBitmap(new Blob([png as BlobPart], { type: "image/png" }));
  const { width, height } = bitmap;
  const canvas = defaultCanvasFactory.create(width, height);
  try {
    getContext2d(canvas).drawImage(bitmap, 0, 0);
  } finally {
    bitmap.close();
  }
  const mark = paintPictureWatermark(canvas, width, height, fonts, watermark);
  if (!mark) return { bytes: png, mark };
  return { bytes: new Uint8Array(await (await encodePicture(canvas, "png")).arrayBuffer()), mark };
}
