// Corner-to-corner tiles: three doubled posts, each with a wrap across its
// middle, standing upright or lying across by the cell's chequer parity.
import { chequer, type YarnModel } from "../model";
import {
  drawSeed,
  jitter,
  MATERIALS,
  quadCurve,
  straightLine,
  taperEnds,
  type YarnPoint,
  type Tube,
} from "../primitives";

export const c2cModel: YarnModel = {
  look: "c2c",
  variants: 6,
  orientations: 2,
  orientation: chequer,
  rowOrder: "topDown",
  ground: "under",
  drawsEmpty: false,
  build(w, h, _variant, orientation, rng) {
    const s = drawSeed(rng);
    const t = 1 + jitter(rng, 0.04);
    const a = orientation === 0 ? h : w;
    const b = orientation === 0 ? w : h;
    const r = 0.165 * b;
    // Points are (along, across) the posts.
    const place = (p: YarnPoint): YarnPoint => (orientation === 0 ? [p[1], p[0]] : p);
    const placed = (points: number[]): number[] =>
      points.flatMap((v, i) => (i % 2 === 0 ? [] : place([points[i - 1], v])));
    const out: Tube[] = [];
    for (let i = 0; i < 3; i++) {
      const q = b * (0.19 + 0.31 * i + jitter(rng, 0.012));
      const n = a * (0.06 + jitter(rng, 0.02));
      const e = a * (0.94 + jitter(rng, 0.02));
      const g = b * jitter(rng, 0.03);
      out.push({
        kind: "tube",
        points: placed(quadCurve([n, q], [(n + e) / 2, q + g], [e, q], 8)),
        r,
        material: MATERIALS.doubledC2c,
        seed: s + i,
        tone: t * (0.98 + 0.02 * i),
        plyDir: i === 1 ? 1 : -1,
        taper: taperEnds(0.7),
      });
      const c = (n + e) / 2 + a * jitter(rng, 0.04);
      out.push({
        kind: "tube",
        points: placed(straightLine([c - 0.75 * r, q + g / 2 - 0.95 * r], [c + 0.75 * r, q + g / 2 + 0.95 * r], 3)),
        r: 0.5 * r,
        material: MATERIALS.yarn,
        seed: s + 10 + i,
        tone: 1.04 * t,
        plyDir: 1,
        taper: taperEnds(0.5),
      });
    }
    return out;
  },
};
