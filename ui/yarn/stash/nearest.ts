// The nearest of many shades to a colour by CIEDE2000, found without
// measuring every shade: the answer is exactly the linear scan's (the first
// of equally near shades wins), only faster.
import { deltaE2000, type Lab } from "../../document";

/**
 * Below 1 − √3 / 2: the rotation term takes at most that share of the
 * chroma and hue terms (|RT| < 2 sin 60°).
 */
const ROTATION_KEEPS = 0.1339;
/** Above 0.045 × 1.5 / 2: SC = 1 + 0.045 C̄′ and C′ ≤ 1.5 C, so SC ≤ 1 + 0.03375 (C₁ + C₂). */
const SC_PER_CHROMA = 0.03375;
/** Bounds and the estimate agree with the exact difference far inside this share. */
const SLACK = 1e-8;

const DEG = Math.PI / 180;
const POW25_7 = 6103515625;
const cosOf = (degrees: number) => Math.cos(degrees * DEG);
const sinOf = (degrees: number) => Math.sin(degrees * DEG);
const [COS30, SIN30, COS6, SIN6, COS63, SIN63] = [cosOf(30), sinOf(30), cosOf(6), sinOf(6), cosOf(63), sinOf(63)];
const [COS275, SIN275, COS125] = [cosOf(275), sinOf(275), cosOf(125)];

/** √(C⁷ / (C⁷ + 25⁷)), the chroma share of the a′ stretch and of the rotation, with C⁷ as a product. */
function chromaShare(c: number): number {
  const c2 = c * c;
  const c7 = c2 * c2 * c2 * c;
  return Math.sqrt(c7 / (c7 + POW25_7));
}

/** The primed chromas C′ of two colours: a stretched by 1 + G, G from their mean chroma. */
function primed(a1: number, b1: number, c1: number, a2: number, b2: number, c2: number) {
  const stretch = 1 + 0.5 * (1 - chromaShare((c1 + c2) / 2));
  const ap1 = stretch * a1;
  const ap2 = stretch * a2;
  return { ap1, ap2, cp1: Math.sqrt(ap1 * ap1 + b1 * b1), cp2: Math.sqrt(ap2 * ap2 + b2 * b2) };
}

/**
 * The CIEDE2000 difference reckoned another way, for ruling shades out and
 * never as the answer: the hue difference and the mean hue come from the
 * chroma vectors (their cross and dot products, and the sum of their unit vectors)
 * instead of two angles, powers are products, and the rotation term is left
 * out where it is below 1e-10 of a unit. Where the two hues are nearly
 * opposite, and the mean hue is ill-defined, it answers −∞ so that the exact
 * difference decides.
 */
function estimate(L1: number, a1: number, b1: number, c1: number, L2: number, a2: number, b2: number, c2: number) {
  const { ap1, ap2, cp1, cp2 } = primed(a1, b1, c1, a2, b2, c2);
  const dC = cp2 - cp1;
  // ΔH′ = 2 √(C₁′C₂′) sin(Δh′ / 2) = (C₁′C₂′ sin Δh′) / (√(C₁′C₂′) cos(Δh′ / 2)), from the cross and dot products.
  const chromaProduct = cp1 * cp2;
  let dH = 0;
  if (chromaProduct !== 0) {
    const cosHalf = Math.sqrt(Math.max(0, (1 + (ap1 * ap2 + b1 * b2) / chromaProduct) / 2));
    dH = (ap1 * b2 - b1 * ap2) / (Math.sqrt(chromaProduct) * cosHalf);
  }
  let c = 1;
  let s = 0;
  if (cp1 !== 0 || cp2 !== 0) {
    const x = (cp1 === 0 ? 0 : ap1 / cp1) + (cp2 === 0 ? 0 : ap2 / cp2);
    const y = (cp1 === 0 ? 0 : b1 / cp1) + (cp2 === 0 ? 0 : b2 / cp2);
    const length = Math.sqrt(x * x + y * y);
    if (length < 1e-2) return -Infinity;
    c = x / length;
    s = y / length;
  }
  const cos2 = c * c - s * s;
  const sin2 = 2 * s * c;
  const cos3 = cos2 * c - sin2 * s;
  const sin3 = sin2 * c + cos2 * s;
  const cos4 = cos2 * cos2 - sin2 * sin2;
  const sin4 = 2 * sin2 * cos2;
  const t =
    1 -
    0.17 * (c * COS30 + s * SIN30) +
    0.24 * cos2 +
    0.32 * (cos3 * COS6 - sin3 * SIN6) -
    0.2 * (cos4 * COS63 + sin4 * SIN63);
  const cpMean = (cp1 + cp2) / 2;
  const lMean = (L1 + L2) / 2;
  const l50 = (lMean - 50) * (lMean - 50);
  const tl = (L2 - L1) / (1 + (0.015 * l50) / Math.sqrt(20 + l50));
  const tc = dC / (1 + 0.045 * cpMean);
  const th = dH / (1 + 0.015 * cpMean * t);
  let rotation = 0;
  // The rotation acts on blue hues: 30 e^−((h̄ − 275) / 25)² degrees, below 1e-10 beyond 125° away.
  if (c * COS275 + s * SIN275 > COS125) {
    let hue = Math.atan2(s, c) / DEG;
    if (hue < 0) hue += 360;
    const x = (hue - 275) / 25;
    rotation = -Math.sin(2 * 30 * Math.exp(-(x * x)) * DEG) * 2 * chromaShare(cpMean);
  }
  return Math.sqrt(tl * tl + tc * tc + th * th + rotation * tc * th);
}

/** Above the largest T of the hue weight SH (1.5725, at about 70° of mean hue). */
const T_MAX = 1.58;
/** Above sin 60°: the rotation term is RC sin(2Δθ) with Δθ at most 30°. */
const SIN60_UP = 0.8661;

/**
 * A lower bound of the squared CIEDE2000 difference, from the exact
 * lightness and chroma terms, the hue term with its largest weight, and the
 * rotation at its worst: dearer than the first bound, far cheaper than the
 * estimate.
 */
function lowerBoundSquared(tl: number, a1: number, b1: number, c1: number, a2: number, b2: number, c2: number) {
  const { ap1, ap2, cp1, cp2 } = primed(a1, b1, c1, a2, b2, c2);
  const cpMean = (cp1 + cp2) / 2;
  const dC = cp2 - cp1;
  const tc = Math.abs(dC) / (1 + 0.045 * cpMean);
  const da = ap2 - ap1;
  const db = b2 - b1;
  const apart = da * da + db * db;
  // ΔH′² = Δa′² + Δb² − ΔC′², taken a little low for rounding.
  const dH2 = apart - dC * dC - 1e-12 * (apart + dC * dC + 1);
  const th = dH2 > 0 ? Math.sqrt(dH2) / (1 + 0.015 * T_MAX * cpMean) : 0;
  // tc² + th² + RT·tc·th is least, for |RT| ≤ r and |th| at least th, at the bound below.
  const r = 2 * SIN60_UP * chromaShare(cpMean) * tc;
  return tl * tl + tc * tc + (th >= r / 2 ? th * th - r * th : -(r * r) / 4);
}

export interface NearestIndex {
  /** Position in the list the search was made from. */
  readonly index: number;
  readonly deltaE: number;
}

/**
 * A search over a fixed list of colours (their Lab values), sorted by
 * lightness once. A question starts from the shade nearest in plain Lab
 * distance, then walks out from its lightness and stops where the
 * lightness difference alone puts every further shade beyond the best so
 * far; shades that one of two lower bounds, or the estimate, put beyond it
 * are passed over. Only shades that could win are measured with `deltaE2000`.
 */
export class NearestShadeSearch {
  private readonly L: Float64Array;
  private readonly a: Float64Array;
  private readonly b: Float64Array;
  private readonly chroma: Float64Array;
  private readonly position: Int32Array;
  /** For the question being answered: each considered shade's estimate, by sorted position, and the shades still in the running. */
  private readonly estimates: Float64Array;
  private readonly near: Int32Array;

  constructor(private readonly labs: readonly Lab[]) {
    const order = labs.map((_, i) => i).sort((x, y) => labs[x].L - labs[y].L || x - y);
    const n = labs.length;
    [this.L, this.a, this.b, this.chroma] = [0, 1, 2, 3].map(() => new Float64Array(n));
    this.position = Int32Array.from(order);
    this.estimates = new Float64Array(n);
    this.near = new Int32Array(n);
    order.forEach((i, at) => {
      const { L, a, b } = labs[i];
      this.L[at] = L;
      this.a[at] = a;
      this.b[at] = b;
      this.chroma[at] = Math.sqrt(a * a + b * b);
    });
  }

  /** The nearest colour and its difference; null for an empty list. */
  nearest(lab: Lab): NearestIndex | null {
    const n = this.labs.length;
    if (n === 0) return null;
    const { L, a, b, chroma, position, estimates, near } = this;
    const chromaOf = Math.sqrt(lab.a * lab.a + lab.b * lab.b);

    let start = 0;
    for (let high = n; start < high; ) {
      const mid = (start + high) >> 1;
      if (L[mid] < lab.L) start = mid + 1;
      else high = mid;
    }
    // The seed: the shade nearest in plain Lab distance, found out from the colour's lightness.
    let seed = Math.min(start, n - 1);
    let seedDistance = Infinity;
    for (let step = 1; step >= -1; step -= 2) {
      for (let at = step === 1 ? start : start - 1; at >= 0 && at < n; at += step) {
        const dL = L[at] - lab.L;
        if (dL * dL > seedDistance) break;
        const da = a[at] - lab.a;
        const db = b[at] - lab.b;
        const distance = dL * dL + da * da + db * db;
        if (distance < seedDistance) {
          seed = at;
          seedDistance = distance;
        }
      }
    }
    // The least estimate so far, and the shades whose estimate is near enough
    // to it that one of them is the nearest: the winner's estimate is at most
    // the least one times (1 + SLACK)², and no shade whose lower bound passes
    // the least estimate times (1 + SLACK) can win.
    let least = this.estimateAt(lab, chromaOf, seed);
    estimates[seed] = least;
    near[0] = seed;
    let nearCount = 1;

    // The largest lightness weight SL any shade can have against this colour: the
    // difference beyond which lightness alone rules a shade out is that times the least estimate.
    const farthest = Math.max(Math.abs((L[0] + lab.L) / 2 - 50), Math.abs((L[n - 1] + lab.L) / 2 - 50));
    const slMax = (1 + (0.015 * farthest * farthest) / Math.sqrt(20 + farthest * farthest)) * (1 + SLACK);
    // Out from the colour's lightness, up and then down.
    for (let step = 1; step >= -1; step -= 2) {
      for (let at = step === 1 ? start : start - 1; at >= 0 && at < n; at += step) {
        const dL = Math.abs(L[at] - lab.L);
        if (dL > least * slMax) break;
        if (at === seed) continue;
        const da = a[at] - lab.a;
        const db = b[at] - lab.b;
        const sc = 1 + SC_PER_CHROMA * (chroma[at] + chromaOf);
        const limit2 = least * least * (1 + SLACK) * (1 + SLACK);
        // (ΔL / SLmax)² + k (Δa² + Δb²) / SC² > limit², without a division.
        const tlLow = dL / slMax;
        if ((tlLow * tlLow - limit2) * sc * sc + ROTATION_KEEPS * (da * da + db * db) > 0) continue;
        const lMean = (L[at] + lab.L) / 2 - 50;
        const tl = dL / (1 + (0.015 * lMean * lMean) / Math.sqrt(20 + lMean * lMean));
        if (lowerBoundSquared(tl, lab.a, lab.b, chromaOf, a[at], b[at], chroma[at]) > limit2) continue;
        const limit = least * (1 + SLACK);
        const e = this.estimateAt(lab, chromaOf, at);
        if (e > limit * (1 + SLACK)) continue;
        if (e < least) {
          least = e;
          const keep = least * (1 + SLACK) * (1 + SLACK);
          let kept = 0;
          for (let i = 0; i < nearCount; i++) if (estimates[near[i]] <= keep) near[kept++] = near[i];
          nearCount = kept;
        }
        estimates[at] = e;
        near[nearCount++] = at;
      }
    }

    let bestIndex = -1;
    let best = Infinity;
    for (let i = 0; i < nearCount; i++) {
      const index = position[near[i]];
      const deltaE = deltaE2000(lab, this.labs[index]);
      if (deltaE < best || (deltaE === best && index < bestIndex)) {
        best = deltaE;
        bestIndex = index;
      }
    }
    return { index: bestIndex, deltaE: best };
  }

  private estimateAt(lab: Lab, chromaOf: number, at: number): number {
    const e = estimate(lab.L, lab.a, lab.b, chromaOf, this.L[at], this.a[at], this.b[at], this.chroma[at]);
    return e === -Infinity ? deltaE2000(lab, this.labs[this.position[at]]) : e;
  }
}
