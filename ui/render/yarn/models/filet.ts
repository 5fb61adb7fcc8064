// Filet crochet: a filled block of four doubled posts under a chain bar, or
// the open mesh (one post and a thinner bar) that empty cells draw in the
// chart's dominant colour.
import type { YarnModel } from "../model";
import { drawSeed, jitter, MATERIALS, quadCurve, taperEnds, type Tube } from "../primitives";

const BLOCK_POSTS = [0.12, 0.37, 0.63, 0.88];
const MESH_POSTS = [0.88];

export const filetModel: YarnModel = {
  look: "filet",
  variants: 4,
  orientations: 2,
  orientation: (_col, _row, empty) => (empty ? 1 : 0),
  rowOrder: "topDown",
  ground: "plain",
  drawsEmpty: true,
  build(w, h, _variant, orientation, rng) {
    const s = drawSeed(rng);
    const t = 1 + jitter(rng, 0.035);
    const postR = Math.min(0.14 * w, 0.22 * h);
    const mesh = orientation === 1;
    const out: Tube[] = (mesh ? MESH_POSTS : BLOCK_POSTS).map((fraction, i) => {
      const x = w * (fraction + jitter(rng, 0.015));
      return {
        kind: "tube",
        points: quadCurve([x, 0.16 * h], [x + jitter(rng, 0.02) * w, 0.55 * h], [x, 1.02 * h], 8),
        r: postR,
        material: MATERIALS.doubledFilet,
        seed: s + i,
        tone: t,
        plyDir: 1,
        taper: taperEnds(0.75),
      };
    });
    out.push({
      kind: "tube",
      points: quadCurve([-0.02 * w, 0.12 * h], [0.5 * w, h * (0.08 + jitter(rng, 0.02))], [1.02 * w, 0.12 * h], 12),
      r: (mesh ? 0.1 : 0.15) * h,
      material: MATERIALS.yarn,
      seed: s + 9,
      tone: 1.02 * t,
      plyDir: -1,
      taper: taperEnds(0.85),
    });
    return out;
  },
};
