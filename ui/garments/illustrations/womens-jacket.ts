// The women's varsity jacket as worn, layer by layer with the edge each is
// sewn to: sleeves hanging at the chosen angle, cuffs and waistband with
// their stripes, the back or the two fronts beside the snap band, the
// pocket welts along their slits and the collar along the necklines.
import { DraftError, type DraftPiece, type GarmentInput } from "../framework";
import { type Point } from "../maths";
import {
  HALF_BAND,
  womensJacketBlock,
  womensJacketEngine,
  womensJacketInputs,
  type WomensJacketBlock,
} from "../engines";
import {
  bandBetween,
  boundsOf,
  curvedStripeParts,
  frameRectangle,
  inFrame,
  mirrorX,
  neckAcross,
  raised,
  shifted,
  sleeveFrame,
  stripeParts,
} from "./shapes";
import type { FinishedGarment, FinishedGarmentLayer, IllustrationView } from "./types";

export const SLEEVE_ANGLE_MESSAGE = "Sleeve hang angle must be between 30 and 80 degrees.";

export interface WomensJacketOptions {
  readonly view?: IllustrationView;
  /** Below the horizontal, 30 to 80; 60 unless given. */
  readonly sleeveAngleDegrees?: number;
}

const CAP_POINTS = 12;

/** A layer on the right (x > 0) and its mirror on the left, as `<id>_1` and `<id>_-1`. */
function mirroredLayers(layer: FinishedGarmentLayer): FinishedGarmentLayer[] {
  const joins = (side: string) => layer.joins?.replace("{side}", side);
  return [
    { ...layer, id: `${layer.id}_-1`, polygon: mirrorX(layer.polygon), ...(layer.joins && { joins: joins("-1") }) },
    { ...layer, id: `${layer.id}_1`, ...(layer.joins && { joins: joins("1") }) },
  ];
}

const pieceOf = (pieces: readonly DraftPiece[], id: string): DraftPiece => {
  const piece = pieces.find((p) => p.id === id);
  if (!piece) throw new Error(`the jacket has no ${id} piece`);
  return piece;
};

/** The strips of a curved band `height` high over `curve`, one per column of another section. */
const curvedStripes = (
  id: string,
  curve: readonly Point[],
  height: number,
  piece: DraftPiece,
): FinishedGarmentLayer[] => curvedStripeParts(id, curve, height, piece.sectionByColumn, piece.section);

/** The sleeves and cuffs of both sides, hanging `degrees` below the horizontal. */
function sleeveLayers(block: WomensJacketBlock, cuff: DraftPiece, lift: number, degrees: number) {
  const { geometry: g, finished } = block;
  const frame = sleeveFrame([g.C2, g.ySp + lift], degrees);
  const length = g.yTop;
  const bicepAt = g.capH + 1.5;
  const cap: Point[] = [];
  for (let k = 1; k < CAP_POINTS; k++) {
    const u = k / CAP_POINTS;
    cap.push(inFrame(frame, bicepAt * (1 - u), g.Wb2 * Math.sqrt(1 - u * u)));
  }
  const sleeve: FinishedGarmentLayer = {
    id: "sleeve",
    section: "sleeves",
    joins: "body.armhole",
    polygon: [
      frame.origin,
      inFrame(frame, length, 0),
      inFrame(frame, length, g.SB2),
      inFrame(frame, bicepAt, g.Wb2),
      ...cap,
    ],
  };
  const cuffCorners = frameRectangle(frame, length, length + finished.H, 0, finished.cuffCircumference / 2);
  const cuffLayer: FinishedGarmentLayer = {
    id: "cuff",
    section: "cuffs",
    joins: "sleeve_{side}.bottom",
    polygon: cuffCorners,
  };
  const stripes = (side: 1 | -1): FinishedGarmentLayer[] =>
    stripeParts(`cuff_${side}`, cuffCorners, cuff.sectionByColumn, cuff.section, "cuff").map((part) =>
      side === 1 ? part : { ...part, polygon: mirrorX(part.polygon) },
    );
  return [...mirroredLayers(sleeve), ...mirroredLayers(cuffLayer), ...stripes(-1), ...stripes(1)];
}

/** The drawing of a women's varsity jacket; the engine's first error is thrown for an input it refuses. */
export function womensJacketIllustration(input: GarmentInput, options: WomensJacketOptions = {}): FinishedGarment {
  const view = options.view ?? "front";
  const degrees = options.sleeveAngleDegrees ?? 60;
  if (!Number.isFinite(degrees) || degrees < 30 || degrees > 80) {
    throw new DraftError("sleeveAngleOutOfRange", SLEEVE_ANGLE_MESSAGE, ["sleeveAngleDegrees"]);
  }
  const draft = womensJacketEngine.draft(input);
  // A drafted input has a size of the table and a block.
  const block = (womensJacketBlock(womensJacketInputs(input)!) as { block: WomensJacketBlock }).block;
  const { geometry: g, finished } = block;
  const lift = finished.waistbandHeight;
  const band = 2 * HALF_BAND;
  const waistband = pieceOf(draft.pieces, "waistband");
  const collar = pieceOf(draft.pieces, "collar");
  const half = finished.F / 2;
  const waistCorners: Point[] = [
    [-half, 0],
    [half, 0],
    [half, lift],
    [-half, lift],
  ];
  const layers: FinishedGarmentLayer[] = [
    ...sleeveLayers(block, pieceOf(draft.pieces, "cuff"), lift, degrees),
    { id: "waistband", section: "waistband", joins: "body.hem", polygon: waistCorners },
    ...stripeParts("waistband", waistCorners, waistband.sectionByColumn, waistband.section, "waistband"),
  ];
  const backNeckWhole = neckAcross(g.backNeck, g.yHps + lift);
  const snaps: Point[] = [];
  const pocketSlits: Point[][] = [];
  if (view === "back") {
    layers.push(
      { id: "body", section: "body", polygon: raised(pieceOf(draft.pieces, "back").outline, lift) },
      {
        id: "collar_back",
        section: "collar",
        joins: "back.neck",
        polygon: bandBetween(backNeckWhole, raised(backNeckWhole, finished.B)),
      },
      ...curvedStripes("collar_back", backNeckWhole, finished.B, collar),
    );
  } else {
    const front = pieceOf(draft.pieces, "front_left");
    const slit: Point[] = [g.slitBottom, g.slitTop].map(([x, y]): Point => [x + HALF_BAND, y + lift]);
    const [sb, st] = slit;
    const slitLength = Math.sqrt((st[0] - sb[0]) ** 2 + (st[1] - sb[1]) ** 2);
    // The welt lies on the side of the slit away from the centre front.
    const nx = ((st[1] - sb[1]) / slitLength) * finished.K;
    const ny = (-(st[0] - sb[0]) / slitLength) * finished.K;
    const welt: Point[] = [sb, st, [st[0] + nx, st[1] + ny], [sb[0] + nx, sb[1] + ny]];
    pocketSlits.push(mirrorX(slit), slit);
    // From the centre front edge up to the high shoulder point.
    const frontNeck = g.frontNeck.map(([x, y]): Point => [x + HALF_BAND, y + g.yHps + lift]);
    const snapBand = pieceOf(draft.pieces, "snap_band");
    const positions = snapBand.matchPoints.snap_positions_from_bottom;
    if (Array.isArray(positions)) for (const y of positions as readonly number[]) snaps.push([0, y]);
    layers.push(
      {
        id: "collar_inside",
        section: "collar",
        joins: "back.neck",
        polygon: bandBetween(backNeckWhole, raised(backNeckWhole, finished.B)),
      },
      ...mirroredLayers({ id: "body", section: "body", polygon: shifted(raised(front.outline, lift), HALF_BAND) }),
      {
        id: "snap_band",
        section: "body",
        joins: "front.center",
        polygon: [
          [-band / 2, 0],
          [band / 2, 0],
          [band / 2, g.yHps - g.fn + lift],
          [-band / 2, g.yHps - g.fn + lift],
        ],
      },
      ...mirroredLayers({ id: "pocket_welt", section: "pockets", joins: "front.pocketSlit", polygon: welt }),
      ...mirroredLayers({
        id: "collar",
        section: "collar",
        joins: "body.neck",
        polygon: bandBetween(frontNeck, raised(frontNeck, finished.B)),
      }),
      ...curvedStripes("collar_1", frontNeck, finished.B, collar),
      ...curvedStripes("collar_1", frontNeck, finished.B, collar).map((layer) => ({
        ...layer,
        id: layer.id.replace("collar_1", "collar_-1"),
        polygon: mirrorX(layer.polygon),
      })),
    );
  }
  const shortRows = pieceOf(draft.pieces, "front_left").bustShaping?.shortRows ?? 0;
  return {
    kind: "finishedGarment",
    view,
    units: "in",
    status: "illustration",
    finished: draft.finished,
    layers,
    snaps,
    pocketSlits,
    bounds: boundsOf(layers.map((layer) => layer.polygon)),
    bustExtraHeightIn: shortRows / (draft.gauge.rowsPer4in / 4),
    frontLap: "rightOverLeft",
    gauge: { ...draft.gauge },
  };
}
