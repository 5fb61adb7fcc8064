// Crochet worked in rows: single and half-double crochet seen from the front
// and, on alternate rows, from the back, with a top bar over each stitch.
// Rows are drawn bottom-up so each row's legs lie over the bar below.
import type { YarnModel } from "../model";
import {
  cubicCurve,
  drawSeed,
  jitter,
  mapTube,
  MATERIALS,
  taperEnds,
  type YarnPoint,
  type Taper,
  type Tube,
  type YarnMaterial,
} from "../primitives";

export type RowModelStitch = "sc" | "hdc";

/** Which way a chart worked side to side is turned into its cells. */
export type TurnedSide = "left" | "right";

interface Stroke {
  readonly points: readonly YarnPoint[];
  readonly d: number;
  readonly tone: number;
  readonly taper: Taper;
  readonly material?: YarnMaterial;
  readonly bar?: boolean;
}

const clamp01 = (t: number): number => Math.min(1, Math.max(0, t));
const barTaper: Taper = (t) => 0.82 + 0.18 * Math.sin(Math.PI * clamp01(t));
const postTaper: Taper = (t) => (t < 0.7 ? 1 : 1 - (Math.min(1, t) - 0.7) * 1.1);

function scStrokes(back: boolean, k: number): Stroke[] {
  return [
    {
      points: [
        [0.29, 0.32],
        [0.08, 0.68],
        [0.37, 1.02],
        [0.71, 0.83],
      ],
      d: 0.35,
      tone: back ? 0.78 : 0.9,
      taper: taperEnds(0.72),
    },
    {
      points: [
        [0.73, 0.35],
        [0.91, 0.81],
        [0.38, 0.96],
        [0.34, 0.56],
      ],
      d: 0.36,
      tone: back ? 0.86 : 0.98,
      taper: taperEnds(0.76),
    },
    {
      points: back
        ? [
            [0.17, 0.72],
            [0.36, 0.5 + k],
            [0.67, 0.53 - k],
            [0.82, 0.76],
          ]
        : [
            [0.19, 0.64],
            [0.43, 0.42 + k],
            [0.57, 0.83 - k],
            [0.82, 0.65],
          ],
      d: 0.34,
      tone: 1,
      taper: taperEnds(0.72),
    },
    {
      points: [
        [-0.06, 0.22 + k],
        [0.25, 0.1],
        [0.74, 0.15],
        [1.06, 0.22 - k],
      ],
      d: 0.34,
      tone: 1,
      taper: barTaper,
      material: MATERIALS.rowTopBar,
      bar: true,
    },
  ];
}

function hdcStrokes(back: boolean, k: number): Stroke[] {
  const strokes: Stroke[] = [
    {
      points: [
        [0.29, 0.28],
        [0.07, 0.75],
        [0.42, 1.06],
        [0.76, 0.88],
      ],
      d: 0.33,
      tone: back ? 0.78 : 0.91,
      taper: postTaper,
    },
    {
      points: [
        [0.72, 0.28],
        [0.91, 0.68],
        [0.4, 0.93],
        [0.34, 0.53],
      ],
      d: 0.34,
      tone: back ? 0.86 : 0.98,
      taper: taperEnds(0.75),
    },
    {
      points: [
        [0.13, 0.62],
        [0.36, 0.45 + k],
        [0.66, 0.7 - k],
        [0.87, 0.58],
      ],
      d: 0.32,
      tone: 1,
      taper: taperEnds(0.72),
    },
  ];
  if (back)
    strokes.push({
      points: [
        [0.07, 0.43],
        [0.33, 0.32 + k],
        [0.65, 0.37 - k],
        [0.94, 0.44],
      ],
      d: 0.24,
      tone: 0.95,
      taper: barTaper,
    });
  strokes.push({
    points: [
      [-0.06, 0.18 + k],
      [0.25, 0.07],
      [0.74, 0.12],
      [1.06, 0.18 - k],
    ],
    d: 0.3,
    tone: 1,
    taper: barTaper,
    material: MATERIALS.rowTopBar,
    bar: true,
  });
  return strokes;
}

/** One row stitch in a w × h cell (front, or back when `back`), drawing its wobble first. */
export function buildRowStitch(stitch: RowModelStitch, w: number, h: number, back: boolean, rng: () => number): Tube[] {
  const k = jitter(rng, 0.025);
  const strokes = (stitch === "sc" ? scStrokes : hdcStrokes)(back, k);
  const lean = back ? -1 : 1;
  const z = Math.min(h, 1.25 * w);
  const s = drawSeed(rng);
  const t = 1 + jitter(rng, 0.02);
  return strokes.map((stroke, i) => {
    const control = stroke.points.map(([fx, fy]): YarnPoint => {
      const x = stroke.bar ? fx : fx + lean * (0.07 + 0.1 * (fy - 0.6));
      return [(x + jitter(rng, 0.0225)) * w, (fy + jitter(rng, 0.0225)) * h];
    });
    const r = (stroke.d / 2) * z * (0.95 + 0.1 * rng());
    const tone = stroke.tone * t * (0.98 + 0.04 * rng());
    return {
      kind: "tube",
      points: cubicCurve(control[0], control[1], control[2], control[3], 12),
      r,
      material: stroke.material ?? MATERIALS.rowYarn,
      seed: s + i,
      tone,
      plyDir: i % 2 === 1 ? -1 : 1,
      taper: stroke.taper,
    };
  });
}

/** Builds for an h × w cell and turns the tubes a quarter turn into the w × h cell. */
export function turnedInto(side: TurnedSide, w: number, h: number, build: (w: number, h: number) => Tube[]): Tube[] {
  const map =
    side === "left" ? (x: number, y: number): YarnPoint => [y, h - x] : (x: number, y: number): YarnPoint => [w - y, x];
  return build(h, w).map((tube) => mapTube(tube, map));
}

/**
 * The row model of a stitch. Rows alternate front and back from the bottom
 * row up; a chart worked side to side alternates by column instead (counted
 * from the right when turned left) and is built turned a quarter.
 */
export function crochetRowModel(stitch: RowModelStitch, turned?: TurnedSide, cols = 0): YarnModel {
  return {
    look: "crochet",
    variants: 4,
    orientations: 2,
    orientation: (col, row, _empty, rows) => (turned ? (turned === "left" ? cols - 1 - col : col) : rows - 1 - row) & 1,
    rowOrder: "bottomUp",
    ground: "under",
    drawsEmpty: false,
    tints: [0.95, 1, 1.05],
    build(w, h, _variant, orientation, rng) {
      const back = orientation === 1;
      if (!turned) return buildRowStitch(stitch, w, h, back, rng);
      return turnedInto(turned, w, h, (bw, bh) => buildRowStitch(stitch, bw, bh, back, rng));
    },
  };
}
