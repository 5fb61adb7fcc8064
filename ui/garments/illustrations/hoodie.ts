// The zip hoodie as worn, drawn at 0.78 scale: the raglan sleeves and cuffs,
// the fronts or the back over the hem rib, the hood down behind the neck or
// up round the face with its border, the masks, the kangaroo pockets with
// their edgings, the zip plackets and the letter patches where the draft
// places them. Every region names its piece, the piece's section and copy.
import { ownValue, type DraftPiece, type GarmentInput } from "../framework";
import type { Point } from "../maths";
import { hoodieDraft, hoodieGeometry, hoodieInputs, HOODIE_TABLE, type HoodieGeometry } from "../engines";
import { hemTrapezoid } from "./mens-pullover";
import { bandBetween, boundsOf, frameRectangle, inFrame, mirrorX, shifted, type SleeveFrame } from "./shapes";
import type { Illustration, IllustrationMark, IllustrationRegion, IllustrationView } from "./types";

/** The hoodie is drawn smaller than worn, so that it sits beside the other garments at their size. */
export const HOODIE_SCALE = 0.78;
/** The hood's outline: an ellipse whose top is the hood's height and whose lower 40 % meets the neck. */
const HOOD_BELOW_CENTRE = 0.4;
const ARC_POINTS = 24;
/** With the hood down the mask stands to its fold. */
const MASK_FOLD = 0.4;
/** The eye opening's half width with the hood up. */
const EYE_HALF = 2.5;
/** The width of the pockets' edging along their openings. */
const EDGING = 0.3;

export interface HoodieOptions {
  readonly view?: IllustrationView;
  /** The hood up round the face; down behind the neck unless the input's `hoodUp` is true. */
  readonly hoodUp?: boolean;
}

/** The drafted hoodie, its inputs and geometry; the engine's first error thrown for an input it refuses. */
export function hoodieBlock(input: GarmentInput) {
  const draft = hoodieDraft(input);
  // A drafted input has a size of the table.
  const inputs = hoodieInputs(input)!;
  return { draft, inputs, g: hoodieGeometry(inputs) as HoodieGeometry };
}

/** Where the drawing's parts sit, in inches as worn (before the drawing's scale). */
export function hoodieFrame(input: GarmentInput) {
  const { draft, inputs, g } = hoodieBlock(input);
  const { hemHeight, cuffHeight, hoodBorder } = HOODIE_TABLE.constants;
  const { spi, rpi } = inputs;
  const half = g.bodyBase / spi / 2;
  const neck = g.neckStitches / 2 / spi;
  const top = hemHeight + g.bodyRows / rpi;
  const underarm = hemHeight + g.raglanStart / rpi;
  const hood = draft.pieces.find((piece) => piece.id === "hood_left")!;
  return {
    draft,
    inputs,
    g,
    half,
    neck,
    top,
    underarm,
    hoodHeight: hood.finished.height,
    border: hoodBorder,
    cuffHeight,
    hemHeight,
  };
}

export type HoodieFrame = ReturnType<typeof hoodieFrame>;

/** The right half of the hood's outline from the neck up to the crown, `inset` inside it, closer near the crown. */
function hoodArc(f: HoodieFrame, inset = 0): Point[] {
  const ry = f.hoodHeight * (1 - HOOD_BELOW_CENTRE);
  const cy = f.top + f.hoodHeight - ry;
  const lowest = -HOOD_BELOW_CENTRE / (1 - HOOD_BELOW_CENTRE);
  const rx = f.neck / Math.sqrt(1 - lowest * lowest);
  return Array.from({ length: ARC_POINTS + 1 }, (_, i): Point => {
    const sin = 1 - (1 - lowest) * (1 - i / ARC_POINTS) ** 2;
    return [(rx - inset) * Math.sqrt(1 - sin * sin), cy + (ry - inset) * sin];
  });
}

/**
 * The raglan sleeve's frame at the neck point: turned up from the raglan line so that the underarm lies
 * half the bicep across the sleeve.
 */
function raglanFrame(neckPoint: Point, underarm: Point, bicep: number): SleeveFrame {
  const dx = underarm[0] - neckPoint[0];
  const dy = underarm[1] - neckPoint[1];
  const seam = Math.sqrt(dx * dx + dy * dy);
  const [ux, uy] = [dx / seam, dy / seam];
  const sin = Math.min(0.95, bicep / 2 / seam);
  const cos = Math.sqrt(1 - sin * sin);
  const along: Point = [ux * cos - uy * sin, ux * sin + uy * cos];
  return { origin: neckPoint, along, across: [along[1], -along[0]] };
}

/** Both halves of a region: `_-1` mirrored left of the centre line, `_1` as given. */
function bothSides(id: string, piece: (side: -1 | 1) => [pieceId: string, copy: number], outline: Point[]) {
  return ([-1, 1] as const).map((side) => {
    const [pieceId, copy] = piece(side);
    return { id: `${id}_${side}`, pieceId, copy, outline: side < 0 ? mirrorX(outline) : outline };
  });
}

/** The front's left and right pieces: the wearer's right (x < 0 in front, x > 0 behind) is `*_right`. */
const sidePiece =
  (view: IllustrationView, left: string, right: string) =>
  (side: -1 | 1): [string, number] => [side < 0 === (view === "front") ? right : left, 0];

/** The copy of a piece made twice on each side: copy 0 is the wearer's right. */
const sideCopy =
  (view: IllustrationView, pieceId: string) =>
  (side: -1 | 1): [string, number] => [pieceId, side < 0 === (view === "front") ? 0 : 1];

/** A letter patch's region at its placement: the chest's from the centre front, the hood's and sleeve's. */
function letterRegion(piece: DraftPiece, f: HoodieFrame, sleeve: SleeveFrame) {
  const { xIn, yIn, widthIn, heightIn } = piece.matchPoints.placement as Record<string, number>;
  if (piece.matchPoints.area === "sleeve") {
    // Upright on the sleeve: the patch's up is back along the sleeve, its right away from the body.
    const a0 = f.g.sleeveLength - f.cuffHeight - yIn;
    const b0 = f.g.sleeveBottom / 4 - xIn;
    return [
      inFrame(sleeve, a0, b0),
      inFrame(sleeve, a0, b0 - widthIn),
      inFrame(sleeve, a0 - heightIn, b0 - widthIn),
      inFrame(sleeve, a0 - heightIn, b0),
    ];
  }
  const y0 = piece.matchPoints.area === "chest" ? yIn : f.top + yIn;
  return [
    [xIn, y0],
    [xIn + widthIn, y0],
    [xIn + widthIn, y0 + heightIn],
    [xIn, y0 + heightIn],
  ] as Point[];
}

const scaled = (points: readonly Point[]): Point[] =>
  points.map(([x, y]): Point => [x * HOODIE_SCALE, y * HOODIE_SCALE]);

/**
 * The drawing of a zip hoodie; the engine's first error is thrown for an input it refuses. A caller that has
 * the input's frame already passes it, so the input is drafted once.
 */
export function hoodieIllustration(
  input: GarmentInput,
  options: HoodieOptions = {},
  f: HoodieFrame = hoodieFrame(input),
): Illustration {
  const view = options.view ?? "front";
  const hoodUp = options.hoodUp ?? ownValue(input, "hoodUp") === true;
  const { draft, g, half, neck, top, underarm, hoodHeight, hemHeight } = f;
  const sectionOf = new Map(draft.pieces.map((piece) => [piece.id, piece.section]));
  const shapes: Omit<IllustrationRegion, "section">[] = [];
  const seams: Point[][] = [];

  const neckPoint: Point = [neck, top];
  const frame = raglanFrame(neckPoint, [half, underarm], g.bicep);
  const sleeveTop = g.sleeveLength - f.cuffHeight;
  const raglan: Point[] = [neckPoint, [half, underarm]];
  const sleeve: Point[] = [
    neckPoint,
    inFrame(frame, sleeveTop, 0),
    inFrame(frame, sleeveTop, g.sleeveBottom / 2),
    raglan[1],
  ];
  const cuff = frameRectangle(frame, g.sleeveLength, sleeveTop, 0, g.cuff / 2);
  seams.push(mirrorX(raglan), raglan);

  const m = f.inputs.measurements;
  const hoodSide: Point[] = hoodUp
    ? [...hoodArc(f), [0, top]]
    : view === "front"
      ? [
          [0, top],
          [neck, top],
          [neck + 1, top + 0.8],
          [neck + 0.6, top + 2],
          [0, top + 2.4],
        ]
      : [
          [0, top],
          [neck, top],
          [neck + 0.8, top - 0.4 * hoodHeight],
          [0.6 * neck, top - 0.85 * hoodHeight],
          [0, top - 0.95 * hoodHeight],
        ];
  const eyeOpening = (side: -1 | 1): Point[][] => {
    const [y0, y1] = [top + m.maskHeight, top + m.maskHeight + m.eyeGap];
    const hole: Point[] = [
      [0, y0],
      [EYE_HALF, y0],
      [EYE_HALF, y1],
      [0, y1],
    ];
    return [side < 0 ? mirrorX(hole) : hole];
  };
  const hood = bothSides("hood", sidePiece(view, "hood_left", "hood_right"), hoodSide).map((region, i) =>
    hoodUp && view === "front" ? { ...region, holes: eyeOpening(i === 0 ? -1 : 1) } : region,
  );
  const body: Point[] = [
    [0, hemHeight],
    [half, hemHeight],
    [half, underarm],
    [neck, top],
    [0, top],
  ];
  const maskTop = top + (hoodUp ? m.maskHeight : MASK_FOLD * m.maskHeight);

  // The hood lies behind the shoulders when down in front, over the back when down behind, round the face when up.
  if (!hoodUp && view === "front") shapes.push(...hood);
  shapes.push(
    ...bothSides("sleeve", sideCopy(view, "sleeve"), sleeve),
    ...bothSides("cuff", sideCopy(view, "cuff"), cuff),
  );
  if (view === "front") shapes.push(...bothSides("body", sidePiece(view, "front_left", "front_right"), body));
  else
    shapes.push({
      id: "back",
      pieceId: "back",
      copy: 0,
      outline: [...mirrorX(body).reverse().slice(0, -1), ...body.slice(1, -1)],
    });
  shapes.push({ id: "hem", pieceId: "hem_rib", copy: 0, outline: hemTrapezoid(g.hemLength / 4, half, hemHeight) });
  if (view === "front") {
    const kangaroo = draft.pieces.find((piece) => piece.id === "kangaroo_left")!;
    const pocket = shifted(kangaroo.outline as Point[], g.zipClearance, g.pocketBottom);
    const [, , slantLow, slantHigh] = pocket;
    const edging: Point[] = [
      slantLow,
      slantHigh,
      [slantHigh[0] + EDGING, slantHigh[1]],
      [slantLow[0] + EDGING, slantLow[1]],
    ];
    shapes.push(
      ...bothSides("pocket", sidePiece(view, "kangaroo_left", "kangaroo_right"), pocket),
      ...bothSides("pocket_edging", sideCopy(view, "pocket_edging"), edging),
    );
  }
  if (hoodUp || view === "back") shapes.push(...hood);
  if (view === "front") {
    const mask: Point[] = [
      [0, top],
      [neck, top],
      [neck, maskTop],
      [0, maskTop],
    ];
    shapes.push(...bothSides("mask", sidePiece(view, "mask_left", "mask_right"), mask));
    if (hoodUp) {
      const across = (arc: Point[]) => [...mirrorX(arc).reverse(), ...arc.slice(1)];
      shapes.push({
        id: "hood_border",
        pieceId: "hood_border",
        copy: 0,
        outline: bandBetween(across(hoodArc(f)), across(hoodArc(f, f.border))),
      });
    }
    const placket: Point[] = [
      [0, 0],
      [g.zipClearance / 2, 0],
      [g.zipClearance / 2, maskTop],
      [0, maskTop],
    ];
    shapes.push(...bothSides("zip_placket", sideCopy(view, "zip_placket"), placket));
  }

  const shownLetters = draft.pieces.filter((piece) => {
    const area = piece.matchPoints.area;
    if (!piece.id.startsWith("hoodie_letter_")) return false;
    if (area === "hoodBack") return view === "back" && hoodUp;
    return view === "front" && (area !== "hood" || hoodUp);
  });
  for (const piece of shownLetters)
    shapes.push({ id: piece.id, pieceId: piece.id, copy: 0, outline: letterRegion(piece, f, frame) });

  const regions: IllustrationRegion[] = shapes.map((shape) => ({
    ...shape,
    section: sectionOf.get(shape.pieceId!)!,
    outline: scaled(shape.outline),
    ...(shape.holes && { holes: shape.holes.map(scaled) }),
  }));
  const zipTop = hoodUp ? maskTop : top;
  const marks: IllustrationMark[] =
    view !== "front"
      ? []
      : [
          {
            id: "zip",
            path: scaled([
              [0, 0],
              [0, zipTop],
            ]),
            pull: scaled([[0, zipTop - 1]])[0],
          },
          ...(hoodUp
            ? []
            : [
                {
                  id: "zip_mask",
                  path: scaled([
                    [0, top],
                    [0, maskTop],
                  ]),
                },
              ]),
        ];
  return {
    status: "illustration",
    view,
    regions,
    seams: seams.map(scaled),
    marks,
    finished: draft.finished,
    bounds: boundsOf(regions.flatMap((region) => [region.outline, ...(region.holes ?? [])])),
  };
}
