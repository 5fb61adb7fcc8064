/** How many colours a picture needs: cluster generously, then count the colours that stay distinct. */
import { colorsAfterMerging, paletteMergePlan } from "../../document";
import type { SampledGrid, Steps } from "../types";
import { assignColors } from "./assign";
import { clusterPalette } from "./palette";

const MAX_CELLS = 60_000;
const DISTINCT_DELTA_E = 10;

/**
 * The recommended colour count (1..max): a palette of up to `max` colours,
 * reduced by merging the closest colours while they are less than 10 apart
 * (CIEDE2000). Works on at most 60,000 evenly picked cells. Step-wise.
 */
export function* recommendColorCount(
  grid: SampledGrid,
  lab: Float32Array,
  flags: Uint8Array,
  max: number,
): Steps<number> {
  let colors = grid.rgb;
  let cellLab = lab;
  let cellFlags = flags;
  const n = grid.cols * grid.rows;
  if (n > MAX_CELLS) {
    const step = Math.ceil(n / MAX_CELLS);
    const m = Math.ceil(n / step);
    colors = new Uint8Array(m * 3);
    cellLab = new Float32Array(m * 3);
    cellFlags = new Uint8Array(m);
    for (let k = 0, i = 0; i < n; k++, i += step) {
      colors.set(grid.rgb.subarray(i * 3, i * 3 + 3), k * 3);
      cellLab.set(lab.subarray(i * 3, i * 3 + 3), k * 3);
      cellFlags[k] = flags[i];
    }
  }
  const palette = yield* clusterPalette(colors, cellLab, cellFlags, max);
  if (palette.length <= 2) return Math.max(1, Math.min(max, palette.length));
  const keys = yield* assignColors(colors, cellLab, cellFlags, palette);
  const counts = new Array<number>(palette.length).fill(0);
  for (const k of keys) if (k) counts[k - 1]++;
  const plan = paletteMergePlan(palette.map((rgb, i) => ({ key: i + 1, rgb, count: counts[i], order: i })));
  return Math.max(1, Math.min(max, colorsAfterMerging(plan, DISTINCT_DELTA_E)));
}
