// What the live renderer keeps of the finished look between frames: the
// finished-look renderer, the canvases of its tiles and of its reduced
// picture's levels, and the sizes of the zoom that the tiles follow.
import type { Rgb } from "../../base/vocabulary";
import type { FinishedLookRenderer } from "../finished/renderer";
import type { RgbaPicture } from "../raster/picture";
import { releaseCanvas, type AnyCanvas, type AnyContext2d } from "../tiles/canvas";

export interface TileCanvas {
  image: RgbaPicture;
  readonly canvas: AnyCanvas;
  readonly cellPx: number;
  readonly tx: number;
  readonly ty: number;
}

export interface MipCanvas {
  readonly image: RgbaPicture;
  readonly canvas: AnyCanvas;
  readonly ctx: AnyContext2d;
  version: number;
}

/** The finished look the renderer keeps between frames. */
export interface FinishedView {
  readonly renderer: FinishedLookRenderer;
  readonly minStitchPx: number;
  readonly backdrop: Rgb;
  /** The last cell size whose tiles were all drawn (0: none), the size aimed at and when it changed. */
  settled: number;
  target: number;
  zoomChangedAt: number;
  readonly tiles: Map<string, TileCanvas>;
  /** One canvas per level of the reduced picture. */
  readonly mips: Map<number, MipCanvas>;
}

export function releaseFinished(view: FinishedView | null): void {
  if (!view) return;
  for (const tile of view.tiles.values()) releaseCanvas(tile.canvas);
  view.tiles.clear();
  dropMipCanvases(view);
}

export function dropMipCanvases(view: FinishedView): void {
  for (const mip of view.mips.values()) releaseCanvas(mip.canvas);
  view.mips.clear();
}

/** Pixels held by the finished look's canvases. */
export function finishedCanvasPixels(view: FinishedView | null): number {
  if (!view) return 0;
  let pixels = 0;
  for (const tile of view.tiles.values()) pixels += tile.canvas.width * tile.canvas.height;
  for (const mip of view.mips.values()) pixels += mip.canvas.width * mip.canvas.height;
  return pixels;
}
