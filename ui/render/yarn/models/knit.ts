// Knit stitches: the two legs of a V, reaching up into the row above so that
// rows drawn bottom-up interlock.
import { PLAIN_MODEL, type YarnModel } from "../model";
import { drawSeed, jitter, MATERIALS, quadCurve } from "../primitives";

const clamp01 = (t: number): number => Math.min(1, Math.max(0, t));

export const knitModel: YarnModel = {
  ...PLAIN_MODEL,
  look: "knit",
  variants: 6,
  rowOrder: "bottomUp",
  ground: "under",
  build(w, h, _variant, _orientation, rng) {
    const s = drawSeed(rng);
    const t = 1 + jitter(rng, 0.04);
    const r = Math.min(0.215 * w, 0.3 * h);
    const taper = (a: number): number => 0.5 + 0.5 * Math.sin(Math.PI * clamp01(1.05 * a));
    const top = -h * (0.2 + jitter(rng, 0.025));
    const bottom = h * (0.94 + jitter(rng, 0.02));
    const middle = w * (0.5 + jitter(rng, 0.015));
    const left = quadCurve([w * (0.1 + jitter(rng, 0.02)), top], [0.16 * w, 0.55 * h], [middle - 0.05 * w, bottom], 12);
    const right = quadCurve(
      [w * (0.9 + jitter(rng, 0.02)), top],
      [0.84 * w, 0.55 * h],
      [middle + 0.05 * w, bottom],
      12,
    );
    return [
      { kind: "tube", points: left, r, material: MATERIALS.yarn, seed: s, tone: 1.02 * t, plyDir: 1, taper },
      { kind: "tube", points: right, r, material: MATERIALS.yarn, seed: s + 1, tone: 0.97 * t, plyDir: -1, taper },
    ];
  },
};
