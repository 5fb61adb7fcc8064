// Glass beads (lying across for loom and peyote, upright for brick stitch)
// and the square resin drills of diamond painting.
import { PLAIN_MODEL, type YarnModel } from "../model";
import { jitter, MATERIALS, type Bead } from "../primitives";

function beadModel(look: "bead" | "beadUpright"): YarnModel {
  return {
    ...PLAIN_MODEL,
    look,
    variants: 6,
    ground: look === "bead" ? "loom" : "plain",
    build(w, h, _variant, _orientation, rng) {
      const m = Math.min(w, h);
      const tone = 1 + jitter(rng, 0.05);
      const e = 0.03 * m;
      const bead: Bead = {
        kind: "bead",
        cx: w / 2 + jitter(rng, 0.015) * w,
        cy: h / 2 + jitter(rng, 0.015) * h,
        hx: w / 2 - e + jitter(rng, 0.01) * w,
        hy: h / 2 - e + jitter(rng, 0.01) * h,
        axis: look === "bead" ? "h" : "v",
        exp: 2.6 + jitter(rng, 0.2),
        material: MATERIALS.glass,
        tone,
      };
      return [bead];
    },
  };
}

export const beadLoomModel = beadModel("bead");
export const beadUprightModel = beadModel("beadUpright");

export const drillModel: YarnModel = {
  ...PLAIN_MODEL,
  look: "drill",
  variants: 8,
  ground: "adhesive",
  build(w, h, variant, _orientation, rng) {
    const m = Math.min(w, h);
    const cx = w / 2 + jitter(rng, 0.03) * m;
    const cy = h / 2 + jitter(rng, 0.03) * m;
    const half = m * (0.462 + jitter(rng, 0.008));
    const angle = jitter(rng, 0.05);
    const glint = variant % 3 === 0 ? -1 : Math.floor(rng() * 8);
    const tone = 1 + jitter(rng, 0.04);
    return [{ kind: "drill", cx, cy, half, angle, bevel: 0.26, glint, material: MATERIALS.resin, tone }];
  },
};
