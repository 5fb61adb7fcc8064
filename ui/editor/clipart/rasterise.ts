import type { RgbaPicture } from "../../photo";

export const RASTERISE_FAILED = "Clip art SVG failed to rasterize.";
export const NO_CANVAS_CONTEXT = "Clip art rasterize: 2D canvas context unavailable.";

/**
 * The drawing as pixels: loaded as an image, scaled so its longer natural
 * side becomes `side` (a side of 0 counts as `side`), drawn on a cleared
 * canvas and read back.
 */
export async function rasteriseSvg(svg: string, side = 256): Promise<RgbaPicture> {
  const image = new Image();
  const url = URL.createObjectURL(new Blob([svg], { type: "image/svg+xml" }));
  try {
    await new Promise<void>((resolve, reject) => {
      image.onload = () => resolve();
      image.onerror = () => reject(new Error(RASTERISE_FAILED));
      image.src = url;
    });
  } finally {
    URL.revokeObjectURL(url);
  }
  const natural = Math.max(image.naturalWidth || side, image.naturalHeight || side);
  const scale = side / natural;
  const width = Math.max(1, Math.round((image.naturalWidth || side) * scale));
  const height = Math.max(1, Math.round((image.naturalHeight || side) * scale));
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d");
  if (!context) throw new Error(NO_CANVAS_CONTEXT);
  context.clearRect(0, 0, width, height);
  context.drawImage(image, 0, 0, width, height);
  return { width, height, data: context.getImageData(0, 0, width, height).data };
}
