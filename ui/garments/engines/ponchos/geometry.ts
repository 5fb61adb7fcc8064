// A poncho's geometry: how far it hangs, the neck opening it needs, and
// either two panels with their neck notch or a circle of joined rounds with
// its neck band. Counts are rounded half to even.
import { roundHalfEven, seriesCos, seriesSin } from "../../maths";
import { keptFrozen } from "../shared";
import type { CheckedPonchoInputs } from "./inputs";
import { PONCHO_TABLE } from "./table";

export interface PonchoNotch {
  /** Stitches of the gap, rows of the whole notch (front and back), and the stitches of each shoulder. */
  readonly gap: number;
  readonly depth: number;
  readonly frontRows: number;
  readonly backRows: number;
  readonly shoulder: number;
  /** The neck edge in inches, and the stitches of the edging round worked along it. */
  readonly neckEdge: number;
  readonly edgingStitches: number;
}

export interface PonchoPanels {
  readonly width: number;
  readonly rows: number;
  /** Nothing when no gap narrower than the panel reaches the neck the head needs. */
  readonly notch: PonchoNotch | undefined;
}

export interface PonchoCircle {
  readonly foundation: number;
  /** The neck's circumference and the inner radius, in inches. */
  readonly neck: number;
  readonly innerRadius: number;
  readonly rounds: number;
  /** The stitches of each round, the first (at the neck) first. */
  readonly counts: readonly number[];
  readonly outerRadius: number;
  readonly bandRows: number;
  readonly bandStitches: number;
  readonly sideRise: number;
}

export interface PonchoGeometry {
  readonly hang: number;
  readonly neckTarget: number;
  readonly panels?: PonchoPanels;
  readonly circle?: PonchoCircle;
}

/** The hang: back waist length plus the shape's hip or tunic allowance, and the length adjustment. */
export function ponchoHang(inputs: CheckedPonchoInputs): number {
  const tunic = inputs.construction === "two_rectangle" && inputs.shape !== "mens";
  const allowance = PONCHO_TABLE.hang[tunic ? "tunic" : "hip"][inputs.shape];
  return inputs.measurements.backWaistLength + allowance + inputs.lengthAdjust;
}

/** The neck opening the head needs: the design ease, or at least the minimum ease after the edge draws in. */
export function neckTarget(head: number): number {
  const { headEaseDesign, headEaseMin, edgeDrawIn } = PONCHO_TABLE.params;
  return Math.max(head + headEaseDesign, (head + headEaseMin) / edgeDrawIn);
}

/** The first gap of 4, 6, 8 … stitches (below width − 3) whose neck edge reaches the target. */
function ponchoNotch(width: number, target: number, spi: number, rpi: number): PonchoNotch | undefined {
  const { notchAspect, backNeckRows } = PONCHO_TABLE.params;
  const h = 1 / rpi;
  for (let gap = 4; gap < width - 3; gap += 2) {
    const depth = Math.max(2, roundHalfEven((notchAspect * (gap / spi)) / h));
    const neckEdge = (2 * gap) / spi + 2 * depth * h;
    if (neckEdge >= target) {
      return {
        gap,
        depth,
        frontRows: depth - backNeckRows,
        backRows: backNeckRows,
        shoulder: (width - gap) / 2,
        neckEdge,
        edgingStitches: 2 * gap + 4 * depth,
      };
    }
  }
  return undefined;
}

function ponchoPanels(inputs: CheckedPonchoInputs, hang: number, target: number): PonchoPanels {
  const { crossBack, neckToWrist, chest } = inputs.measurements;
  const { armCoverFraction, chestClearanceEachSide, backNeckRows } = PONCHO_TABLE.params;
  const across = Math.max(
    crossBack + 2 * armCoverFraction * (neckToWrist - crossBack / 2),
    chest / 2 + 2 * chestClearanceEachSide,
  );
  const width = 2 * roundHalfEven((across * inputs.spi) / 2);
  const rows = roundHalfEven(hang * inputs.rpi) + backNeckRows;
  return { width, rows, notch: ponchoNotch(width, target, inputs.spi, inputs.rpi) };
}

function ponchoCircle(inputs: CheckedPonchoInputs, hang: number, target: number): PonchoCircle {
  const { spi, rpi } = inputs;
  const { circleIncrease, quarters, bandRatio, bandHeight, shoulderSlopeDegrees } = PONCHO_TABLE.params;
  const band = PONCHO_TABLE.bandGauge;
  const h = 1 / rpi;
  const foundation = quarters * Math.ceil((target * spi) / quarters);
  const neck = foundation / spi;
  const innerRadius = neck / (2 * Math.PI);
  const rounds = roundHalfEven(hang * rpi);
  const counts = Array.from({ length: Math.max(0, Math.min(rounds, PONCHO_TABLE.grid + 1)) }, (_, i) => {
    const circumference = 2 * Math.PI * (innerRadius + (i + 0.5) * h) * spi;
    return foundation + circleIncrease * roundHalfEven((circumference - foundation) / circleIncrease);
  });
  const slope = shoulderSlopeDegrees * (Math.PI / 180);
  return {
    foundation,
    neck,
    innerRadius,
    rounds,
    counts,
    outerRadius: innerRadius + rounds * h,
    bandRows: 2 * Math.ceil((bandRatio * neck * (band.rowsPer4in / 4)) / 2),
    bandStitches: 2 * roundHalfEven((bandHeight[inputs.shape] * (band.stitchesPer4in / 4)) / 2),
    sideRise:
      (Math.max(0, inputs.measurements.crossBack / 2 - innerRadius) * (1 - seriesSin(slope))) / seriesCos(slope),
  };
}

const keyOf = (inputs: CheckedPonchoInputs) =>
  JSON.stringify([
    inputs.shape,
    inputs.construction,
    inputs.measurements,
    inputs.head,
    inputs.gauge,
    inputs.lengthAdjust,
    inputs.neckBand,
  ]);

/** The geometry of inputs validation has accepted, kept frozen for the most recently used. */
export const ponchoGeometry = keptFrozen(keyOf, (inputs: CheckedPonchoInputs): PonchoGeometry => {
  const hang = ponchoHang(inputs);
  const target = neckTarget(inputs.head);
  return inputs.construction === "two_rectangle"
    ? { hang, neckTarget: target, panels: ponchoPanels(inputs, hang, target) }
    : { hang, neckTarget: target, circle: ponchoCircle(inputs, hang, target) };
});
