import type { Pattern } from "../../document";
import type { NoStitchStyle } from "../settings/print-settings";
import { UNKNOWN_KEY_RGB } from "../legend/legend";
import { INK_COLORS } from "../core/ink";
import { runSteps, type Steps } from "../core/steps";

/** A small picture of the chart: `cols` × `rows` pixels, 3 bytes each, rows top to bottom. */
export interface ChartPreviewPicture {
  readonly cols: number;
  readonly rows: number;
  readonly rgb: Uint8Array;
}

const BLOCK_BUDGET = 900;
/** Picture rows drawn between two pauses of `chartPreviewSteps`. */
const ROWS_PER_STEP = 32;

type PreviewNoStitch = { readonly mask: Uint8Array; readonly style: NoStitchStyle } | null;

/**
 * The chart's preview: at most `maxSide` preview cells along the longer
 * side, each sampled from the chart cell under its centre and drawn as a
 * solid block of up to 900 / cells pixels.
 */
export const renderChartPreview = (
  pattern: Pattern,
  maxSide = 600,
  noStitch: PreviewNoStitch = null,
): ChartPreviewPicture => runSteps(chartPreviewSteps(pattern, maxSide, noStitch));

/** `renderChartPreview` in steps: it pauses after every few rows of the picture. */
export function* chartPreviewSteps(
  pattern: Pattern,
  maxSide: number,
  noStitch: PreviewNoStitch,
): Steps<ChartPreviewPicture> {
  const { cols, rows } = pattern.grid;
  const s = Math.min(1, maxSide / Math.max(cols, rows, 1));
  const pc = Math.max(1, Math.round(cols * s));
  const pr = Math.max(1, Math.round(rows * s));
  const block = Math.max(1, Math.floor(BLOCK_BUDGET / Math.max(pc, pr)));
  const width = pc * block;
  const rgb = new Uint8Array(width * pr * block * 3);
  const colours = new Map(pattern.palette.map((e) => [e.key as number, e.rgb]));
  const mask = noStitch?.style === "shaded" && noStitch.mask.length === pattern.cells.length ? noStitch.mask : null;
  const line = new Uint8Array(width * 3);
  for (let y = 0; y < pr; y++) {
    const row = Math.min(rows - 1, Math.floor(((y + 0.5) * rows) / pr));
    for (let x = 0; x < pc; x++) {
      const col = Math.min(cols - 1, Math.floor(((x + 0.5) * cols) / pc));
      const i = row * cols + col;
      const key = row >= 0 && col >= 0 ? pattern.cells[i] : 0;
      const c = mask?.[i]
        ? INK_COLORS.noStitchFill
        : key === 0
          ? INK_COLORS.white
          : (colours.get(key) ?? UNKNOWN_KEY_RGB);
      for (let bx = 0, at = x * block * 3; bx < block; bx++, at += 3) {
        line[at] = c.r;
        line[at + 1] = c.g;
        line[at + 2] = c.b;
      }
    }
    for (let by = 0; by < block; by++) rgb.set(line, (y * block + by) * width * 3);
    if (y % ROWS_PER_STEP === ROWS_PER_STEP - 1) yield;
  }
  return { cols: width, rows: pr * block, rgb };
}
