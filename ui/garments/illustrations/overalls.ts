// The overalls as worn, front or back: the legs and cuffs, the waistband,
// the bib with its straps rising from it (buttoned to it in front), the bib
// pocket in front and the hip pockets.
import { throwFirstError, type GarmentInput } from "../framework";
import type { Point } from "../maths";
import {
  checkOveralls,
  OVERALLS_ADULT_ID,
  OVERALLS_KIDS_ID,
  OVERALLS_TABLE,
  overallsFinished,
  type OverallsRange,
} from "../engines";
import { englishGarmentWording } from "../wording";
import { legRegions } from "./legs";
import { mirrorX, rectangle, regionBounds } from "./shapes";
import type { Illustration, IllustrationView } from "./types";

const RANGES: Readonly<Record<string, OverallsRange>> = { [OVERALLS_ADULT_ID]: "adult", [OVERALLS_KIDS_ID]: "kids" };

/** How far the straps lean out over their rise, and the pockets' distance from the edges. */
const STRAP_LEAN = 0.6;
const POCKET_INSET = 0.5;

/** The drawing of a pair of overalls, front or back; the engine's first error is thrown for an input it refuses. */
export function overallsIllustration(
  engineId: string,
  input: GarmentInput,
  view: IllustrationView = "front",
): Illustration {
  const range = RANGES[engineId];
  if (!range) throw new Error(`Not overalls: ${engineId}`);
  const checked = checkOveralls(range, input, englishGarmentWording);
  throwFirstError(checked.validation);
  // An input without errors has its checked inputs.
  const inputs = checked.inputs!;
  const g = inputs.lengths;
  const k = OVERALLS_TABLE.ranges[range].constants;
  const front = view === "front";
  const lift = g.cuff;
  const { regions, landmarks } = legRegions(
    {
      ankleY: lift,
      kneeY: lift + g.leg / 2,
      thighY: lift + g.leg - 1,
      forkY: lift + g.leg,
      hipY: lift + g.hipLine,
      waistY: lift + g.waistLine,
      waistHalf: g.waist / 4,
      hipHalf: g.hip / 4,
      thigh: g.legCircumference / 2,
      knee: g.legCircumference / 2,
      ankle: g.legCircumference / 2,
    },
    front ? { left: "front_left", right: "front_right" } : { left: "back_right", right: "back_left" },
  );
  const { waistY } = landmarks;
  const topY = waistY + g.band;
  const band = front ? "waistband_front" : "waistband_back";
  const bib = g.bibWidth / 2;
  const bibTop = topY + g.bibHeight;
  const rise = Math.max(1, (g.strapLength - 2 * g.bibHeight) / 2);
  // A strap from its foot on the bib's top edge, `width` in from the corner, up and out.
  const strap = (lean: number): Point[] => [
    [bib - g.strapWidth, bibTop - 1],
    [bib, bibTop - 1],
    [bib + lean, bibTop + rise],
    [bib + lean - g.strapWidth, bibTop + rise],
  ];
  const right = strap(STRAP_LEAN);
  const [pw, ph] = g.hipPocket;
  const hipPocket = front
    ? rectangle(
        g.hip / 4 - POCKET_INSET - pw,
        waistY - POCKET_INSET - ph,
        g.hip / 4 - POCKET_INSET,
        waistY - POCKET_INSET,
      )
    : rectangle(g.hip / 8 - pw / 2, waistY - POCKET_INSET - ph, g.hip / 8 + pw / 2, waistY - POCKET_INSET);
  const hipPiece = front ? "hip_pocket_front" : "hip_pocket_back";
  regions.push(
    { id: band, section: "waistband", pieceId: band, outline: rectangle(-g.waist / 4, waistY, g.waist / 4, topY) },
    {
      id: "bib",
      section: "bib",
      pieceId: front ? "bib_front" : "bib_back",
      outline: rectangle(-bib, topY, bib, bibTop),
    },
    { id: "strap_-1", section: "straps", pieceId: "strap", copy: 0, outline: mirrorX(right) },
    { id: "strap_1", section: "straps", pieceId: "strap", copy: 1, outline: right },
    { id: "hip_pocket_-1", section: "pockets", pieceId: hipPiece, copy: 0, outline: mirrorX(hipPocket) },
    { id: "hip_pocket_1", section: "pockets", pieceId: hipPiece, copy: 1, outline: hipPocket },
  );
  if (front) {
    const [bw, bh] = g.bibPocket;
    const y0 = topY + (g.bibHeight - bh) / 2 - POCKET_INSET / 2;
    regions.push({
      id: "bib_pocket",
      section: "pockets",
      pieceId: "bib_pocket",
      outline: rectangle(-bw / 2, y0, bw / 2, y0 + bh),
    });
  }
  const buttonAt: Point = [bib - g.strapWidth / 2, bibTop - 1 + k.buttonDiameter / 2 + 0.15];
  return {
    status: "illustration",
    view,
    regions,
    seams: [],
    buttons: front
      ? [
          { centre: [-buttonAt[0], buttonAt[1]], diameter: k.buttonDiameter },
          { centre: buttonAt, diameter: k.buttonDiameter },
        ]
      : [],
    landmarks: { topY, topHalf: g.waist / 4, ...landmarks },
    finished: overallsFinished(inputs),
    bounds: regionBounds(regions),
  };
}
