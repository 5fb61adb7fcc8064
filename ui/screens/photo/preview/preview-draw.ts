// The chart preview's geometry and drawing: the size it is shown at (the
// grid fitted into its pane, times a zoom step), the canvas behind it (at
// most one pixel per cell, within the canvas limits), and the drawing, done
// in strips of rows that give way to the interface between them.
import { TimeSlices } from "../../../base/macrotask";
import type { ConversionResult } from "../../../photo";

/** The zoom factors of the preview, fitted first. */
export const ZOOM_STEPS: readonly number[] = [1, 1.5, 2, 3, 4, 6, 8];
/** Room kept around the fitted preview inside its pane, in CSS pixels. */
export const PANE_MARGIN = 16;
/** Before the pane is measured, a canvas of this many pixels on the grid's longer side at most. */
export const UNMEASURED_SIDE = 512;
/** The largest preview canvas: a side and an area. */
export const PREVIEW_MAX_SIDE = 4096;
export const PREVIEW_MAX_AREA = 16_000_000;
/** Rows of canvas pixels a strip draws: the drawing may give way after each. */
export const STRIP_ROWS = 16;
/** Drawing between two yields to the interface, in milliseconds: a small chart is drawn in one task. */
export const DRAW_SLICE_MS = 12;

/**
 * The yield between the strips of one drawing: to the next task (a
 * zero-delay timer by default) once the drawing has run a slice since the
 * last. A yield after every strip would make even a small chart wait for
 * dozens of timers.
 */
export function stripYield(
  nextTask: () => Promise<void> = () => new Promise((resolve) => setTimeout(resolve, 0)),
): () => Promise<void> {
  const slices = new TimeSlices({ sliceMs: DRAW_SLICE_MS, yieldToEvents: nextTask });
  slices.begin();
  return () => slices.pause();
}

export const zoomIn = (zoom: number): number => ZOOM_STEPS.find((z) => z > zoom) ?? ZOOM_STEPS[ZOOM_STEPS.length - 1];
export const zoomOut = (zoom: number): number => [...ZOOM_STEPS].reverse().find((z) => z < zoom) ?? ZOOM_STEPS[0];

export interface Size {
  readonly width: number;
  readonly height: number;
}

/** The preview's size in CSS pixels: the grid, widened by the cell aspect, fitted into the pane less its margin, times the zoom. */
export function displaySize(cols: number, rows: number, cellAspect: number, pane: Size, zoom: number): Size {
  const wide = cols * cellAspect;
  const fit = Math.max(0, Math.min((pane.width - PANE_MARGIN) / wide, (pane.height - PANE_MARGIN) / rows));
  return { width: wide * fit * zoom, height: rows * fit * zoom };
}

/** Unmeasured, the changed-stitches view draws at most this many pixels a cell. */
export const UNMEASURED_CELL_PX = 6;

/**
 * The canvas behind the preview: one pixel per cell, fewer when the shown
 * size in device pixels is smaller than the grid (or, unmeasured, when the
 * grid is over 512 on a side), and never past the canvas limits. The
 * changed-stitches view (`atDisplay`) draws at the shown size in device
 * pixels instead (unmeasured: up to 6 pixels a cell), so its cells can be
 * outlined.
 */
export function canvasSize(
  cols: number,
  rows: number,
  shown: Size | null,
  pixelRatio: number,
  atDisplay = false,
): Size {
  const wanted =
    atDisplay && shown
      ? { width: shown.width * pixelRatio, height: shown.height * pixelRatio }
      : {
          width: cols * perCell(cols, rows, shown, pixelRatio, atDisplay),
          height: rows * perCell(cols, rows, shown, pixelRatio, atDisplay),
        };
  const cap = Math.min(
    1,
    PREVIEW_MAX_SIDE / wanted.width,
    PREVIEW_MAX_SIDE / wanted.height,
    Math.sqrt(PREVIEW_MAX_AREA / (wanted.width * wanted.height)),
  );
  return { width: Math.max(1, Math.floor(wanted.width * cap)), height: Math.max(1, Math.floor(wanted.height * cap)) };
}

/** Pixels a cell when the canvas keeps the grid's shape. */
function perCell(cols: number, rows: number, shown: Size | null, pixelRatio: number, atDisplay: boolean): number {
  if (shown) return Math.min(1, (shown.width * pixelRatio) / cols, (shown.height * pixelRatio) / rows);
  return Math.min(atDisplay ? UNMEASURED_CELL_PX : 1, UNMEASURED_SIDE / Math.max(cols, rows));
}

/**
 * The RGBA pixels of the chart's rows from..to (exclusive), one per cell;
 * empty cells and keys past the colours stay transparent. Each colour is
 * packed once and the cells are written as 32-bit words.
 */
export function chartPixels(chart: ConversionResult, from = 0, to = chart.rows): Uint8ClampedArray<ArrayBuffer> {
  const words = new Uint32Array(chart.cols * (to - from));
  const packed = new Uint32Array(chart.colors.length + 1);
  const one = new Uint8ClampedArray(packed.buffer);
  chart.colors.forEach((color, i) => one.set([color.rgb.r, color.rgb.g, color.rgb.b, 255], (i + 1) * 4));
  const cells = chart.cells;
  const start = from * chart.cols;
  for (let i = 0; i < words.length; i++) words[i] = packed[cells[start + i]] ?? 0;
  return new Uint8ClampedArray(words.buffer);
}

/** What a strip drawing writes to: a canvas context's drawing calls. */
export interface StripTarget {
  putImageData(data: ImageData, dx: number, dy: number): void;
  drawImage(
    image: CanvasImageSource,
    sx: number,
    sy: number,
    sw: number,
    sh: number,
    dx: number,
    dy: number,
    dw: number,
    dh: number,
  ): void;
  clearRect(x: number, y: number, width: number, height: number): void;
}

/** The grid being drawn: its size and the pixels of a run of its rows. */
export interface GridPixels {
  readonly cols: number;
  readonly rows: number;
  pixels(from: number, to: number): ImageData;
}

/** A converted chart as the grid a preview draws. */
export const chartGrid = (chart: ConversionResult): GridPixels => ({
  cols: chart.cols,
  rows: chart.rows,
  pixels: (from, to) => new ImageData(chartPixels(chart, from, to), chart.cols, to - from),
});

/** A canvas of one pixel per cell that a scaled drawing copies from, filled as the strips need its rows. */
export interface WholeGrid {
  readonly image: CanvasImageSource;
  put(data: ImageData, row: number): void;
}

/** The whole grid's canvas. */
export function wholeGrid(cols: number, rows: number): WholeGrid {
  const image = document.createElement("canvas");
  image.width = cols;
  image.height = rows;
  const context = image.getContext("2d");
  return { image, put: (data, row) => context?.putImageData(data, 0, row) };
}

/**
 * Draws the grid onto a canvas of `size`, STRIP_ROWS rows at a time,
 * awaiting `yieldNow` between strips, so neither the pixels nor the drawing
 * of a large grid is one long task. Answers false when `current` turned
 * false (a newer drawing started), leaving the rest undrawn. A grid at the
 * canvas's own size is put strip by strip; a larger one is scaled down from
 * the whole grid's canvas, into which each strip first puts the rows it reads.
 */
export async function drawInStrips(
  target: StripTarget,
  grid: GridPixels,
  size: Size,
  makeWhole: () => WholeGrid,
  yieldNow: () => Promise<void>,
  current: () => boolean,
): Promise<boolean> {
  const same = size.width === grid.cols && size.height === grid.rows;
  let whole: WholeGrid | null = null;
  let filled = 0;
  for (let y = 0; y < size.height; y += STRIP_ROWS) {
    if (!current()) return false;
    const rows = Math.min(STRIP_ROWS, size.height - y);
    if (same) target.putImageData(grid.pixels(y, y + rows), 0, y);
    else {
      whole ??= makeWhole();
      const sy = (y * grid.rows) / size.height;
      const sh = (rows * grid.rows) / size.height;
      // Smoothing reads a row past the strip's own.
      const need = Math.min(grid.rows, Math.ceil(sy + sh) + 1);
      if (need > filled) whole.put(grid.pixels(filled, need), filled);
      filled = Math.max(filled, need);
      // Drawing blends with what is there: the strip is cleared so empty cells stay empty.
      target.clearRect(0, y, size.width, rows);
      target.drawImage(whole.image, 0, sy, grid.cols, sh, 0, y, size.width, rows);
    }
    if (y + STRIP_ROWS < size.height) await yieldNow();
  }
  return current();
}

/** The ink changed stitches are marked in. */
export const CHANGED_INK = Object.freeze({ r: 24, g: 24, b: 32 });
/** How far an unchanged stitch's colour goes towards white. */
export const SOFTENED = 0.65;
/** From this many pixels a cell, changed stitches are outlined; below it they are inked in. */
export const OUTLINE_MIN_CELL_PX = 3;

/** How changed stitches are marked on a canvas of `size`: outlined where a cell has room, else inked. */
export const changedLook = (cols: number, rows: number, size: Size): "outline" | "ink" =>
  Math.min(size.width / cols, size.height / rows) >= OUTLINE_MIN_CELL_PX ? "outline" : "ink";

/**
 * Rows `from`..`to` of the chart as RGBA with every stitch tidying left
 * alone softened towards white, and the changed ones (set bytes of
 * `changed`) in ink, or in their own colour when they are to be outlined;
 * empty cells stay transparent.
 */
export function changedPixels(
  chart: ConversionResult,
  changed: Uint8Array,
  from = 0,
  to = chart.rows,
  ink = true,
): Uint8ClampedArray<ArrayBuffer> {
  const out = chartPixels(chart, from, to);
  const start = from * chart.cols;
  for (let i = 0; i < out.length / 4; i++) {
    if (out[i * 4 + 3] === 0) continue;
    if (!changed[start + i])
      for (let k = 0; k < 3; k++) out[i * 4 + k] += Math.round((255 - out[i * 4 + k]) * SOFTENED);
    else if (ink) out.set([CHANGED_INK.r, CHANGED_INK.g, CHANGED_INK.b], i * 4);
  }
  return out;
}

/** The chart's grid with its changed stitches marked (inked, or left in colour for outlining). */
export const changedGrid = (chart: ConversionResult, changed: Uint8Array, ink = true): GridPixels => ({
  cols: chart.cols,
  rows: chart.rows,
  pixels: (from, to) => new ImageData(changedPixels(chart, changed, from, to, ink), chart.cols, to - from),
});

/** What an outline drawing writes to: a canvas context's path calls. */
export interface OutlineTarget {
  lineWidth: number;
  strokeStyle: string | CanvasGradient | CanvasPattern;
  beginPath(): void;
  rect(x: number, y: number, width: number, height: number): void;
  stroke(): void;
}

/** The light line inside a changed cell's outline, so that dark cells show theirs too. */
export const CHANGED_HALO = "rgb(255, 255, 255)";

/**
 * Outlines the changed cells on a canvas of `size`: an ink line inside each
 * cell's edge and, where the cell has room for it, a light one within that,
 * one path each for every STRIP_ROWS rows of cells, awaiting `yieldNow`
 * between strips. Answers false when `current` turned false.
 */
export async function outlineChanged(
  target: OutlineTarget,
  changed: Uint8Array,
  cols: number,
  rows: number,
  size: Size,
  yieldNow: () => Promise<void>,
  current: () => boolean,
): Promise<boolean> {
  const cw = size.width / cols;
  const ch = size.height / rows;
  const line = Math.max(1, Math.round(Math.min(cw, ch) / 8));
  // Ink on the cell's edge, then the light line one line further in.
  const rings = Math.min(cw, ch) >= 5 * line ? [0, line] : [0];
  const inks = [`rgb(${CHANGED_INK.r}, ${CHANGED_INK.g}, ${CHANGED_INK.b})`, CHANGED_HALO];
  target.lineWidth = line;
  for (let row = 0; row < rows; row += STRIP_ROWS) {
    if (!current()) return false;
    rings.forEach((inset, ring) => {
      const edge = inset + line / 2;
      target.strokeStyle = inks[ring];
      target.beginPath();
      for (let y = row; y < Math.min(rows, row + STRIP_ROWS); y++)
        for (let x = 0; x < cols; x++)
          if (changed[y * cols + x]) target.rect(x * cw + edge, y * ch + edge, cw - 2 * edge, ch - 2 * edge);
      target.stroke();
    });
    if (row + STRIP_ROWS < rows) await yieldNow();
  }
  return current();
}
