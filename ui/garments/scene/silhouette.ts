// The silhouette of a sweater or jacket as worn, drawn from the draft's
// numbers (or, for an approximate scene, from the charts' sizes): a torso
// with its neck, shoulders, underarms and hem over a rib, and sleeves
// hanging from the shoulders at the angle that clears the body, ending in
// cuffs. Inches, x = 0 on the centre line, y up from the lowest edge.
import type { PieceChart, ScenePoint } from "../../video/garment";
import { chartGridSize } from "../../document";
import type { DraftPiece, GarmentDraft } from "../framework";
import { cosOfAngle, quarterEllipse, sinOfAngle } from "../maths";
import { draftedCell } from "./draft";

/** How much narrower than flat each part shows as worn. */
export const PROPORTIONS = { torso: 0.86, kidsTorso: 0.88, shoulder: 0.95, neck: 0.92, arm: 0.64, cuff: 0.85 };
/** Bisection rounds of the sleeve's angle. */
export const ANGLE_ROUNDS = 30;
/** The share of the armhole depth above which a sleeve's first full row makes it set in. */
export const SET_IN_SHARE = 0.45;

const DEGREE = Math.PI / 180;

export interface TorsoNumbers {
  readonly neckHalf: number;
  readonly frontNeckDepth: number;
  readonly backNeckDepth: number;
  readonly shoulderHalf: number;
  readonly chestHalf: number;
  readonly hemHalf: number;
  /** The bottom of the body, the underarm, the shoulder point and the high point of the shoulder. */
  readonly yBody: number;
  readonly yUa: number;
  readonly ySp: number;
  readonly yHps: number;
  readonly ribHeight: number;
  readonly ribHalf: number;
  readonly sleeveLength: number;
  readonly sleeveTop: number;
  readonly sleeveBottom: number;
  readonly setIn: boolean;
  readonly cuffHeight: number;
  readonly cuffHalf: number;
  readonly collarHeight: number;
}

/** A piece's size in inches: its chart's when the scene is fitted to charts and the chart is there, else the draft's. */
function sizeOf(piece: DraftPiece, picture: PieceChart | undefined, fitted: boolean) {
  if (fitted && picture) return { w: picture.cols * picture.stitchW, h: picture.rows * picture.stitchH };
  const { cols, rows } = chartGridSize(piece.constructionDirection, piece.cols, piece.rows);
  const cell = draftedCell(piece);
  return { w: cols * cell.stitchW, h: rows * cell.stitchH };
}

const spanOf = (row: readonly (readonly [number, number])[]) =>
  row.length === 0 ? 0 : Math.max(...row.map(([, end]) => end)) - Math.min(...row.map(([start]) => start));

const stitched = (row: readonly (readonly [number, number])[], col: number) =>
  row.some(([start, end]) => col >= start && col < end);

/** Rows counted down from the top while `open` holds. */
function rowsFromTop(piece: DraftPiece, open: (row: readonly (readonly [number, number])[]) => boolean): number {
  let count = 0;
  for (let r = piece.rows - 1; r >= 0 && open(piece.intervals[r]); r--) count++;
  return count;
}

/** The shares of a body piece's height and width its landmarks lie at. */
function bodyShares(back: DraftPiece) {
  const rows = back.intervals;
  const widest = Math.max(...rows.map(spanOf));
  let underarm = rows.length;
  let reached = false;
  for (let r = 0; r < rows.length; r++) {
    if (spanOf(rows[r]) >= widest) reached = true;
    else if (reached) {
      underarm = r;
      break;
    }
  }
  const split = rows.findIndex((row) => row.length >= 2);
  const shoulderRow = split < 0 ? rows.length - 1 : split;
  const top = rows[rows.length - 1];
  const neckGap = top.length >= 2 ? top[top.length - 1][0] - top[0][1] : back.cols / 3;
  return {
    underarm: underarm / back.rows,
    shoulder: shoulderRow / back.rows,
    shoulderWidth: spanOf(rows[shoulderRow]) / back.cols,
    hemWidth: spanOf(rows[0]) / back.cols,
    neckWidth: neckGap / back.cols,
    backNeckRows: rowsFromTop(back, (row) => row.length >= 2 && !stitched(row, back.cols >> 1)),
  };
}

/** The rows down from the top a front's neck takes: the middle of a whole front, the centre edge of a half. */
function frontNeckRows(front: DraftPiece, whole: boolean): number {
  if (whole) return rowsFromTop(front, (row) => !stitched(row, front.cols >> 1));
  const counts = [0, front.cols - 1]
    .map((col) => rowsFromTop(front, (row) => !stitched(row, col)))
    .filter((count) => count > 0);
  return counts.length === 0 ? 0 : Math.min(...counts);
}

/** The stitched share of a chart's bottom row (a sleeve's cuff end). */
function bottomShare(picture: PieceChart): number {
  let count = 0;
  const base = (picture.rows - 1) * picture.cols;
  for (let c = 0; c < picture.cols; c++) if (picture.place[base + c] !== 0) count++;
  return count / picture.cols;
}

/** The first row (from the bottom) of a sleeve chart worked full width, as a share of its height. */
function firstFullShare(picture: PieceChart): number {
  for (let row = picture.rows - 1; row >= 0; row--) {
    let full = true;
    for (let c = 0; c < picture.cols && full; c++) full = picture.place[row * picture.cols + c] !== 0;
    if (full) return (picture.rows - row) / picture.rows;
  }
  return 1;
}

/**
 * The silhouette's numbers: the draft's, or for a fitted scene the charts' where they are present (the back,
 * else the front, gives the body; the sleeve, cuff, rib and collar their own). `adultHem`: a rib whose
 * half width is half its length (adult sweaters), else a quarter.
 */
export function torsoNumbers(
  draft: GarmentDraft,
  pictures: ReadonlyMap<string, PieceChart>,
  fitted: boolean,
  adultHem: boolean,
): TorsoNumbers {
  const piece = (id: string) => draft.pieces.find((p) => p.id === id);
  const back = piece("back");
  const wholeFront = piece("front");
  const halfFront = piece("front_left");
  const front = wholeFront ?? halfFront;
  const sleeve = piece("sleeve");
  if (!back || !front || !sleeve) throw new RangeError("a sweater needs a back, a front and a sleeve");
  const shares = bodyShares(back);
  const backSize = sizeOf(back, pictures.get("back"), fitted);
  const frontSize = sizeOf(front, pictures.get(front.id), fitted);
  const body =
    fitted && !pictures.has("back") && pictures.has(front.id)
      ? { w: wholeFront ? frontSize.w : 2 * frontSize.w, h: frontSize.h }
      : backSize;
  const rowHeight = body.h / back.rows;
  const rib = piece("hem_rib") ?? piece("waistband");
  const ribSize = rib ? sizeOf(rib, pictures.get(rib.id), fitted) : { w: 0, h: 0 };
  const ribLength = Math.max(ribSize.w, ribSize.h);
  const ribHeight = Math.min(ribSize.w, ribSize.h);
  const sleevePicture = fitted ? pictures.get("sleeve") : undefined;
  const sleeveSize = sizeOf(sleeve, sleevePicture, fitted);
  const cuff = piece("cuff");
  const cuffSize = cuff ? sizeOf(cuff, pictures.get("cuff"), fitted) : { w: 0, h: 0 };
  const collar = piece("collar") ?? piece("neckband") ?? piece("front_neck_band") ?? piece("neck_trim_front");
  const collarSize = collar ? sizeOf(collar, pictures.get(collar.id), fitted) : { w: 0, h: 0 };
  const armholeShare = 1 - shares.underarm;
  const firstFull = sleevePicture
    ? firstFullShare(sleevePicture)
    : (sleeve.intervals.findIndex((row) => spanOf(row) >= sleeve.cols) + 1) / sleeve.rows;
  const yBody = ribHeight;
  return {
    neckHalf: (shares.neckWidth * body.w) / 2,
    frontNeckDepth: Math.max(frontNeckRows(front, wholeFront !== undefined) * rowHeight, 0.5),
    backNeckDepth: Math.max(shares.backNeckRows * rowHeight, 0.25),
    shoulderHalf: (shares.shoulderWidth * body.w) / 2,
    chestHalf: body.w / 2,
    hemHalf: (shares.hemWidth * body.w) / 2,
    yBody,
    yUa: yBody + shares.underarm * body.h,
    ySp: yBody + shares.shoulder * body.h,
    yHps: yBody + body.h,
    ribHeight,
    ribHalf: adultHem ? ribLength / 2 : ribLength / 4,
    sleeveLength: sleeveSize.h,
    sleeveTop: sleeveSize.w,
    sleeveBottom: sleevePicture
      ? sleeveSize.w * bottomShare(sleevePicture)
      : (spanOf(sleeve.intervals[0]) / sleeve.cols) * sleeveSize.w,
    setIn: firstFull * sleeveSize.h > SET_IN_SHARE * armholeShare * body.h,
    cuffHeight: Math.min(cuffSize.w, cuffSize.h),
    cuffHalf: Math.max(cuffSize.w, cuffSize.h) / 2,
    collarHeight: Math.min(collarSize.w, collarSize.h),
  };
}

export interface SilhouetteStyle {
  readonly kids: boolean;
  /** Varsity and gathered sleeves start their angle higher and taper into the cuff. */
  readonly gathered: boolean;
}

export interface Silhouette {
  /** The torso's right half, from the hem's side up to the centre of the neck (front or back). */
  readonly front: ScenePoint[];
  readonly back: ScenePoint[];
  readonly rib: ScenePoint[];
  /** The wearer's left sleeve and cuff (right of the centre line from the front); the other mirrored. */
  readonly sleeve: ScenePoint[];
  readonly cuff: ScenePoint[];
  /** The front neck's curve from the centre up to the high point of the shoulder. */
  readonly neck: ScenePoint[];
  readonly backNeck: ScenePoint[];
  readonly torso: number;
}

/** The outline of both halves from a right half running from the hem's side to the centre line. */
export function mirrored(half: readonly ScenePoint[]): ScenePoint[] {
  const left = half
    .slice(0, -1)
    .map(([x, y]): ScenePoint => [-x, y])
    .reverse();
  return [...half, ...left];
}

/** A point `along` the sleeve's axis and `across` it, from the shoulder at angle `theta` off the vertical. */
const onSleeve = (origin: ScenePoint, theta: number, along: number, across: number): ScenePoint => [
  origin[0] + along * sinOfAngle(theta) - across * cosOfAngle(theta),
  origin[1] - along * cosOfAngle(theta) - across * sinOfAngle(theta),
];

/** Where segment a–b crosses segment c–d: the share along a–b, or nothing. */
function crossing(a: ScenePoint, b: ScenePoint, c: ScenePoint, d: ScenePoint): number | undefined {
  const [rx, ry] = [b[0] - a[0], b[1] - a[1]];
  const [sx, sy] = [d[0] - c[0], d[1] - c[1]];
  const denominator = rx * sy - ry * sx;
  if (denominator === 0) return undefined;
  const u = ((c[0] - a[0]) * sy - (c[1] - a[1]) * sx) / denominator;
  const t = ((c[0] - a[0]) * ry - (c[1] - a[1]) * rx) / denominator;
  return u >= 0 && u < 1 && t >= 0 && t < 1 ? u : undefined;
}

/** How far outside the side the cut runs, inches: the sleeve's shoulder, on the side, then counts as inside. */
const CUT_OUTSET = 1e-7;

/**
 * The sleeve without what lies inside the torso, cut along the torso's side (from the hem up to the shoulder
 * point, carried straight down past the rib and straight up past the shoulder), so that it never reaches
 * into the body: walking its outline from a point outside, each stretch inside the side is replaced by the
 * side between where it went in and where it came out. A sleeve wholly inside is left as it is.
 */
function cutAtSide(sleeve: readonly ScenePoint[], side: readonly ScenePoint[]): ScenePoint[] {
  const ys = sleeve.map(([, y]) => y);
  const [below, above] = [Math.min(side[0][1], ...ys) - 1, Math.max(side[side.length - 1][1], ...ys) + 1];
  const wall: ScenePoint[] = [[side[0][0], below], ...side, [side[side.length - 1][0], above]].map(
    ([x, y]): ScenePoint => [x + CUT_OUTSET, y],
  );
  const outside = ([x, y]: ScenePoint) => {
    const k = wall.findIndex(([, wy], at) => at > 0 && wy >= y);
    const [[x0, y0], [x1, y1]] = [wall[k - 1], wall[k]];
    return x > x0 + ((x1 - x0) * (y - y0)) / (y1 - y0);
  };
  const start = sleeve.findIndex(outside);
  if (start < 0) return [...sleeve];
  const out: ScenePoint[] = [];
  let entered: number | undefined;
  for (let step = 0; step < sleeve.length; step++) {
    const [a, b] = [sleeve[(start + step) % sleeve.length], sleeve[(start + step + 1) % sleeve.length]];
    if (entered === undefined) out.push(a);
    const met: { u: number; segment: number }[] = [];
    for (let segment = 0; segment + 1 < wall.length; segment++) {
      const u = crossing(a, b, wall[segment], wall[segment + 1]);
      if (u !== undefined) met.push({ u, segment });
    }
    for (const { u, segment } of met.sort((p, q) => p.u - q.u)) {
      const at: ScenePoint = [a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1])];
      if (entered === undefined) {
        out.push(at);
        entered = segment;
        continue;
      }
      // Out again: along the side from the segment it went in by to this one.
      const towards = segment > entered ? 1 : -1;
      for (let v = entered; v !== segment; v += towards) out.push(wall[towards > 0 ? v + 1 : v]);
      out.push(at);
      entered = undefined;
    }
  }
  return out.filter((point, k) => {
    const next = out[(k + 1) % out.length];
    return Math.abs(point[0] - next[0]) > 1e-6 || Math.abs(point[1] - next[1]) > 1e-6;
  });
}

export function drawSilhouette(n: TorsoNumbers, style: SilhouetteStyle): Silhouette {
  const torso = style.kids ? PROPORTIONS.kidsTorso : PROPORTIONS.torso;
  const neckHalf = n.neckHalf * PROPORTIONS.neck;
  const shoulderHalf = Math.max(n.shoulderHalf * PROPORTIONS.shoulder, neckHalf + 0.5);
  const chest = n.chestHalf * torso;
  const neck = quarterEllipse(neckHalf, n.frontNeckDepth, 12).map(([x, y]): ScenePoint => [x, n.yHps + y]);
  const backNeck = quarterEllipse(neckHalf, n.backNeckDepth, 12).map(([x, y]): ScenePoint => [x, n.yHps + y]);
  // The body meets its rib at the rib's width.
  const hemX = (n.ribHalf > 0 ? n.ribHalf : n.hemHalf) * torso;
  const side: ScenePoint[] = [
    [hemX, n.yBody],
    [chest, n.yUa],
    [shoulderHalf, n.ySp],
  ];
  /** The torso's half width at a height, along its side. */
  const sideAt = (y: number): number => {
    if (y <= n.yBody) return hemX;
    const k = y <= n.yUa ? 0 : 1;
    const [[x0, y0], [x1, y1]] = [side[k], side[k + 1]];
    return y >= y1 ? x1 : x0 + ((x1 - x0) * (y - y0)) / (y1 - y0);
  };
  const half = (curve: readonly ScenePoint[]): ScenePoint[] => [...side, ...[...curve].reverse()];
  const armTop = Math.max(n.sleeveTop * PROPORTIONS.arm, 0.5);
  const armBottom = Math.max(n.sleeveBottom * PROPORTIONS.arm, 0.4);
  const cuffWidth = Math.max(n.cuffHalf * PROPORTIONS.cuff, 0.4);
  const shoulder: ScenePoint = [shoulderHalf, n.ySp];
  const low = (style.gathered ? (style.kids ? 18 : 14) : 5) * DEGREE;
  const high = (style.gathered ? 30 : 24) * DEGREE;
  const taper = style.gathered ? Math.min(style.kids ? 1.2 : 2.4, n.sleeveLength / 4) : 0;
  const sleeveAt = (theta: number): ScenePoint[] => {
    const end = Math.max(n.sleeveLength, 1);
    const bottom = style.gathered ? Math.min(armBottom, cuffWidth) : armBottom;
    return [
      shoulder,
      onSleeve(shoulder, theta, end - taper, 0),
      ...(taper > 0 ? [onSleeve(shoulder, theta, end, (armBottom - bottom) / 2)] : []),
      ...(taper > 0 ? [onSleeve(shoulder, theta, end, (armBottom + bottom) / 2)] : []),
      onSleeve(shoulder, theta, end - taper, armBottom),
      onSleeve(shoulder, theta, 0, armTop),
    ];
  };
  const cuffAt = (theta: number): ScenePoint[] => {
    const end = Math.max(n.sleeveLength, 1);
    const mid = armBottom / 2;
    const height = Math.max(n.cuffHeight, 0.3);
    return [
      onSleeve(shoulder, theta, end, mid - cuffWidth / 2),
      onSleeve(shoulder, theta, end + height, mid - cuffWidth / 2),
      onSleeve(shoulder, theta, end + height, mid + cuffWidth / 2),
      onSleeve(shoulder, theta, end, mid + cuffWidth / 2),
    ];
  };
  // The smallest angle whose sleeve below the shoulder and cuff stay outside the body's side; the sleeve's
  // top under the shoulder is cut along the side afterwards.
  const clears = (theta: number) =>
    [...sleeveAt(theta).slice(1, -1), ...cuffAt(theta)].every(([x, y]) => x >= sideAt(y) - 1e-9);
  let theta = high;
  if (clears(low)) theta = low;
  else if (clears(high)) {
    let [lo, hi] = [low, high];
    for (let round = 0; round < ANGLE_ROUNDS; round++) {
      const mid = (lo + hi) / 2;
      if (clears(mid)) hi = mid;
      else lo = mid;
    }
    theta = hi;
  }
  const ribHalf = n.ribHalf * torso;
  return {
    front: mirrored(half(neck)),
    back: mirrored(half(backNeck)),
    rib: [
      [-ribHalf, 0],
      [ribHalf, 0],
      [ribHalf, n.yBody],
      [-ribHalf, n.yBody],
    ],
    sleeve: cutAtSide(sleeveAt(theta), side),
    cuff: cuffAt(theta),
    neck,
    backNeck,
    torso,
  };
}

/** A polygon mirrored across the centre line, its winding kept. */
export const mirrorPolygon = (points: readonly ScenePoint[]): ScenePoint[] =>
  points.map(([x, y]): ScenePoint => [-x, y]).reverse();
