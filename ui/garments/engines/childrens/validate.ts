// The children's validation, run on every change of the measurement form:
// the shared frame with the newborn hold, the ready fit, the children's
// gauge limits and the safety rule that no garment has a neck cord; the
// amber windows against the child's own chest; then the checks of a full
// geometry run (the sleeve, the shoulders, the armhole, the chart sizes, the
// jacket's pocket and snaps, the pullover's head opening) and the warnings
// that need it. It never throws.
import {
  checkBackNeckBand,
  draftIssue,
  type DraftIssue,
  type DraftValidation,
  type GarmentInput,
} from "../../framework";
import { cosOfAngle, roundHalfEvenTo, sinOfAngle, type Point } from "../../maths";
import type { GarmentWording } from "../../wording";
import { absoluteWarnings, chestShareWarnings } from "../pullover-sweater-mens";
import { validateInFrame, type ValidationFrame } from "../shared";
import { columnsOf } from "../varsity-jacket-mens";
import { BOTTOM_OVER_CUFF, halfWidthAt, kidsGeometry, round, STRETCH, type KidsGeometry } from "./geometry";
import { kidsInputs, type KidsInputs } from "./inputs";
import { kidsBand, kidsBandLengths, kidsProfiles } from "./pieces";
import { KIDS_TABLE, kidsFit, type KidsGarment } from "./table";

const CHART_LIMIT = 1000;
const BAND_ROW_LIMIT = 998;
const DEGREE = Math.PI / 180;

export const newbornHeld = (wording: GarmentWording) => draftIssue(wording, "error", "kidsNewbornHeld", ["size"]);

function plausibility(inputs: KidsInputs, wording: GarmentWording): DraftIssue[] {
  const { ranges } = KIDS_TABLE;
  const windows = inputs.row.group === "baby" ? ranges.amber.baby : ranges.amber.older;
  return [
    ...absoluteWarnings(inputs.measurements, { chest: ranges.chest }, wording),
    ...chestShareWarnings(inputs.measurements, windows, wording),
  ];
}

/** "pulloverGridLimit" when a chart could not be drawn. */
function gridIssue(inputs: KidsInputs, g: KidsGeometry, wording: GarmentWording): DraftIssue | undefined {
  const profiles = kidsProfiles(inputs, g);
  const shaped = [g.back.rows, g.front.rows, g.sleeveRows, profiles.back.base, columnsOf(profiles.sleeve)];
  const bandRows = kidsBandLengths(inputs, g).map((length) => kidsBand(inputs, 1, length)[1]);
  const fits =
    shaped.every((count) => Number.isFinite(count) && count <= CHART_LIMIT) &&
    bandRows.every((rows) => Number.isFinite(rows) && rows >= 2 && rows <= BAND_ROW_LIMIT);
  return fits ? undefined : draftIssue(wording, "error", "pulloverGridLimit", ["gauge", "lengthAdjust"]);
}

/** Whether the jacket's pocket fits: a slit whose welt stays on the front below the underarm, and its pouch. */
function pocketFits(inputs: KidsInputs, g: KidsGeometry): boolean {
  const slit = g.slit;
  if (!slit) return false;
  const { spi, rpi, pocket, dims } = inputs;
  const halfBand = dims.bandWidth / 2;
  const a = slit.angle * DEGREE;
  const [dx, dy] = [(slit.weltWidth / 2) * cosOfAngle(a), (slit.weltWidth / 2) * sinOfAngle(a)];
  const corners: Point[] = [slit.bottom, slit.top].flatMap(([x, y]): Point[] => [
    [x - dx, y - dy],
    [x + dx, y + dy],
  ]);
  const inside = corners.every(([x, y]) => {
    const side = halfWidthAt(g, g.front, g.front.neckHalf + halfBand, y) - halfBand;
    return y > 0 && y < g.yUa && x > 1 / spi && x < side - 1 / spi;
  });
  if (!inside || !pocket) return inside;
  const slitHeight = slit.top[1] - slit.bottom[1];
  const [stitches, rows] = [round(pocket.pouchWidth * spi), round(pocket.pouchHeight * rpi)];
  return (
    stitches <= CHART_LIMIT &&
    rows <= CHART_LIMIT &&
    pocket.pouchWidth >= slit.length &&
    pocket.pouchHeight >= slitHeight
  );
}

/** Whether the snaps fit the band: hardware within it, insets and positions clear of its ends, gaps wide enough. */
function closureFits(inputs: KidsInputs, g: KidsGeometry): boolean {
  const { closure, dims } = inputs;
  const defaults = KIDS_TABLE.snaps;
  const diameter = closure?.snapDiameter ?? defaults.diameter;
  const clearance = closure?.clearance ?? defaults.clearance;
  const spacing = closure?.minSpacing ?? defaults.minSpacing;
  const margin = diameter / 2 + clearance;
  const length = g.snapBandLength;
  const topInset = closure?.topInset ?? dims.snapTop;
  const bottomInset = closure?.bottomInset ?? dims.waistbandHeight / 2;
  const snaps = g.snaps;
  const gapsFit = snaps.every((at, i) => i === 0 || at - snaps[i - 1] >= spacing - 1e-9);
  return (
    diameter + 2 * clearance <= dims.bandWidth &&
    diameter + 2 * clearance <= spacing &&
    topInset >= margin &&
    bottomInset >= margin &&
    topInset < length - bottomInset &&
    snaps.every((at) => at >= margin && at <= length - margin) &&
    gapsFit &&
    (closure?.count === undefined || !closure.positionsFromBottom || closure.count === snaps.length)
  );
}

/** The errors of a geometry, in the children's order, then the warnings that need it. */
export function kidsGeometryChecks(inputs: KidsInputs, input: GarmentInput, wording: GarmentWording): DraftValidation {
  const g = kidsGeometry(inputs);
  const { rpi, measurements: m } = inputs;
  const jacket = inputs.garment === "jacket";
  const errors: DraftIssue[] = [];
  const neckBand = checkBackNeckBand(input, inputs.gauge, g.bn, wording);
  if (neckBand) errors.push(neckBand);
  if (2 * g.w < g.minimumBicep) {
    errors.push(
      draftIssue(wording, "error", "sleeveRoomRequired", ["upperArm", "armholeDepth"], {
        bicep: roundHalfEvenTo(2 * g.w, 2),
        minimum: roundHalfEvenTo(g.minimumBicep, 2),
      }),
    );
  }
  if (g.bottom < BOTTOM_OVER_CUFF * g.cuff) {
    errors.push(draftIssue(wording, "error", "sleeveCuffRoomRequired", ["upperArm", "armholeDepth"]));
  }
  if (g.C - g.D > 1e-9 || g.drop <= 0 || g.o < g.step) {
    errors.push(draftIssue(wording, "error", "shoulderWiderThanChest", ["crossBack", "chest"]));
  }
  if (g.yUa < 1 / rpi) {
    errors.push(
      draftIssue(wording, "error", "pulloverArmholeTooDeep", ["armholeDepth", "backWaistLength", "lengthAdjust"]),
    );
  }
  if (g.yU - g.reserve < 1 / rpi || g.sleeveRows <= 0) {
    errors.push(draftIssue(wording, "error", "sleeveTooShort", ["sleeveToUnderarm", "sleeveAdjust"]));
  }
  if (!(g.capH > 0) || Math.abs(g.capHalf - g.armLen) > 0.001 || g.w <= g.f) {
    errors.push(draftIssue(wording, "error", "armholeTooShallow", ["upperArm", "armholeDepth"]));
  }
  if (errors.length > 0) return { errors, warnings: [] };
  const grid = gridIssue(inputs, g, wording);
  if (grid) errors.push(grid);
  const warnings: DraftIssue[] = [];
  if (jacket) {
    if ((inputs.smallPockets || inputs.pocket) && !pocketFits(inputs, g)) {
      errors.push(draftIssue(wording, "error", "kidsPocketInvalid", ["childPocket", "smallPockets"]));
    }
    if (!closureFits(inputs, g)) {
      errors.push(draftIssue(wording, "error", "kidsClosureInvalid", ["childClosure"]));
    }
    return { errors, warnings };
  }
  const { neck } = g;
  if (STRETCH[neck.kind === "envelope" ? "envelope" : "crew-stretch"] * neck.opening < inputs.row.headOpeningFloor) {
    errors.push(draftIssue(wording, "error", "kidsHeadOpening", ["gauge", "crossBack", "chest"]));
  } else if (neck.kind === "envelope" && round(neck.sewn * inputs.spi) < 3) {
    errors.push(draftIssue(wording, "error", "kidsShoulderSeam", ["crossBack", "gauge"]));
  } else if (neck.kind === "crew-stretch") {
    warnings.push(draftIssue(wording, "warning", "kidsNeckGive", ["gauge"]));
  }
  if (g.hemLength * 1.25 < m.hips) {
    warnings.push(draftIssue(wording, "warning", "pulloverHipPass", ["hips"], { hips: m.hips }));
  }
  return { errors, warnings };
}

/** The frame of one children's garment. */
export function kidsFrame(garment: KidsGarment): ValidationFrame<KidsInputs> {
  const style = KIDS_TABLE.styles[garment];
  const { gauge } = KIDS_TABLE.ranges;
  return {
    inputsOf: (input) => kidsInputs(garment, input),
    held: (inputs, wording) => (garment === "pullover" && inputs.size === "NB" ? newbornHeld(wording) : undefined),
    fits: [kidsFit(garment, KIDS_TABLE.sizes, true)],
    fitIssue: (fit, wording) =>
      fit === style.fit
        ? undefined
        : draftIssue(wording, "error", "kidsFitUnavailable", ["fit"], { fit, readyFit: style.fit }),
    stitches: KIDS_TABLE.stitches,
    choicesOf: ({ fit, stitch }) => ({ fit, stitch }),
    measurementsOf: (inputs) => inputs.measurements,
    maxMeasurement: KIDS_TABLE.ranges.maxMeasurement,
    gaugeLimit: (stitches, rows, wording) =>
      stitches < gauge.stitches.lo || stitches > gauge.stitches.hi || rows < gauge.rows.lo || rows > gauge.rows.hi
        ? draftIssue(wording, "error", "kidsGaugeLimit", ["gauge"])
        : undefined,
    // Every gauge inside the limits is drafted without a warning.
    usualGauge: gauge,
    optionErrors: (inputs, wording) =>
      inputs.neckCord ? [draftIssue(wording, "error", "kidsNeckCord", ["neckCord"])] : [],
    plausibility,
    geometryChecks: kidsGeometryChecks,
  };
}

const FRAMES = { jacket: kidsFrame("jacket"), pullover: kidsFrame("pullover") };

/** A children's garment's errors and warnings for an input. */
export function validateKids(garment: KidsGarment, input: GarmentInput, wording: GarmentWording): DraftValidation {
  return validateInFrame(input, FRAMES[garment], wording);
}
