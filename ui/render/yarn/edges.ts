// Models of a piece's edges: the crochet border stitch, the fringe tassel and
// the strand carried along the back of a row.
import { buildRowStitch, turnedInto, type TurnedSide } from "./models/crochet-rows";
import {
  cubicCurve,
  drawSeed,
  jitter,
  mapTube,
  MATERIALS,
  straightLine,
  taperEnds,
  type YarnPoint,
  type Tube,
} from "./primitives";

export type EdgeSide = "top" | "bottom" | "left" | "right";

/** A front single crochet in a w × h cell, turned to face outward on `side`. */
export function borderStitch(w: number, h: number, side: EdgeSide, rng: () => number): Tube[] {
  const tubes = buildRowStitch("sc", w, h, false, rng);
  if (side === "top") return tubes;
  const map =
    side === "bottom"
      ? (x: number, y: number): YarnPoint => [w - x, h - y]
      : side === "left"
        ? (x: number, y: number): YarnPoint => [y, w - x]
        : (x: number, y: number): YarnPoint => [h - y, x];
  return tubes.map((tube) => mapTube(tube, map));
}

/**
 * A tassel of four strands of `length` hanging from a knot, swaying within
 * `span`, for yarn `thickness` pixels thick; built hanging down and turned to `side`.
 */
export function fringeTassel(
  length: number,
  span: number,
  thickness: number,
  side: EdgeSide,
  rng: () => number,
): Tube[] {
  const a = Math.max(1.4, 0.24 * thickness);
  const s = drawSeed(rng);
  const sway = jitter(rng, 0.5) * span * 0.9;
  const taper = (t: number): number => (t <= 0.9 ? 1 : 1 - (t - 0.9) * 3);
  const tubes: Tube[] = [];
  for (let i = 0; i < 4; i++) {
    const strand = length * (0.88 + 0.16 * rng());
    const u = (i - 1.5) * a * 0.72;
    const e = sway + (i - 1.5) * a * 0.35 + jitter(rng, 0.5) * span * 0.3;
    const points = cubicCurve(
      [u, -0.3 * thickness],
      [u + 0.15 * e, 0.35 * strand],
      [u + 0.75 * e, 0.7 * strand],
      [u + e, strand],
      10,
    );
    tubes.push({
      kind: "tube",
      points,
      r: a / 2,
      material: MATERIALS.fringeYarn,
      seed: s + i,
      tone: 0.95 + 0.08 * rng(),
      plyDir: i % 2 === 1 ? -1 : 1,
      taper,
    });
  }
  tubes.push({
    kind: "tube",
    points: straightLine([-1.1 * a, 0.5 * a], [1.1 * a, 0.62 * a], 3),
    r: 0.8 * a,
    material: MATERIALS.yarn,
    seed: s + 9,
    tone: 0.9,
    plyDir: 1,
    taper: taperEnds(0.6),
  });
  if (side === "bottom") return tubes;
  const map =
    side === "top"
      ? (x: number, y: number): YarnPoint => [x, -y]
      : side === "left"
        ? (x: number, y: number): YarnPoint => [-y, x]
        : (x: number, y: number): YarnPoint => [y, x];
  return tubes.map((tube) => mapTube(tube, map));
}

function buildCarriedStrand(w: number, h: number, rng: () => number): Tube[] {
  const z = Math.min(h, 1.25 * w);
  const y = h * (0.56 + jitter(rng, 0.02));
  const points = cubicCurve(
    [-0.08 * w, y],
    [0.3 * w, y + jitter(rng, 0.03) * h],
    [0.7 * w, y - jitter(rng, 0.03) * h],
    [1.08 * w, y],
    8,
  );
  return [
    {
      kind: "tube",
      points,
      r: 0.085 * z,
      material: MATERIALS.carriedStrand,
      seed: drawSeed(rng),
      tone: 0.82,
      plyDir: 1,
    },
  ];
}

/** The strand carried across a w × h cell; a piece worked side to side builds it turned like its stitches. */
export function carriedStrand(w: number, h: number, rng: () => number, turned?: TurnedSide): Tube[] {
  return turned ? turnedInto(turned, w, h, (bw, bh) => buildCarriedStrand(bw, bh, rng)) : buildCarriedStrand(w, h, rng);
}
