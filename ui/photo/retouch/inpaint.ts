/**
 * Fills a masked region of a picture from its surroundings by fast marching
 * inward from its edge (Telea's method): each pixel takes a weighted mean of
 * the known pixels around it, favouring those near it, along the direction
 * the front moves, and on the same front. The fallback of object removal.
 */
import { checkPicture } from "../picture/check";
import { PhotoInputError } from "../errors";
import type { PictureMask, RgbaPicture } from "../types";

const KNOWN = 0;
const BAND = 1;
const INSIDE = 2;

/** A binary min-heap of pixel indices by T, ties by index (so the fill order is fixed). */
class FrontHeap {
  private readonly items: number[] = [];
  constructor(private readonly t: Float64Array) {}

  get size(): number {
    return this.items.length;
  }

  private less(a: number, b: number): boolean {
    const ta = this.t[a];
    const tb = this.t[b];
    return ta < tb || (ta === tb && a < b);
  }

  push(i: number): void {
    const h = this.items;
    h.push(i);
    for (let k = h.length - 1; k > 0; ) {
      const parent = (k - 1) >> 1;
      if (!this.less(h[k], h[parent])) break;
      [h[k], h[parent]] = [h[parent], h[k]];
      k = parent;
    }
  }

  pop(): number {
    const h = this.items;
    const top = h[0];
    const last = h.pop()!;
    if (h.length) {
      h[0] = last;
      for (let k = 0; ; ) {
        const l = 2 * k + 1;
        const r = l + 1;
        let m = k;
        if (l < h.length && this.less(h[l], h[m])) m = l;
        if (r < h.length && this.less(h[r], h[m])) m = r;
        if (m === k) break;
        [h[k], h[m]] = [h[m], h[k]];
        k = m;
      }
    }
    return top;
  }
}

/** The arrival time from a vertical value a and a horizontal value b (either may be missing). */
function solve(a: number | undefined, b: number | undefined): number {
  if (a !== undefined && b !== undefined) {
    const d = 2 - (a - b) * (a - b);
    return d > 0 ? (a + b + Math.sqrt(d)) / 2 : 1 + Math.min(a, b);
  }
  if (a !== undefined) return 1 + a;
  if (b !== undefined) return 1 + b;
  return Infinity;
}

/**
 * A new picture with the pixels under the mask (bytes 128 and up) filled
 * from the known pixels within `radius`. An empty mask, or one that covers
 * every pixel (nothing to fill from), gives an equal copy.
 */
export function inpaintPicture(picture: RgbaPicture, mask: PictureMask, radius = 5): RgbaPicture {
  checkPicture(picture);
  const { width: w, height: h } = picture;
  if (mask.width !== w || mask.height !== h || mask.data.length !== w * h) {
    throw new PhotoInputError("mask", "The remove mask does not match the picture.");
  }
  const data = new Uint8ClampedArray(picture.data);
  const out: RgbaPicture = { width: w, height: h, data };
  const flag = new Uint8Array(w * h);
  const t = new Float64Array(w * h);
  let inside = 0;
  for (let i = 0; i < flag.length; i++) {
    if (mask.data[i] >= 128) {
      flag[i] = INSIDE;
      t[i] = Infinity;
      inside++;
    }
  }
  if (inside === 0) return out;

  const heap = new FrontHeap(t);
  const neighbours = (i: number): number[] => {
    const x = i % w;
    const list: number[] = [];
    if (i >= w) list.push(i - w);
    if (i + w < w * h) list.push(i + w);
    if (x > 0) list.push(i - 1);
    if (x < w - 1) list.push(i + 1);
    return list;
  };
  for (let i = 0; i < flag.length; i++) {
    if (flag[i] === KNOWN && neighbours(i).some((j) => flag[j] === INSIDE)) {
      flag[i] = BAND;
      heap.push(i);
    }
  }

  const known = (i: number | null): number | undefined => (i !== null && flag[i] !== INSIDE ? t[i] : undefined);
  while (heap.size) {
    const i = heap.pop();
    if (flag[i] === KNOWN) continue;
    flag[i] = KNOWN;
    for (const j of neighbours(i)) {
      if (flag[j] !== INSIDE) continue;
      const x = j % w;
      const up = j >= w ? j - w : null;
      const down = j + w < w * h ? j + w : null;
      const left = x > 0 ? j - 1 : null;
      const right = x < w - 1 ? j + 1 : null;
      t[j] = Math.min(
        solve(known(up), known(left)),
        solve(known(up), known(right)),
        solve(known(down), known(left)),
        solve(known(down), known(right)),
      );
      flag[j] = BAND;
      fill(out, flag, t, j, radius);
      heap.push(j);
    }
  }
  return out;
}

/** One-sided or central difference of T along one axis; 0 without a usable side. */
function slope(t: Float64Array, flag: Uint8Array, p: number, before: number | null, after: number | null): number {
  const b = before !== null && flag[before] !== INSIDE;
  const a = after !== null && flag[after] !== INSIDE;
  if (a && b) return (t[after!] - t[before!]) / 2;
  if (a) return t[after!] - t[p];
  if (b) return t[p] - t[before!];
  return 0;
}

function fill(picture: RgbaPicture, flag: Uint8Array, t: Float64Array, p: number, radius: number): void {
  const { width: w, height: h, data } = picture;
  const px = p % w;
  const py = (p - px) / w;
  const gx = slope(t, flag, p, px > 0 ? p - 1 : null, px < w - 1 ? p + 1 : null);
  const gy = slope(t, flag, p, py > 0 ? p - w : null, py < h - 1 ? p + w : null);
  const sums = [0, 0, 0, 0];
  let total = 0;
  for (let qy = Math.max(0, py - radius); qy <= Math.min(h - 1, py + radius); qy++) {
    for (let qx = Math.max(0, px - radius); qx <= Math.min(w - 1, px + radius); qx++) {
      const rx = px - qx;
      const ry = py - qy;
      const d2 = rx * rx + ry * ry;
      const q = qy * w + qx;
      if (d2 === 0 || d2 > radius * radius || flag[q] === INSIDE) continue;
      const length = Math.sqrt(d2);
      const direction = Math.max(1e-6, Math.abs(rx * gx + ry * gy) / length);
      const weight = direction * (1 / d2) * (1 / (1 + Math.abs(t[q] - t[p])));
      total += weight;
      for (let c = 0; c < 4; c++) sums[c] += weight * data[q * 4 + c];
    }
  }
  if (total > 0) for (let c = 0; c < 4; c++) data[p * 4 + c] = Math.round(sums[c] / total);
}
