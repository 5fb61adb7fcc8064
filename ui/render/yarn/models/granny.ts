// Granny squares as pixels: clusters of three doubled strands radiating from
// the centre in two rounds, inside a square frame.
import { PLAIN_MODEL, type YarnModel } from "../model";
import { drawSeed, jitter, MATERIALS, straightLine, taperEnds, type Tube } from "../primitives";

const QUARTER = Math.PI / 2;
const EIGHTH = Math.PI / 4;

/** A closed square polyline of half-side `half` around (cx, cy), `pieces` per side. */
function squareLoop(cx: number, cy: number, half: number, pieces: number): number[] {
  const corners = [
    [cx - half, cy - half],
    [cx + half, cy - half],
    [cx + half, cy + half],
    [cx - half, cy + half],
  ];
  const out: number[] = [];
  for (let side = 0; side < 4; side++) {
    const [ax, ay] = corners[side];
    const [bx, by] = corners[(side + 1) % 4];
    for (let i = 0; i < pieces; i++) out.push(ax + ((bx - ax) * i) / pieces, ay + ((by - ay) * i) / pieces);
  }
  out.push(out[0], out[1]);
  return out;
}

export const grannyModel: YarnModel = {
  ...PLAIN_MODEL,
  look: "granny",
  variants: 4,
  ground: "under",
  build(w, h, _variant, _orientation, rng) {
    const m = Math.min(w, h);
    const cx = w / 2;
    const cy = h / 2;
    const s = drawSeed(rng);
    const t = 1 + jitter(rng, 0.04);
    const out: Tube[] = [];
    const strandTaper = taperEnds(0.55);
    const cluster = (alpha: number, r0: number, r1: number, radius: number, spread: number): void => {
      const sx = cx + r0 * Math.cos(alpha);
      const sy = cy + r0 * Math.sin(alpha);
      for (let k = -1; k <= 1; k++) {
        const angle = alpha + k * spread + jitter(rng, 0.04);
        const length = r1 - r0;
        out.push({
          kind: "tube",
          points: straightLine([sx, sy], [sx + length * Math.cos(angle), sy + length * Math.sin(angle)], 4),
          r: radius,
          material: MATERIALS.doubledGranny,
          seed: s + out.length,
          tone: t * (0.97 + 0.03 * k),
          plyDir: 1,
          taper: strandTaper,
        });
      }
    };
    for (let i = 0; i < 4; i++) cluster(EIGHTH + QUARTER * i, 0.05 * m, 0.24 * m, 0.065 * m, 0.42);
    for (let i = 0; i < 4; i++) {
      const beta = EIGHTH + QUARTER * i;
      cluster(beta - 0.33, 0.25 * m, 0.52 * m, 0.06 * m, 0.18);
      cluster(beta + 0.33, 0.25 * m, 0.52 * m, 0.06 * m, 0.18);
      cluster(QUARTER * i, 0.24 * m, 0.4 * m, 0.06 * m, 0.28);
    }
    out.push({
      kind: "tube",
      points: squareLoop(cx, cy, 0.46 * m, 6),
      r: 0.05 * m,
      material: MATERIALS.yarn,
      seed: s + 99,
      tone: 1.03 * t,
      plyDir: -1,
    });
    return out;
  },
};
