// The checks every engine runs first. The input comes from typing and from
// stored files alike: it is read by own keys only and never changed, and a
// failure is one error, never an exception.
import { roundHalfEven } from "../maths";
import type { GarmentGauge } from "../sizes";
import type { GarmentWording, GarmentWordingParams } from "../wording";
import { draftErrorOf, draftIssue } from "./issues";
import type { DraftIssue, DraftValidation, GarmentInput } from "./types";

/** How far a length or sleeve may be made longer or shorter, in inches, in every garment. */
const ADJUST_LIMIT = 6;
const MAX_KEYS = 64;
const MAX_MEASUREMENT = 120;
const MAX_LIST = 32;

const TEXT_OPTIONS = [
  "size",
  "fit",
  "stitch",
  "cup",
  "stripes",
  "crown",
  "brim",
  "skirtStyle",
  "skirtLength",
  "chartOrientation",
] as const;
const REVISION_OPTIONS = ["finishedPreview", "dressRevision"] as const;
const SWITCHES = [
  "exportMetadata",
  "separateRightSleeve",
  "sleeveBackFaces",
  "separateCollarLining",
  "pockets",
  "plainRibs",
  "smallPockets",
  "neckCord",
  "hood",
  "hoodUp",
  "neckBand",
  "drawstring",
] as const;
const LETTERING = ["letterChest", "letterHood", "letterHoodBack", "letterSleeve"] as const;
const POCKET_LENGTHS = ["openingLength", "bottom", "centreFromFrontEdge", "weltWidth", "pouchWidth", "pouchHeight"];
const CLOSURE_LENGTHS = ["topInset", "bottomInset", "snapDiameter", "minSpacing"];

/** The codes that say the input itself is unusable, as opposed to a garment that cannot be made from it. */
const INPUT_CODES: ReadonlySet<string> = new Set([
  ...["inputOutOfRange", "adjustOutOfRange", "notANumber", "notPositive", "absurd", "gaugeInvalid"],
  ...["gaugeUnsupported", "chartTooLarge", "pulloverGaugeLimit", "pulloverGridLimit", "kidsGaugeLimit"],
  ...["kidsAdjustLimit", "kidsGridLimit", "kidsPocketInvalid", "kidsClosureInvalid", "cardiganGaugeLimit"],
  ...["cardiganGridLimit", "hoodMeasurementLimit", "hoodieGauge", "hoodieHead", "hoodieFace", "hoodieGrid"],
  ...["hatHead", "hatGauge", "scarfFringe", "scarfGrid", "gaugeRange", "ponchoGaugeLimit", "ponchoGridLimit"],
  ...["ponchoLengthLimit", "pantsGaugeLimit", "pantsGridLimit", "skirtGauge", "skirtLength", "skirtGrid"],
  ...["dressGrid", "overallsMeasurement", "backNeckBandInvalid", "stripeOrderInvalid", "hoodieLetters"],
  ...["womensCupUnavailable", "dressCup", "hatCrown", "hatBrim"],
]);

/** Codes whose message names a measurement: without a label for it the general message stands in. */
const LABELLED_CODES: ReadonlySet<string> = new Set(["notANumber", "notPositive", "absurd"]);

type Fields = Readonly<Record<string, unknown>>;

function isRecord(value: unknown): value is Fields {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return false;
  const prototype = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
}

/** An own value of a record (anything else has none); an inherited one, or undefined, counts as absent. */
export function ownValue(record: unknown, key: string): unknown {
  return typeof record === "object" && record !== null && Object.hasOwn(record, key)
    ? (record as Readonly<Record<string, unknown>>)[key]
    : undefined;
}

const isFiniteNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);
const inRange = (value: unknown, above: number, atMost: number) =>
  isFiniteNumber(value) && value > above && value <= atMost;
const isWholeIn = (value: unknown, low: number, high: number) =>
  Number.isInteger(value) && (value as number) >= low && (value as number) <= high;

function invalidPocket(pocket: unknown): boolean {
  if (!isRecord(pocket)) return true;
  const angle = ownValue(pocket, "angleDegrees");
  return (
    POCKET_LENGTHS.some((key) => !inRange(ownValue(pocket, key), 0, 100)) ||
    !isFiniteNumber(angle) ||
    Math.abs(angle) >= 90
  );
}

function invalidClosure(closure: unknown): boolean {
  if (!isRecord(closure)) return true;
  const count = ownValue(closure, "count");
  const clearance = ownValue(closure, "clearance");
  const positions = ownValue(closure, "positionsFromBottom");
  return (
    (count !== undefined && !isWholeIn(count, 2, 1000)) ||
    CLOSURE_LENGTHS.some((key) => ownValue(closure, key) !== undefined && !inRange(ownValue(closure, key), 0, 100)) ||
    (clearance !== undefined && !(isFiniteNumber(clearance) && clearance >= 0 && clearance <= 100)) ||
    (positions !== undefined &&
      !(
        Array.isArray(positions) &&
        positions.length >= 2 &&
        positions.length <= 1000 &&
        positions.every((p) => inRange(p, 0, 100))
      ))
  );
}

/** The first thing wrong with the input, as [code, field, params, the wording's code when another]. */
function firstFailure(
  input: unknown,
  wording: GarmentWording,
): [code: string, field: string, params?: GarmentWordingParams, messageCode?: string] | undefined {
  if (!isRecord(input)) return ["inputOutOfRange", "size"];
  for (const key of ["lengthAdjust", "sleeveAdjust"]) {
    const value = ownValue(input, key);
    if (value !== undefined && !(isFiniteNumber(value) && Math.abs(value) <= ADJUST_LIMIT)) {
      return ["adjustOutOfRange", key, { min: -ADJUST_LIMIT, max: ADJUST_LIMIT }];
    }
  }
  for (const key of ["measurements", "gauge"]) {
    const value = ownValue(input, key);
    if (value !== undefined && !(isRecord(value) && Object.keys(value).length <= MAX_KEYS)) {
      return ["inputOutOfRange", key];
    }
  }
  const measurements = ownValue(input, "measurements");
  if (isRecord(measurements)) {
    for (const name of Object.keys(measurements)) {
      const value = measurements[name];
      const failure: [string, GarmentWordingParams?] | undefined = !isFiniteNumber(value)
        ? ["notANumber"]
        : value <= 0
          ? ["notPositive"]
          : value > MAX_MEASUREMENT
            ? ["absurd", { value, max: MAX_MEASUREMENT }]
            : undefined;
      if (failure) {
        const [code, params] = failure;
        const labelled = wording.text(`field.${name}`) !== `field.${name}`;
        return [code, name, params, labelled || !LABELLED_CODES.has(code) ? code : "inputOutOfRange"];
      }
    }
  }
  const stripeOrder = ownValue(input, "stripeOrder");
  if (stripeOrder !== undefined && !(Array.isArray(stripeOrder) && stripeOrder.length <= MAX_LIST)) {
    return ["stripeOrderInvalid", "stripes"];
  }
  for (const key of LETTERING) {
    const value = ownValue(input, key);
    if (value !== undefined && !(typeof value === "string" && [...value].length <= MAX_LIST)) {
      return ["hoodieLetters", key];
    }
  }
  for (const key of TEXT_OPTIONS) {
    const value = ownValue(input, key);
    if (value !== undefined && typeof value !== "string") return ["inputOutOfRange", key];
  }
  for (const key of REVISION_OPTIONS) {
    const value = ownValue(input, key);
    if (value !== undefined && value !== 2) return ["inputOutOfRange", key];
  }
  for (const key of SWITCHES) {
    const value = ownValue(input, key);
    if (value !== undefined && typeof value !== "boolean") return ["inputOutOfRange", key];
  }
  const band = ownValue(input, "backNeckBand");
  if (band !== undefined) {
    const height = isRecord(band) ? ownValue(band, "height") : undefined;
    if (!(isFiniteNumber(height) && height > 0)) return ["backNeckBandInvalid", "backNeckBand"];
    if (height > 100) return ["backNeckBandInvalid", "backNeckBand", {}, "backNeckBandLimits"];
  }
  if (ownValue(input, "childPocket") !== undefined && invalidPocket(ownValue(input, "childPocket"))) {
    return ["kidsPocketInvalid", "childPocket"];
  }
  if (ownValue(input, "childClosure") !== undefined && invalidClosure(ownValue(input, "childClosure"))) {
    return ["kidsClosureInvalid", "childClosure"];
  }
  return undefined;
}

/**
 * The checks every engine shares, in order, the first failure ending them: nothing when the input
 * passes, else exactly one error and no warnings.
 */
export function validateGarmentInput(input: unknown, wording: GarmentWording): DraftValidation | undefined {
  const failure = firstFailure(input, wording);
  if (!failure) return undefined;
  const [code, field, params, messageCode] = failure;
  return { errors: [draftIssue(wording, "error", code, [field], params, messageCode)], warnings: [] };
}

/** The same checks, throwing `DraftError` for the failure. */
export function assertGarmentInput(input: unknown, wording: GarmentWording): asserts input is GarmentInput {
  const failure = validateGarmentInput(input, wording);
  if (failure) throw draftErrorOf(failure.errors[0]);
}

/**
 * The back neck band the input asks for, against the garment: nothing when none is asked for or it fits
 * (a height above 0 and below the neck depth, 1 to 1000 stitches at the gauge), else the error.
 */
export function checkBackNeckBand(
  input: GarmentInput,
  gauge: GarmentGauge,
  neckDepth: number,
  wording: GarmentWording,
): DraftIssue | undefined {
  const band = input.backNeckBand;
  if (band === undefined) return undefined;
  const height = band.height;
  const stitches = roundHalfEven((height * gauge.stitchesPer4in) / 4);
  const fits =
    isFiniteNumber(height) &&
    height > 0 &&
    Number.isSafeInteger(stitches) &&
    stitches >= 1 &&
    stitches <= 1000 &&
    height < neckDepth;
  return fits
    ? undefined
    : draftIssue(wording, "error", "backNeckBandInvalid", ["backNeckBand", "gauge"], {}, "backNeckBandLimits");
}

const RESERVED_KEYS: ReadonlySet<string> = new Set(["__proto__", "constructor", "prototype"]);

/**
 * The body measurements a draft is made from: the size's values, replaced by every value the maker gave.
 * A copy by own keys in a record with no prototype; a key named like a prototype member is never taken.
 */
export function measurementsUsed(
  prefill: Readonly<Record<string, number>>,
  input: GarmentInput,
): Record<string, number> {
  const used: Record<string, number> = Object.create(null);
  for (const source of [prefill, input.measurements ?? {}]) {
    for (const key of Object.keys(source)) if (!RESERVED_KEYS.has(key)) used[key] = source[key];
  }
  return used;
}

/** Whether any issue says the input itself is unusable: a stored input like that is drafted from its size alone. */
export function isInputIssue(issues: readonly Pick<DraftIssue, "code">[]): boolean {
  return issues.some((issue) => INPUT_CODES.has(issue.code));
}
