// A seeded generator (mulberry32) for tests and fuzzing: the same seed gives the same runs.

/** Numbers in [0, 1) from a 32-bit seed. */
export function random(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/** The seed the damage tests use; `EMBROIDERY_FUZZ_SEED` chooses another. */
export const FUZZ_SEED = Number(process.env.EMBROIDERY_FUZZ_SEED ?? 0x5eed);
