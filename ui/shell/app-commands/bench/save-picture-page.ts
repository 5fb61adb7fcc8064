// For the render benchmark's page: File > Save picture's drawing of a chart's
// finished look (the picture worker, then the PNG), timed, with the longest
// task of the interface thread meanwhile (the gaps of a timer; the page marks
// "save-picture-start" and "save-picture-end" for a trace's thread time).
import { watchThread } from "../../../bench-support/thread-probe";
import { createPattern, type PaletteKey } from "../../../document";
import { FINISHED_REDESIGN_DEFAULT, finishedPictureOptions } from "../../../print";
import type { RenderSource } from "../../../render";
import { drawFinishedLookPicture, pictureCellPx } from "../save-picture";

export interface SavePictureRun {
  readonly ms: number;
  readonly longestTaskMs: number;
  readonly bytes: number;
  readonly width: number;
  readonly height: number;
}

/** Draws the finished look's picture of the chart as Save picture does and reports it. */
export async function runSavePicture(source: RenderSource): Promise<SavePictureRun> {
  const { cols, rows, cellAspect } = source.grid;
  const palette = source.palette.map((entry, order) => ({
    key: entry.key as PaletteKey,
    name: `Colour ${entry.key}`,
    abbrev: `C${entry.key}`,
    rgb: entry.rgb,
    symbolId: "",
    order,
  }));
  const pattern = {
    ...createPattern({ craft: source.craft ?? "crossStitch", cols, rows, palette }),
    cells: source.cells,
  };
  const stop = watchThread();
  performance.mark("save-picture-start");
  const start = performance.now();
  const png = await drawFinishedLookPicture(
    pattern,
    pictureCellPx(cols, rows, cellAspect),
    finishedPictureOptions(FINISHED_REDESIGN_DEFAULT),
  );
  const ms = performance.now() - start;
  performance.mark("save-picture-end");
  const longestTaskMs = stop();
  // the PNG's header chunk holds its width and height, big-endian
  const header = new DataView(png.buffer, png.byteOffset, 24);
  return { ms, longestTaskMs, bytes: png.length, width: header.getUint32(16), height: header.getUint32(20) };
}
