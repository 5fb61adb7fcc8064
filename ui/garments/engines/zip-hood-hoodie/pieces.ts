// The hoodie's pieces: the back and the two fronts with their raglans, the
// sleeve, the hem rib and the striped cuffs, the hood, masks and border, the
// kangaroo pockets with their edgings, the zip plackets and the letter
// patches placed on the garment, each with its outline, notches, match
// points and notes.
import { sidewaysBandDirection, type PieceNotch } from "../../../document";
import { buildDraftPiece, type AssemblyStep, type DraftPiece, type MatchPoint } from "../../framework";
import { landmarkCell, mirrorIntervals, type Interval, type Point } from "../../maths";
import type { GarmentWording } from "../../wording";
import { buildBandPiece, evenBandRows, type BandPieceOptions } from "../shared";
import { round, type HoodieGeometry } from "./geometry";
import { buildHoodAndMask, isHoodFailure, type HoodFailure, type HoodPieces } from "./hood";
import type { HoodieInputs } from "./inputs";
import {
  isLetteringFailure,
  layoutLettering,
  laidOutText,
  type LetteringFailure,
  type LetteringLayout,
  type LetterPlacement,
} from "./lettering";
import { HOODIE_TABLE, type AreaSize, type LetterArea } from "./table";

const RIB_NOTES = ["note.ribSideways", "note.backLoop", "note.joinOn"];
/** The pocket's opening slants in by this share of its width over the upper 70 % of its rows. */
const POCKET_SLANT = 0.35;
const POCKET_STRAIGHT = 0.3;
const CHEST_AREA_MAX = 16;
const CHEST_AREA_HEIGHT = 6;
const HOOD_AREA_WIDTH = 8;
const HOOD_FRONT_MAX = 3;
const HOOD_BACK_HEIGHT = 3;
const SLEEVE_AREA = 4;
/** What the lettering sits below: the hood's top and the letters' head room. */
const LETTER_CLEARANCE = 0.25;

/** The rows of the back: straight to the raglan, then in from both sides to the neck. */
function backRows(g: HoodieGeometry): Interval[][] {
  const { bodyRows: rows, raglanStart: start, bodyBase: s, neckStitches: c } = g;
  return Array.from({ length: rows }, (_, t) => {
    const f = Math.max(0, (t + 1 - start) / (rows - start));
    const r = round(((s - c) * f) / 2);
    return [[r, s - r]];
  });
}

/** The left front: the right half of each back row, straight at the centre front. */
const frontRows = (g: HoodieGeometry): Interval[][] => backRows(g).map(([[, end]]) => [[0, end - g.bodyBase / 2]]);

/** The sleeve's rows: out from the cuff to the bicep at the underarm, then in to the top along the raglans. */
function sleeveRows(g: HoodieGeometry): Interval[][] {
  const { sleeveRows: rows, underarmRows: u, sleeveBottomStitches: b, bicepStitches: y, sleeveTopStitches: x } = g;
  return Array.from({ length: rows }, (_, t) => {
    const n = t + 1 <= u ? round(b + ((y - b) * t) / (u - 1)) : round(y - ((y - x) * (t + 1 - u)) / (rows - u));
    const start = Math.floor((y - n) / 2);
    return [[start, start + n]];
  });
}

/** The kangaroo pocket's rows: straight, then its opening slanting in. */
function pocketRows(inputs: HoodieInputs, g: HoodieGeometry): Interval[][] {
  const O = round(g.pocketWidth * inputs.spi);
  const k = round(g.pocketHeight * inputs.rpi);
  return Array.from({ length: k }, (_, t) => [
    [0, O - round(POCKET_SLANT * O * Math.max(0, (t / k - POCKET_STRAIGHT) / (1 - POCKET_STRAIGHT)))],
  ]);
}

/** The cuff's section of each stitch across its height: the stripe whose running share first reaches it. */
function cuffSections(stitches: number): string[] {
  const { cuffStripes } = HOODIE_TABLE;
  const ends: number[] = [];
  cuffStripes.reduce((sum, { fraction }) => {
    ends.push(sum + fraction);
    return sum + fraction;
  }, 0);
  return Array.from({ length: stitches }, (_, k) => {
    const at = (k + 0.5) / stitches;
    const index = ends.findIndex((end) => end >= at);
    const { section } = cuffStripes[index < 0 ? cuffStripes.length - 1 : index];
    return section === "hem" ? "cuffs" : section;
  });
}

/** The counts the grid limits hold: stitches and rows of each kind of piece, and the zip. */
export function hoodieGridCounts(inputs: HoodieInputs, g: HoodieGeometry) {
  const { spi, ribRpi } = inputs;
  const { constants } = HOODIE_TABLE;
  return {
    body: [g.bodyBase, g.bodyRows],
    sleeve: [g.bicepStitches, g.sleeveRows],
    hem: [round(constants.hemHeight * spi), evenBandRows(g.hemLength, ribRpi, round)],
    cuff: [round(constants.cuffHeight * spi), evenBandRows(g.cuff, ribRpi, round)],
    pocket: [round(g.pocketWidth * spi), round(g.pocketHeight * inputs.rpi)],
    placket: [round(g.zipLength * spi), 3],
  };
}

/** The hood and masks of the geometry, or the hood builder's reason they cannot be drafted. */
export function hoodOf(inputs: HoodieInputs, g: HoodieGeometry): HoodPieces | HoodFailure {
  const m = inputs.measurements;
  return buildHoodAndMask({
    headCircumference: m.headCircumference,
    neckWidth: g.neckWidth,
    neckDepth: 0,
    hoodNeckline: g.hoodNeckline,
    maskNeckline: g.maskNeckline,
    maskHeight: m.maskHeight,
    eyeGap: m.eyeGap,
    gauge: inputs.gauge,
    ribGauge: inputs.ribGauge,
    frontEdgeStitches: g.neckStitches / 2,
  });
}

/** The chest's room each side of the zip, past its clearance. */
const chestHalfWidth = (g: HoodieGeometry) => g.neckWidth / 2 + 0.25 * g.raglanRun - g.zipClearance;

/** The scale of n chest letters split about the zip: the first half on one side, the rest on the other. */
export function chestScale(n: number, spi: number, g: HoodieGeometry): number {
  const perSide = Math.ceil(n / 2);
  return Math.floor((Math.floor(chestHalfWidth(g) * spi) - 3 * perSide + 1) / (5 * perSide));
}

/** The lettering areas of the drafted garment: the chest as wide as its letters, the hood front under the hood. */
export function hoodieLetterAreas(
  inputs: HoodieInputs,
  g: HoodieGeometry,
  hood: HoodPieces,
): Record<LetterArea, AreaSize> {
  const { spi, rpi } = inputs;
  const n = [...laidOutText(inputs.letters.chest)].length;
  const lettersWidth = (n * (5 * Math.max(0, chestScale(n, spi, g)) + 2) + n - 1) / spi;
  const chestWidth = Math.min(CHEST_AREA_MAX, n === 0 ? g.W - 4 : lettersWidth);
  const rounded = (inches: number, perInch: number) => round(inches * perInch) / perInch;
  const hoodFront =
    hood.hoodRows / rpi -
    rounded(inputs.measurements.maskHeight, spi) -
    inputs.measurements.eyeGap -
    rounded(HOODIE_TABLE.constants.hoodBorder, spi) -
    LETTER_CLEARANCE;
  return {
    chest: { width: chestWidth, height: CHEST_AREA_HEIGHT },
    hood: { width: HOOD_AREA_WIDTH, height: Math.min(HOOD_FRONT_MAX, hoodFront) },
    hoodBack: { width: HOOD_AREA_WIDTH, height: HOOD_BACK_HEIGHT },
    sleeve: { width: SLEEVE_AREA, height: SLEEVE_AREA },
  };
}

/** The letters of the input laid out in the drafted garment's areas. */
export function hoodieLettering(
  inputs: HoodieInputs,
  g: HoodieGeometry,
  hood: HoodPieces,
): LetteringLayout | LetteringFailure {
  return layoutLettering(inputs.letters, inputs.gauge, hoodieLetterAreas(inputs, g, hood));
}

/** Where a letter sits on the garment, in inches: x from the centre front, the hood's or the sleeve's centre. */
interface GarmentPlacement extends LetterPlacement {
  readonly hoodFace?: "front" | "back";
}

/** Each letter placed on its piece: the chest's split about the zip, the hood's under its top, the sleeve's. */
function placeLetters(layout: LetteringLayout, g: HoodieGeometry, hoodHeight: number): GarmentPlacement[] {
  const chest = layout.placements.filter((placement) => placement.area === "chest");
  const n = [...layout.areas.chest.text].length;
  const leftCount = Math.ceil(n / 2);
  const half = chestHalfWidth(g);
  const sideOf = (placements: LetterPlacement[], count: number, sign: -1 | 1, from: number) => {
    const width = placements[0]?.widthIn ?? 0;
    const gap = (half - count * width) / (count + 1);
    return placements.map((placement): GarmentPlacement => {
      const slot = placement.index - from;
      const near = g.zipClearance + gap * (slot + 1) + width * slot;
      const far = g.zipClearance + half - gap * (slot + 1) - width * slot;
      return {
        ...placement,
        xIn: sign > 0 ? near : -far,
        yIn: g.bodyLength - 0.25 * g.raglanDepth - placement.heightIn,
      };
    });
  };
  const left = chest.filter((placement) => placement.index < leftCount);
  const right = chest.filter((placement) => placement.index >= leftCount);
  return [
    ...sideOf(left, leftCount, -1, 0),
    ...sideOf(right, n - leftCount, 1, leftCount),
    ...layout.placements
      .filter((placement) => placement.area === "hood" || placement.area === "hoodBack")
      .map(
        (placement): GarmentPlacement => ({
          ...placement,
          xIn: placement.xIn - HOOD_AREA_WIDTH / 2,
          yIn: hoodHeight - placement.heightIn - LETTER_CLEARANCE,
          hoodFace: placement.area === "hood" ? "front" : "back",
        }),
      ),
    ...layout.placements
      .filter((placement) => placement.area === "sleeve")
      .map(
        (placement): GarmentPlacement => ({
          ...placement,
          xIn: placement.xIn - SLEEVE_AREA / 2,
          yIn: g.underarmSeam - SLEEVE_AREA + placement.yIn,
        }),
      ),
  ];
}

const AREA_WORDS: Readonly<Record<LetterArea, string>> = {
  chest: "chest",
  hood: "hood",
  hoodBack: "hood back",
  sleeve: "sleeve",
};

/** The pieces a letter is sewn onto: the chest's onto the front on its side, the hood's onto both panels. */
function letterTargets(placement: GarmentPlacement): string[] {
  if (placement.area === "chest") return [placement.xIn < 0 ? "front_right" : "front_left"];
  if (placement.area === "sleeve") return ["sleeve"];
  return ["hood_left", "hood_right"];
}

function appliqueStep(placement: GarmentPlacement, wording: GarmentWording): AssemblyStep {
  const targets = letterTargets(placement);
  return {
    key: "assembly.appliquePatch",
    params: {
      character: placement.character,
      target: targets.map((id) => wording.text(`piece.${id}`)).join(", "),
      area: AREA_WORDS[placement.area],
    },
    pieceIds: [placement.pieceId, ...targets],
    sewnPieceIds: [placement.pieceId],
  };
}

/** A notch at a point given from the piece's middle column. */
function notchAt(
  piece: DraftPiece,
  inputs: HoodieInputs,
  at: Point,
  halfSeam: number,
  notch: Pick<PieceNotch, "id" | "kind" | "meets">,
): PieceNotch {
  const { row, col } = landmarkCell(at[0], at[1], piece.cols / 2, inputs.spi, inputs.rpi, piece.cols, piece.rows);
  return { ...notch, at, row, col, seamDistanceFromUnderarm: halfSeam };
}

function bodyPieces(inputs: HoodieInputs, g: HoodieGeometry, hood: HoodPieces): DraftPiece[] {
  const { spi, rpi, gauge } = inputs;
  const S = g.bodyBase / spi;
  const H = g.bodyRows / rpi;
  const ys = g.raglanStart / rpi;
  const inset = (g.bodyBase - g.neckStitches) / 2 / spi;
  const midY = (ys + H) / 2;
  const halfSeam = g.raglanSeam / 2;
  const finished = { width: S, height: H, raglan_depth: g.raglanDepth, raglan_seam: g.raglanSeam };
  const shaped = (
    id: string,
    rows: Interval[][],
    base: number,
    outline: Point[],
    matchPoints: Record<string, MatchPoint>,
  ) =>
    buildDraftPiece({
      id,
      qty: 1,
      section: "body",
      construction: "shaped",
      worked: "bottomUp",
      gauge,
      raw: { base, rows },
      outline,
      finished,
      matchPoints,
      landmarks: [{ id: "raglan_start", row: g.raglanStart + 1 }],
      noteCodes: ["note.chTurn", "note.rowSides", "note.counts"],
    });
  const back = shaped(
    "back",
    backRows(g),
    g.bodyBase,
    [
      [0, 0],
      [S, 0],
      [S, ys],
      [S - inset, H],
      [inset, H],
      [0, ys],
    ],
    { raglanStart: g.raglanStart, CB: [S / 2, H] },
  );
  const backNotchX = S / 2 - inset / 2;
  const backed: DraftPiece = {
    ...back,
    notches: [
      notchAt(back, inputs, [-backNotchX, midY], halfSeam, {
        id: "raglan_back_left",
        kind: "double",
        meets: "sleeve_back",
      }),
      notchAt(back, inputs, [backNotchX, midY], halfSeam, {
        id: "raglan_back_right",
        kind: "double",
        meets: "sleeve_back",
      }),
    ],
  };
  const half = S / 2;
  const neck = g.neckStitches / 2 / spi;
  const frontOutline: Point[] = [
    [0, 0],
    [half, 0],
    [half, ys],
    [neck, H],
    [0, H],
  ];
  const maskPoints = (maskId: string) => ({ maskContinuation: maskId, maskNecklineStitches: hood.maskNeckRows });
  const left = frontRows(g);
  const frontLeft = shaped("front_left", left, g.bodyBase / 2, frontOutline, {
    raglanStart: g.raglanStart,
    CF: [0, 0],
    ...maskPoints("mask_left"),
  });
  const frontRight = shaped(
    "front_right",
    mirrorIntervals(left, g.bodyBase / 2),
    g.bodyBase / 2,
    frontOutline.map(([x, y]): Point => [half - x, y]),
    { raglanStart: g.raglanStart, CF: [half, 0], ...maskPoints("mask_right") },
  );
  const frontNotchX = (half + neck) / 2 - half / 2;
  return [
    backed,
    {
      ...frontLeft,
      notches: [
        notchAt(frontLeft, inputs, [frontNotchX, midY], halfSeam, {
          id: "raglan_front_left",
          kind: "single",
          meets: "sleeve_front",
        }),
      ],
    },
    {
      ...frontRight,
      mirrorOf: "front_left",
      notches: [
        notchAt(frontRight, inputs, [-frontNotchX, midY], halfSeam, {
          id: "raglan_front_right",
          kind: "single",
          meets: "sleeve_front",
        }),
      ],
    },
  ];
}

function sleevePiece(inputs: HoodieInputs, g: HoodieGeometry): DraftPiece {
  const { spi, rpi } = inputs;
  const [b, y, x] = [g.sleeveBottomStitches, g.bicepStitches, g.sleeveTopStitches].map((n) => n / 2 / spi);
  const U = g.underarmRows / rpi;
  const top = g.sleeveRows / rpi;
  const piece = buildDraftPiece({
    id: "sleeve",
    qty: 2,
    section: "sleeves",
    construction: "shaped",
    worked: "bottomUp",
    gauge: inputs.gauge,
    raw: { base: g.sleeveBottomStitches, rows: sleeveRows(g) },
    outline: [
      [-b, 0],
      [b, 0],
      [y, U],
      [x, top],
      [-x, top],
      [-y, U],
    ],
    finished: {
      length: g.sleeveLength,
      underarm_seam: g.underarmSeam,
      cap_height: g.capHeight,
      bicep: g.bicep,
      raglan_edge: Math.sqrt(g.capHeight * g.capHeight + g.halfBicepDifference * g.halfBicepDifference),
    },
    matchPoints: { underarm: g.underarmRows },
    landmarks: [{ id: "underarm", row: g.underarmRows }],
    noteCodes: ["note.chTurn", "note.rowSides", "note.counts"],
  });
  const notchX = (g.bicep + HOODIE_TABLE.constants.sleeveTopWidth) / 4;
  const notchY = g.underarmSeam + g.capHeight / 2;
  const halfSeam = g.raglanSeam / 2;
  return {
    ...piece,
    notches: [
      notchAt(piece, inputs, [notchX, notchY], halfSeam, {
        id: "sleeve_front",
        kind: "single",
        meets: "raglan_front_left",
      }),
      notchAt(piece, inputs, [-notchX, notchY], halfSeam, {
        id: "sleeve_back",
        kind: "double",
        meets: "raglan_back_left",
      }),
    ],
  };
}

function bandPieces(inputs: HoodieInputs, g: HoodieGeometry): DraftPiece[] {
  const { gauge, ribGauge, spi, rpi } = inputs;
  const counts = hoodieGridCounts(inputs, g);
  const { hemHeight, cuffHeight } = HOODIE_TABLE.constants;
  /** A band of `qty`, its stitches and rows, `finished` values and what else it has; a rib unless said. */
  const band = (
    id: string,
    qty: number,
    section: string,
    [stitches, rows]: readonly number[],
    finished: Readonly<Record<string, number>>,
    options: Partial<BandPieceOptions>,
  ) =>
    buildBandPiece({ id, qty, section, stitches, rows, gauge, ribGauge, finished, noteCodes: RIB_NOTES, ...options });
  const hem = band(
    "hem_rib",
    1,
    "hem",
    counts.hem,
    { height: hemHeight, length: g.hemLength },
    {
      direction: sidewaysBandDirection("top"),
      joinEdge: 2 * g.bodyBase,
    },
  );
  const cuff = band(
    "cuff",
    2,
    "cuffs",
    counts.cuff,
    { height: cuffHeight, length: g.cuff },
    {
      direction: sidewaysBandDirection("top", "horizontal", "bottom"),
      sectionByColumn: cuffSections(counts.cuff[0]),
      joinEdge: g.sleeveBottomStitches,
    },
  );
  const pocket = pocketRows(inputs, g);
  const [O, k] = [pocket[0][0][1], pocket.length];
  const pocketPoints = { placementBottom: g.pocketBottom, placementZipClearance: g.zipClearance };
  const outline: Point[] = [
    [0, 0],
    [O / spi, 0],
    [O / spi, (POCKET_STRAIGHT * k) / rpi],
    [((1 - POCKET_SLANT) * O) / spi, k / rpi],
    [0, k / rpi],
  ];
  const kangaroo = (id: string, rows: Interval[][], shape: Point[]) =>
    buildDraftPiece({
      id,
      qty: 1,
      section: "pockets",
      construction: "pocket",
      worked: "bottomUp",
      gauge,
      raw: { base: O, rows },
      outline: shape,
      finished: { width: g.pocketWidth, height: g.pocketHeight },
      matchPoints: pocketPoints,
    });
  const opening = Math.sqrt((POCKET_SLANT * g.pocketWidth) ** 2 + ((1 - POCKET_STRAIGHT) * g.pocketHeight) ** 2);
  return [
    hem,
    cuff,
    kangaroo("kangaroo_left", pocket, outline),
    {
      ...kangaroo(
        "kangaroo_right",
        mirrorIntervals(pocket, O),
        outline.map(([x, y]): Point => [O / spi - x, y]),
      ),
      mirrorOf: "kangaroo_left",
    },
    band(
      "pocket_edging",
      2,
      "stripeB",
      [round(opening * spi), 2],
      { length: opening },
      {
        rib: false,
        direction: sidewaysBandDirection("left", "vertical"),
        noteCodes: ["note.hoodiePocketEdge"],
      },
    ),
    band(
      "zip_placket",
      2,
      "placket",
      counts.placket,
      { length: g.zipLength },
      {
        rib: false,
        noteCodes: ["note.hoodieZip"],
      },
    ),
  ];
}

/** The drafted pieces of inputs whose geometry, grid and lettering passed validation. */
export function hoodiePieces(
  inputs: HoodieInputs,
  g: HoodieGeometry,
  exportMetadata: boolean,
  wording: GarmentWording,
): DraftPiece[] {
  const hood = hoodOf(inputs, g);
  if (isHoodFailure(hood)) throw new RangeError(`The hood cannot be drafted: ${hood}`);
  const layout = hoodieLettering(inputs, g, hood);
  if (isLetteringFailure(layout)) throw new RangeError(`The letters cannot be laid out: ${layout.code}`);
  const placements = new Map(
    placeLetters(layout, g, hood.hoodHeight).map((placement) => [placement.pieceId, placement]),
  );
  const letters = layout.pieces.map((piece): DraftPiece => {
    const placement = placements.get(piece.id)!;
    const { xIn, yIn, widthIn, heightIn, hoodFace } = placement;
    return {
      ...piece,
      matchPoints: {
        ...piece.matchPoints,
        placement: { xIn, yIn, widthIn, heightIn, ...(hoodFace && { hoodFace }) },
      },
      ...(exportMetadata && { assemblySteps: [appliqueStep(placement, wording)] }),
    };
  });
  const [back, frontLeft, frontRight] = bodyPieces(inputs, g, hood);
  const [hem, cuff, ...pocketsAndPlackets] = bandPieces(inputs, g);
  return [
    back,
    frontLeft,
    frontRight,
    sleevePiece(inputs, g),
    hem,
    cuff,
    hood.hoodLeft,
    hood.hoodRight,
    hood.maskLeft,
    hood.maskRight,
    hood.border,
    ...pocketsAndPlackets,
    ...letters,
  ];
}
