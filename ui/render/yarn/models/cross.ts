// Cross stitch: two floss legs, the second (top-left to bottom-right) laid
// over the first, so the first shows darker and shadowed where they cross.
import type { YarnModel } from "../model";
import { PLAIN_MODEL } from "../model";
import { drawSeed, jitter, MATERIALS, quadCurve, taperEnds, type YarnPoint, type Tube } from "../primitives";

export const crossModel: YarnModel = {
  ...PLAIN_MODEL,
  look: "cross",
  variants: 6,
  ground: "fabric",
  build(w, h, _variant, _orientation, rng) {
    const m = Math.min(w, h);
    const s = drawSeed(rng);
    const t = 1 + jitter(rng, 0.035);
    const corner = (fx: number, fy: number): YarnPoint => [
      fx * w + jitter(rng, 0.025) * m,
      fy * h + jitter(rng, 0.025) * m,
    ];
    const ends: YarnPoint[] = [corner(0.085, 0.915), corner(0.915, 0.085), corner(0.085, 0.085), corner(0.915, 0.915)];
    const taper = taperEnds(0.72);
    const leg = (from: YarnPoint, to: YarnPoint, seed: number, tone: number, plyDir: 1 | -1): Tube => {
      const mid: YarnPoint = [
        (from[0] + to[0]) / 2 + jitter(rng, 0.035) * m,
        (from[1] + to[1]) / 2 + jitter(rng, 0.035) * m,
      ];
      return {
        kind: "tube",
        points: quadCurve(from, mid, to, 8),
        r: 0.225 * m,
        material: MATERIALS.floss,
        seed,
        tone,
        plyDir,
        taper,
      };
    };
    const under = leg(ends[0], ends[1], s, 0.9 * t, 1);
    const over = leg(ends[2], ends[3], s + 1, t, -1);
    return [under, over];
  },
};
