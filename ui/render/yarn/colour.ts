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
 * where all of it ends as one byte (the byte never falls as x grows), or
 * UNSETTLED where a step between bytes falls inside, and those lights are
 * computed. The encode table's rounding steps, at odd multiples of 1 / 8192,
 * fall mid-cell, so a step unsettles just the cell it lies in.
 */
const SHOULDER_CELLS = 16_384;
const SHOULDER_MAX = 2.5;
const UNSETTLED = -1;
/** Checked just outside each cell, far wider than any rounding of the shoulder's arithmetic. */
const CELL_MARGIN = 1e-9;
let shoulderTable: Int16Array | undefined;

/** The byte of cells `from` to `to` (exclusive) where they all end as one, else halves them down to single cells. */
function settleCells(table: Int16Array, from: number, to: number): void {
  const low = shoulderByte((from - 0.5) / SHOULDER_CELLS - CELL_MARGIN);
  const high = shoulderByte((to - 0.5) / SHOULDER_CELLS + CELL_MARGIN);
  if (low === high) table.fill(low, from, to);
  else if (to - from === 1) table[from] = UNSETTLED;
  else {
    const middle = (from + to) >> 1;
    settleCells(table, from, middle);
    settleCells(table, middle, to);
  }
}

function shoulderCells(): Int16Array {
  if (shoulderTable) return shoulderTable;
  // light just below SHOULDER_MAX rounds into one cell past it
  const table = new Int16Array(SHOULDER_MAX * SHOULDER_CELLS + 1);
  settleCells(table, 0, table.length);
  return (shoulderTable = table);
}

/** `shoulderByte(x)`, through the table where its cell settles it. */
function channelByte(table: Int16Array, x: number): number {
  if (x >= 0 && x < SHOULDER_MAX) {
    const byte = table[(x * SHOULDER_CELLS + 0.5) | 0];
    if (byte !== UNSETTLED) return byte;
  }
  return shoulderByte(x);
}

/** Colours a mask with `rgb` brightened by `tint`. */
export function colourMask(mask: YarnMask, rgb: Rgb, tint: number): YarnSprite {
  const R = toLinear(rgb.r);
  const G = toLinear(rgb.g);
  const B = toLinear(rgb.b);
  const { a, l, s } = mask;
  const table = shoulderCells();
  const rgba = new Uint8ClampedArray(mask.w * mask.h * 4);
  for (let i = 0; i < a.length; i++) {
    const A = a[i];
    if (!(A > 0.001)) continue;
    const lambda = (l[i] / A) * tint;
    const sigma = s[i] / A;
    rgba[4 * i] = channelByte(table, R * lambda + sigma) * A;
    rgba[4 * i + 1] = channelByte(table, G * lambda + sigma) * A;
    rgba[4 * i + 2] = channelByte(table, B * lambda + sigma) * A;
    rgba[4 * i + 3] = A * 255;
  }
  return { w: mask.w, h: mask.h, ox: mask.ox, oy: mask.oy, rgba, shadow: mask.shadow };
}
