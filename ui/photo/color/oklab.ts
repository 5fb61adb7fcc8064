/**
 * Oklab, the perceptual space in which photo palettes, assignment and edge
 * clean-up measure colours, computed from linear sRGB (the document's sRGB
 * transfer) through its two matrices and a cube root. Per-colour work is
 * memoised in direct-mapped tables keyed by the packed 24-bit colour.
 */
import type { Rgb } from "../../base/vocabulary";
import { linearOf, linearToSrgb } from "../../document";
import type { Steps } from "../types";

/** Linear value of every 8-bit channel value. */
export const LINEAR: Float64Array = Float64Array.from({ length: 256 }, (_, v) => linearOf(v));

/** A linear value (clamped to 0..1) back to an 8-bit sRGB channel, through the transfer curve itself. */
export function encodeLinearDirect(linear: number): number {
  const v = linear > 0 ? (linear < 1 ? linear : 1) : 0;
  return Math.round(linearToSrgb(v) * 255);
}

/**
 * STEP_FROM[k] is the smallest linear value that encodes to k or more (k =
 * 1..255), found by bisection on the direct encoder itself; STEP_FROM[256]
 * is a sentinel. STEP_GUESS[i] is the byte of linear value i / 4096.
 */
const STEP_FROM = new Float64Array(257);
const GUESS_SLOTS = 4096;
const STEP_GUESS = new Uint8Array(GUESS_SLOTS + 1);
{
  for (let k = 1; k < 256; k++) {
    let lo = STEP_FROM[k - 1];
    let hi = 1;
    for (;;) {
      const mid = lo + (hi - lo) / 2;
      if (mid === lo || mid === hi) break;
      if (encodeLinearDirect(mid) >= k) hi = mid;
      else lo = mid;
    }
    STEP_FROM[k] = hi;
  }
  STEP_FROM[256] = Infinity;
  for (let i = 0, k = 0; i <= GUESS_SLOTS; i++) {
    while (k < 255 && STEP_FROM[k + 1] <= i / GUESS_SLOTS) k++;
    STEP_GUESS[i] = k;
  }
}
/** Values this close to a step go through the curve, so a rounding wobble of the power function near a step never decides. */
const STEP_GUARD = 1e-12;

/**
 * A linear value (clamped to 0..1) back to an 8-bit sRGB channel: the same
 * byte as `encodeLinearDirect`, found in the table of steps instead of
 * through a power function (sampling encodes three channels of every cell).
 */
export function encodeLinear(linear: number): number {
  const v = linear > 0 ? (linear < 1 ? linear : 1) : 0;
  let k = STEP_GUESS[(v * GUESS_SLOTS) | 0];
  while (v >= STEP_FROM[k + 1]) k++;
  if (v - STEP_FROM[k] < STEP_GUARD || STEP_FROM[k + 1] - v < STEP_GUARD) return encodeLinearDirect(v);
  return k;
}

/** Writes the Oklab value of linear-light r, g, b into out[at..at+2]. */
export function linearToOklabInto(r: number, g: number, b: number, out: Float32Array | Float64Array, at: number): void {
  const l = Math.cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const m = Math.cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const s = Math.cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  out[at] = 0.2104542553 * l + 0.793617785 * m - 0.0040720468 * s;
  out[at + 1] = 1.9779984951 * l - 2.428592205 * m + 0.4505937099 * s;
  out[at + 2] = 0.0259040371 * l + 0.7827717662 * m - 0.808675766 * s;
}

/** Linear-light r, g, b of an Oklab value (not clamped). */
export function oklabToLinear(L: number, a: number, b: number): [number, number, number] {
  const l = (L + 0.3963377774 * a + 0.2158037573 * b) ** 3;
  const m = (L - 0.1055613458 * a - 0.0638541728 * b) ** 3;
  const s = (L - 0.0894841775 * a - 1.291485548 * b) ** 3;
  return [
    4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
    -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
    -0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s,
  ];
}

/** An Oklab value as 8-bit sRGB, linear channels clamped to 0..1. */
export function oklabToRgb(L: number, a: number, b: number): Rgb {
  const [r, g, bl] = oklabToLinear(L, a, b);
  return { r: encodeLinear(r), g: encodeLinear(g), b: encodeLinear(bl) };
}

/** Linear-light values of sRGB bytes. */
export function linearCopy(bytes: Uint8Array): Float32Array {
  const out = new Float32Array(bytes.length);
  for (let i = 0; i < bytes.length; i++) out[i] = LINEAR[bytes[i]];
  return out;
}

/** Oklab values of a list of colours, three floats per colour. */
export function paletteOklab(palette: readonly Rgb[]): Float32Array {
  const out = new Float32Array(palette.length * 3);
  palette.forEach((c, i) => linearToOklabInto(LINEAR[c.r], LINEAR[c.g], LINEAR[c.b], out, i * 3));
  return out;
}

export const pack = (r: number, g: number, b: number): number => (r << 16) | (g << 8) | b;

const SLOT_BITS = 18;

/** The slot of a packed colour: the top 18 bits of its 32-bit product with 2654435761. */
export function colorSlot(packed: number): number {
  return Math.imul(packed, 2654435761) >>> (32 - SLOT_BITS);
}

/**
 * A direct-mapped memo of 2^18 slots keyed by packed colour: a lookup hits
 * only when the slot holds the same colour, a store overwrites the slot.
 * Slots hold the packed colour + 1, so a fresh (zeroed) table is empty
 * without filling it.
 */
class SlotTable {
  protected readonly keys = new Int32Array(1 << SLOT_BITS);
}

/**
 * Memoised Oklab values per packed colour. A pure memo: a hit gives exactly
 * the value a miss computes, so one table can serve every conversion.
 */
export class OklabCache extends SlotTable {
  private static process: OklabCache | undefined;
  private readonly values = new Float32Array((1 << SLOT_BITS) * 3);

  /**
   * The table shared by the conversions of this thread. A fresh 4 MiB table
   * costs a page fault per page on first use, which would land in one step.
   */
  static shared(): OklabCache {
    return (OklabCache.process ??= new OklabCache());
  }

  /** Writes the Oklab value of the colour into out[at..at+2]. */
  oklabInto(r: number, g: number, b: number, out: Float32Array, at: number): void {
    const packed = pack(r, g, b);
    const slot = colorSlot(packed);
    const v = slot * 3;
    if (this.keys[slot] !== packed + 1) {
      this.keys[slot] = packed + 1;
      linearToOklabInto(LINEAR[r], LINEAR[g], LINEAR[b], this.values, v);
    }
    out[at] = this.values[v];
    out[at + 1] = this.values[v + 1];
    out[at + 2] = this.values[v + 2];
  }
}

const spareMemos: PackedColorMemo[] = [];

/**
 * Memoised small integers (a palette index) per packed colour. Answers
 * depend on the palette, so a memo belongs to one routine at a time: it is
 * taken with `acquire` and handed back with `release` (a routine abandoned
 * between two yields simply never hands it back).
 */
export class PackedColorMemo extends SlotTable {
  private readonly values = new Int32Array(1 << SLOT_BITS);

  /** An empty memo, reusing a released one (already paged in) when there is one. */
  static acquire(): PackedColorMemo {
    const memo = spareMemos.pop();
    if (!memo) return new PackedColorMemo();
    memo.keys.fill(0);
    return memo;
  }

  release(): void {
    if (spareMemos.length < 2 && !spareMemos.includes(this)) spareMemos.push(this);
  }

  /** The stored value of the colour, or -1. */
  get(packed: number): number {
    const slot = colorSlot(packed);
    return this.keys[slot] === packed + 1 ? this.values[slot] : -1;
  }

  set(packed: number, value: number): void {
    const slot = colorSlot(packed);
    this.keys[slot] = packed + 1;
    this.values[slot] = value;
  }
}

const OKLAB_STRIDE = 65_536;

/** Oklab values of every cell (three floats per cell); yields every 65,536 cells. */
export function* cellOklab(colors: Uint8Array, cache: OklabCache = OklabCache.shared()): Steps<Float32Array> {
  const n = colors.length / 3;
  const out = new Float32Array(n * 3);
  for (let i = 0; i < n; i++) {
    cache.oklabInto(colors[i * 3], colors[i * 3 + 1], colors[i * 3 + 2], out, i * 3);
    if ((i + 1) % OKLAB_STRIDE === 0 && i + 1 < n) yield (i + 1) / n;
  }
  return out;
}

/** Index of the nearest palette value (squared Oklab distance, first on ties). */
export function nearestOklab(L: number, a: number, b: number, paletteLab: Float32Array): number {
  let best = 0;
  let bestD = Infinity;
  for (let p = 0, n = paletteLab.length / 3; p < n; p++) {
    const dl = L - paletteLab[p * 3];
    const da = a - paletteLab[p * 3 + 1];
    const db = b - paletteLab[p * 3 + 2];
    const d = dl * dl + da * da + db * db;
    if (d < bestD) {
      bestD = d;
      best = p;
    }
  }
  return best;
}

/** Slots of L by which a search finds where its L falls among the palette's. */
const L_SLOTS = 256;

/**
 * `nearestOklab` over one palette, many times: the palette sorted by L once,
 * each search going outward from the query's L and stopping on a side once
 * the L difference alone is farther than the best so far (the full distance
 * is never smaller than that term). Distances are worked out exactly as
 * `nearestOklab` does, and ties still go to the first palette colour, so the
 * answers are the same.
 */
export class OklabNearest {
  private readonly lab: Float32Array | Float64Array;
  /** Palette indices by L ascending, and their L values. */
  private readonly order: Int32Array;
  private readonly sortedL: Float64Array;
  /**
   * Per slot of L (L × L_SLOTS, whole part), the first position whose L is at
   * least the slot's start; then the palette's size.
   */
  private readonly slotStart: Int32Array;

  /** Over the first `n` values of `paletteLab` (all of them by default). */
  constructor(paletteLab: Float32Array | Float64Array, n = paletteLab.length / 3) {
    this.lab = paletteLab;
    this.order = Int32Array.from({ length: n }, (_, p) => p).sort(
      (x, y) => paletteLab[x * 3] - paletteLab[y * 3] || x - y,
    );
    this.sortedL = Float64Array.from(this.order, (p) => paletteLab[p * 3]);
    this.slotStart = new Int32Array(L_SLOTS + 1);
    for (let slot = 1, at = 0; slot < L_SLOTS; slot++) {
      while (at < n && this.sortedL[at] < slot / L_SLOTS) at++;
      this.slotStart[slot] = at;
    }
    this.slotStart[L_SLOTS] = n;
  }

  /** Index of the nearest palette value (squared Oklab distance, first on ties); 0 for an empty palette. */
  find(L: number, a: number, b: number): number {
    const { lab, order, sortedL } = this;
    const n = order.length;
    // The first position whose L is at least the query's, found by bisection between the starts of its slot and the next
    // (mostly zero or one value apart); slot 0 for anything below 1 / L_SLOTS, NaN included, the last for 1 and more.
    const scaled = L * L_SLOTS;
    const slot = scaled > 0 ? (scaled < L_SLOTS ? scaled | 0 : L_SLOTS - 1) : 0;
    let lo = this.slotStart[slot];
    let hi = this.slotStart[slot + 1];
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (sortedL[mid] < L) lo = mid + 1;
      else hi = mid;
    }
    let best = 0;
    let bestD = Infinity;
    // Upward from the first L at least the query's, then downward from the one before it.
    for (let dir = 1, from = lo; dir >= -1; dir -= 2, from = lo - 1) {
      for (let at = from; at >= 0 && at < n; at += dir) {
        const p = order[at];
        const dl = L - lab[p * 3];
        if (dl * dl > bestD) break;
        const da = a - lab[p * 3 + 1];
        const db = b - lab[p * 3 + 2];
        const d = dl * dl + da * da + db * db;
        if (d < bestD || (d === bestD && p < best)) {
          bestD = d;
          best = p;
        }
      }
    }
    return best;
  }
}
