/**
 * Portrait smoothing: the photo turned into flat shapes of even colour
 * while protected pixels (eyes, mouth, glasses) stay as they were, and the
 * preparation of a portrait (tone, smoothing, a softened background).
 */
import { PhotoInputError } from "../errors";
import { applyTone, type ToneSettings } from "../picture/tone";
import type { PictureMask, RgbaPicture, Steps } from "../types";

/** Pixels between two yields. */
const PIXEL_STRIDE = 16_384;

export interface PortraitSmoothing {
  /** Colours within squared RGB distance 3 × range² are averaged together. */
  readonly range: number;
  readonly passes: 1 | 2;
  /** Squared RGB distance within which a flat region grows. */
  readonly regionThreshold: number;
}

/** The smoothing a detail level (0..100) asks for; null at 100, where the picture is left as it is. */
export function portraitSmoothing(detail: number): PortraitSmoothing | null {
  const d = Math.min(100, Math.max(0, detail));
  if (d === 100) return null;
  const c = 1 - d / 100;
  const spread = 3 + 19 * c;
  return { range: 14 + 42 * c, passes: c > 0.55 ? 2 : 1, regionThreshold: 3 * spread * spread };
}

export interface SmoothOptions {
  /** 0 (flattest) .. 100 (unchanged). */
  readonly detail: number;
  /** One byte per pixel; 128 and above is protected. */
  readonly protectedMask?: Uint8Array | Uint8ClampedArray | null;
}

const fail = (message: string): never => {
  throw new PhotoInputError("picture", message);
};

/**
 * A new picture: each pixel averaged with its like-coloured, equally
 * opaque, unprotected neighbours (one or two passes), then flat regions
 * grown over 4-neighbours take their mean colour; protected pixels keep
 * their own colour. Checks its input before the first yield.
 */
export function smoothPortrait(picture: RgbaPicture, options: SmoothOptions): Steps<RgbaPicture> {
  const { width, height, data } = picture;
  const side = (v: number) => Number.isInteger(v) && v > 0;
  if (!side(width) || !side(height) || data?.length !== width * height * 4) fail("Invalid portrait dimensions.");
  if (!Number.isFinite(options.detail)) fail("Invalid portrait detail.");
  const mask = options.protectedMask ?? null;
  if (mask && mask.length !== width * height) fail("Protection mask must match the portrait.");
  return smoothing(picture, portraitSmoothing(options.detail), mask);
}

function* smoothing(
  picture: RgbaPicture,
  plan: PortraitSmoothing | null,
  mask: Uint8Array | Uint8ClampedArray | null,
): Steps<RgbaPicture> {
  const { width: w, height: h } = picture;
  const source = picture.data;
  if (!plan) return { width: w, height: h, data: new Uint8ClampedArray(source) };
  const n = w * h;
  const held = (i: number): boolean => !!mask && mask[i] >= 128;
  const total = plan.passes + 1;
  let input: Uint8Array | Uint8ClampedArray = source;
  for (let pass = 0; pass < plan.passes; pass++) {
    input = yield* meanPass(input, w, h, plan.range, mask, pass / total, 1 / total);
  }
  const out = new Uint8ClampedArray(input);
  yield* flatRegions(out, w, h, plan.regionThreshold, held, plan.passes / total, 1 / total);
  for (let i = 0; i < n; i++) {
    if (!held(i)) continue;
    for (let q = 0; q < 4; q++) out[i * 4 + q] = source[i * 4 + q];
  }
  return { width: w, height: h, data: out };
}

const dist2 = (p: Uint8Array | Uint8ClampedArray, i: number, j: number): number => {
  const dr = p[i * 4] - p[j * 4];
  const dg = p[i * 4 + 1] - p[j * 4 + 1];
  const db = p[i * 4 + 2] - p[j * 4 + 2];
  return dr * dr + dg * dg + db * db;
};

/** The 8 neighbours in weighing order: their offsets and base weights (2 along an edge, 1 at a corner). */
const NEIGHBOUR_DX = Int8Array.of(-1, 0, 1, -1, 1, -1, 0, 1);
const NEIGHBOUR_DY = Int8Array.of(-1, -1, -1, 0, 0, 1, 1, 1);
const NEIGHBOUR_BASE = Uint8Array.of(1, 2, 1, 2, 2, 1, 2, 1);

/** One averaging pass into a new array (alpha kept); pixels of `mask` at 128 or more are held. */
function* meanPass(
  input: Uint8Array | Uint8ClampedArray,
  w: number,
  h: number,
  range: number,
  mask: Uint8Array | Uint8ClampedArray | null,
  start: number,
  share: number,
): Steps<Uint8ClampedArray> {
  const out = new Uint8ClampedArray(input);
  const l2 = range * range;
  const limit = 3 * l2;
  const n = w * h;
  // Without a mask nothing is held: one array of none keeps the loop's reads alike.
  const held = mask ?? new Uint8Array(n);
  for (let y = 0, i = 0; y < h; y++) {
    for (let x = 0; x < w; x++, i++) {
      const p = i * 4;
      const alpha = input[p + 3];
      if (alpha !== 0 && held[i] < 128) {
        const r = input[p];
        const g = input[p + 1];
        const b = input[p + 2];
        let sw = 4;
        let sr = 4 * r;
        let sg = 4 * g;
        let sb = 4 * b;
        for (let k = 0; k < 8; k++) {
          const nx = x + NEIGHBOUR_DX[k];
          const ny = y + NEIGHBOUR_DY[k];
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const j = ny * w + nx;
          const q = j * 4;
          if (input[q + 3] !== alpha || held[j] >= 128) continue;
          const dr = r - input[q];
          const dg = g - input[q + 1];
          const db = b - input[q + 2];
          const d = dr * dr + dg * dg + db * db;
          if (d > limit) continue;
          const weight = NEIGHBOUR_BASE[k] / (1 + d / l2);
          sw += weight;
          sr += weight * input[q];
          sg += weight * input[q + 1];
          sb += weight * input[q + 2];
        }
        out[p] = Math.round(sr / sw);
        out[p + 1] = Math.round(sg / sw);
        out[p + 2] = Math.round(sb / sw);
      }
      if ((i + 1) % PIXEL_STRIDE === 0 && i + 1 < n) yield start + share * ((i + 1) / n);
    }
  }
  yield start + share;
  return out;
}

/** Flat regions flooded over 4-neighbours, each painted in its rounded mean colour, in place. */
function* flatRegions(
  px: Uint8ClampedArray,
  w: number,
  h: number,
  threshold: number,
  held: (i: number) => boolean,
  start: number,
  share: number,
): Steps<void> {
  const n = w * h;
  const region = new Int32Array(n).fill(-1);
  const queue = new Int32Array(n);
  const members = new Int32Array(n);
  let regions = 0;
  let visited = 0;
  let nextYield = PIXEL_STRIDE;
  for (let seed = 0; seed < n; seed++) {
    if (region[seed] >= 0 || held(seed) || px[seed * 4 + 3] === 0) continue;
    const id = regions++;
    region[seed] = id;
    let head = 0;
    let tail = 0;
    queue[tail++] = seed;
    let count = 0;
    let sr = 0;
    let sg = 0;
    let sb = 0;
    while (head < tail) {
      const i = queue[head++];
      members[count++] = i;
      // A large region yields as it grows, not only once it is done.
      if (++visited >= nextYield && visited < n) {
        nextYield = visited + PIXEL_STRIDE;
        yield start + share * (visited / n);
      }
      sr += px[i * 4];
      sg += px[i * 4 + 1];
      sb += px[i * 4 + 2];
      const x = i % w;
      for (let side = 0; side < 4; side++) {
        const j =
          side === 0 ? (x > 0 ? i - 1 : -1) : side === 1 ? (x + 1 < w ? i + 1 : -1) : side === 2 ? i - w : i + w;
        if (j < 0 || j >= n || region[j] >= 0 || held(j) || px[j * 4 + 3] !== px[i * 4 + 3]) continue;
        if (dist2(px, j, seed) > threshold || dist2(px, j, i) > threshold) continue;
        region[j] = id;
        queue[tail++] = j;
      }
    }
    const r = Math.round(sr / count);
    const g = Math.round(sg / count);
    const b = Math.round(sb / count);
    for (let k = 0; k < count; k++) {
      const i = members[k];
      px[i * 4] = r;
      px[i * 4 + 1] = g;
      px[i * 4 + 2] = b;
    }
  }
  yield start + share;
}

/** A mask resampled to width × height by its value at each pixel centre, as 0 or 255. */
export function resampleMask(mask: PictureMask, width: number, height: number): Uint8Array {
  const out = new Uint8Array(width * height);
  const column = Int32Array.from({ length: width }, (_, x) =>
    Math.min(mask.width - 1, Math.floor(((x + 0.5) * mask.width) / width)),
  );
  for (let y = 0; y < height; y++) {
    const from = Math.min(mask.height - 1, Math.floor(((y + 0.5) * mask.height) / height)) * mask.width;
    for (let x = 0, at = y * width; x < width; x++, at++) out[at] = mask.data[from + column[x]] >= 128 ? 255 : 0;
  }
  return out;
}

/**
 * A portrait made ready for conversion: toned, smoothed with the protection
 * held, and with a soften mask (the subject), everything outside the
 * subject and the protection flattened as hard as smoothing goes.
 */
export function* preparePortrait(
  picture: RgbaPicture,
  tone: ToneSettings,
  detail: number,
  protectMask: PictureMask | null,
  softenMask: PictureMask | null,
): Steps<RgbaPicture> {
  const toned = yield* applyTone(picture, tone);
  const { width, height } = toned;
  const held = protectMask ? resampleMask(protectMask, width, height) : null;
  const smoothed = yield* smoothPortrait(toned, { detail, protectedMask: held });
  if (!softenMask) return smoothed;
  const keep = resampleMask(softenMask, width, height);
  if (held) for (let i = 0; i < keep.length; i++) if (held[i]) keep[i] = 255;
  const flat = yield* smoothPortrait(toned, { detail: 0, protectedMask: keep });
  const out = smoothed.data;
  for (let i = 0; i < keep.length; i++) {
    if (keep[i]) continue;
    for (let q = 0; q < 4; q++) out[i * 4 + q] = flat.data[i * 4 + q];
  }
  return smoothed;
}
