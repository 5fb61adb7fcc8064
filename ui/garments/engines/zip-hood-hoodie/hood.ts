// The hood and the mask: two hood panels worked from the neckline up to the
// crown, the border along the hood's front edge, and the two mask pieces that
// carry the jacket fronts on above the neckline, worked sideways so that each
// row runs up the mask's height, narrow at the neck and widening over the
// cheeks above the fold.
import { buildDraftPiece, type DraftPiece } from "../../framework";
import { distributeEvenly, mirrorIntervals, polylineLength, type Interval, type Point } from "../../maths";
import type { GarmentGauge } from "../../sizes";
import { buildBandPiece, evenBandRows } from "../shared";
import { round } from "./geometry";

/** What the hood and mask are drafted from; lengths in inches. */
export interface HoodMeasures {
  readonly headCircumference: number;
  readonly neckWidth: number;
  readonly neckDepth: number;
  readonly hoodNeckline: number;
  readonly maskNeckline: number;
  readonly maskHeight: number;
  readonly eyeGap: number;
  readonly gauge: GarmentGauge;
  readonly ribGauge: GarmentGauge;
  /** The stitches of each front's last row, which the mask's neck edge is joined to. */
  readonly frontEdgeStitches: number;
}

export interface HoodPieces {
  readonly hoodLeft: DraftPiece;
  readonly hoodRight: DraftPiece;
  readonly maskLeft: DraftPiece;
  readonly maskRight: DraftPiece;
  readonly border: DraftPiece;
  readonly hoodHeight: number;
  readonly hoodRows: number;
  /** The mask's rows that start at its neck edge, joined to the front. */
  readonly maskNeckRows: number;
}

export type HoodFailure =
  | "hoodieHeadMeasurement"
  | "hoodieHeadGauge"
  | "hoodieHeadNeckline"
  | "hoodieHeadEyeGap"
  | "hoodieHeadGrid";

/** Above the mask and eye gap the hood needs 3 in of forehead, 0.75 in of border and 0.25 in to spare. */
const HOOD_ABOVE_EYES = 3 + 0.75 + 0.25;
const HOOD_HEAD_SHARE = 0.53;
const BORDER = 0.75;
/** The panel widens to its depth over this share of its rows, then rounds in to the crown. */
const WIDEST_AT = 0.72;
const CROWN_SHARE = 0.55;
const FOLD_SHARE = 0.4;
const CHEEK_SHARE = 0.34;
const COUNT_RANGE = { lo: 2, hi: 1000 } as const;

const positive = (x: number) => Number.isFinite(x) && x > 0;
const countFits = (n: number) => Number.isInteger(n) && n >= COUNT_RANGE.lo && n <= COUNT_RANGE.hi;
const mirrorPoint =
  (width: number) =>
  ([x, y]: Point): Point => [width - x, y];

/** The allowed row length of the mask at height fraction h: the neck rows below the fold, rising to the cheek. */
function allowedRows(h: number, v: number, fold: number, neckRows: number, cheekRows: number): number {
  const foldAt = fold / v;
  return h < foldAt ? neckRows : neckRows + ((cheekRows - neckRows) * (h - foldAt)) / (1 - foldAt);
}

/** The mask's rows: each the columns whose allowed length reaches past it, as one interval, at least a stitch. */
function maskRows(v: number, fold: number, neckRows: number, cheekRows: number): Interval[][] {
  return Array.from({ length: cheekRows }, (_, t) => {
    const held: number[] = [];
    for (let k = 0; k < v; k++) if (t + 0.5 <= allowedRows((k + 0.5) / v, v, fold, neckRows, cheekRows)) held.push(k);
    return held.length === 0 ? [[v - 1, v]] : [[held[0], held[held.length - 1] + 1]];
  });
}

/** The join of a mask to its front: the first neck row advances 1, the rest share the others; −1 where none. */
function maskJoinAdvances(rows: readonly (readonly Interval[])[], edgeStitches: number): number[] {
  const joined = rows.filter((row) => row[0][0] === 0).length;
  const spread = distributeEvenly(edgeStitches - 1, joined - 1);
  let next = 0;
  return rows.map((row) => {
    if (row[0][0] !== 0) return -1;
    next += 1;
    return next === 1 ? 1 : spread[next - 2];
  });
}

function measureFailure(m: HoodMeasures): HoodFailure | undefined {
  const measures = [m.headCircumference, m.neckWidth, m.maskHeight, m.eyeGap];
  if (!measures.every(positive) || !(m.neckDepth >= 0)) return "hoodieHeadMeasurement";
  const figures = [m.gauge.stitchesPer4in, m.gauge.rowsPer4in, m.ribGauge.stitchesPer4in, m.ribGauge.rowsPer4in];
  if (!figures.every(positive)) return "hoodieHeadGauge";
  if (!positive(m.hoodNeckline) || !positive(m.maskNeckline) || m.maskNeckline > m.hoodNeckline) {
    return "hoodieHeadNeckline";
  }
  return undefined;
}

/** The two hood panels, the two masks and the hood's border, or why they cannot be drafted. */
export function buildHoodAndMask(m: HoodMeasures): HoodPieces | HoodFailure {
  const failure = measureFailure(m);
  if (failure) return failure;
  const spi = m.gauge.stitchesPer4in / 4;
  const rpi = m.gauge.rowsPer4in / 4;
  const ribRpi = m.ribGauge.rowsPer4in / 4;
  const head = m.headCircumference;
  const hoodHeight = Math.max(HOOD_HEAD_SHARE * head, m.maskHeight + m.eyeGap + HOOD_ABOVE_EYES);
  if (!(m.maskHeight + m.eyeGap < hoodHeight)) return "hoodieHeadEyeGap";
  const depth = head / 3 + 1;

  const r = round(hoodHeight * rpi);
  const base = round((m.hoodNeckline / 2) * spi);
  const d = round(depth * spi);
  const borderStitches = round(BORDER * spi);
  const borderRows = evenBandRows(2 * hoodHeight, rpi);
  const v = round(m.maskHeight * spi);
  const neckRows = round((m.maskNeckline / 2) * ribRpi);
  const cheekRows = Math.max(neckRows + 1, round(CHEEK_SHARE * head * ribRpi));
  if (![r, base, d, borderStitches, borderRows, v, neckRows, cheekRows].every(countFits)) return "hoodieHeadGrid";

  const crown = Math.max(2, round(CROWN_SHARE * d));
  const hoodRows = Array.from({ length: r }, (_, t): Interval[] => {
    const u = t / (r - 1);
    const w =
      u <= WIDEST_AT ? base + ((d - base) * u) / WIDEST_AT : d - (d - crown) * ((u - WIDEST_AT) / (1 - WIDEST_AT)) ** 2;
    return [[0, Math.max(2, round(w))]];
  });
  const edge: Point[] = [[base / spi, 0], ...hoodRows.map(([[, end]], t): Point => [end / spi, (t + 1) / rpi])];
  const outline: Point[] = [[0, 0], ...edge, [0, r / rpi]];
  const width = Math.max(...hoodRows.map(([[, end]]) => end));
  const hoodFinished = {
    height: hoodHeight,
    depth,
    neck_seam_length: m.hoodNeckline / 2,
    chart_neck_seam_length: base / spi,
    eye_gap: m.eyeGap,
    hood_ease: 1,
    forward_depth: depth - head / 3,
    border_width: BORDER,
  };
  const hoodPoints = {
    necklineAttachmentLength: m.hoodNeckline / 2,
    sharedNecklineLength: m.maskNeckline / 2,
    necklineChartLength: base / spi,
    eyeGap: m.eyeGap,
    maskTopHeight: m.maskHeight + m.eyeGap,
    frontEdgeLength: r / rpi,
    jacketBackAndSides: 1,
    attachmentStart: "front-sleeve neckline junction",
    frontSleeveJunction: [0, 0] as Point,
    CB: [base / spi, 0] as Point,
    backAndCrownSeamLength: polylineLength(edge) + crown / spi,
  };
  const hoodPiece = (id: string, rows: Interval[][], points: typeof hoodPoints, shape: readonly Point[]) =>
    buildDraftPiece({
      id,
      qty: 1,
      section: "hood",
      construction: "hood",
      worked: "bottomUp",
      gauge: m.gauge,
      raw: { base, rows },
      outline: shape,
      finished: hoodFinished,
      matchPoints: points,
      noteCodes: ["note.hoodieHood"],
    });
  const flip = mirrorPoint(width);
  const hoodLeft = hoodPiece("hood_left", hoodRows, hoodPoints, outline);
  const hoodRight = hoodPiece(
    "hood_right",
    mirrorIntervals(hoodRows, width),
    { ...hoodPoints, frontSleeveJunction: flip([0, 0]), CB: flip(hoodPoints.CB) },
    outline.map(flip),
  );
  const border = buildBandPiece({
    id: "hood_border",
    qty: 1,
    section: "hood",
    stitches: borderStitches,
    rows: borderRows,
    gauge: m.gauge,
    ribGauge: m.ribGauge,
    rib: false,
    matchPoints: { centre: hoodHeight, attachmentLength: 2 * hoodHeight, noCords: 1 },
    noteCodes: ["note.hoodieHoodBorder"],
  });

  const fold = Math.max(1, Math.min(v - 1, round(FOLD_SHARE * v)));
  const rows = maskRows(v, fold, neckRows, cheekRows);
  const neckJoined = rows.filter((row) => row[0][0] === 0).length;
  const maskHeightIn = v / spi;
  const maskWidthIn = cheekRows / ribRpi;
  const foldHeight = fold / spi;
  const maskFinished = {
    height: maskHeightIn,
    width: maskWidthIn,
    cheek_width: maskWidthIn,
    top_width: rows.filter(([[, end]]) => end === v).length / ribRpi,
    base_width: neckRows / ribRpi,
    neck_seam_length: m.maskNeckline / 2,
    chart_neck_seam_length: neckJoined / ribRpi,
    zip_edge_length: maskHeightIn,
    stand_height: foldHeight,
    fold_over_height: maskHeightIn - foldHeight,
    eye_gap: m.eyeGap,
  };
  const maskPoints = {
    necklineAttachmentLength: m.maskNeckline / 2,
    necklineChartLength: neckJoined / ribRpi,
    zipEdgeLength: maskHeightIn,
    CF: [0, 0] as Point,
    jacketFrontContinuation: 1,
    frontPieceId: "front_left",
    eyeGap: m.eyeGap,
    noseBridge: [0, maskHeightIn] as Point,
    foldColumn: fold,
    foldHeight,
    foldLine: [
      [0, foldHeight],
      [maskWidthIn, foldHeight],
    ] as Point[],
    foldsDown: 1,
  };
  const maskPiece = (
    id: string,
    frontPieceId: "front_left" | "front_right",
    maskProfile: Interval[][],
    points: Record<string, unknown>,
  ): DraftPiece => ({
    ...buildDraftPiece({
      id,
      qty: 1,
      section: "mask",
      construction: "mask",
      worked: "sideways",
      backLoopOnly: true,
      gauge: m.ribGauge,
      raw: { base: v, rows: maskProfile },
      finished: maskFinished,
      matchPoints: { ...points, frontPieceId },
      noteCodes: ["note.hoodieMaskSideways", "note.backLoop", "note.hoodieMask"],
    }),
    frontNeckAttachment: {
      frontPieceId,
      edgeStitches: m.frontEdgeStitches,
      advances: maskJoinAdvances(maskProfile, m.frontEdgeStitches),
    },
  });
  const flipMask = mirrorPoint(maskWidthIn);
  const maskLeft = maskPiece("mask_left", "front_left", rows, maskPoints);
  const maskRight = maskPiece("mask_right", "front_right", [...rows].reverse(), {
    ...maskPoints,
    CF: flipMask(maskPoints.CF),
    noseBridge: flipMask(maskPoints.noseBridge),
    foldLine: maskPoints.foldLine.map(flipMask),
  });
  return { hoodLeft, hoodRight, maskLeft, maskRight, border, hoodHeight, hoodRows: r, maskNeckRows: neckJoined };
}

export const isHoodFailure = (built: HoodPieces | HoodFailure): built is HoodFailure => typeof built === "string";
