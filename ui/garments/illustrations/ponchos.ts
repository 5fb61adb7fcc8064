// The ponchos as worn, front view: the two-rectangle poncho's joined body
// falling from the neck over 15-degree shoulders to a curved hem, the back
// neck seen through the opening and the 0.25 in neck finish round it; the
// circular poncho's body with its curved sides and hem, and its neck band
// ring unless the band is off.
import type { GarmentEngine, GarmentInput } from "../framework";
import { cosOfAngle, cubicBezier, sinOfAngle, type Point } from "../maths";
import {
  checkedPonchoInputs,
  circularPonchoKidsEngine,
  circularPonchoMensEngine,
  circularPonchoWomensEngine,
  PONCHO_TABLE,
  ponchoGeometry,
  ponchoInputs,
  twoRectanglePonchoKidsEngine,
  twoRectanglePonchoMensEngine,
  twoRectanglePonchoWomensEngine,
  type CheckedPonchoInputs,
  type PonchoKind,
} from "../engines";
import { mirrorX, regionBounds } from "./shapes";
import type { Illustration, IllustrationRegion } from "./types";

/** The two-rectangle poncho's neck finish. */
const NECK_FINISH = 0.25;
const RING_POINTS = 81;

const PONCHOS: ReadonlyMap<string, { engine: GarmentEngine; kind: PonchoKind }> = new Map(
  (
    [
      [twoRectanglePonchoKidsEngine, "kids", "two_rectangle"],
      [twoRectanglePonchoWomensEngine, "womens", "two_rectangle"],
      [twoRectanglePonchoMensEngine, "mens", "two_rectangle"],
      [circularPonchoKidsEngine, "kids", "circular"],
      [circularPonchoWomensEngine, "womens", "circular"],
      [circularPonchoMensEngine, "mens", "circular"],
    ] as const
  ).map(([engine, shape, construction]) => [engine.id, { engine, kind: { shape, construction } }]),
);

/** The checked inputs of a poncho input the engine accepts; its first error is thrown otherwise. */
export function ponchoBlock(engineId: string, input: GarmentInput) {
  const poncho = PONCHOS.get(engineId);
  if (!poncho) throw new Error(`Not a poncho: ${engineId}`);
  const finished = poncho.engine.finishedMeasurements(input);
  // The finished measurements validated the input.
  const inputs: CheckedPonchoInputs = checkedPonchoInputs(ponchoInputs(poncho.kind, input)!);
  return { finished, inputs, g: ponchoGeometry(inputs) };
}

/**
 * A neck opening round (0, y): `half` across, dipping `front` below y in front (the lower half) and rising
 * `back` above it behind; 81 points from the right side round.
 */
const neckRing = (y: number, half: number, front: number, back: number): Point[] =>
  Array.from({ length: RING_POINTS }, (_, i): Point => {
    const t = (2 * Math.PI * i) / (RING_POINTS - 1);
    const s = sinOfAngle(t);
    return [half * cosOfAngle(t), y + (s > 0 ? back * s : front * s)];
  });

/** The right half of a curved hem from the side at `rise` to the centre at 0. */
const hemCurve = (half: number, rise: number): Point[] =>
  cubicBezier([half, rise], [0.55 * half, 0], [0.25 * half, 0], [0, 0], 16);

function twoRectangle(f: Readonly<Record<string, number>>): IllustrationRegion[] {
  const top = f.G;
  const half = f.E / 2;
  const neck = f.A / 2;
  const shoulderY = top - (half - neck) * (sinOfAngle(Math.PI / 12) / cosOfAngle(Math.PI / 12));
  const rise = Math.min(0.25 * shoulderY, 0.15 * half);
  const ring = neckRing(top, neck, f.B, f.C);
  const dip = ring.slice((RING_POINTS - 1) / 2);
  const right: Point[] = [[neck, top], [half, shoulderY], ...hemCurve(half, rise)];
  const body: Point[] = [...right, ...mirrorX(right).reverse().slice(1), ...dip.slice(1, -1)];
  return [
    { id: "back_neck", section: "body", pieceId: "back_panel", outline: ring.slice(0, (RING_POINTS + 1) / 2) },
    { id: "body", section: "body", pieceId: "front_panel", outline: body },
    {
      id: "neck_band",
      section: "neck",
      pieceId: "neck_edging",
      outline: neckRing(top, neck + NECK_FINISH, f.B + NECK_FINISH, f.C + NECK_FINISH),
      holes: [ring],
    },
  ];
}

function circular(f: Readonly<Record<string, number>>, inputs: CheckedPonchoInputs): IllustrationRegion[] {
  const top = f.D;
  const half = f.E;
  const neck = f.B / 2;
  const slope = sinOfAngle((PONCHO_TABLE.params.shoulderSlopeDegrees * Math.PI) / 180);
  const shoulderX = Math.max(neck + 0.5, inputs.measurements.crossBack / 2);
  const shoulderY = top - (shoulderX - neck) * slope;
  const rise = Math.min(f.H + 0.1 * top, 0.5 * shoulderY);
  const side = cubicBezier(
    [shoulderX, shoulderY],
    [half, shoulderY - 0.1 * top],
    [half, rise + 0.3 * top],
    [half, rise],
    16,
  );
  const ring = neckRing(top, neck, 0.35 * neck, 0.35 * neck);
  const dip = ring.slice((RING_POINTS - 1) / 2);
  const right: Point[] = [[neck, top], ...side, ...hemCurve(half, rise).slice(1)];
  const regions: IllustrationRegion[] = [
    {
      id: "body",
      section: "body",
      pieceId: "circle_body",
      outline: [...right, ...mirrorX(right).reverse().slice(1), ...dip.slice(1, -1)],
    },
  ];
  if (inputs.neckBand) {
    const band = f.C / 2;
    regions.push({
      id: "neck_band",
      section: "neck",
      pieceId: "neck_band",
      outline: neckRing(top, neck + band, 0.35 * neck + band, 0.35 * neck + band),
      holes: [ring],
    });
  }
  return regions;
}

/** The drawing of a poncho, front view; the engine's first error is thrown for an input it refuses. */
export function ponchoIllustration(engineId: string, input: GarmentInput): Illustration {
  const { finished, inputs } = ponchoBlock(engineId, input);
  const regions = inputs.construction === "circular" ? circular(finished, inputs) : twoRectangle(finished);
  return { status: "illustration", view: "front", regions, seams: [], finished, bounds: regionBounds(regions) };
}
