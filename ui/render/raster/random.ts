// Deterministic hashes, noise and random streams. Every stitch's variation is
// drawn from these, so the same seed gives the same pixels on every run and in
// every worker. All 32-bit products go through Math.imul: a plain multiply
// loses the bits above 2^53 and would change every stitch.

const TWO_32 = 4294967296;

/** Unsigned 32-bit hash of up to four 32-bit integers. */
export function hash32(a: number, b = 0, c = 0, d = 0): number {
  let h = Math.imul(a, 2654435761) ^ Math.imul(b, 2246822519) ^ Math.imul(c, 3266489917) ^ Math.imul(d, 668265263);
  h ^= h >>> 16;
  h = Math.imul(h, 2146121005);
  h ^= h >>> 15;
  h = Math.imul(h, 2221713035);
  h ^= h >>> 16;
  return h >>> 0;
}

/** `hash32` scaled into [0, 1). */
export const hashUnit = (a: number, b = 0, c = 0, d = 0): number => hash32(a, b, c, d) / TWO_32;

/** A Mulberry32 generator: each call answers the next number in [0, 1). */
export function randomStream(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 1831565813) >>> 0;
    let z = state;
    z = Math.imul(z ^ (z >>> 15), z | 1);
    z ^= z + Math.imul(z ^ (z >>> 7), z | 61);
    return ((z ^ (z >>> 14)) >>> 0) / TWO_32;
  };
}

/** Hermite weight t²(3 − 2t) of x between e0 and e1, clamped to [0, 1]. */
export function smoothstep(e0: number, e1: number, x: number): number {
  const t = Math.min(1, Math.max(0, (x - e0) / (e1 - e0)));
  return t * t * (3 - 2 * t);
}

const fade = (t: number): number => t * t * (3 - 2 * t);

/** Value noise: lattice values at integer points, blended along x and then along y. */
export function valueNoise(x: number, y: number, seed: number): number {
  const i = Math.floor(x);
  const j = Math.floor(y);
  const u = fade(x - i);
  const v = fade(y - j);
  const top = hashUnit(seed, i, j) + (hashUnit(seed, i + 1, j) - hashUnit(seed, i, j)) * u;
  const bottom = hashUnit(seed, i, j + 1) + (hashUnit(seed, i + 1, j + 1) - hashUnit(seed, i, j + 1)) * u;
  return top + (bottom - top) * v;
}

/** FNV-1a over the text's UTF-16 code units, unsigned. */
export function stringHash(text: string): number {
  let h = 2166136261;
  for (let k = 0; k < text.length; k++) h = Math.imul(h ^ text.charCodeAt(k), 16777619);
  return h >>> 0;
}
