// The measurement marks of the families drawn from a whole-garment picture
// rather than a set-in block: hats, scarves, ponchos, skirts, pants and
// overalls, and dresses, each keyed by the measurement field it shows. The
// landmark families draw none from a geometry without their landmarks.
import type { Point } from "../maths";
import { acrossMark, lengthMark, sliceAt } from "./marks";
import type { LayersGeometry, MeasureMark, SchematicLayer } from "./types";

const CHIP_OFFSET = 0.9;
const layerOf = (geometry: LayersGeometry, id: string): SchematicLayer | undefined =>
  geometry.layers.find((layer) => layer.id === id);

/** A mark across a layer at `y`, from its left crossing to its right, less `inset` each side. */
function acrossLayer(layer: SchematicLayer | undefined, y: number, extra: Partial<MeasureMark> = {}, inset = 0) {
  const slice = layer && sliceAt(layer.polygon, y);
  return slice && acrossMark(slice[0] + inset, slice[1] - inset, y, extra);
}

/** A straight mark up or down at x, without the dot of a length. */
const upright = (x: number, y0: number, y1: number): MeasureMark => ({
  pts: [
    [x, y0],
    [x, y1],
  ],
  chip: [x + CHIP_OFFSET, (y0 + y1) / 2],
});

/**
 * Marks whose chips would stand out of the drawing's margin: each chip kept within 0.3 in of the bounds,
 * one pushed in from the side lifted above its line instead.
 */
export function chipsInside(geometry: LayersGeometry, marks: Record<string, MeasureMark>): Record<string, MeasureMark> {
  const { minX, minY, maxX, maxY } = geometry.bounds;
  const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));
  return Object.fromEntries(
    Object.entries(marks).map(([field, mark]) => {
      const [x, y] = mark.chip;
      const cx = clamp(x, minX - 0.3, maxX + 0.3);
      const cy = clamp(cx === x ? y : y + CHIP_OFFSET, minY - 0.3, maxY + 0.3);
      return [field, { ...mark, chip: [cx, cy] }];
    }),
  );
}

const defined = (marks: Record<string, MeasureMark | undefined>): Record<string, MeasureMark> =>
  Object.fromEntries(Object.entries(marks).filter((entry): entry is [string, MeasureMark] => entry[1] !== undefined));

/** A hat's head circumference: across the brim at half its height, else across the body above its edge. */
export function hatMarks(geometry: LayersGeometry): Record<string, MeasureMark> {
  const brim = layerOf(geometry, "hat_brim");
  const body = layerOf(geometry, "hat_body");
  const at = (layer: SchematicLayer | undefined, share: number) => {
    if (!layer) return undefined;
    const ys = layer.polygon.map(([, y]) => y);
    const low = Math.min(...ys);
    return acrossLayer(layer, low + share * (Math.max(...ys) - low), { wrap: true });
  };
  return defined({ headCircumference: brim ? at(brim, 0.5) : at(body, 0.15) });
}

/** The mean line of a band outlined as one rail forward and the other back. */
const meanRail = (outline: readonly Point[]): Point[] => {
  const n = outline.length / 2;
  return outline
    .slice(0, n)
    .map(([x, y], i): Point => [(x + outline[2 * n - 1 - i][0]) / 2, (y + outline[2 * n - 1 - i][1]) / 2]);
};

/** A scarf's width and length: by its hanging ends, round its loop, or across the wrap. */
export function scarfMarks(geometry: LayersGeometry): Record<string, MeasureMark> {
  const end = layerOf(geometry, "worn-end_1");
  const back = layerOf(geometry, "worn-back");
  if (end && back) {
    const xs = end.polygon.map(([x]) => x);
    const bottom = Math.min(...end.polygon.map(([, y]) => y));
    const centre = (Math.min(...xs) + Math.max(...xs)) / 2;
    const arc = meanRail(back.polygon).reverse();
    return {
      width: acrossMark(Math.min(...xs), Math.max(...xs), bottom + 1),
      length: lengthMark([[-centre, bottom], [-centre, 0], ...arc, [centre, 0], [centre, bottom]], {
        chip: [centre + CHIP_OFFSET, bottom + 2],
      }),
    };
  }
  const body = layerOf(geometry, "worn-body");
  if (!body) return {};
  const hole = body.holes?.[0];
  if (hole) {
    const ring = body.polygon.map(([x, y], i): Point => [(x + hole[i][0]) / 2, (y + hole[i][1]) / 2]);
    const lower = ring.slice(ring.length / 2);
    return {
      width: { pts: [hole[0], body.polygon[0]], chip: [body.polygon[0][0] + CHIP_OFFSET, body.polygon[0][1]] },
      length: { pts: [...lower, ring[0]], wrap: true, chip: [0, ring[ring.length / 2][1] - CHIP_OFFSET] },
    };
  }
  const [[x0, y0], [x1], , [, y1]] = body.polygon;
  return { width: upright(x1 - 1, y0, y1), length: acrossMark(x0, x1, (y0 + y1) / 2) };
}

/** The body measurements a poncho is drafted from, as its marks need them. */
export interface PonchoMarkSizes {
  readonly crossBack: number;
  readonly backWaistLength: number;
}

/** A poncho's head, cross back, neck to wrist, back waist length and chest, placed on its body. */
export function ponchoMarks(geometry: LayersGeometry, sizes: PonchoMarkSizes): Record<string, MeasureMark> {
  const body = layerOf(geometry, "body");
  if (!body) return {};
  const [neck, shoulder] = body.polygon;
  const top = neck[1];
  const low = geometry.bounds.minY;
  const right = body.polygon.reduce((far, point) => (point[0] > far[0] ? point : far));
  const arm: Point[] = [[0, top], neck, shoulder, ...(shoulder === right ? [] : [right])];
  const down = Math.max(low + 0.5, top - sizes.backWaistLength);
  const across = sliceAt(body.polygon, top - 1);
  const backHalf = across ? Math.min(sizes.crossBack / 2, (across[1] - across[0]) / 2) : 0;
  return defined({
    headCircumference: acrossMark(-neck[0], neck[0], top, { wrap: true }),
    crossBack: backHalf > 0 ? acrossMark(-backHalf, backHalf, top - 1) : undefined,
    neckToWrist: lengthMark(arm, { chip: [right[0] - CHIP_OFFSET, right[1] + CHIP_OFFSET] }),
    backWaistLength: lengthMark([
      [0, top],
      [0, down],
    ]),
    chest: acrossLayer(body, Math.max(low + 0.5, top - 0.45 * sizes.backWaistLength), { wrap: true }),
  });
}

/** A skirt's waist at half the band, its hip, and the hip depth beside the hip. */
export function skirtMarks(geometry: LayersGeometry): Record<string, MeasureMark> {
  const s = geometry.skirt;
  if (!s) return {};
  const panel = geometry.layers.find((layer) => layer.id === "skirt_front" || layer.id === "skirt_back");
  const depthX = 0.55 * s.hipHalf;
  return defined({
    waist: acrossMark(-s.waistHalf, s.waistHalf, (s.waistY + s.topY) / 2, { wrap: true }),
    hip: acrossLayer(panel, s.hipY, { wrap: true }),
    hipDepth: lengthMark([
      [depthX, s.topY],
      [depthX, s.hipY],
    ]),
  });
}

/** The legs' waist, hip, rise, inseam, thigh, knee and ankle from the pants landmarks. */
export function pantsMarks(geometry: LayersGeometry): Record<string, MeasureMark> {
  const p = geometry.pants;
  if (!p) return {};
  return {
    waist: acrossMark(-p.topHalf, p.topHalf, (p.waistY + p.topY) / 2, { wrap: true }),
    hip: acrossMark(-p.hipHalf, p.hipHalf, p.hipY, { wrap: true }),
    rise: lengthMark([
      [0, p.topY],
      [0, p.forkY],
    ]),
    inseam: lengthMark(
      [
        [0, p.forkY],
        [p.kneeIn, p.kneeY],
        [p.ankleIn, p.ankleY],
      ],
      { chip: [p.kneeIn - CHIP_OFFSET, p.kneeY] },
    ),
    thigh: acrossMark(p.thighIn, p.thighOut, p.thighY, { wrap: true }),
    knee: acrossMark(p.kneeIn, p.kneeOut, p.kneeY, { wrap: true }),
    ankle: acrossMark(p.ankleIn, p.ankleOut, p.ankleY, { wrap: true }),
  };
}

/** A dress's bust, waist, hips, cross back, armhole depth, back waist length, skirt length and hip depth. */
export function dressMarks(geometry: LayersGeometry): Record<string, MeasureMark> {
  const d = geometry.dress;
  if (!d) return {};
  return defined({
    bust: acrossMark(-d.bustHalf, d.bustHalf, d.bustY, { wrap: true }),
    waist: acrossMark(-d.waistHalf, d.waistHalf, d.waistY, { wrap: true }),
    hips: acrossLayer(layerOf(geometry, "skirt"), d.hipY, { wrap: true }),
    crossBack: acrossMark(-d.shoulderHalf, d.shoulderHalf, d.shoulderY - 0.1),
    armholeDepth: lengthMark([
      [d.shoulderHalf, d.topY],
      [d.shoulderHalf, d.underarmY],
    ]),
    backWaistLength: lengthMark([
      [0, d.topY],
      [0, d.waistY],
    ]),
    skirtLength: lengthMark(
      [
        [0, d.waistY],
        [0, 0],
      ],
      { chip: [-CHIP_OFFSET, d.waistY / 2] },
    ),
    hipDepth: lengthMark([
      [0.6 * d.waistHalf, d.waistY],
      [0.6 * d.waistHalf, d.hipY],
    ]),
  });
}
