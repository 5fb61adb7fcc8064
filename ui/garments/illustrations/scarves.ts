// The scarf, infinity scarf and wrap as worn: the scarf round the back of
// the neck (shaded behind), folded across the front of it and hanging in
// two ends with their tassels; the infinity scarf a joined loop whose mean
// length is the worked length, with its one seam; the wrap one hanging
// rectangle with fringe at both ends.
import type { GarmentInput } from "../framework";
import { cosOfAngle, cubicBezier, ellipticalArc, polylineLength, sinOfAngle, type Point } from "../maths";
import {
  INFINITY_ID,
  SCARF_ID,
  scarfFinished,
  validatedScarf,
  WRAP_ID,
  type ScarfGeometry,
  type ScarfId,
} from "../engines";
import { bandBetween, mirrorX, rectangle, regionBounds } from "./shapes";
import type { Illustration, IllustrationRegion } from "./types";

const SCARVES: readonly string[] = [SCARF_ID, INFINITY_ID, WRAP_ID];

/** Whether an engine id is one of the scarves. */
export const isScarfId = (id: string): id is ScarfId => SCARVES.includes(id);

/** The loop's points round, and its height to its width. */
const LOOP_POINTS = 96;
const LOOP_ASPECT = 0.6;

/** The closed ellipse of `n` points about (0, cy), starting at the right and running anticlockwise. */
function ellipse(cy: number, rx: number, ry: number, n = LOOP_POINTS): Point[] {
  return Array.from({ length: n }, (_, i): Point => {
    const t = (2 * Math.PI * i) / n;
    return [rx * cosOfAngle(t), cy + ry * sinOfAngle(t)];
  });
}

const closedLength = (ring: readonly Point[]) => polylineLength([...ring, ring[0]]);

/** The loop's mean half width, found by 50 halvings so that its mean ring is the worked length round. */
function loopHalfWidth(length: number): number {
  let lo = 0;
  let hi = length;
  for (let i = 0; i < 50; i++) {
    const mid = (lo + hi) / 2;
    if (closedLength(ellipse(0, mid, LOOP_ASPECT * mid)) < length) lo = mid;
    else hi = mid;
  }
  return (lo + hi) / 2;
}

/**
 * The tassels hanging from an end's edge: along the edge from `from` to `to` (the outside to the
 * edge's right), one pointed strand bunch per fringe column.
 */
function tassels(g: ScarfGeometry, from: Point, to: Point): Point[] {
  const [dx, dy] = [(to[0] - from[0]) / g.workedWidth, (to[1] - from[1]) / g.workedWidth];
  const [ox, oy] = [dy * g.fringe, -dx * g.fringe];
  const at = (s: number, out: number): Point => [from[0] + dx * s + ox * out, from[1] + dy * s + oy * out];
  const spread = Math.min(0.35, g.workedWidth / (4 * Math.max(1, g.fringeColumns.length)));
  const points: Point[] = [at(0, 0)];
  for (const column of g.fringeColumns) {
    const s = (column - 0.5) / g.spi;
    points.push(at(s - spread, 0), at(s - spread / 2, 1), at(s + spread / 2, 1), at(s + spread, 0));
  }
  points.push(at(g.workedWidth, 0));
  return points;
}

function scarfRegions(g: ScarfGeometry): IllustrationRegion[] {
  const w = g.workedWidth;
  // Round the back of a neck 5 in across.
  const neck = w / 2 + 2.5;
  const ends = Math.max(w, (g.workedLength - Math.PI * neck) / 2);
  const outer = ellipticalArc(0, 0, neck + w / 2, 0.6 * (neck + w / 2), 0, Math.PI, 24);
  const inner = ellipticalArc(0, 0, neck - w / 2, 0.6 * Math.max(0.1, neck - w / 2), 0, Math.PI, 24);
  const piece = `${g.id}_body`;
  const end = rectangle(neck - w / 2, -ends, neck + w / 2, 0);
  const sag = cubicBezier(
    [-neck - w / 2, -0.7 * w],
    [-neck / 2, -0.95 * w],
    [neck / 2, -0.95 * w],
    [neck + w / 2, -0.7 * w],
    12,
  );
  const regions: IllustrationRegion[] = [
    { id: "worn-back", section: "body", pieceId: piece, outline: bandBetween(outer, inner) },
    { id: "worn-end_-1", section: "body", pieceId: piece, outline: mirrorX(end) },
    { id: "worn-end_1", section: "body", pieceId: piece, outline: end },
    {
      id: "worn-fold",
      section: "body",
      pieceId: piece,
      outline: [[neck + w / 2, 0.15], [-neck - w / 2, 0.15], ...sag],
    },
  ];
  if (g.fringe > 0) {
    const fringe = tassels(g, [neck - w / 2, -ends], [neck + w / 2, -ends]);
    regions.push(
      { id: "fringe_-1", section: "body", outline: mirrorX(fringe) },
      { id: "fringe_1", section: "body", outline: fringe },
    );
  }
  return regions;
}

function loopRegions(g: ScarfGeometry): IllustrationRegion[] {
  const a = loopHalfWidth(g.workedLength);
  const w = g.workedWidth;
  const b = LOOP_ASPECT * a;
  const cy = b + w / 2;
  return [
    {
      id: "worn-body",
      section: "body",
      pieceId: `${g.id}_body`,
      outline: ellipse(cy, a + w / 2, b + w / 2),
      holes: [ellipse(cy, a - w / 2, Math.max(0.1, b - w / 2))],
    },
  ];
}

function wrapRegions(g: ScarfGeometry): IllustrationRegion[] {
  const half = g.workedLength / 2;
  const regions: IllustrationRegion[] = [
    { id: "worn-body", section: "body", pieceId: `${g.id}_body`, outline: rectangle(-half, 0, half, g.workedWidth) },
  ];
  if (g.fringe > 0) {
    const fringe = tassels(g, [half, 0], [half, g.workedWidth]);
    regions.push(
      { id: "fringe_-1", section: "body", outline: mirrorX(fringe) },
      { id: "fringe_1", section: "body", outline: fringe },
    );
  }
  return regions;
}

/** The drawing of a scarf, infinity scarf or wrap as worn; the engine's first error is thrown for an input it refuses. */
export function scarfIllustration(scarf: ScarfId, input: GarmentInput): Illustration {
  const g = validatedScarf(scarf, input);
  const regions = scarf === INFINITY_ID ? loopRegions(g) : scarf === WRAP_ID ? wrapRegions(g) : scarfRegions(g);
  const seams: Point[][] =
    scarf === INFINITY_ID
      ? [
          [
            [0, 0],
            [0, g.workedWidth],
          ],
        ]
      : [];
  return {
    status: "illustration",
    view: "front",
    regions,
    seams,
    finished: { ...scarfFinished(g) },
    bounds: regionBounds(regions),
  };
}
