// Tunisian simple stitch: two vertical legs meeting low in the cell under a
// horizontal return bar.
import { PLAIN_MODEL, type YarnModel } from "../model";
import { drawSeed, jitter, MATERIALS, quadCurve, taperEnds } from "../primitives";

const clamp01 = (t: number): number => Math.min(1, Math.max(0, t));

export const tunisianModel: YarnModel = {
  ...PLAIN_MODEL,
  look: "crochet",
  variants: 6,
  ground: "under",
  build(w, h, _variant, _orientation, rng) {
    const s = drawSeed(rng);
    const t = 1 + jitter(rng, 0.04);
    const e = w * (0.06 + jitter(rng, 0.02));
    const u = h * (0.2 + jitter(rng, 0.02));
    const f = w * (0.5 + jitter(rng, 0.02));
    const q = h * (0.05 + jitter(rng, 0.02));
    const r = Math.min(0.235 * w, 0.27 * h);
    const legTaper = taperEnds(0.62);
    const leg = (x: number, end: number, seed: number, tone: number) =>
      ({
        kind: "tube",
        points: quadCurve([x + e, u + 0.1 * h], [x + 0.4 * e, 0.7 * h], [end, 1.08 * h], 10),
        r,
        material: MATERIALS.yarn,
        seed,
        tone,
        plyDir: 1,
        taper: legTaper,
      }) as const;
    return [
      leg(0.22 * w, f - 0.05 * w, s, 0.97 * t),
      leg(0.78 * w, f + 0.05 * w, s + 1, t),
      {
        kind: "tube",
        points: quadCurve([0.03 * w, u + 0.04 * h], [0.5 * w, u - q], [0.97 * w, u + 0.04 * h], 12),
        r: 0.17 * h,
        material: MATERIALS.yarn,
        seed: s + 2,
        tone: 1.04 * t,
        plyDir: -1,
        taper: (a) => 0.45 + 0.55 * Math.sin(Math.PI * clamp01(a)),
      },
    ];
  },
};
