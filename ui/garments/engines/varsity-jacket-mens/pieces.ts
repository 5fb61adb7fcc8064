// The jacket's pieces from its geometry: the row profiles of the back, the
// fronts and the sleeve, the size check every chart must pass, the four
// shaped pieces and six bands with their outlines, notches, match points and
// notes, and the drafted garment that holds them.
import {
  constructionForWorked,
  sidewaysBandDirection,
  type ConstructionDirection,
  type PieceNotch,
} from "../../../document";
import { pieceNameKey } from "../../charts";
import {
  buildDraftPiece,
  draftErrorOf,
  draftIssue,
  type DraftIssue,
  type DraftPiece,
  type GarmentDraft,
  type GarmentInput,
  type GarmentSection,
  type GarmentShape,
  type MatchPoint,
} from "../../framework";
import {
  landmarkCell,
  mirrorIntervals,
  polylineLength,
  round3,
  RowCollapseError,
  roundHalfEven,
  stripeSections,
  type Interval,
  type Point,
  type RowProfile,
} from "../../maths";
import type { MeasurementLetter } from "../../sizes";
import type { GarmentWording } from "../../wording";
import { buildBandPiece, draftRecord, evenBandRows } from "../shared";
import { MENS_JACKET_LETTERS, type MensJacketFinished } from "./finished";
import {
  backNeckHalfWidth,
  bodyHalfWidth,
  bodyRowHeight,
  frontNeckHalfWidth,
  HALF_BAND,
  POCKET_COS,
  sleeveHalfWidth,
  type MensJacketGeometry,
} from "./geometry";
import type { MensJacketInputs } from "./inputs";
import { MENS_JACKET_ID, MENS_JACKET_TABLE, type MensJacketConstants } from "./table";

/** The most stitches across, and rows, a piece's chart may have. */
const CHART_LIMIT = 1000;
/** The pouch is deeper than the slanted opening by this much. */
const POUCH_ALLOWANCE = 1.75;
/** The lowest two snaps sit on the waistband, this high. */
const WAISTBAND_SNAPS = [1.75, 0.75];
/** The top body snap sits this far below the neck, the lowest 1 in above the waistband. */
const SNAP_TOP_INSET = 0.75;
const SNAP_SPAN_LESS = 1.75;

/** The gauges the pieces are counted at. */
export type JacketGauges = Pick<MensJacketInputs, "gauge" | "ribGauge" | "spi" | "rpi" | "ribSpi" | "ribRpi">;

/** The finished values the pieces are cut to. */
export type JacketFinished = Pick<
  MensJacketFinished,
  "B" | "C" | "H" | "K" | "L" | "cuffCircumference" | "waistbandCircumferenceClosed"
>;

/** A rounding of counts: the men's jacket rounds halves to even, the women's up. */
export type CountRounding = (x: number) => number;

/** What sets one varsity jacket's pieces apart from another's, beyond its geometry. */
export interface JacketPieceRules {
  readonly garmentId: string;
  readonly shape: GarmentShape;
  readonly round: CountRounding;
  readonly constants: Pick<
    MensJacketConstants,
    "waistbandHeight" | "snapBandWidth" | "collarRatio" | "bodySnaps" | "waistbandSnaps"
  >;
  /** The stripes of a band `stitches` high from the order asked for; a shorter order is padded with `stripePad`. */
  readonly stripesFor: (order: readonly string[], stitches: number) => readonly string[];
  readonly stripeOrder: readonly string[];
  readonly stripePad: string;
  /** The back's name and number zone: its centre this far below the high shoulder point, at most this wide and high. */
  readonly nameZone: { readonly below: number; readonly widest: number; readonly maxH: number };
  /** The front's letter zone: its centre this far below the high shoulder point, at most this high. */
  readonly letterZone: { readonly below: number; readonly maxH: number };
  readonly letters: Readonly<Record<string, MeasurementLetter>>;
  readonly noteCodes: readonly string[];
  readonly sections: readonly GarmentSection[];
}

export const MENS_JACKET_RULES: JacketPieceRules = {
  garmentId: MENS_JACKET_ID,
  shape: "mens",
  round: roundHalfEven,
  constants: MENS_JACKET_TABLE.constants,
  stripesFor: (order) => order,
  stripeOrder: MENS_JACKET_TABLE.stripeOrder,
  stripePad: MENS_JACKET_TABLE.stripePad,
  nameZone: { below: 6.5, widest: 18, maxH: 10 },
  letterZone: { below: 7, maxH: 8 },
  letters: MENS_JACKET_LETTERS,
  noteCodes: ["note.chTurn", "note.rowSides", "note.counts"],
  sections: MENS_JACKET_TABLE.sections,
};

export interface MensJacketProfiles {
  readonly back: RowProfile;
  readonly frontLeft: RowProfile;
  readonly frontRight: RowProfile;
  readonly sleeve: RowProfile;
}

/** The back: straight rows, each side cut in by the body's half width, split into two shoulders at the neck. */
function backProfile(inputs: JacketGauges, g: MensJacketGeometry, round: CountRounding): RowProfile {
  const { spi, rpi } = inputs;
  const base = round(2 * g.E2 * spi);
  const rows: Interval[][] = [];
  for (let n = 1; n <= g.bodyRows; n++) {
    const inset = round((g.E2 - bodyHalfWidth(g, bodyRowHeight(g, n, rpi))) * spi);
    const neck = backNeckHalfWidth(g, (n - 0.5) / rpi);
    if (neck === undefined) {
      rows.push([[inset, base - inset]]);
    } else {
      const k = round(base / 2 - neck * spi);
      rows.push([
        [inset, k],
        [base - k, base - inset],
      ]);
    }
  }
  return { base, rows };
}

/** The left front, stitch 0 at the centre-front band seam: the neck cut from that side, the slanted slit across. */
function frontProfile(inputs: JacketGauges, g: MensJacketGeometry, round: CountRounding): RowProfile {
  const { spi, rpi } = inputs;
  const base = round(g.WfHem * spi);
  const first = round(g.slitBottom[1] * rpi) + 1;
  const last = round(g.slitTop[1] * rpi);
  const [bottomX, topX] = [g.slitBottom[0], g.slitTop[0]];
  const rows: Interval[][] = [];
  for (let n = 1; n <= g.bodyRows; n++) {
    const half = bodyHalfWidth(g, bodyRowHeight(g, n, rpi));
    const sideEnd = base - round((g.WfHem - (half - HALF_BAND)) * spi);
    const neck = frontNeckHalfWidth(g, (n - 0.5) / rpi);
    const start = neck === undefined ? 0 : round(neck * spi);
    if (n >= first && n <= last) {
      const e = (n - first + 0.5) / (last - first + 1);
      const split = round((bottomX + (topX - bottomX) * e) * spi);
      rows.push([
        [start, split],
        [split, sideEnd],
      ]);
    } else {
      rows.push([[start, sideEnd]]);
    }
  }
  return { base, rows, slit: [first, last] };
}

function sleeveProfile(inputs: JacketGauges, g: MensJacketGeometry, round: CountRounding): RowProfile {
  const { spi, rpi } = inputs;
  const base = round(2 * g.SB2 * spi);
  const rows: Interval[][] = [];
  for (let n = 1; n <= g.sleeveRows; n++) {
    const inset = round((g.SB2 - sleeveHalfWidth(g, (n - 0.5) / rpi)) * spi);
    rows.push([[inset, base - inset]]);
  }
  return { base, rows };
}

/** The row profiles of the shaped pieces; the right front is the left seen from the other side. */
export function mensJacketProfiles(
  inputs: JacketGauges,
  g: MensJacketGeometry,
  round: CountRounding = roundHalfEven,
): MensJacketProfiles {
  const frontLeft = frontProfile(inputs, g, round);
  return {
    back: backProfile(inputs, g, round),
    frontLeft,
    frontRight: { ...frontLeft, rows: mirrorIntervals(frontLeft.rows, frontLeft.base) },
    sleeve: sleeveProfile(inputs, g, round),
  };
}

type BandId = "collar" | "cuff" | "waistband" | "snap_band" | "pocket_welt" | "pocket_pouch";

/** Each band's stitches across and rows, in the order they are checked. */
export function mensJacketBandSizes(
  inputs: JacketGauges,
  fin: JacketFinished,
  g: MensJacketGeometry,
  round: CountRounding = roundHalfEven,
): Record<BandId, readonly [stitches: number, rows: number]> {
  const { spi, rpi, ribSpi, ribRpi } = inputs;
  const { waistbandHeight, snapBandWidth } = MENS_JACKET_TABLE.constants;
  const evenRows = (length: number) => evenBandRows(length, ribRpi, round);
  return {
    collar: [round(fin.B * ribSpi), evenRows(g.collarLen)],
    cuff: [round(fin.H * ribSpi), evenRows(fin.cuffCircumference)],
    waistband: [round(waistbandHeight * ribSpi), evenRows(fin.waistbandCircumferenceClosed - snapBandWidth)],
    snap_band: [round((g.yHps - g.fn + waistbandHeight) * spi), round(2 * snapBandWidth * rpi)],
    pocket_welt: [round(fin.K * ribSpi), round(fin.L * ribRpi)],
    pocket_pouch: [round((fin.L + 1) * spi), round((fin.L * POCKET_COS + POUCH_ALLOWANCE) * rpi)],
  };
}

/** The smallest stitch a profile starts at. */
export function leftmost(profile: RowProfile): number {
  let left = Infinity;
  for (const row of profile.rows) if (row.length > 0) left = Math.min(left, row[0][0]);
  return left;
}

/** The columns of a profile's chart, from its leftmost stitch to its rightmost, as the piece's grid has them. */
export function columnsOf(profile: RowProfile): number {
  let right = -Infinity;
  for (const row of profile.rows) if (row.length > 0) right = Math.max(right, row[row.length - 1][1]);
  return right === -Infinity ? 0 : right - leftmost(profile);
}

const pieceName = (pieceId: string, wording: GarmentWording, garmentId = MENS_JACKET_ID) =>
  wording.text(pieceNameKey(garmentId, pieceId));

type ChartSizes = readonly (readonly [pieceId: string, counts: readonly number[]])[];

/** The chart sizes of each geometry, kept while its geometry is: validation asks for them on every change. */
const chartSizesOf = new WeakMap<MensJacketGeometry, ChartSizes>();

/** Every chart size the check reads, in its order: the body's and the sleeve's rows, the shaped pieces, the bands. */
function chartSizes(inputs: MensJacketInputs, fin: MensJacketFinished, g: MensJacketGeometry): ChartSizes {
  const kept = chartSizesOf.get(g);
  if (kept) return kept;
  const profiles = mensJacketProfiles(inputs, g);
  const shaped = (profile: RowProfile) => [columnsOf(profile), profile.rows.length];
  const sizes: ChartSizes = [
    ["back", [g.bodyRows]],
    ["sleeve", [g.sleeveRows]],
    ["back", shaped(profiles.back)],
    ["front_left", shaped(profiles.frontLeft)],
    ["sleeve", shaped(profiles.sleeve)],
    ...Object.entries(mensJacketBandSizes(inputs, fin, g)),
  ];
  chartSizesOf.set(g, sizes);
  return sizes;
}

/**
 * The first chart that would be larger than 1000 stitches or rows (or not a number at all), as the error
 * "chartTooLarge" naming the piece.
 */
export function mensJacketChartSizeIssue(
  inputs: MensJacketInputs,
  fin: MensJacketFinished,
  g: MensJacketGeometry,
  wording: GarmentWording,
): DraftIssue | undefined {
  const sizes = chartSizes(inputs, fin, g);
  const over = sizes.find(([, counts]) => counts.some((count) => !Number.isFinite(count) || count > CHART_LIMIT));
  if (!over) return undefined;
  return draftIssue(wording, "error", "chartTooLarge", ["gauge", "lengthAdjust", "neckToWrist", "chest"], {
    piece: pieceName(over[0], wording),
    max: CHART_LIMIT,
  });
}

const pointOf = ([x, y]: Point): Point => [round3(x), round3(y)];
const mirrored = (points: readonly Point[]): Point[] => points.map(([x, y]): Point => [-x, y]);
const shifted = (points: readonly Point[], dx: number, dy = 0): Point[] =>
  points.map(([x, y]): Point => [x + dx, y + dy]);
/** A curve drawn in an outline: every 10th point and the last. */
const thinned = (points: readonly Point[], keep = (_: number) => false): Point[] =>
  points.filter((_, i) => i % 10 === 0 || i === points.length - 1 || keep(i));

/** The armhole as the outlines draw it: its underarm step kept whole. */
const armOutline = (g: MensJacketGeometry) => thinned(g.arm, (i) => g.step > 0 && i === 1);

function backOutline(g: MensJacketGeometry): Point[] {
  const arm = armOutline(g);
  // The neck from the high shoulder point down to the centre back, then up the other side.
  const neck = shifted(thinned(g.backNeck), 0, g.yHps);
  const outline: Point[] = [
    [-g.E2, 0],
    [g.E2, 0],
    [g.D2, g.yUa - 1],
    ...arm,
    [g.A2, g.yHps],
    ...[...neck].reverse(),
    ...mirrored(neck.slice(1)),
    [-g.C2, g.ySp],
    ...mirrored([...arm].reverse()),
    [-g.D2, g.yUa - 1],
  ];
  return outline.map(pointOf);
}

function frontOutline(g: MensJacketGeometry): Point[] {
  const outline: Point[] = [
    [0, 0],
    [g.WfHem, 0],
    [g.D2 - HALF_BAND, g.yUa - 1],
    ...shifted(armOutline(g), -HALF_BAND),
    [g.A2 - HALF_BAND, g.yHps],
    ...shifted(thinned(g.frontNeck), 0, g.yHps).reverse(),
  ];
  return outline.map(pointOf);
}

function sleeveOutline(g: MensJacketGeometry): Point[] {
  const cap = thinned(g.cap);
  const outline: Point[] = [
    [-g.SB2, 0],
    [g.SB2, 0],
    [g.Wb2, g.yU - 1.5],
    ...cap,
    ...mirrored([...cap].reverse()),
    [-g.Wb2, g.yU - 1.5],
  ];
  return outline.map(pointOf);
}

/** A notch at a point of the piece, its cell counted from the piece's centre column. */
function notchOn(
  piece: DraftPiece,
  inputs: JacketGauges,
  centreCol: number,
  halfSeam: number,
  [x, y]: Point,
  notch: Pick<PieceNotch, "id" | "kind" | "meets">,
): PieceNotch {
  const { row, col } = landmarkCell(x, y, centreCol, inputs.spi, inputs.rpi, piece.cols, piece.rows);
  return { ...notch, at: pointOf([x, y]), row, col, seamDistanceFromUnderarm: halfSeam };
}

/** The stitches of a 1-based row, the row kept within the piece. */
const stitchesOfRow = (piece: DraftPiece, row: number) => piece.rowCounts[Math.min(piece.rows, Math.max(1, row)) - 1];

const BAND_NOTES = ["note.ribSideways", "note.backLoop", "note.stripes", "note.joinOn"];

interface BandSpec {
  readonly id: BandId;
  readonly qty: number;
  readonly section: string;
  readonly worked: "sideways" | "folded" | "bottomUp";
  readonly direction: ConstructionDirection | undefined;
  readonly rib: boolean;
  readonly striped: boolean;
  readonly finished: Readonly<Record<string, number>>;
  readonly counts?: Readonly<Record<string, number>>;
  readonly matchPoints?: Readonly<Record<string, MatchPoint>>;
  readonly joinEdge?: number;
  readonly noteCodes: readonly string[];
}

/** The jacket's drafted pieces, in construction order. A row left with no stitches is "rowsCollapse" for its piece. */
export function mensJacketPieces(
  input: GarmentInput,
  inputs: JacketGauges,
  fin: JacketFinished,
  g: MensJacketGeometry,
  profiles: MensJacketProfiles,
  wording: GarmentWording,
  rules: JacketPieceRules = MENS_JACKET_RULES,
  collapseFields: readonly string[] = ["armholeDepth", "crossBack"],
): DraftPiece[] {
  try {
    return buildPieces(input, inputs, fin, g, profiles, rules);
  } catch (error) {
    if (!(error instanceof RowCollapseError)) throw error;
    const issue = draftIssue(wording, "error", "rowsCollapse", collapseFields, {
      piece: pieceName(error.pieceId, wording, rules.garmentId),
    });
    throw draftErrorOf(issue);
  }
}

function buildPieces(
  input: GarmentInput,
  inputs: JacketGauges,
  fin: JacketFinished,
  g: MensJacketGeometry,
  profiles: MensJacketProfiles,
  rules: JacketPieceRules,
): DraftPiece[] {
  const { constants, round } = rules;
  const { spi, rpi } = inputs;
  const gauge = { ...inputs.gauge };
  const ribGauge = { ...inputs.ribGauge };
  const underarmRow = g.bodyRows - g.slopeRows - g.ahdRows;
  const bodyLandmarks = [
    { id: "underarm", row: underarmRow },
    { id: "armholeTop", row: g.bodyRows - g.slopeRows },
  ];
  const chestRow = round((g.yUa - 1) * rpi);
  const cfEdge = g.yHps - g.fn;
  const [notchX, notchY] = g.notchBody;
  const shaped = { qty: 1, section: "body", construction: "shaped", worked: "bottomUp", gauge } as const;

  // The back.
  const backBuilt = buildDraftPiece({
    ...shaped,
    id: "back",
    raw: profiles.back,
    landmarks: bodyLandmarks,
    outline: backOutline(g),
    finished: {
      width_hem: 2 * g.E2,
      width_chest: 2 * g.D2,
      width_shoulder: fin.C,
      length_hps: g.yHps,
      side_seam: g.yUa,
      armhole_depth_vertical: g.ahd,
      armhole_curve_length: g.armLen,
      shoulder_slope: g.yHps - g.ySp,
      back_neck_drop: g.bn,
    },
    matchPoints: {
      CB_hem: [0, 0],
      side_hem: [
        [-g.E2, 0],
        [g.E2, 0],
      ],
      underarm: [
        [-g.D2, g.yUa],
        [g.D2, g.yUa],
      ],
      armhole_mid_double_notch: [
        [-notchX, notchY],
        [notchX, notchY],
      ],
      armhole_notch_seam_distance_from_underarm: g.halfSeam,
      shoulder_point: [
        [-g.C2, g.ySp],
        [g.C2, g.ySp],
      ],
      HPS: [
        [-g.A2, g.yHps],
        [g.A2, g.yHps],
      ],
      CB_neck: [0, g.yHps - g.bn],
      name_number_zone: {
        centre: [0, g.yHps - rules.nameZone.below],
        maxW: Math.min(2 * g.C2 - 4, rules.nameZone.widest),
        maxH: rules.nameZone.maxH,
      },
    },
    noteCodes: ["note.shaping", "note.neckSplit"],
  });
  const backLast = backBuilt.intervals[backBuilt.rows - 1];
  const backCentre = profiles.back.base / 2 - leftmost(profiles.back);
  const back: DraftPiece = {
    ...backBuilt,
    counts: { base_sts: backBuilt.baseStitches, rows: backBuilt.rows, chest_sts: stitchesOfRow(backBuilt, chestRow) },
    notches: [
      notchOn(backBuilt, inputs, backCentre, g.halfSeam, [-notchX, notchY], {
        id: "armhole_back_left",
        kind: "double",
        meets: "cap_back",
      }),
      notchOn(backBuilt, inputs, backCentre, g.halfSeam, [notchX, notchY], {
        id: "armhole_back_right",
        kind: "double",
        meets: "cap_back",
      }),
    ],
    parts:
      backLast?.length === 2
        ? [
            { id: "leftShoulder", row: backBuilt.rows, col: backLast[0][0] },
            { id: "rightShoulder", row: backBuilt.rows, col: backLast[1][0] },
          ]
        : [],
  };

  // The fronts.
  const [slitFirst, slitLast] = profiles.frontLeft.slit as readonly [number, number];
  const frontFinished = {
    width_hem: g.WfHem,
    width_chest: g.WfChest,
    length_hps: g.yHps,
    cf_edge_length: cfEdge,
    front_neck_drop: g.fn,
  };
  const frontNotes = ["note.shaping", "note.slit"];
  const leftBuilt = buildDraftPiece({
    ...shaped,
    id: "front_left",
    raw: profiles.frontLeft,
    landmarks: bodyLandmarks,
    outline: frontOutline(g),
    finished: frontFinished,
    matchPoints: {
      CF_hem: [0, 0],
      side_hem: [g.E2 - HALF_BAND, 0],
      underarm: [g.D2 - HALF_BAND, g.yUa],
      armhole_mid_single_notch: [notchX - HALF_BAND, notchY],
      armhole_notch_seam_distance_from_underarm: g.halfSeam,
      shoulder_point: [g.C2 - HALF_BAND, g.ySp],
      HPS: [g.A2 - HALF_BAND, g.yHps],
      CF_neck: [0, cfEdge],
      pocket_slit_bottom: g.slitBottom,
      pocket_slit_top: g.slitTop,
      letter_zone: {
        centre: [0.5 * g.WfChest, g.yHps - rules.letterZone.below],
        maxW: g.WfChest - 3.5,
        maxH: rules.letterZone.maxH,
      },
    },
    noteCodes: frontNotes,
  });
  const frontCounts = (piece: DraftPiece) => ({
    base_sts: piece.baseStitches,
    rows: piece.rows,
    chest_sts: stitchesOfRow(piece, chestRow),
    slit_first_row: slitFirst,
    slit_last_row: slitLast,
  });
  const frontNotch = notchOn(
    leftBuilt,
    inputs,
    -leftmost(profiles.frontLeft),
    g.halfSeam,
    [notchX - HALF_BAND, notchY],
    {
      id: "armhole_front",
      kind: "single",
      meets: "cap_front",
    },
  );
  const sectionStarts = (piece: DraftPiece) => piece.intervals[slitFirst - 1].map(([start]) => start);
  const abovePocket = (piece: DraftPiece) => ({
    id: "frontAbovePocket",
    row: slitLast + 1,
    col: piece.intervals[slitLast][0][0],
  });
  const [leftCentre, leftSide] = sectionStarts(leftBuilt);
  const frontLeft: DraftPiece = {
    ...leftBuilt,
    counts: frontCounts(leftBuilt),
    notches: [frontNotch],
    parts: [
      { id: "frontCenterSection", row: slitFirst, col: leftCentre },
      { id: "frontSideSection", row: slitFirst, col: leftSide },
      abovePocket(leftBuilt),
    ],
  };
  const rightBuilt = buildDraftPiece({
    ...shaped,
    id: "front_right",
    raw: profiles.frontRight,
    landmarks: bodyLandmarks,
    outline: frontOutline(g),
    finished: frontFinished,
    matchPoints: { mirror_of: "front_left" },
    noteCodes: [...frontNotes, "note.mirror"],
  });
  const [rightSide, rightCentre] = sectionStarts(rightBuilt);
  const frontRight: DraftPiece = {
    ...rightBuilt,
    mirrorOf: "front_left",
    counts: frontCounts(rightBuilt),
    notches: [{ ...frontNotch, col: rightBuilt.cols - 1 - frontNotch.col }],
    parts: [
      { id: "frontSideSection", row: slitFirst, col: rightSide },
      { id: "frontCenterSection", row: slitFirst, col: rightCentre },
      abovePocket(rightBuilt),
    ],
  };

  // The sleeve, made twice.
  const [capX, capY] = g.notchSleeve;
  const sleeveBuilt = buildDraftPiece({
    ...shaped,
    id: "sleeve",
    qty: 2,
    section: "sleeves",
    raw: profiles.sleeve,
    landmarks: [{ id: "underarm", row: g.sleeveRows - g.capRows }],
    outline: sleeveOutline(g),
    finished: {
      width_bottom: 2 * g.SB2,
      bicep: 2 * g.Wb2,
      cap_height: g.capH,
      cap_flat_top: 2 * g.f,
      length_center: g.yTop,
      underarm_seam: g.yU,
      cap_seam_length_total: 2 * g.capHalf,
    },
    matchPoints: {
      cap_top_to_shoulder_seam: [0, g.yTop],
      front_cap_single_notch: [capX, capY],
      back_cap_double_notch: [-capX, capY],
      cap_notch_seam_distance_from_underarm: g.halfSeam,
      underarm: [
        [-g.Wb2, g.yU],
        [g.Wb2, g.yU],
      ],
      cuff_seam_ends: [
        [-g.SB2, 0],
        [g.SB2, 0],
      ],
    },
    noteCodes: ["note.shaping", "note.sleeveGather"],
  });
  const sleeveCentre = profiles.sleeve.base / 2 - leftmost(profiles.sleeve);
  const sleeve: DraftPiece = {
    ...sleeveBuilt,
    counts: {
      base_sts: sleeveBuilt.baseStitches,
      rows: sleeveBuilt.rows,
      bicep_sts: stitchesOfRow(sleeveBuilt, round(g.yU * rpi)),
    },
    notches: [
      notchOn(sleeveBuilt, inputs, sleeveCentre, g.halfSeam, [capX, capY], {
        id: "cap_front",
        kind: "single",
        meets: "armhole_front",
      }),
      notchOn(sleeveBuilt, inputs, sleeveCentre, g.halfSeam, [-capX, capY], {
        id: "cap_back",
        kind: "double",
        meets: "armhole_back_left",
      }),
    ],
  };

  // The bands.
  const sizes = mensJacketBandSizes(inputs, fin, g, round);
  const plain = input.stripes === "plain";
  const stripeOrder = input.stripeOrder ?? rules.stripeOrder;
  const to2 = (x: number) => round(x * 100) / 100;
  // A plain band has no stripes to carry.
  const ribNotes = plain ? BAND_NOTES.filter((code) => code !== "note.stripes") : BAND_NOTES;
  const neckPrep = round(g.neckSeam * spi);
  const hemEdge = profiles.back.base + 2 * profiles.frontLeft.base;
  const waistbandLength = fin.waistbandCircumferenceClosed - constants.snapBandWidth;
  const gather = waistbandLength / (2 * g.E2 + 2 * g.WfHem);
  const shoulderSeam = constants.collarRatio * (constants.snapBandWidth + polylineLength(g.frontNeck));
  const snapBandLength = cfEdge + constants.waistbandHeight;
  const bodySnaps = Array.from({ length: constants.bodySnaps }, (_, i) =>
    to2(cfEdge - SNAP_TOP_INSET - (i * (cfEdge - SNAP_SPAN_LESS)) / (constants.bodySnaps - 1)),
  );
  const snapPositions = [...bodySnaps.map((snap) => to2(snap + constants.waistbandHeight)), ...WAISTBAND_SNAPS].sort(
    (a, b) => a - b,
  );
  const bandSpecs: BandSpec[] = [
    {
      id: "collar",
      qty: 1,
      section: "collar",
      worked: "sideways",
      direction: constructionForWorked("sideways"),
      rib: true,
      striped: true,
      finished: {
        height: fin.B,
        length: g.collarLen,
        neck_seam_length: g.neckSeam,
        ratio_to_neck: constants.collarRatio,
      },
      counts: { sts_per_row: sizes.collar[0], rows: sizes.collar[1], neck_prep_sts: neckPrep },
      matchPoints: {
        CB: g.collarLen / 2,
        shoulder_seams: [shoulderSeam, g.collarLen - shoulderSeam],
        ends: "outer edges of the snap bands",
      },
      joinEdge: neckPrep,
      noteCodes: ribNotes,
    },
    {
      id: "cuff",
      qty: 2,
      section: "cuffs",
      worked: "sideways",
      direction: sidewaysBandDirection("top"),
      rib: true,
      striped: true,
      finished: { circumference: fin.cuffCircumference, height: fin.H },
      matchPoints: { seam: "to the sleeve underarm seam", half: "to the cap-top line of the sleeve" },
      joinEdge: profiles.sleeve.base,
      noteCodes: [...ribNotes, "note.ring"],
    },
    {
      id: "waistband",
      qty: 1,
      section: "waistband",
      worked: "sideways",
      direction: sidewaysBandDirection("top"),
      rib: true,
      striped: true,
      finished: {
        height: constants.waistbandHeight,
        length: waistbandLength,
        closed_circumference: fin.waistbandCircumferenceClosed,
        gather_ratio_to_body: gather,
      },
      matchPoints: {
        CB: waistbandLength / 2,
        side_seams: [g.WfHem * gather, waistbandLength - g.WfHem * gather],
        ends: "front edges, under the snap bands",
      },
      joinEdge: hemEdge,
      noteCodes: ribNotes,
    },
    {
      id: "snap_band",
      qty: 2,
      section: "body",
      worked: "folded",
      direction: constructionForWorked("folded"),
      rib: false,
      striped: false,
      finished: {
        finished_width: constants.snapBandWidth,
        length: snapBandLength,
        snaps: constants.bodySnaps + constants.waistbandSnaps,
      },
      counts: { fsc: sizes.snap_band[0], rows: sizes.snap_band[1] },
      matchPoints: { snap_positions_from_bottom: snapPositions },
      noteCodes: ["note.folded", "note.snaps"],
    },
    {
      id: "pocket_welt",
      qty: 2,
      section: "pockets",
      worked: "sideways",
      direction: {
        kind: "bottomUp",
        rowsFrom: "bottom",
        startLabel: "start",
        endLabel: "end",
        attachEdge: "left",
        railAxis: "rows",
      },
      rib: true,
      striped: false,
      finished: { width: fin.K, length: fin.L },
      noteCodes: ["note.backLoop", "note.welt"],
    },
    {
      id: "pocket_pouch",
      qty: 2,
      section: "body",
      worked: "bottomUp",
      direction: constructionForWorked("bottomUp"),
      rib: false,
      striped: false,
      finished: { width: fin.L + 1, height: fin.L * POCKET_COS + POUCH_ALLOWANCE },
      counts: { fsc: sizes.pocket_pouch[0], rows: sizes.pocket_pouch[1] },
      noteCodes: ["note.pouch"],
    },
  ];
  const bands = bandSpecs.map(({ striped, ...band }) => {
    const [stitches, rows] = sizes[band.id];
    return buildBandPiece({
      ...band,
      stitches,
      rows,
      gauge,
      ribGauge,
      sectionByColumn: striped
        ? stripeSections(stitches, band.section, rules.stripesFor(stripeOrder, stitches), rules.stripePad, plain)
        : undefined,
    });
  });
  return [back, frontLeft, frontRight, sleeve, ...bands];
}

/** What a drafted varsity jacket records of its input, beside its pieces. */
export type JacketDraftInputs = Pick<MensJacketInputs, "size" | "fit" | "stitch" | "gauge" | "ribGauge"> & {
  readonly measurements: Readonly<Record<string, number>>;
};

/**
 * A drafted varsity jacket of its pieces. A draft for legacy charts keeps its pieces' directions for
 * drafting only.
 */
export function jacketDraftOf(
  input: GarmentInput,
  inputs: JacketDraftInputs,
  fin: Readonly<Record<string, number>>,
  drafted: readonly DraftPiece[],
  warnings: readonly DraftIssue[],
  rules: JacketPieceRules,
): GarmentDraft {
  return draftRecord(input, drafted, { ...fin }, rules.letters, {
    garmentId: rules.garmentId,
    shape: rules.shape,
    size: inputs.size,
    fit: inputs.fit,
    stitch: inputs.stitch,
    gauge: { ...inputs.gauge },
    ribGauge: { ...inputs.ribGauge },
    sections: structuredClone(rules.sections) as GarmentDraft["sections"],
    warnings: [...warnings],
    noteCodes: [...rules.noteCodes],
    measurements: { ...inputs.measurements },
  });
}

/** The drafted jacket of an input that passed validation and the geometry checks. */
export function mensJacketDraft(
  input: GarmentInput,
  inputs: MensJacketInputs,
  fin: MensJacketFinished,
  g: MensJacketGeometry,
  warnings: readonly DraftIssue[],
  wording: GarmentWording,
): GarmentDraft {
  const drafted = mensJacketPieces(input, inputs, fin, g, mensJacketProfiles(inputs, g), wording);
  return jacketDraftOf(input, inputs, fin, drafted, warnings, MENS_JACKET_RULES);
}
