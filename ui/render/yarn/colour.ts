// Colouring a grey stitch mask into a sprite of one palette colour. Light is
// applied in linear light and rolled off by a soft shoulder rather than
// clipped, so bright yarn keeps its highlights instead of flattening to white.
import type { Rgb } from "../../base/vocabulary";
import { toLinear, toSrgbByte } from "../raster/linear";
import type { YarnMask } from "./mask";

/** A coloured mask: RGBA premultiplied by coverage, the mask's shadow bytes kept. */
export interface YarnSprite {
  readonly w: number;
  readonly h: number;
  readonly ox: number;
  readonly oy: number;
  readonly rgba: Uint8ClampedArray;
  readonly shadow: Uint8Array;
  /** Each row's first pixel and one past its last that is coloured or shadowed (0, 0 for none), as pairs. */
  readonly spans: Int32Array;
}

const KNEE = 0.8;

/** Identity up to 0.8, then an exponential roll-off toward 1. */
export const softShoulder = (e: number): number =>
  e <= KNEE ? e : KNEE + (1 - KNEE) * (1 - Math.exp(-(e - KNEE) / (1 - KNEE)));

/** The byte a channel's linear light `x` ends as: rolled off, then encoded. */
const shoulderByte = (x: number): number => toSrgbByte(softShoulder(x));

/**
 * `shoulderByte` looked up. Cell k holds the light x with
 * floor(x · SHOULDER_CELLS + 0.5) = k, up to SHOULDER_MAX: the cell's byte
 * where all of it ends as one byte (the byte never falls as x grows), or,
 * where a step between bytes falls inside, −1 − s for the step s of
 * `steps`: the least light of the cell that ends as the higher byte. The
 * encode table's rounding steps, at odd multiples of 1 / 8192, fall
 * mid-cell, so a step unsettles just the cell it lies in.
 */
const SHOULDER_CELLS = 16_384;
const SHOULDER_MAX = 2.5;
/** A cell whose lights end as more than two bytes: computed. */
const UNSETTLED = -32_768;
/** Checked just outside each cell, far wider than any rounding of the shoulder's arithmetic. */
const CELL_MARGIN = 1e-9;

/** The steps inside cells: from `at` on a light ends as `high`, below it as `low`. */
interface ShoulderSteps {
  readonly at: number[];
  readonly low: number[];
  readonly high: number[];
}

let shoulderTable: { readonly cells: Int16Array; readonly steps: ShoulderSteps } | undefined;

/**
 * The least light in (below, above] that ends as a byte other than
 * `shoulderByte(below)`, halving between neighbouring numbers; null when
 * a third byte lies between.
 */
function stepIn(below: number, above: number): { at: number; low: number; high: number } | null {
  const low = shoulderByte(below);
  const high = shoulderByte(above);
  let [lo, hi] = [below, above];
  for (;;) {
    const mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    const byte = shoulderByte(mid);
    if (byte === low) lo = mid;
    else if (byte === high) hi = mid;
    else return null;
  }
  return { at: hi, low, high };
}

/** The byte of cells `from` to `to` (exclusive) where they all end as one, else halves them down to single cells. */
function settleCells(cells: Int16Array, steps: ShoulderSteps, from: number, to: number): void {
  const below = (from - 0.5) / SHOULDER_CELLS - CELL_MARGIN;
  const above = (to - 0.5) / SHOULDER_CELLS + CELL_MARGIN;
  const low = shoulderByte(below);
  const high = shoulderByte(above);
  if (low === high) cells.fill(low, from, to);
  else if (to - from === 1) {
    const step = stepIn(below, above);
    if (!step) cells[from] = UNSETTLED;
    else {
      cells[from] = -1 - steps.at.length;
      steps.at.push(step.at);
      steps.low.push(step.low);
      steps.high.push(step.high);
    }
  } else {
    const middle = (from + to) >> 1;
    settleCells(cells, steps, from, middle);
    settleCells(cells, steps, middle, to);
  }
}

function shoulderCells(): { readonly cells: Int16Array; readonly steps: ShoulderSteps } {
  if (shoulderTable) return shoulderTable;
  // light just below SHOULDER_MAX rounds into one cell past it
  const cells = new Int16Array(SHOULDER_MAX * SHOULDER_CELLS + 1);
  const steps: ShoulderSteps = { at: [], low: [], high: [] };
  settleCells(cells, steps, 0, cells.length);
  return (shoulderTable = { cells, steps });
}

/** `shoulderByte(x)`, through the table where its cell settles it. */
function channelByte({ cells, steps }: ReturnType<typeof shoulderCells>, x: number): number {
  if (x >= 0 && x < SHOULDER_MAX) {
    const byte = cells[(x * SHOULDER_CELLS + 0.5) | 0];
    if (byte >= 0) return byte;
    if (byte !== UNSETTLED) {
      const s = -1 - byte;
      return x < steps.at[s] ? steps.low[s] : steps.high[s];
    }
  }
  return shoulderByte(x);
}

/** A mask's covered pixels, with each one's coverage and its light and sheen per unit of coverage, and its rows' spans. */
interface CoveredPixels {
  readonly spans: Int32Array;
  readonly at: Int32Array;
  readonly cover: Float64Array;
  readonly light: Float64Array;
  readonly sheen: Float64Array;
}

/** Found once a mask: every colour and tint of it reads the same pixels. */
const coveredPixels = new WeakMap<YarnMask, CoveredPixels>();

function rowSpans({ w, h, a, shadow }: YarnMask): Int32Array {
  const spans = new Int32Array(2 * h);
  for (let j = 0; j < h; j++) {
    const drawn = (i: number) => a[j * w + i] > 0.001 || shadow[j * w + i] > 0;
    let from = 0;
    let to = w;
    while (from < w && !drawn(from)) from++;
    while (to > from && !drawn(to - 1)) to--;
    spans[2 * j] = from;
    spans[2 * j + 1] = to;
  }
  return spans;
}

function covered(mask: YarnMask): CoveredPixels {
  let found = coveredPixels.get(mask);
  if (found) return found;
  const { a, l, s } = mask;
  let count = 0;
  for (let i = 0; i < a.length; i++) if (a[i] > 0.001) count++;
  found = {
    spans: rowSpans(mask),
    at: new Int32Array(count),
    cover: new Float64Array(count),
    light: new Float64Array(count),
    sheen: new Float64Array(count),
  };
  for (let i = 0, k = 0; i < a.length; i++) {
    const A = a[i];
    if (!(A > 0.001)) continue;
    found.at[k] = i;
    found.cover[k] = A;
    found.light[k] = l[i] / A;
    found.sheen[k++] = s[i] / A;
  }
  coveredPixels.set(mask, found);
  return found;
}

/** Colours a mask with `rgb` brightened by `tint`. */
export function colourMask(mask: YarnMask, rgb: Rgb, tint: number): YarnSprite {
  const R = toLinear(rgb.r);
  const G = toLinear(rgb.g);
  const B = toLinear(rgb.b);
  const { spans, at, cover, light, sheen } = covered(mask);
  const table = shoulderCells();
  const rgba = new Uint8ClampedArray(mask.w * mask.h * 4);
  for (let k = 0; k < at.length; k++) {
    const A = cover[k];
    const lambda = light[k] * tint;
    const sigma = sheen[k];
    const i = 4 * at[k];
    rgba[i] = channelByte(table, R * lambda + sigma) * A;
    rgba[i + 1] = channelByte(table, G * lambda + sigma) * A;
    rgba[i + 2] = channelByte(table, B * lambda + sigma) * A;
    rgba[i + 3] = A * 255;
  }
  return { w: mask.w, h: mask.h, ox: mask.ox, oy: mask.oy, rgba, shadow: mask.shadow, spans };
}
