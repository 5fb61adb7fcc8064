// The children's block in inches: the front and hem widths, the neck
// reference width, the dropped shoulder, the armhole searched deeper until
// the sleeve has room and gathers into its cuff, the body and sleeve rows,
// the shoulder slope tried on a 60-row body, the necks (the jacket's crew;
// the pullover's crew, stretch crew or envelope by the head it must pass),
// the jacket's pocket slit and snaps. Counts round half up (with a 1e-9
// tolerance), rows and quarters half to even where the drafting says so.
// x runs across from the centre line (a half front's from its front edge),
// y up from the first row. Kept, frozen, for the inputs it came from.
import {
  cosOfAngle,
  polylineLength,
  quarterEllipse,
  roundDecimalExact,
  roundHalfEven,
  roundHalfUp,
  roundToQuarter,
  seriesCos,
  seriesSin,
  sinOfAngle,
  smoothstepInverse,
  type Point,
} from "../../maths";
import { armholeCurve, armholeNotches, capCurve, keptFrozen, solveHalfBicep } from "../shared";
import type { KidsInputs } from "./inputs";
import { KIDS_TABLE } from "./table";

/** Counts: half up, a rounding error short of the half still going up. */
export const round = (x: number) => roundHalfUp(x, 1e-9);
export const even = roundHalfEven;
const quarter = (x: number) => roundToQuarter(x);

const DEGREE = Math.PI / 180;
const SLOPE = KIDS_TABLE.styles.jacket.shoulderSlopeDegrees * DEGREE;
const SIN18 = seriesSin(SLOPE);
export const COS18 = seriesCos(SLOPE);
const TAN18 = SIN18 / COS18;

/** The half bicep is searched between these, in inches. */
const BICEP_RANGE: readonly [number, number] = [1, 30];
/** A sleeve's bottom is at most this share of its bicep. */
const BOTTOM_OF_BICEP = 1.76;
/** The sleeve bottom must be at least this many times the cuff. */
export const BOTTOM_OVER_CUFF = 1.1;
const CAP_MIN_ROWS = 3;
/** The shoulder slope is tried on a body this many rows tall; its last row keeps this many stitches. */
const TRIAL_ROWS = 60;
const SHOULDER_MIN_STITCHES = 3;
const STRAIGHT_RESERVE = 1.5;
export const STRETCH = { "crew-strict": 0.92, "crew-stretch": 1.1, envelope: 1.05 } as const;
/** The child must be this old for a neck that passes the head only when the rib stretches. */
const STRETCH_AGE = 48;
const ENVELOPE_STEPS = 23;
/** The hem rib is this many times the hem width. */
const HEM_LENGTH = 1.76;

export type NeckKind = keyof typeof STRETCH;

/** A body panel's rows: how many, its shoulder slope, and its neck. */
export interface Panel {
  readonly rows: number;
  readonly slopeRows: number;
  readonly yHps: number;
  readonly ySp: number;
  /** Half the neck at the top row, from the centre (from the front edge on a half front). */
  readonly neckHalf: number;
  readonly neckDepth: number;
  /** The quarter neckline, from (0, −depth) to (neckHalf, 0). */
  readonly neck: readonly Point[];
}

export interface KidsNeck {
  readonly kind: NeckKind;
  /** The back's and the front's neck widths (the envelope's differ). */
  readonly backWidth: number;
  readonly frontWidth: number;
  readonly frontDepth: number;
  readonly backSeam: number;
  readonly frontSeam: number;
  readonly opening: number;
  /** The envelope's sewn shoulder and its lap each side; 0 for a crew. */
  readonly sewn: number;
  readonly lap: number;
}

export interface KidsSlit {
  readonly angle: number;
  readonly length: number;
  readonly weltWidth: number;
  readonly bottom: Point;
  readonly top: Point;
  readonly first: number;
  readonly last: number;
}

export interface KidsGeometry {
  /** The front width (half the chest with ease), the hem width, the neck reference and shoulder widths. */
  readonly D: number;
  readonly E: number;
  readonly Cneck: number;
  readonly C: number;
  readonly D2: number;
  readonly E2: number;
  readonly C2: number;
  readonly drop: number;
  readonly o: number;
  readonly step: number;
  readonly bn: number;
  readonly bandHeight: number;
  readonly cuff: number;
  readonly cuffH: number;
  readonly startRows: number;
  readonly armholeRows: number;
  readonly depth: number;
  readonly yUa: number;
  readonly arm: readonly Point[];
  readonly armLen: number;
  readonly capH: number;
  readonly w: number;
  readonly f: number;
  readonly capHalf: number;
  readonly bottom: number;
  readonly minimumBicep: number;
  readonly sleeveRows: number;
  readonly yTop: number;
  readonly yU: number;
  readonly reserve: number;
  readonly cap: readonly Point[];
  readonly halfSeam: number;
  readonly notchBody: Point;
  readonly notchSleeve: Point;
  readonly neck: KidsNeck;
  readonly back: Panel;
  /** The pullover's front, or the jacket's left front measured from its front edge. */
  readonly front: Panel;
  readonly waistbandLength: number;
  readonly hemLength: number;
  readonly slit?: KidsSlit;
  /** The jacket's front edge below the neck, the snap band's length and its snaps from the bottom. */
  readonly frontEdge: number;
  readonly snapBandLength: number;
  readonly snaps: readonly number[];
}

/** The height the body's half width is taken at for row i (1-based): its middle, or its foot above the shoulder point. */
export function rowHeight(panel: Pick<Panel, "ySp">, i: number, rpi: number): number {
  const middle = (i - 0.5) / rpi;
  return middle > panel.ySp ? (i - 1) / rpi : middle;
}

type Block = Pick<KidsGeometry, "E2" | "D2" | "C2" | "o" | "step" | "depth" | "yUa">;

/** Half the body at height y: tapering from the hem to the underarm, the armhole, then the shoulder to the neck. */
export function halfWidthAt(b: Block, panel: Pick<Panel, "ySp" | "yHps">, neckHalf: number, y: number): number {
  if (y <= b.yUa) return b.E2 + ((b.D2 - b.E2) * y) / b.yUa;
  if (y <= panel.ySp) {
    const t = (y - b.yUa) / b.depth;
    return b.D2 - b.step - (b.o - b.step) * (1 - (1 - t) * (1 - t));
  }
  return b.C2 - ((y - panel.ySp) / (panel.yHps - panel.ySp)) * (b.C2 - neckHalf);
}

/** Half the neck on row i of a panel, or undefined below it. */
export function neckHalfAt(panel: Panel, i: number, rpi: number): number | undefined {
  if (i === panel.rows) return panel.neckHalf;
  const l = panel.yHps - (i - 0.5) / rpi;
  if (l >= panel.neckDepth) return undefined;
  const t = l / panel.neckDepth;
  return panel.neckHalf * Math.sqrt(Math.max(0, 1 - t * t));
}

/** Half the sleeve at height y: from the bottom to the bicep, straight for the reserve, then the cap. */
export function sleeveHalfAt(g: KidsGeometry, y: number): number {
  const full = g.yU - g.reserve;
  if (y <= full) return g.bottom / 2 + ((g.w - g.bottom / 2) * y) / full;
  if (y <= g.yU) return g.w;
  return g.w - smoothstepInverse(Math.min(1, (y - g.yU) / g.capH)) * (g.w - g.f);
}

function panel(rows: number, slopeRows: number, rpi: number, neckHalf: number, neckDepth: number): Panel {
  return {
    rows,
    slopeRows,
    yHps: rows / rpi,
    ySp: (rows - slopeRows) / rpi,
    neckHalf,
    neckDepth,
    neck: quarterEllipse(neckHalf, neckDepth),
  };
}

/** The stitches of a full panel's left shoulder on its last row, and of a half front's. */
function lastShoulderStitches(b: Block, p: Panel, spi: number, rpi: number, halfBand: number | undefined): number {
  const c = round(
    (b.E2 - halfWidthAt(b, p, halfBand === undefined ? p.neckHalf : p.neckHalf + halfBand, rowHeight(p, p.rows, rpi))) *
      spi,
  );
  if (halfBand === undefined) {
    const base = round(2 * b.E2 * spi);
    return round(base / 2 - p.neckHalf * spi) - c;
  }
  return round((b.E2 - halfBand) * spi) - c - round(p.neckHalf * spi);
}

/**
 * The slope rows of a neck `width` wide: from tan 18° of the shoulder's fall, lowered a row at a time (never
 * below `minimum`) until the last shoulder row of each trial panel, 60 rows tall, keeps 3 stitches.
 */
function slopeRowsFor(
  b: Block & { readonly Cneck: number },
  width: number,
  minimum: number,
  spi: number,
  rpi: number,
  trials: readonly { readonly neckHalf: number; readonly depth: number; readonly halfBand?: number }[],
): number {
  let s = Math.max(minimum, even(((TAN18 * (b.Cneck - width)) / 2) * rpi));
  const holds = (rows: number) =>
    trials.every(
      ({ neckHalf, depth, halfBand }) =>
        lastShoulderStitches(b, panel(TRIAL_ROWS, rows, rpi, neckHalf, depth), spi, rpi, halfBand) >=
        SHOULDER_MIN_STITCHES,
    );
  while (s > minimum && !holds(s)) s -= 1;
  return s;
}

const doubledQuarter = (halfWidth: number, depth: number) => 2 * polylineLength(quarterEllipse(halfWidth, depth));

function jacketNeck(inputs: KidsInputs, Cneck: number, bn: number): KidsNeck {
  const { rpi, row, size, dims } = inputs;
  const k = size === "4" || row.group === "toddler" ? 0.5 : row.group === "baby" ? 0.54 : 0.46;
  const t = quarter(k * Cneck);
  const frontDepth = even(0.5 * t * rpi) / rpi;
  const band = dims.bandWidth;
  const backSeam = doubledQuarter(t / 2, bn);
  const frontSeam = doubledQuarter(t / 2 - band / 2, frontDepth) + 2 * band;
  const opening = backSeam + frontSeam;
  return {
    kind: "crew-strict",
    backWidth: t,
    frontWidth: t,
    frontDepth,
    backSeam,
    frontSeam,
    opening,
    sewn: 0,
    lap: 0,
  };
}

function pulloverNeck(inputs: KidsInputs, Cneck: number, C: number, bn: number, armholeDepth: number): KidsNeck {
  const { rpi, row, dims } = inputs;
  const floor = row.headOpeningFloor;
  const n = quarter(Cneck - 2 * Math.max(1.25, 0.16 * Cneck));
  const crewDepth = Math.min(even(0.5 * n * rpi), even(0.9 * armholeDepth * rpi)) / rpi;
  const crewBack = doubledQuarter(n / 2, bn);
  const crewFront = doubledQuarter(n / 2, crewDepth);
  const crewOpening = crewBack + crewFront;
  const crew = (kind: NeckKind): KidsNeck => ({
    kind,
    backWidth: n,
    frontWidth: n,
    frontDepth: crewDepth,
    backSeam: crewBack,
    frontSeam: crewFront,
    opening: crewOpening,
    sewn: 0,
    lap: 0,
  });
  if (STRETCH["crew-strict"] * crewOpening >= floor) return crew("crew-strict");
  if (row.ageMonths >= STRETCH_AGE && STRETCH["crew-stretch"] * crewOpening >= floor) return crew("crew-stretch");
  const backWidth = quarter(Cneck - 2 * dims.envelopeInset);
  const frontWidth = quarter(0.4 * Cneck);
  const lap = (backWidth - frontWidth) / 2;
  const backSeam = doubledQuarter(backWidth / 2, bn);
  const lapSeam = (2 * lap) / COS18;
  let envelope: KidsNeck | undefined;
  for (let k = 0; k < ENVELOPE_STEPS; k++) {
    const frontDepth = Math.min(even((0.28 + 0.01 * k) * Cneck * rpi), even(armholeDepth * rpi)) / rpi;
    const frontSeam = doubledQuarter(frontWidth / 2, frontDepth) + lapSeam;
    const opening = frontSeam + backSeam;
    envelope = {
      kind: "envelope",
      backWidth,
      frontWidth,
      frontDepth,
      backSeam,
      frontSeam,
      opening,
      sewn: (C - backWidth) / 2,
      lap,
    };
    if (STRETCH.envelope * opening >= floor + 0.1) break;
  }
  return envelope as KidsNeck;
}

function computeSlit(inputs: KidsInputs, D: number, E2: number, yUa: number): KidsSlit | undefined {
  const { pocket, smallPockets, dims, rpi } = inputs;
  const options = smallPockets || pocket !== undefined;
  if (inputs.garment !== "jacket" || !(dims.pockets || options)) return undefined;
  const rules = KIDS_TABLE.pocket;
  const angle = pocket?.angleDegrees ?? rules.angleDegrees;
  const sinA = sinOfAngle(angle * DEGREE);
  const cosA = cosOfAngle(angle * DEGREE);
  const topY = pocket ? pocket.bottom + pocket.openingLength * cosA : yUa - rules.topClearance;
  const length = pocket
    ? pocket.openingLength
    : Math.min(even(rules.lengthRatio * D * 2) / 2, Math.floor((2 * (topY - rules.bottomMinimum)) / cosA) / 2);
  if (!(length >= (options ? 1 / rpi : rules.minimumLength))) return undefined;
  const c = pocket?.centreFromFrontEdge ?? rules.centreFraction * (E2 - dims.bandWidth / 2);
  const bottom: Point = [c + (length / 2) * sinA, topY - length * cosA];
  const top: Point = [c - (length / 2) * sinA, topY];
  const first = even(bottom[1] * rpi) + 1;
  const last = even(top[1] * rpi);
  if (last < first) return undefined;
  return { angle, length, weltWidth: pocket?.weltWidth ?? rules.weltWidth, bottom, top, first, last };
}

/** The snaps from the bottom of the band: half the waistband, then the body snaps spread up the front edge. */
function snapPositions(inputs: KidsInputs, frontEdge: number, bandLength: number): number[] {
  const { dims, closure } = inputs;
  const exact = (x: number) => roundDecimalExact(x, 2);
  const span = frontEdge - dims.snapTop;
  const count = Math.max(3, Math.ceil((span - 1) / dims.snapGap - 1e-9) + 1);
  if (closure?.positionsFromBottom) return [...closure.positionsFromBottom];
  if (closure) {
    const total = closure.count ?? count + 1;
    const from = closure.bottomInset ?? dims.waistbandHeight / 2;
    const to = bandLength - (closure.topInset ?? dims.snapTop);
    return Array.from({ length: total }, (_, i) => exact(from + (i * (to - from)) / (total - 1)));
  }
  const body = Array.from({ length: count }, (_, k) =>
    exact(dims.waistbandHeight + span - (k * (span - 1)) / (count - 1)),
  );
  return [exact(dims.waistbandHeight / 2), ...body].sort((a, b) => a - b);
}

interface ArmholeTry {
  readonly rows: number;
  readonly depth: number;
  readonly capH: number;
  readonly armLen: number;
  readonly w: number;
  readonly bottom: number;
}

function computeGeometry(inputs: KidsInputs): KidsGeometry {
  const { measurements: m, spi, rpi, style, dims, row } = inputs;
  const jacket = inputs.garment === "jacket";
  const D = (m.chest + inputs.ease) / 2;
  const E = Math.max(D, quarter((m.hips + 0.5) / 2));
  const Cneck = quarter(Math.max(style.shoulderRatio * D, m.crossBack + 2 * style.minimumDrop));
  const dropCap = Math.floor((style.dropFraction * (m.sleeveToUnderarm + m.armholeDepth)) / 0.125) * 0.125;
  const C = m.crossBack + 2 * Math.min((D - m.crossBack) / 2, dropCap);
  const drop = (C - m.crossBack) / 2;
  const [D2, E2, C2] = [D / 2, E / 2, C / 2];
  const o = D2 - C2;
  const step = Math.min((o < 1.25 ? 1 : 2) / spi, o);
  const bn = style.backNeckRows / rpi;
  const G = m.sleeveToUnderarm + m.armholeDepth + style.blouse - drop + inputs.sleeveAdjust;
  const cuff = quarter(m.upperArm * dims.cuffRatio);
  const minimumBicep = style.minimumBicep * m.upperArm;

  const tryRows = (rows: number): ArmholeTry => {
    const depth = rows / rpi;
    const capH = Math.max(CAP_MIN_ROWS, even(style.capRatio * depth * rpi)) / rpi;
    const armLen = polylineLength(armholeCurve(D2, 0, step, C2, depth));
    const w = solveHalfBicep(armLen, capH, style.capFlatFraction, BICEP_RANGE);
    const gathered = Math.max(cuff * style.sleeveGather, cuff + style.bottomOverCuff);
    return { rows, depth, capH, armLen, w, bottom: quarter(Math.min(gathered, BOTTOM_OF_BICEP * w)) };
  };
  const startRows = even(Math.max(m.armholeDepth * style.armholeFactor, (m.upperArm * style.armFactor) / 2) * rpi);
  const most = even(rpi);
  let armhole = tryRows(startRows);
  for (let added = 1; added <= most; added++) {
    if (2 * armhole.w >= minimumBicep && armhole.bottom >= BOTTOM_OVER_CUFF * cuff) break;
    armhole = tryRows(startRows + added);
  }
  const { depth, capH, w } = armhole;

  const bandHeight = jacket ? dims.waistbandHeight : dims.hemHeight;
  const bodyRows = even(
    (row.hipLength + m.backWaistLength - row.body.backWaistLength + bn + inputs.lengthAdjust - bandHeight) * rpi,
  );
  const neck = jacket ? jacketNeck(inputs, Cneck, bn) : pulloverNeck(inputs, Cneck, C, bn, depth);
  // The slope is tried before the armhole's height is known: the last row depends on the shoulder alone.
  const trialBlock = { E2, D2, C2, o, step, depth, yUa: 0, Cneck };
  const halfBand = dims.bandWidth / 2;
  let backSlope: number;
  let frontSlope: number;
  if (jacket) {
    backSlope = slopeRowsFor(trialBlock, neck.backWidth, 2, spi, rpi, [
      { neckHalf: neck.backWidth / 2, depth: bn },
      { neckHalf: neck.frontWidth / 2 - halfBand, depth: neck.frontDepth, halfBand },
    ]);
    frontSlope = backSlope;
  } else if (neck.kind === "envelope") {
    backSlope = slopeRowsFor(trialBlock, neck.backWidth, 1, spi, rpi, [{ neckHalf: neck.backWidth / 2, depth: bn }]);
    frontSlope = slopeRowsFor(trialBlock, neck.frontWidth, 2, spi, rpi, [
      { neckHalf: neck.frontWidth / 2, depth: neck.frontDepth },
    ]);
  } else {
    const trial = (depthOf: number) =>
      slopeRowsFor(trialBlock, neck.backWidth, 2, spi, rpi, [{ neckHalf: neck.backWidth / 2, depth: depthOf }]);
    backSlope = Math.min(trial(bn), trial(neck.frontDepth));
    frontSlope = backSlope;
  }
  const back = panel(bodyRows, backSlope, rpi, neck.backWidth / 2, bn);
  const front = jacket
    ? panel(bodyRows, frontSlope, rpi, neck.frontWidth / 2 - halfBand, neck.frontDepth)
    : panel(bodyRows - backSlope + frontSlope, frontSlope, rpi, neck.frontWidth / 2, neck.frontDepth);
  const yUa = back.ySp - depth;
  const arm = armholeCurve(D2, yUa, step, C2, depth);
  const f = style.capFlatFraction * w;
  const capHalf = polylineLength(capCurve(w, f, 0, capH)) + f;

  const sleeveRows = even((G - dims.cuffHeight) * rpi);
  const yTop = sleeveRows / rpi;
  const yU = yTop - capH;
  const cap = capCurve(w, f, yU, capH);
  const notches = armholeNotches(arm, armhole.armLen, cap);
  const band = dims.bandWidth;
  const waistbandLength = Math.ceil(Math.max(0.8 * (2 * E - band) + band, (m.waist + m.hips) / 2) * 2) / 2 - band;
  const frontEdge = back.yHps - neck.frontDepth;
  const snapBandLength = frontEdge + dims.waistbandHeight;
  const slit = computeSlit(inputs, D, E2, yUa);
  return {
    D,
    E,
    Cneck,
    C,
    D2,
    E2,
    C2,
    drop,
    o,
    step,
    bn,
    bandHeight,
    cuff,
    cuffH: dims.cuffHeight,
    startRows,
    armholeRows: armhole.rows,
    depth,
    yUa,
    arm,
    armLen: armhole.armLen,
    capH,
    w,
    f,
    capHalf,
    bottom: armhole.bottom,
    minimumBicep,
    sleeveRows,
    yTop,
    yU,
    reserve: Math.min(STRAIGHT_RESERVE, 0.3 * yU),
    cap,
    halfSeam: notches.halfSeam,
    notchBody: notches.body,
    notchSleeve: notches.sleeve,
    neck,
    back,
    front,
    waistbandLength,
    hemLength: HEM_LENGTH * E,
    ...(slit && { slit }),
    frontEdge,
    snapBandLength,
    snaps: jacket ? snapPositions(inputs, frontEdge, snapBandLength) : [],
  };
}

/** The geometry of drafting inputs, frozen: the same record while they are among the 16 most recently used. */
export const kidsGeometry = keptFrozen(
  (inputs: KidsInputs) =>
    JSON.stringify([
      inputs.garment,
      inputs.size,
      inputs.measurements,
      inputs.gauge,
      inputs.lengthAdjust,
      inputs.sleeveAdjust,
      inputs.smallPockets,
      inputs.pocket ?? null,
      inputs.closure ?? null,
    ]),
  computeGeometry,
);
