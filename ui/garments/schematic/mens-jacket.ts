// The men's varsity jacket's own picture, front and back, from the
// jacket's schematic numbers: the sleeve hangs at the angle at which its
// cuff clears the body, and the collar and cuffs carry the stripe order.
import type { GarmentInput } from "../framework";
import { quarterEllipse, sinOfAngle, type Point } from "../maths";
import { mensJacketSchematic, type MensJacketSchematic } from "../engines";
import {
  bandBetween,
  boundsOf,
  frameRectangle,
  inFrame,
  mirrorX,
  neckAcross,
  raised,
  sleeveFrame,
  stripeParts,
  type IllustrationView,
} from "../illustrations";
import { isStripeLayer } from "./adapters";
import { defaultMarks } from "./marks";
import type { LayersGeometry, MeasureMark, SchematicLayer } from "./types";

const HALVINGS = 40;
const MIN_ANGLE = 8;
const MAX_ANGLE = 42;
const MARKED = ["chest", "waist", "hips", "crossBack", "upperArm", "armholeDepth", "neckToWrist"] as const;

/** The sleeve's angle from the vertical: its outer edge at the cuff 0.24 of its length beyond the body and 0.5 in. */
export function mensJacketSleeveAngle(s: Pick<MensJacketSchematic, "C2" | "D2" | "E2" | "yTop" | "cuffH">): number {
  const length = s.yTop + s.cuffH;
  const target = Math.max(s.D2, s.E2) + 0.5 + 0.24 * length;
  let lo = MIN_ANGLE;
  let hi = MAX_ANGLE;
  for (let k = 0; k < HALVINGS; k++) {
    const mid = (lo + hi) / 2;
    if (s.C2 + length * sinOfAngle(mid * (Math.PI / 180)) < target) lo = mid;
    else hi = mid;
  }
  return (lo + hi) / 2;
}

/** A stripe order as sections, padded at its end to `entries`: the band's own section for "MC". */
function stripeColumns(s: MensJacketSchematic, own: string, entries: number): string[] {
  const order = [...s.stripeOrder];
  while (order.length < entries) order.push(s.stripePad);
  return order.map((letter) => (letter === "MC" ? own : `stripe${letter}`));
}

const half = (x0: number, x1: number, y0: number, y1: number): Point[] => [
  [x0, y0],
  [x1, y0],
  [x1, y1],
  [x0, y1],
];

/** The men's varsity jacket as layers, or undefined when its input does not draft. */
export function mensJacketLayers(input: GarmentInput, view: IllustrationView = "front"): LayersGeometry | undefined {
  const s = mensJacketSchematic(input);
  if (!s) return undefined;
  const lift = s.waistH;
  const degrees = mensJacketSleeveAngle(s);
  const frame = sleeveFrame([s.C2, s.ySp + lift], 90 - degrees);
  const length = s.yTop;
  const sleeve: Point[] = [
    frame.origin,
    inFrame(frame, length, 0),
    inFrame(frame, length, s.SB2),
    [s.D2, s.yUa + lift],
    ...raised(s.arm, lift).slice(1, -1),
  ];
  const cuff = frameRectangle(frame, length, length + s.cuffH, 0, s.cuffW);
  const top = s.yHps + lift;
  const neckDepth = view === "front" ? s.fn : s.bn;
  const neck = quarterEllipse(s.A2, neckDepth).map(([x, y]): Point => [x, y + top]);
  const rightSide: Point[] = [[s.E2, lift], ...raised(s.arm, lift), [s.A2, top]];
  const rightHalf: Point[] = [...rightSide, ...[...neck].reverse()];
  const panel: Point[] = [...rightHalf, ...mirrorX(rightHalf).reverse()];
  const waist = half(-s.bandW / 2, s.bandW / 2, 0, lift);
  const cuffColumns = stripeColumns(s, "cuffs", 10);
  const waistColumns = stripeColumns(s, "waistband", 10);
  const collarColumns = stripeColumns(s, "collar", 9);
  const backNeckWhole = neckAcross(quarterEllipse(s.A2, s.bn), top);
  const layers: SchematicLayer[] = [
    { id: "sleeve_-1", section: "sleeves", polygon: mirrorX(sleeve) },
    { id: "sleeve_1", section: "sleeves", polygon: sleeve },
    { id: "cuff_-1", section: "cuffs", polygon: mirrorX(cuff) },
    { id: "cuff_1", section: "cuffs", polygon: cuff },
    ...stripeParts("cuff_-1", mirrorX(cuff), cuffColumns, "cuffs", "cuff"),
    ...stripeParts("cuff_1", cuff, cuffColumns, "cuffs", "cuff"),
    { id: "waistband", section: "waistband", polygon: waist },
    ...stripeParts("waistband", waist, waistColumns, "waistband", "waistband"),
  ];
  const slits: Point[][] = [];
  if (view === "front") {
    // The back of the collar, seen inside the front neck.
    const inside = bandBetween(backNeckWhole, raised(backNeckWhole, s.collarH));
    layers.push({ id: "collar_inside", section: "collar", polygon: inside, shade: 0.78 });
    const edge = s.band / 2;
    const clipped = panel.filter(([x]) => x >= edge);
    layers.push(
      { id: "body_-1", section: "body", polygon: mirrorX([[edge, lift], ...clipped, [edge, s.cfEdge + lift]]) },
      { id: "body_1", section: "body", polygon: [[edge, lift], ...clipped, [edge, s.cfEdge + lift]] },
      { id: "snap_band", section: "body", polygon: half(-edge, edge, 0, s.cfEdge + lift) },
    );
    const slit: Point[] = [s.slitBottom, s.slitTop].map(([x, y]): Point => [x + edge, y + lift]);
    slits.push(mirrorX(slit), slit);
  } else {
    layers.push({ id: "body", section: "body", polygon: panel });
  }
  const collarBase = view === "front" ? neck : backNeckWhole;
  const collarCorners = bandBetween(collarBase, raised(collarBase, s.collarH));
  const collarId = view === "front" ? "collar_1" : "collar_back";
  layers.push({ id: collarId, section: "collar", polygon: collarCorners, noRidges: true });
  if (view === "front")
    layers.push({ id: "collar_-1", section: "collar", polygon: mirrorX(collarCorners), noRidges: true });
  const n = collarColumns.length;
  for (const [k, section] of collarColumns.entries()) {
    if (section === "collar") continue;
    const strip = bandBetween(raised(collarBase, (s.collarH * k) / n), raised(collarBase, (s.collarH * (k + 1)) / n));
    layers.push({ id: `${collarId}_stripe_${k}`, section, polygon: strip });
    if (view === "front") layers.push({ id: `collar_-1_stripe_${k}`, section, polygon: mirrorX(strip) });
  }
  const geometry: LayersGeometry = {
    kind: "layers",
    view,
    layers: layers.map((layer) => (isStripeLayer(layer) ? { ...layer, outline: false } : layer)),
    seams: [raised(s.arm, lift), mirrorX(raised(s.arm, lift))],
    ribs: [],
    snaps: [],
    slits,
    bounds: boundsOf(layers.map((layer) => layer.polygon)),
    anchors: {
      yHps: top,
      ySp: s.ySp + lift,
      yUa: s.yUa + lift,
      c2: s.C2,
      d2: s.D2,
      cbnY: top - s.bn,
      hemMidY: lift / 2,
      crossBack: s.measurements.crossBack,
    },
    finished: s.fin,
  };
  return { ...geometry, marks: mensJacketMarks(geometry, lift) };
}

/** The jacket's numbered measurements: the defaults it shows, the waist along the waistband's top. */
function mensJacketMarks(geometry: LayersGeometry, waistTop: number): Record<string, MeasureMark> {
  const defaults = defaultMarks(geometry);
  const marks: Record<string, MeasureMark> = {};
  for (const field of MARKED) if (defaults[field]) marks[field] = defaults[field];
  const hips = defaults.hips;
  if (hips)
    marks.waist = { ...hips, pts: hips.pts.map(([x]): Point => [x, waistTop]), chip: [hips.chip[0], waistTop + 0.6] };
  return marks;
}
