// The legs the lounge pants and the overalls share: each leg from the
// centre line out to the side and down to its cuff, mirrored, with the
// heights and half widths they are drawn to as the drawing's landmarks.
import { cubicBezier, type Point } from "../maths";
import { mirrorX } from "./shapes";
import type { IllustrationRegion } from "./types";

/** The heights of a pair of legs (the cuff's top at `ankleY`), the half widths above and the legs' widths. */
export interface LegHeights {
  readonly ankleY: number;
  readonly kneeY: number;
  readonly thighY: number;
  readonly forkY: number;
  readonly hipY: number;
  readonly waistY: number;
  readonly waistHalf: number;
  readonly hipHalf: number;
  readonly thigh: number;
  readonly knee: number;
  readonly ankle: number;
}

/** The gap between the legs at the thigh. */
const LEG_GAP = 0.15;

/**
 * The legs and cuffs: `leg_left` and `cuff_1` on the right of the centre line (the wearer's left in front),
 * their mirrors `leg_right` and `cuff_-1`, and the landmarks they are drawn to. A leg's outer edge runs
 * straight down from the hip to the thigh; legs wider than that leaves room for are drawn narrowed alike
 * at the thigh, knee and ankle, so that a gap stays between them.
 */
export function legRegions(h: LegHeights, pieces: { left: string; right: string }) {
  const narrowed = Math.min(1, (h.hipHalf - LEG_GAP) / h.thigh);
  const [thigh, knee, ankle] = [h.thigh, h.knee, h.ankle].map((width) => width * narrowed);
  const centre = h.hipHalf - thigh / 2;
  const landmarks = {
    waistY: h.waistY,
    waistHalf: h.waistHalf,
    hipY: h.hipY,
    hipHalf: h.hipHalf,
    forkY: h.forkY,
    thighY: h.thighY,
    thighIn: centre - thigh / 2,
    thighOut: centre + thigh / 2,
    kneeY: h.kneeY,
    kneeIn: centre - knee / 2,
    kneeOut: centre + knee / 2,
    ankleY: h.ankleY,
    ankleIn: centre - ankle / 2,
    ankleOut: centre + ankle / 2,
  };
  const l = landmarks;
  const crotch = cubicBezier(
    [l.thighIn, l.thighY],
    [l.thighIn, l.forkY - 0.3],
    [0.3 * l.thighIn, l.forkY],
    [0, l.forkY],
    8,
  );
  const leg: Point[] = [
    [0, h.waistY],
    [h.waistHalf, h.waistY],
    [h.hipHalf, h.hipY],
    [l.thighOut, l.thighY],
    [l.kneeOut, l.kneeY],
    [l.ankleOut, l.ankleY],
    [l.ankleIn, l.ankleY],
    [l.kneeIn, l.kneeY],
    ...crotch,
  ];
  // Up the cuff's side first: its ridges run across it.
  const cuff: Point[] = [
    [l.ankleIn, 0],
    [l.ankleIn, l.ankleY],
    [l.ankleOut, l.ankleY],
    [l.ankleOut, 0],
  ];
  const regions: IllustrationRegion[] = [
    { id: "leg_right", section: "body", pieceId: pieces.right, outline: mirrorX(leg) },
    { id: "leg_left", section: "body", pieceId: pieces.left, outline: leg },
    { id: "cuff_-1", section: "cuffs", pieceId: "cuff", copy: 0, outline: mirrorX(cuff) },
    { id: "cuff_1", section: "cuffs", pieceId: "cuff", copy: 1, outline: cuff },
  ];
  return { regions, landmarks };
}
