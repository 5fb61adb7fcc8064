// The men's pullover as worn: sleeves hanging at 45 degrees with their
// cuffs, the body over the hem rib, and the neckband's ring.
import { throwFirstError, type GarmentInput } from "../framework";
import { cosOfAngle, sinOfAngle, type Point } from "../maths";
import {
  mensPulloverFinished,
  mensPulloverGeometry,
  mensPulloverInputs,
  validateMensPullover,
  type MensPulloverGeometry,
  type MensPulloverInputs,
  type SetInBlock,
} from "../engines";
import { boundsOf, frameRectangle, inFrame, mirrorX, raised, sleeveFrame45 } from "./shapes";
import type { Illustration, IllustrationRegion, IllustrationView } from "./types";

const RING_POINTS = 81;

/** The drafting inputs and geometry of an input the engine accepts; its first error thrown otherwise. */
export function pulloverBlock(input: GarmentInput): { inputs: MensPulloverInputs; g: MensPulloverGeometry } {
  throwFirstError(validateMensPullover(input));
  // An input that validates has a size of the table.
  const inputs = mensPulloverInputs(input) as MensPulloverInputs;
  return { inputs, g: mensPulloverGeometry(inputs) };
}

/** A panel's outline: the hem, the armhole from the underarm, the shoulder, the neck and down the other side. */
function panelOutline(g: MensPulloverGeometry, neck: readonly Point[]): Point[] {
  const right: Point[] = [[g.E, 0], ...g.armhole.arm, [g.A2, g.yHps]];
  // The quarter neck runs from the centre (0, −depth) to the side (A/2, 0).
  const neckRight = neck.map(([x, y]): Point => [x, y + g.yHps]).reverse();
  return [...right, ...neckRight, ...mirrorX(neckRight.slice(0, -1)).reverse(), ...mirrorX(right).reverse()];
}

/** The ring of an oval neck: `depthBelow` under `top` in front, `heightAbove` over it behind. */
export function neckRing(halfWidth: number, top: number, depthBelow: number, heightAbove: number): Point[] {
  const points: Point[] = [];
  for (let k = 0; k < RING_POINTS; k++) {
    const t = (2 * Math.PI * k) / (RING_POINTS - 1);
    const s = sinOfAngle(t);
    points.push([halfWidth * cosOfAngle(t), s < 0 ? top + depthBelow * s : top + heightAbove * s]);
  }
  return points;
}

/** Both sides of a right-hand region: `<id>_1` as given, `<id>_-1` mirrored. */
function bothSides(region: IllustrationRegion): IllustrationRegion[] {
  return [
    {
      ...region,
      id: `${region.id}_-1`,
      outline: mirrorX(region.outline),
      ...(region.copy !== undefined && { copy: 0 }),
    },
    { ...region, id: `${region.id}_1`, ...(region.copy !== undefined && { copy: 1 }) },
  ];
}

/** What sleeves hanging at 45 degrees are drawn from, in the garment's own heights. */
export interface SetInSleeve {
  readonly shoulder: Point;
  /** The armhole from the underarm up to the shoulder point. */
  readonly arm: readonly Point[];
  /** The sleeve's length to the cuff, the cuff's height and its flat width. */
  readonly length: number;
  readonly cuffHeight: number;
  readonly cuffWidth: number;
}

/** Both sleeves and cuffs hanging at 45 degrees, and the armhole seams. */
export function sleevesAt45(s: SetInSleeve): { regions: IllustrationRegion[]; seams: Point[][] } {
  const frame = sleeveFrame45(s.shoulder);
  const sleeve: IllustrationRegion = {
    id: "sleeve",
    section: "sleeves",
    pieceId: "sleeve",
    copy: 1,
    outline: [s.shoulder, inFrame(frame, s.length, 0), inFrame(frame, s.length, s.cuffWidth), ...s.arm.slice(0, -1)],
  };
  const cuff: IllustrationRegion = {
    id: "cuff",
    section: "cuffs",
    pieceId: "cuff",
    copy: 1,
    outline: frameRectangle(frame, s.length, s.length + s.cuffHeight, 0, s.cuffWidth),
  };
  return { regions: [...bothSides(sleeve), ...bothSides(cuff)], seams: [mirrorX(s.arm), [...s.arm]] };
}

/** The sleeves of a set-in block hanging at 45 degrees, everything raised by `lift`. */
export function setInSleeves(g: SetInBlock, lift: number, cuffHeight: number) {
  return sleevesAt45({
    shoulder: [g.C2, g.ySp + lift],
    arm: raised(g.armhole.arm, lift),
    length: g.yTop,
    cuffHeight,
    cuffWidth: g.cuff / 2,
  });
}

/** A hem band's trapezoid from the relaxed rib's half width up to the body's. */
export const hemTrapezoid = (ribHalf: number, bodyHalf: number, height: number): Point[] => [
  [-ribHalf, 0],
  [ribHalf, 0],
  [bodyHalf, height],
  [-bodyHalf, height],
];

/** The drawing of a men's pullover; the engine's first error is thrown for an input it refuses. */
export function mensPulloverIllustration(input: GarmentInput, view: IllustrationView = "front"): Illustration {
  const { g } = pulloverBlock(input);
  const lift = g.hemH;
  const sleeves = setInSleeves(g, lift, g.cuffH);
  const top = g.yHps + lift;
  const regions: IllustrationRegion[] = [
    ...sleeves.regions,
    {
      id: "body",
      section: "body",
      pieceId: view,
      outline: raised(panelOutline(g, view === "front" ? g.frontNeck : g.backNeck), lift),
    },
    { id: "hem", section: "hem", pieceId: "hem_rib", outline: hemTrapezoid(g.hemRibLength / 2, g.E, g.hemH) },
    {
      id: "neckband",
      section: "neckband",
      pieceId: "neckband",
      outline: neckRing(g.A2, top, g.fn, g.bn),
      holes: [neckRing(Math.max(0.1, g.A2 - g.neckH), top, Math.max(0.1, g.fn - g.neckH), g.bn / 2)],
    },
  ];
  return {
    status: "illustration",
    view,
    regions,
    seams: sleeves.seams,
    finished: mensPulloverFinished(g),
    bounds: boundsOf(regions.flatMap((region) => [region.outline, ...(region.holes ?? [])])),
  };
}
