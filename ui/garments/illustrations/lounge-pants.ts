// The lounge pants as worn, front view: the legs mirrored about the centre
// line, the casing across their top, the rib cuffs, and with a drawstring
// its two strands from the casing, the bow's loops, its tails and knot.
import { throwFirstError, type GarmentInput } from "../framework";
import { bandOutline, ellipticalArc, type Point } from "../maths";
import { checkPants, LOUNGE_PANTS_ADULT_ID, LOUNGE_PANTS_KIDS_ID, pantsFinished, type PantsRange } from "../engines";
import { englishGarmentWording } from "../wording";
import { legRegions } from "./legs";
import { rectangle, regionBounds } from "./shapes";
import type { Illustration, IllustrationRegion } from "./types";

const RANGES: Readonly<Record<string, PantsRange>> = {
  [LOUNGE_PANTS_ADULT_ID]: "adult",
  [LOUNGE_PANTS_KIDS_ID]: "kids",
};

/** The cord's width and how far its tails hang below the knot. */
const CORD = 0.18;
const TAIL = 5;

/** The drawstring's strands, loops, tails and knot, tied `below` the casing's foot at `waistY`. */
function drawstring(waistY: number, casing: number): { regions: IllustrationRegion[]; bottom: number } {
  const knot: Point = [0, waistY - 0.8];
  const part = (id: string, outline: Point[], holes?: Point[][]): IllustrationRegion => ({
    id: `drawstring_${id}`,
    section: "drawstring",
    pieceId: "drawstring",
    outline,
    ...(holes && { holes }),
  });
  const regions: IllustrationRegion[] = [];
  const bottom = knot[1] - TAIL;
  for (const side of [-1, 1]) {
    const eyelet: Point = [0.6 * side, waistY + casing / 2];
    regions.push(
      part(`strand_${side}`, bandOutline([eyelet, [0.3 * side, waistY], knot], CORD)),
      part(`loop_${side}`, ellipticalArc(1.2 * side, knot[1] + 0.1, 1, 0.5, 0, 2 * Math.PI, 24).slice(0, -1), [
        ellipticalArc(1.2 * side, knot[1] + 0.1, 1 - CORD, 0.5 - CORD, 0, 2 * Math.PI, 24).slice(0, -1),
      ]),
      part(`tail_${side}`, bandOutline([knot, [0.35 * side, knot[1] - TAIL / 2], [0.7 * side, bottom]], CORD)),
    );
  }
  regions.push(part("knot", ellipticalArc(0, knot[1], 0.3, 0.25, 0, 2 * Math.PI, 12).slice(0, -1)));
  return { regions, bottom };
}

/** The drawing of a pair of lounge pants, front view; the engine's first error is thrown for an input it refuses. */
export function loungePantsIllustration(engineId: string, input: GarmentInput): Illustration {
  const range = RANGES[engineId];
  if (!range) throw new Error(`Not lounge pants: ${engineId}`);
  const checked = checkPants(range, input, englishGarmentWording);
  throwFirstError(checked.validation);
  // An input without errors has its inputs, targets and block.
  const [inputs, targets, block] = [checked.inputs!, checked.targets!, checked.result!.block!];
  const f = pantsFinished(inputs, targets, block);
  const lift = f.K;
  const waistHalf = f.A / 4;
  const { regions, landmarks } = legRegions(
    {
      ankleY: lift,
      kneeY: lift + block.knee,
      thighY: lift + block.thigh,
      forkY: lift + block.fork,
      hipY: lift + block.hipLine,
      waistY: lift + block.front.top,
      waistHalf,
      hipHalf: f.C / 4,
      // The front panels' widths: what the front view shows of each leg.
      thigh: block.front.widths.thigh,
      knee: block.front.widths.knee,
      ankle: block.front.widths.ankle,
    },
    { left: "front_left", right: "front_right" },
  );
  const waistY = landmarks.waistY;
  const topY = waistY + f.J;
  regions.push({
    id: "casing",
    section: "casing",
    pieceId: "casing",
    outline: rectangle(-waistHalf, waistY, waistHalf, topY),
  });
  const cord = inputs.drawstring ? drawstring(waistY, f.J) : undefined;
  if (cord) regions.push(...cord.regions);
  return {
    status: "illustration",
    view: "front",
    regions,
    seams: [],
    landmarks: { topY, topHalf: waistHalf, ...landmarks, cordBottomY: cord?.bottom ?? waistY },
    finished: { ...f },
    bounds: regionBounds(regions),
  };
}
