import type { RgbaPicture } from "../types";

/** A chart drawn straight onto a white picture, for the counting and pipeline tests. */
export interface SyntheticChart {
  readonly cols: number;
  readonly rows: number;
  /** Cell side in pixels. */
  readonly cell: number;
  /** Picture margin around the grid in pixels. */
  readonly margin: number;
  /** Grey of the thin lines (255: invisible) and their half width. */
  readonly thin?: number;
  readonly thinHalf?: number;
  /** Heavy lines every `heavyEvery` cells (0: none), grey and half width. */
  readonly heavyEvery?: number;
  readonly heavy?: number;
  readonly heavyHalf?: number;
  /** Horizontal lines bow down by this many pixels in the middle. */
  readonly bow?: number;
  /** Grey of a cell (row, col), 255 for paper. */
  readonly fill?: (row: number, col: number) => number;
  /** Per-pixel noise of up to this many grey levels either way, inside the grid. */
  readonly noise?: number;
  /** Light falling off down the page: the bottom row keeps 1 - shade of its brightness. */
  readonly shade?: number;
  /** Background outside the page (the page is the grid plus the margin). */
  readonly table?: { readonly border: number; readonly grey: number };
}

/** The grid's horizontal line r at picture column x (with the bow). */
export function syntheticRowLine(chart: SyntheticChart, r: number, x: number): number {
  const origin = chart.margin + (chart.table?.border ?? 0);
  const width = chart.cols * chart.cell;
  const t = Math.min(1, Math.max(0, (x - origin) / width));
  return origin + r * chart.cell + (chart.bow ?? 0) * 4 * t * (1 - t);
}

export function syntheticColumnLine(chart: SyntheticChart, c: number): number {
  return chart.margin + (chart.table?.border ?? 0) + c * chart.cell;
}

/** The picture: lines are centred on continuous positions (pixel i spans [i, i + 1)). */
export function drawSynthetic(chart: SyntheticChart): RgbaPicture {
  const border = chart.table?.border ?? 0;
  const width = chart.cols * chart.cell + 2 * (chart.margin + border);
  const height = chart.rows * chart.cell + 2 * (chart.margin + border) + Math.ceil(chart.bow ?? 0);
  const data = new Uint8ClampedArray(width * height * 4);
  const thinHalf = chart.thinHalf ?? 0.7;
  const heavyHalf = chart.heavyHalf ?? 1.6;
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const px = x + 0.5;
      const py = y + 0.5;
      let v = 255;
      const inTable = border > 0 && (x < border || y < border || x >= width - border || y >= height - border);
      if (inTable) v = chart.table!.grey;
      else {
        const gx = (px - syntheticColumnLine(chart, 0)) / chart.cell;
        const top = syntheticRowLine(chart, 0, px);
        const gy = (py - top) / chart.cell;
        const inside = gx >= 0 && gx <= chart.cols && gy >= 0 && gy <= chart.rows;
        if (inside) {
          const c = Math.min(chart.cols - 1, Math.floor(gx));
          const r = Math.min(chart.rows - 1, Math.floor(gy));
          v = chart.fill?.(r, c) ?? 255;
          if (chart.noise) v += ((((x * 2654435761) ^ (y * 40503)) >>> 7) % (2 * chart.noise + 1)) - chart.noise;
          const lineX = Math.round(gx);
          const lineY = Math.round(gy);
          const dx = Math.abs(gx - lineX) * chart.cell;
          const dy = Math.abs(gy - lineY) * chart.cell;
          const every = chart.heavyEvery ?? 0;
          const heavyX = (every > 0 && lineX % every === 0) || lineX === 0 || lineX === chart.cols;
          const heavyY = (every > 0 && lineY % every === 0) || lineY === 0 || lineY === chart.rows;
          if (dx < thinHalf || dy < thinHalf) v = Math.min(v, chart.thin ?? 90);
          if ((heavyX && dx < heavyHalf) || (heavyY && dy < heavyHalf)) v = chart.heavy ?? 0;
        }
      }
      if (chart.shade) v *= 1 - (chart.shade * y) / (height - 1);
      data.set([v, v, v, 255], (y * width + x) * 4);
    }
  return { width, height, data };
}
