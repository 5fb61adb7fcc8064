import type { RenderSource } from "../source/types";
import { releaseCanvas, type CanvasFactory } from "../tiles/canvas";
import { encodePicture } from "./encode";
import { fitPictureSize } from "./picture";

/** Side of the box chart thumbnails are fitted into. */
export const THUMBNAIL_SIZE = 256;

/**
 * The thumbnail stored in chart files: the whole chart in plain colour blocks
 * fitted into 256 × 256 (a staggered grid may stick out half a cell), no grid
 * and no border, the default theme, as PNG bytes.
 */
export async function renderChartThumbnail(
  source: RenderSource,
  options: { canvasFactory?: CanvasFactory } = {},
): Promise<Uint8Array> {
  const picture = fitPictureSize(source, {
    maxWidth: THUMBNAIL_SIZE,
    maxHeight: THUMBNAIL_SIZE,
    mode: "blocks",
    canvasFactory: options.canvasFactory,
  });
  try {
    const blob = await encodePicture(picture.canvas, "png");
    return new Uint8Array(await blob.arrayBuffer());
  } finally {
    releaseCanvas(picture.canvas);
  }
}
