// Weaving: one weft pick per cell, arching over the warp or dipping under it
// by the cell's chequer parity.
import { chequer, type YarnModel } from "../model";
import { drawSeed, jitter, MATERIALS, quadCurve, taperEnds } from "../primitives";

export const weaveModel: YarnModel = {
  look: "weave",
  variants: 4,
  orientations: 2,
  orientation: chequer,
  rowOrder: "topDown",
  ground: "warp",
  drawsEmpty: false,
  build(w, h, _variant, orientation, rng) {
    const s = drawSeed(rng);
    const over = orientation === 0;
    const tone = (over ? 1.03 : 0.95) + jitter(rng, 0.03);
    const y = h * (0.5 + jitter(rng, 0.03));
    const arch = over ? -0.05 * h : 0.03 * h;
    return [
      {
        kind: "tube",
        points: quadCurve([-0.06 * w, y], [0.5 * w, y + arch], [1.06 * w, y], 10),
        r: 0.43 * h,
        material: MATERIALS.weft,
        seed: s,
        tone,
        plyDir: 1,
        taper: taperEnds(0.82),
      },
    ];
  },
};
