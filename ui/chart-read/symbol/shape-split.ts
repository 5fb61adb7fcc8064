import { PATCH, PATCH_BYTES } from "./patches";

/** Shape measures of a cell: its ink's logarithm and its seven normalised central moments of orders 2 and 3. */
const MEASURES = 8;
/** How far apart two sides of one measure must lie, in their pooled standard deviations, to count as two shapes. */
const APART = 6;
/** Splits of one part's pieces at most (a group that took in up to four alike symbols). */
const DEPTH = 2;

/**
 * The measures of the cell at `cell`, ink weighted as 255 - grey over the
 * patch's central 18 x 18 (where no grid line reaches).
 */
function measures(patches: Uint8Array, cell: number, out: Float64Array, at: number): void {
  const base = cell * PATCH_BYTES;
  const { patch } = PATCH;
  const margin = 6;
  const side = 18;
  let m00 = 0;
  let m10 = 0;
  let m01 = 0;
  for (let y = 0; y < side; y++)
    for (let x = 0; x < side; x++) {
      const w = 255 - patches[base + (y + margin) * patch + x + margin];
      m00 += w;
      m10 += w * x;
      m01 += w * y;
    }
  const mass = Math.max(1, m00);
  const cx = m10 / mass;
  const cy = m01 / mass;
  const mu = new Float64Array(16);
  for (let y = 0; y < side; y++)
    for (let x = 0; x < side; x++) {
      const w = 255 - patches[base + (y + margin) * patch + x + margin];
      const dx = x - cx;
      const dy = y - cy;
      mu[8] += w * dx * dx;
      mu[2] += w * dy * dy;
      mu[5] += w * dx * dy;
      mu[12] += w * dx * dx * dx;
      mu[3] += w * dy * dy * dy;
      mu[9] += w * dx * dx * dy;
      mu[6] += w * dx * dy * dy;
    }
  // Index p x 4 + q holds the moment of x^p y^q; normalised by mass^(1 + (p + q) / 2).
  const eta = (p: number, q: number) => mu[p * 4 + q] / mass ** (1 + (p + q) / 2);
  out[at] = Math.log(mass);
  out[at + 1] = eta(2, 0);
  out[at + 2] = eta(0, 2);
  out[at + 3] = eta(1, 1);
  out[at + 4] = eta(3, 0);
  out[at + 5] = eta(0, 3);
  out[at + 6] = eta(2, 1);
  out[at + 7] = eta(1, 2);
}

/**
 * The best cut of sorted values into a low and a high side (the most
 * variance between the sides) and how far apart the sides lie in their
 * pooled standard deviations.
 */
function bestCut(sorted: Float64Array, least: number): { at: number; apart: number } {
  const n = sorted.length;
  const prefix = new Float64Array(n + 1);
  const squares = new Float64Array(n + 1);
  for (let i = 0; i < n; i++) {
    prefix[i + 1] = prefix[i] + sorted[i];
    squares[i + 1] = squares[i] + sorted[i] * sorted[i];
  }
  let best = { at: -1, apart: 0, between: -1 };
  for (let k = least; k <= n - least; k++) {
    const lo = prefix[k] / k;
    const hi = (prefix[n] - prefix[k]) / (n - k);
    const between = k * (n - k) * (hi - lo) ** 2;
    if (between <= best.between) continue;
    const within = squares[n] - k * lo * lo - (n - k) * hi * hi;
    best = { at: k, apart: (hi - lo) / Math.sqrt(Math.max(1e-12, within / n)), between };
  }
  return best;
}

/**
 * The listed cells (patch indices of one matched symbol) in parts of one
 * shape each: a part whose cells fall into two clusters far apart in one of
 * their shape measures (ink and moments, so a filled heart, diamond and star
 * that match alike as pictures still differ) is cut in two, each side
 * holding at least `least` cells, and its sides are tried again. One part,
 * the cells themselves, when nothing is cut.
 */
export function shapeParts(patches: Uint8Array, cells: readonly number[], least: number): number[][] {
  const cut = (part: readonly number[], depth: number): number[][] => {
    if (depth >= DEPTH || part.length < 2 * least) return [[...part]];
    const values = new Float64Array(part.length * MEASURES);
    part.forEach((c, i) => measures(patches, c, values, i * MEASURES));
    let best = { at: -1, apart: 0, order: [] as number[] };
    for (let f = 0; f < MEASURES; f++) {
      const order = part.map((_, i) => i).sort((a, b) => values[a * MEASURES + f] - values[b * MEASURES + f] || a - b);
      const found = bestCut(
        Float64Array.from(order, (i) => values[i * MEASURES + f]),
        least,
      );
      if (found.apart > best.apart) best = { ...found, order };
    }
    const { at, apart, order } = best;
    if (at < 0 || apart < APART) return [[...part]];
    const low = order.slice(0, at).map((i) => part[i]);
    const high = order.slice(at).map((i) => part[i]);
    return [...cut(low, depth + 1), ...cut(high, depth + 1)];
  };
  return cut(cells, 0);
}
