// The beanie, slouchy beanie and earflap hat, front view, drawn flat as a
// hat lies: the body (a flat crown with rounded corners, a domed crown, or
// the slouch with its two fold lines), the brim below it, or the earflap
// hat's two flaps with the edging band along the lower edge and round them.
import type { GarmentInput } from "../framework";
import { cubicBezier, ellipticalArc, type Point } from "../maths";
import {
  BEANIE_ID,
  checkedHatInputs,
  EARFLAP_ID,
  hatDrawingGeometry,
  hatInputs,
  SLOUCHY_ID,
  type HatDrawing,
  type HatId,
} from "../engines";
import { mirrorX, offsetBand, rectangle, regionBounds } from "./shapes";
import type { Illustration, IllustrationRegion } from "./types";

/** How much wider than the body a folded brim is drawn, each side, and where its fold lies. */
const FOLDED_BRIM_EXTRA = 0.14;
export const BRIM_FOLD_AT = 0.82;
/** The earflap hat's edging band, and how far a flat crown's top bows above the height. */
const EDGING = 0.3;
const CROWN_BOW = 0.2;

const HATS: readonly string[] = [BEANIE_ID, SLOUCHY_ID, EARFLAP_ID];

/** Whether an engine id is one of the hats. */
export const isHatId = (id: string): id is HatId => HATS.includes(id);

/** The right half of a flat crown's body from its lower edge y0 up to y1, the corners rounded. */
function flatBody(r: number, y0: number, y1: number): Point[] {
  const corner = Math.min(1, r / 3, (y1 - y0) / 3);
  const bow = cubicBezier([r - corner, y1], [r / 2, y1 + CROWN_BOW], [r / 4, y1 + CROWN_BOW], [0, y1 + CROWN_BOW], 8);
  return [[r, y0], ...ellipticalArc(r - corner, y1 - corner, corner, corner, 0, Math.PI / 2, 8), ...bow.slice(1)];
}

/** A whole outline from its right half running from the lower edge up to the centre line. */
const closedFromRight = (right: readonly Point[]): Point[] => [
  ...right,
  ...mirrorX(right)
    .reverse()
    .slice(right[right.length - 1][0] === 0 ? 1 : 0),
];

/** The slouch: the body leaning to the wearer's left over the crown, with two fold lines across it. */
function slouch(r: number, y0: number, y1: number, extra: number) {
  const h = y1 - y0;
  const left = cubicBezier([-r, y0], [-1.12 * r, y0 + 0.55 * h], [-1.1 * r, y1], [-0.45 * r, y1], 16);
  const top = cubicBezier(
    [-0.45 * r, y1],
    [0.3 * r, y1 + 0.1],
    [1.3 * r, y1 - 0.2 * extra],
    [1.25 * r, y1 - extra],
    16,
  );
  const right = cubicBezier(
    [1.25 * r, y1 - extra],
    [1.2 * r, y1 - 1.8 * extra],
    [1.02 * r, y0 + 0.35 * h],
    [r, y0],
    16,
  );
  const outline = [...left, ...top.slice(1), ...right.slice(1, -1)];
  const fold = (at: number, lean: number): Point[] =>
    cubicBezier(
      [-1.02 * r, y0 + at * h],
      [-0.3 * r, y0 + (at + 0.04) * h],
      [0.5 * r, y0 + (at - lean) * h],
      [1.12 * r, y0 + (at - lean - 0.04) * h],
      12,
    );
  return { outline, seams: [fold(0.62, 0.06), fold(0.78, 0.1)] };
}

/** The right flap's outline, its top `width` wide centred at cx on y0, tapering to its tip at `tipY`. */
function flap(cx: number, width: number, y0: number, tipY: number): Point[] {
  const half = width / 2;
  const drop = y0 - tipY;
  const outer = cubicBezier([cx + half, y0], [cx + half, y0 - 0.6 * drop], [cx + 0.35 * half, tipY], [cx, tipY], 12);
  const inner = cubicBezier([cx, tipY], [cx - 0.35 * half, tipY], [cx - half, y0 - 0.6 * drop], [cx - half, y0], 12);
  return [...outer, ...inner.slice(1)];
}

function earflapParts(d: HatDrawing, r: number, y0: number): IllustrationRegion[] {
  const width = d.finished.J;
  // Each flap hangs under an ear, a little in from the side.
  const right = flap(r - 0.6 * width, width, y0, EDGING);
  const left = mirrorX(right);
  // The edging runs along the lower edge from the wearer's right round both flaps, on the outer side.
  const band = offsetBand([[-r, y0], ...left, ...[...right].reverse(), [r, y0]], -EDGING);
  return [
    { id: "flap_-1", section: "earflaps", pieceId: "hat_earflap", copy: 0, outline: left },
    { id: "flap_1", section: "earflaps", pieceId: "hat_earflap", copy: 1, outline: right },
    { id: "hat_edging", section: "edging", pieceId: "hat_edging", outline: band.outline, rails: band.rails },
  ];
}

/** The drawing of a hat, front view; the hat's first error is thrown for an input it refuses. */
export function hatIllustration(hat: HatId, input: GarmentInput): Illustration {
  const d = hatDrawingGeometry(hat, input);
  // The drawing geometry validated the input.
  const { crown } = checkedHatInputs(hatInputs(hat, input)!);
  // Drawn flat, as a hat lies: half its circumference across.
  const r = d.circumference / 4;
  const y0 = d.earflaps ? d.finished.I + EDGING : d.brimHeight;
  const y1 = y0 + d.height - d.brimHeight;
  const seams: Point[][] = [];
  let body: Point[];
  if (d.style === "slouchy") {
    const drawn = slouch(r, y0, y1, d.slouchAllowance);
    body = drawn.outline;
    seams.push(...drawn.seams);
  } else if (crown === "flat") {
    body = closedFromRight(flatBody(r, y0, y1));
  } else {
    // The domed profile runs from the crown's centre down; the drawing keeps it above the brim.
    const top = d.profile[0][1];
    const dome = d.profile.filter(([, y]) => y >= -(d.height - d.brimHeight) - 1e-9);
    // The profile's radius widened to the flat half width.
    const flat = r / (d.circumference / (2 * Math.PI));
    body = closedFromRight(dome.map(([x, y]): Point => [x * flat, y1 + y - top]).reverse());
  }
  const regions: IllustrationRegion[] = [{ id: "hat_body", section: "body", pieceId: "hat_body", outline: body }];
  if (d.brim) {
    const half = r + (d.style === "beanie_folded" ? FOLDED_BRIM_EXTRA : 0);
    regions.push({
      id: "hat_brim",
      section: "brim",
      pieceId: "hat_brim",
      outline: rectangle(-half, 0, half, d.brimHeight),
    });
    if (d.style === "beanie_folded") {
      seams.push([
        [-half, BRIM_FOLD_AT * d.brimHeight],
        [half, BRIM_FOLD_AT * d.brimHeight],
      ]);
    }
  }
  if (d.earflaps) regions.push(...earflapParts(d, r, y0));
  return {
    status: "illustration",
    view: "front",
    regions,
    seams,
    finished: d.finished,
    bounds: regionBounds(regions),
  };
}
