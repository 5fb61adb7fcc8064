// Journals written by hand for the plan's and the frames' tests and the bench.
import type {
  CellsStep,
  JournalCellChange,
  JournalStart,
  JournalStep,
  PaletteEntry,
  PaletteKey,
  PaletteStep,
  TimelapseJournalV2,
  WholeStep,
} from "../../document";
import type { Rgb } from "../../base/vocabulary";
import { newRgbaImage } from "../../render";
import type { LogoVariant, VideoFonts, VideoOptions, VideoPicture } from "./options";

export function colour(key: number, rgb: Rgb = { r: (key * 53) % 256, g: (key * 101) % 256, b: (key * 29) % 256 }) {
  return { key: key as PaletteKey, name: `Colour ${key}`, abbrev: "", symbolId: "", order: key, rgb } as PaletteEntry;
}

export const palette = (...keys: number[]): PaletteEntry[] => keys.map((k) => colour(k));

export const cellsStep = (t: number, changes: JournalCellChange[]): CellsStep => ({ kind: "cells", t, changes });
export const paletteStep = (t: number, entries: PaletteEntry[]): PaletteStep => ({
  kind: "palette",
  t,
  palette: entries,
});

export function wholeStep(
  kind: WholeStep["kind"],
  t: number,
  cols: number,
  rows: number,
  cells: ArrayLike<number>,
  entries: PaletteEntry[],
): WholeStep {
  return { kind, t, cols, rows, cellAspect: 1, cells: Uint16Array.from(cells), palette: entries };
}

export const journal = (start: JournalStart | null, steps: JournalStep[]): TimelapseJournalV2 => ({
  version: 2,
  start,
  steps,
});

export const startOf = (cols: number, rows: number, entries: PaletteEntry[]): JournalStart => ({
  cols,
  rows,
  cellAspect: 1,
  palette: entries,
});

/** Indices of the cells of a w × h rectangle at (col, row) in a grid `cols` wide. */
export function rect(cols: number, col: number, row: number, w: number, h: number): number[] {
  const out: number[] = [];
  for (let r = row; r < row + h; r++) for (let c = col; c < col + w; c++) out.push(r * cols + c);
  return out;
}

/** The outline of that rectangle (its cells on the edges). */
export const outline = (cols: number, col: number, row: number, w: number, h: number): number[] =>
  rect(cols, col, row, w, h).filter((i) => {
    const c = i % cols;
    const r = Math.floor(i / cols);
    return c === col || c === col + w - 1 || r === row || r === row + h - 1;
  });

export const paint = (indices: readonly number[], key: number): JournalCellChange[] => indices.map((i) => [i, key]);

/**
 * A drag of a w × h block of `key` one column to the right per moment,
 * `moments` moments `gapMs` apart from `t`: each moment clears the block's
 * old left column and paints its new right column, and repaints the block.
 */
export function drag(cols: number, t: number, moments: number, gapMs: number, key: number, w = 3, h = 3): CellsStep[] {
  const out: CellsStep[] = [];
  for (let m = 0; m < moments; m++) {
    const changes: JournalCellChange[] = [];
    if (m > 0) for (let r = 0; r < h; r++) changes.push([r * cols + m - 1, 0]);
    changes.push(...paint(rect(cols, m, 0, w, h), key));
    out.push(cellsStep(t + m * gapMs, changes));
  }
  return out;
}

/**
 * A journal of `edits` recorded edits on a cols × rows chart: a start with
 * 12 colours, then strokes of a few cells each, 150 to 2,150 ms apart, with
 * a palette change now and then; the chart's colour grows as a picture of
 * bands, so the replay looks like a chart being stitched.
 */
export function recordedJournal(cols: number, rows: number, edits: number, seed = 7): TimelapseJournalV2 {
  let state = seed >>> 0;
  const random = () => {
    state = (Math.imul(state, 1_664_525) + 1_013_904_223) >>> 0;
    return state / 4_294_967_296;
  };
  const entries = palette(...Array.from({ length: 12 }, (_, i) => i + 1));
  const steps: JournalStep[] = [];
  let t = 1_700_000_000_000;
  const cells = cols * rows;
  for (let e = 0; e < edits; e++) {
    t += 150 + Math.floor(random() * 2_000);
    const at = Math.floor((e / edits) * cells);
    const changes: JournalCellChange[] = [];
    const size = 1 + Math.floor(random() * Math.max(1, (2 * cells) / edits));
    for (let k = 0; k < size; k++) {
      const index = (at + k) % cells;
      const col = index % cols;
      const row = Math.floor(index / cols);
      changes.push([index, 1 + ((Math.floor(col / 7) + Math.floor(row / 5)) % 12)]);
    }
    if (e % 97 === 50) steps.push(paletteStep(t, [...entries, colour(13)]));
    steps.push(cellsStep(t, changes));
  }
  return journal(startOf(cols, rows, entries), steps);
}

/** A logo of one colour, as a caller hands one in. */
export function solidLogo(width: number, height: number, rgb: Rgb): VideoPicture {
  return { width, height, rgba: newRgbaImage(width, height, rgb).data };
}

/** The product logo's four variants, each a block of its own colour. */
export const blockLogos = (width = 40, height = 20): Readonly<Record<LogoVariant, VideoPicture>> => ({
  black: solidLogo(width, height, { r: 0, g: 0, b: 0 }),
  white: solidLogo(width, height, { r: 255, g: 255, b: 255 }),
  color: solidLogo(width, height, { r: 176, g: 65, b: 62 }),
  reversed: solidLogo(width, height, { r: 240, g: 200, b: 200 }),
});

/** The options of a 15-second vertical video at 30 fps with both cards, at the preview's scale. */
export const videoOptions = (fonts: VideoFonts, extra: Partial<VideoOptions> = {}): VideoOptions => ({
  shape: "vertical",
  previewScale: 0.3,
  fps: 30,
  seconds: 15,
  holdSeconds: 1.5,
  endCardSeconds: 1.5,
  marrowlaceCardSeconds: 1.5,
  speed: "speedsUp",
  look: "colors",
  brand: { businessName: "Thistle & Loop", logo: null },
  marrowlaceLogos: blockLogos(),
  previewLabel: "",
  fonts,
  ...extra,
});
