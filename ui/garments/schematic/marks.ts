// The measurement diagram's marks built from a geometry's anchors: where
// each numbered body measurement is drawn. A geometry without anchors has
// none; a drawing with marks of its own keeps them.
import { distance, type Point } from "../maths";
import { isStripeLayer } from "./adapters";
import type { LayersGeometry, MeasureMark, SchematicLayer } from "./types";

const CHIP_OFFSET = 0.9;

/** Where a horizontal line at `y` crosses a polygon: its leftmost and rightmost crossing. */
export function sliceAt(polygon: readonly Point[], y: number): [number, number] | undefined {
  let lo = Infinity;
  let hi = -Infinity;
  for (let i = 0; i < polygon.length; i++) {
    const [x0, y0] = polygon[i];
    const [x1, y1] = polygon[(i + 1) % polygon.length];
    if (y0 === y1 || y < Math.min(y0, y1) || y > Math.max(y0, y1)) continue;
    const x = x0 + ((y - y0) / (y1 - y0)) * (x1 - x0);
    lo = Math.min(lo, x);
    hi = Math.max(hi, x);
  }
  return lo <= hi ? [lo, hi] : undefined;
}

const centroidX = (polygon: readonly Point[]) => polygon.reduce((sum, [x]) => sum + x, 0) / polygon.length;
const onRight = (layers: readonly SchematicLayer[], section: string) =>
  layers.find((layer) => layer.section === section && !isStripeLayer(layer) && centroidX(layer.polygon) > 0);

/** A horizontal line across, its chip beyond its right end. */
export const acrossMark = (x0: number, x1: number, y: number, extra: Partial<MeasureMark> = {}): MeasureMark => ({
  pts: [
    [x0, y],
    [x1, y],
  ],
  chip: [x1 + CHIP_OFFSET, y],
  ...extra,
});

/** A length along `pts`, dotted at its start, its chip beside the middle of its first leg. */
export const lengthMark = (pts: Point[], extra: Partial<MeasureMark> = {}): MeasureMark => {
  const [a, b] = pts;
  return { pts, dot: true, chip: [(a[0] + b[0]) / 2 + CHIP_OFFSET, (a[1] + b[1]) / 2], ...extra };
};

/** The middle of a cuff's far edge: the two corners farthest from the shoulder point. */
function cuffEnd(cuff: SchematicLayer, shoulder: Point): Point {
  const far = [...cuff.polygon].sort((p, q) => distance(q, shoulder) - distance(p, shoulder)).slice(0, 2);
  return [(far[0][0] + far[1][0]) / 2, (far[0][1] + far[1][1]) / 2];
}

/** The default marks of a geometry, by measurement field. */
export function defaultMarks(geometry: LayersGeometry): Record<string, MeasureMark> {
  const a = geometry.anchors;
  if (!a) return {};
  const marks: Record<string, MeasureMark> = {};
  const body = geometry.layers.filter((layer) => layer.section === "body");
  const bodySlice = (y: number) => {
    const slices = body.map((layer) => sliceAt(layer.polygon, y)).filter((s) => s !== undefined);
    return slices.length ? [Math.min(...slices.map((s) => s[0])), Math.max(...slices.map((s) => s[1]))] : undefined;
  };
  const chestY = a.yUa - 1;
  marks.chest = acrossMark(-a.d2, a.d2, chestY, { wrap: true });
  marks.bust = marks.chest;
  if (a.waistY !== undefined) {
    const waist = bodySlice(a.waistY);
    if (waist) marks.waist = acrossMark(waist[0], waist[1], a.waistY, { wrap: true });
  }
  const hem = geometry.layers.find((layer) => layer.section === "hem" || layer.section === "waistband");
  const hips = hem && sliceAt(hem.polygon, a.hemMidY);
  if (hips) marks.hips = acrossMark(hips[0] + 0.2, hips[1] - 0.2, a.hemMidY, { wrap: true });
  const halfBack = (a.crossBack ?? 2 * a.c2) / 2;
  marks.crossBack = acrossMark(-halfBack, halfBack, a.ySp - 0.1);
  marks.armholeDepth = lengthMark([
    [a.c2, a.ySp],
    [a.c2, a.yUa],
  ]);
  const sleeve = onRight(geometry.layers, "sleeves");
  if (sleeve) {
    let widest: [number, number, number] | undefined;
    for (let drop = 1.5; drop <= 8; drop += 0.5) {
      const y = a.yUa - drop;
      const slice = sliceAt(sleeve.polygon, y);
      if (!slice) continue;
      const from = Math.max(slice[0], a.d2);
      if (slice[1] - from > 3 && (!widest || slice[1] - from > widest[1] - widest[0])) widest = [from, slice[1], y];
    }
    if (widest) marks.upperArm = acrossMark(widest[0], widest[1], widest[2], { wrap: true });
  }
  const cuff = onRight(geometry.layers, "cuffs");
  if (cuff) {
    const end = cuffEnd(cuff, [a.c2, a.ySp]);
    marks.neckToWrist = lengthMark([[0, a.cbnY], [a.c2, a.ySp], end], { chip: [end[0] + CHIP_OFFSET, end[1]] });
    marks.sleeveToUnderarm = lengthMark([[a.d2, a.yUa], end], { chip: [end[0] + CHIP_OFFSET, end[1] - CHIP_OFFSET] });
  }
  if (a.waistY !== undefined) {
    marks.backWaistLength = lengthMark([
      [0, a.cbnY],
      [0, a.waistY],
    ]);
  }
  if (a.apexY !== undefined && a.apexX !== undefined) {
    marks.apexSpacing = acrossMark(-a.apexX, a.apexX, a.apexY, { noTicks: true });
  }
  return marks;
}

/** The marks of a geometry: its own, else the defaults from its anchors. */
export const marksOf = (geometry: LayersGeometry): Readonly<Record<string, MeasureMark>> =>
  geometry.marks ?? defaultMarks(geometry);
