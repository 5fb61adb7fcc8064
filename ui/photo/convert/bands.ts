/**
 * The pixel passes of a photo conversion (area sampling, line detection and
 * line forcing) split into bands of whole cell rows, so that band workers
 * can run them side by side. Each band reads its own pixel rows and, for the
 * thin test, the rows half a cell above and below; the parts are put
 * together in band order and the tallies added (whole numbers, so exact in
 * any order), which gives the cells the conversion on one thread gives.
 */
import type { Rgb } from "../../base/vocabulary";
import { pixelWords } from "../../base/pixel-words";
import { normaliseCrop, cellSpans, cropToPixels, placeApplies } from "../picture/geometry";
import { rowSums, sampleCellRow } from "../picture/sample";
import { applyTone, type ToneSettings } from "../picture/tone";
import { runSteps, type PixelRect, type SampledGrid } from "../types";
import {
  addTallies,
  bandStarts,
  forceLineBand,
  lineColorOfTally,
  lineTallier,
  type LineTally,
  type PixelRows,
} from "./line-color";
import type { ConversionSettings } from "./settings";

/** What the pixel passes of a conversion sample: the crop's pixel rectangle, the placed picture's cells, and whether the line colour is looked for. */
export interface PassGrid {
  readonly rect: PixelRect;
  readonly cols: number;
  readonly rows: number;
  readonly lines: boolean;
}

/** The pixel passes' grid of a photo conversion of a width × height picture with these settings (their crop as the run made it). */
export function passGrid(width: number, height: number, s: ConversionSettings): PassGrid {
  const place = placeApplies(s.place, s.cols, s.rows) ? s.place : null;
  return {
    rect: cropToPixels(normaliseCrop(s.crop), width, height),
    cols: place ? place.cols : s.cols,
    rows: place ? place.rows : s.rows,
    lines: s.closeLines !== false,
  };
}

/** One band: cell rows `r0` to `r1`, the pixel rows `from` to `to` it tallies, and the rows `top` to `bottom` it reads. */
export interface Band {
  readonly r0: number;
  readonly r1: number;
  readonly from: number;
  readonly to: number;
  readonly top: number;
  readonly bottom: number;
}

/** The cell rows split into at most `count` bands of nearly equal size, top to bottom; never an empty band. */
export function planBands({ rect, rows }: PassGrid, count: number): Band[] {
  const spans = cellSpans(rows, rect.y, rect.height);
  const starts = bandStarts(rect, rows);
  const sy = Math.max(1, Math.floor(rect.height / rows / 2));
  const y1 = rect.y + rect.height;
  const n = Math.max(1, Math.min(count, rows));
  return Array.from({ length: n }, (_, i) => {
    const r0 = Math.floor((i * rows) / n);
    const r1 = Math.floor(((i + 1) * rows) / n);
    const from = starts[r0];
    const to = starts[r1];
    return {
      r0,
      r1,
      from,
      to,
      top: Math.min(spans[r0 * 2], Math.max(rect.y, from - sy)),
      bottom: Math.max(spans[(r1 - 1) * 2 + 1], Math.min(y1, to + sy)),
    };
  });
}

/** The pixels a band worker is handed: RGBA rows from `top` on (the whole picture, or a copy of the band's rows). */
export interface BandPixels {
  readonly width: number;
  readonly top: number;
  readonly data: Uint8ClampedArray | Uint8Array;
}

/** The work of one band. */
export interface BandJob {
  readonly grid: PassGrid;
  readonly band: Band;
  readonly tone: ToneSettings;
  readonly pixels: BandPixels;
}

/** What one band answers first: its cells' colours and opacity, and its line tally when the line colour is looked for. */
export interface BandPart {
  readonly rgb: Uint8Array;
  readonly alpha: Uint8Array;
  readonly tally: LineTally | null;
}

/** What a band keeps for forcing the line colour once the bands' tallies have found it. */
export interface BandKept {
  readonly job: BandJob;
  readonly pixels: PixelRows;
  readonly darkPixels: Uint16Array | Int32Array | null;
}

/** The band's pixel rows, through the tone curve when it changes them. */
function bandRows({ band, tone, pixels }: BandJob): PixelRows {
  const { width, top, data } = pixels;
  const rows = {
    width,
    height: band.bottom - band.top,
    data: data.subarray((band.top - top) * width * 4, (band.bottom - top) * width * 4),
  };
  const toned = runSteps(applyTone(rows as { width: number; height: number; data: Uint8ClampedArray }, tone));
  return { words: pixelWords(toned), width, top: band.top };
}

/**
 * A band's sampling and line tally, a row of cells at a time: the tally
 * reads each pixel row while the sampling has just brought it into the
 * cache, so the band's pixels come from memory once, not twice (with all
 * workers reading at once, memory is what the passes wait for).
 */
export function runBand(job: BandJob): { part: BandPart; kept: BandKept } {
  const { grid, band } = job;
  const { rect, cols, rows } = grid;
  const pixels = bandRows(job);
  const colSpans = cellSpans(cols, rect.x, rect.width);
  const rowSpans = cellSpans(rows, rect.y - pixels.top, rect.height);
  const cells = (band.r1 - band.r0) * cols;
  const rgb = new Uint8Array(cells * 3);
  const alpha = new Uint8Array(cells);
  const sums = rowSums(cols);
  const lines = grid.lines ? lineTallier(pixels, rect, cols, rows, band) : null;
  const starts = bandStarts(rect, rows);
  for (let row = band.r0; row < band.r1; row++) {
    sampleCellRow(pixels.words, pixels.width, colSpans, rowSpans, row, (row - band.r0) * cols, rgb, alpha, sums);
    lines?.run(starts[row + 1]);
  }
  return {
    part: { rgb, alpha, tally: lines && lines.result.tally },
    kept: { job, pixels, darkPixels: lines && lines.result.darkPixels },
  };
}

/** The cells of a kept band that the line colour takes (protection left to the conversion). */
export function forceBand({ job, pixels, darkPixels }: BandKept, line: Rgb): Uint8Array {
  const { rect, cols, rows } = job.grid;
  return forceLineBand(pixels, rect, cols, rows, job.band, line, darkPixels);
}

/** The bands' parts in band order as the sampled grid, and the line colour their tallies show. */
export function combineBands(grid: PassGrid, parts: readonly BandPart[]): { grid: SampledGrid; line: Rgb | null } {
  const { cols, rows } = grid;
  const rgb = new Uint8Array(cols * rows * 3);
  const alpha = new Uint8Array(cols * rows);
  let at = 0;
  for (const part of parts) {
    rgb.set(part.rgb, at * 3);
    alpha.set(part.alpha, at);
    at += part.alpha.length;
  }
  const line = grid.lines ? lineColorOfTally(addTallies(parts.map((p) => p.tally!))) : null;
  return { grid: { cols, rows, rgb, alpha }, line };
}

/** The bands' line-forced flags in band order. */
export function joinForced(grid: PassGrid, forced: readonly Uint8Array[]): Uint8Array {
  const all = new Uint8Array(grid.cols * grid.rows);
  let at = 0;
  for (const f of forced) {
    all.set(f, at);
    at += f.length;
  }
  return all;
}

/**
 * The pixel passes worked out ahead, handed to the conversion through its
 * hooks: the sampled grid, and the line colour with the cells it takes
 * (protection not yet applied), null when none was found or looked for.
 */
export interface PixelPasses {
  readonly grid: SampledGrid;
  readonly line: { readonly rgb: Rgb; readonly forced: Uint8Array } | null;
}
