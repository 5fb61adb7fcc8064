// The block of a garment with set-in or dropped shoulders, in inches: the
// shoulder width with its drop, the armhole curve, the sleeve cap balanced
// against it, the armhole deepened until the sleeve has room, and the
// notches where cap and armhole meet. x runs across from the centre line,
// y up from the first row.
import { pointAlong, polylineLength, smoothstepInverse, type Interval, type Point, type RowProfile } from "../../maths";

/** The samples of an armhole or cap curve: 200 segments. */
const SEGMENTS = 200;
const BICEP_HALVINGS = 80;
const BICEP_RANGE: readonly [number, number] = [2, 30];
/** A dropped shoulder falls in steps of 1/8 in. */
const DROP_STEP = 0.125;
/** An armhole is deepened by at most this many inches' worth of rows. */
const MAX_DEEPENING = 3;

/** `smoothstepInverse` of k / 200 for k = 0 … 200: the shape of every sleeve cap. */
export const SMOOTHSTEP_INVERSE_TABLE: readonly number[] = Object.freeze(
  Array.from({ length: SEGMENTS + 1 }, (_, k) => smoothstepInverse(k / SEGMENTS)),
);

export interface ShoulderDrop {
  /** Half of what the body is wider than the cross back; negative when the cross back is wider. */
  readonly room: number;
  /** The most the shoulder may drop: a share of the arm, in whole eighths. */
  readonly dropCap: number;
  /** How far the shoulder drops past the cross back on each side: a negative drop is an error of the engine's. */
  readonly drop: number;
  /** The shoulder width: the cross back and both drops. */
  readonly width: number;
}

/**
 * The shoulders of a body `frontWidth` wide across the front with cross back `crossBack`: they drop past
 * the cross back as far as the body is wider, never more than `fraction` of the arm from the shoulder
 * (`neckToWrist` less half the cross back).
 */
export function shoulderWithDrop(
  frontWidth: number,
  crossBack: number,
  neckToWrist: number,
  fraction: number,
): ShoulderDrop {
  const room = (frontWidth - crossBack) / 2;
  const dropCap = Math.floor((fraction * (neckToWrist - crossBack / 2)) / DROP_STEP) * DROP_STEP;
  const drop = Math.min(room, dropCap);
  return { room, dropCap, drop, width: crossBack + 2 * drop };
}

/**
 * The armhole from the underarm (`halfWidth`, `underarm`) up to the shoulder point (`halfShoulder`,
 * `underarm + depth`): a step of `step` in bound off at the underarm when there is one, then 200 points
 * of a curve that comes in fast and rises straight at the shoulder.
 */
export function armholeCurve(
  halfWidth: number,
  underarm: number,
  step: number,
  halfShoulder: number,
  depth: number,
): Point[] {
  const arm: Point[] = [[halfWidth, underarm]];
  if (step > 0) arm.push([halfWidth - step, underarm]);
  for (let k = 1; k <= SEGMENTS; k++) {
    const c = k / SEGMENTS;
    arm.push([halfWidth - step - (halfWidth - halfShoulder - step) * (1 - (1 - c) * (1 - c)), underarm + c * depth]);
  }
  return arm;
}

/** The cap of half bicep `halfBicep` from (halfBicep, `foot`) up to (`halfFlat`, foot + `height`): 201 points. */
export function capCurve(halfBicep: number, halfFlat: number, foot: number, height: number): Point[] {
  return SMOOTHSTEP_INVERSE_TABLE.map(
    (u, k): Point => [halfBicep - u * (halfBicep - halfFlat), foot + (k / SEGMENTS) * height],
  );
}

/** The length of the cap of half bicep a, flat top `flatFraction` × a and height h, without building its points. */
function capLength(a: number, flatFraction: number, h: number): number {
  const inward = (1 - flatFraction) * a;
  let length = 0;
  let [x, y] = [a, 0];
  for (let k = 1; k <= SEGMENTS; k++) {
    const [nx, ny] = [a - SMOOTHSTEP_INVERSE_TABLE[k] * inward, (k / SEGMENTS) * h];
    const [dx, dy] = [nx - x, ny - y];
    length += Math.sqrt(dx * dx + dy * dy);
    [x, y] = [nx, ny];
  }
  return length;
}

/**
 * The half bicep (2 to 30 in unless `range` says, 80 halvings) whose half cap seam (the curve and half the
 * flat top) is as long as `halfSeam`, for a cap of height `capHeight` whose half flat top is `flatFraction` of it.
 */
export function solveHalfBicep(
  halfSeam: number,
  capHeight: number,
  flatFraction: number,
  range: readonly [number, number] = BICEP_RANGE,
): number {
  let [lo, hi] = range;
  for (let i = 0; i < BICEP_HALVINGS; i++) {
    const a = (lo + hi) / 2;
    if (capLength(a, flatFraction, capHeight) + flatFraction * a < halfSeam) lo = a;
    else hi = a;
  }
  return (lo + hi) / 2;
}

export interface DeepenedArmhole<T> {
  /** The armhole's rows, and how many were added. */
  readonly rows: number;
  readonly added: number;
  /** The block at those rows, and its bicep (the full circumference). */
  readonly block: T;
  readonly bicep: number;
  /** Whether the bicep reached the minimum; when not, the engine reports the sleeve has no room. */
  readonly roomy: boolean;
}

/**
 * The armhole made one row deeper at a time from `startRows` until the bicep of the block at that depth
 * reaches `minimumBicep`, or until it has grown by `round(3 × rpi)` rows with the family's rounding.
 */
export function deepenArmhole<T>(
  startRows: number,
  rpi: number,
  minimumBicep: number,
  round: (x: number) => number,
  blockAt: (rows: number) => { readonly block: T; readonly bicep: number },
): DeepenedArmhole<T> {
  const most = round(MAX_DEEPENING * rpi);
  let added = 0;
  let { block, bicep } = blockAt(startRows);
  while (bicep < minimumBicep && added < most) {
    added += 1;
    ({ block, bicep } = blockAt(startRows + added));
  }
  return { rows: startRows + added, added, block, bicep, roomy: bicep >= minimumBicep };
}

export interface ArmholeNotches {
  /** Half the armhole seam: the notches sit this far along from the underarm. */
  readonly halfSeam: number;
  readonly body: Point;
  readonly sleeve: Point;
}

/** The notches half way along the armhole seam, on the body's armhole curve and on the sleeve's cap. */
export function armholeNotches(arm: readonly Point[], armLength: number, cap: readonly Point[]): ArmholeNotches {
  const halfSeam = armLength / 2;
  return { halfSeam, body: pointAlong(arm, halfSeam), sleeve: pointAlong(cap, halfSeam) };
}

/** An armhole of whole rows and the sleeve cap balanced against it. */
export interface CappedArmhole {
  readonly rows: number;
  readonly depth: number;
  /** The underarm's height. */
  readonly yUa: number;
  readonly arm: readonly Point[];
  readonly armLen: number;
  readonly capH: number;
  readonly Wb2: number;
  /** Half the cap's seam: its curve and half the flat top. */
  readonly capHalf: number;
}

export interface CapRules {
  /** The cap's height as a share of the armhole's depth, in whole rows by `round`. */
  readonly ratio: number;
  readonly flatFraction: number;
  /** Added to the armhole seam the cap is sewn to. */
  readonly ease: number;
  readonly round: (x: number) => number;
}

/**
 * The armhole `rows` deep below the shoulder point `ySp` at `rpi` rows an inch, from (`halfWidth`, the
 * underarm) with its `step` in to `halfShoulder`, and the cap whose half seam is as long as it.
 */
export function armholeWithCap(
  rows: number,
  ySp: number,
  halfWidth: number,
  step: number,
  halfShoulder: number,
  rpi: number,
  cap: CapRules,
): CappedArmhole {
  const depth = rows / rpi;
  const yUa = ySp - depth;
  const arm = armholeCurve(halfWidth, yUa, step, halfShoulder, depth);
  const armLen = polylineLength(arm);
  const capH = cap.round(cap.ratio * depth * rpi) / rpi;
  const Wb2 = solveHalfBicep(armLen + cap.ease / 2, capH, cap.flatFraction);
  const flat = cap.flatFraction * Wb2;
  const capHalf = polylineLength(capCurve(Wb2, flat, 0, capH)) + flat;
  return { rows, depth, yUa, arm, armLen, capH, Wb2, capHalf };
}

/**
 * A panel's rows of `base` stitches: row i (1 … `rowCount`) cut in `insetOf(i)` stitches on each side, and
 * split in two where `neckOf(i)` gives the stitch the neck reaches from the left: [inset, k) and
 * [base − k, base − inset). A sleeve has no neck.
 */
export function panelProfile(
  base: number,
  rowCount: number,
  insetOf: (i: number) => number,
  neckOf: (i: number) => number | undefined = () => undefined,
): RowProfile {
  const rows: Interval[][] = [];
  for (let i = 1; i <= rowCount; i++) {
    const c = insetOf(i);
    const k = neckOf(i);
    rows.push(
      k === undefined
        ? [[c, base - c]]
        : [
            [c, k],
            [base - k, base - c],
          ],
    );
  }
  return { base, rows };
}
