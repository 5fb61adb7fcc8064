// The rules of the measurements step: what its controls write into the
// state, which issues it shows where, and the numbers its notes name.
import {
  optionChoices,
  stepLengthAdjust,
  type DraftIssue,
  type GarmentEngine,
  type GarmentScreenRecord,
  type LengthAdjuster,
  type ScreenOption,
} from "../../../garments";
import type { Derivation } from "./derive";
import { AGE_FIELD, CM_PER_INCH, fieldValue, lengthText } from "./lengths";
import type { LengthUnit, PatternMakerState } from "./types";

/** Full bust minus high bust, in inches, by cup; B is the base. */
export const CUP_DIFFERENCES: Readonly<Record<string, number>> = Object.freeze({ A: 1, B: 2, C: 3, D: 4 });
export const BASE_CUP = "B";

/** The house label gauge: stitches and rows in 4 inches. */
export const LABEL_GAUGE = Object.freeze({ stitches: 12, rows: 15 });

const FIT_ORDER = ["snug", "classic", "roomy", "open"];

/** A value with more decimals than a reader needs, as a converted length gives the engine's messages. */
const LONG_DECIMAL = /\d+\.\d{3,}/g;

const GAUGE_CODES = new Set(["gaugeInvalid", "gaugeRange", "gaugeUnlikely"]);

const aboutGauge = (issue: DraftIssue) => issue.fields.includes("gauge");

/** A fit as the step offers it: its ease at the size, and whether it can be picked there. */
export interface OfferedFit {
  readonly id: string;
  readonly available: boolean;
  readonly ease: number;
}

/** The engine's fits in the order snug, classic, roomy, open (others after them). */
export function offeredFits(engine: GarmentEngine, size: string): OfferedFit[] {
  const rank = (id: string) => (FIT_ORDER.includes(id) ? FIT_ORDER.indexOf(id) : FIT_ORDER.length);
  return [...engine.fits]
    .sort((a, b) => rank(a.id) - rank(b.id))
    .map((fit) => ({
      id: fit.id,
      available: fit.available && (!fit.easeBySize || size in fit.easeBySize),
      ease: fit.easeBySize?.[size] ?? fit.ease,
    }));
}

/** The ease's words: in inches, and its magnitude as a percentage. */
export const easeVars = (ease: number) => ({
  ease: String(Math.round(ease * 100) / 100),
  unit: "in",
  percent: String(Math.round(Math.abs(ease) * 100)),
});

/** Picks a fit; one the size does not offer cannot be picked. */
export function pickFit(state: PatternMakerState, engine: GarmentEngine, fitId: string): PatternMakerState {
  const fit = offeredFits(engine, state.size).find((entry) => entry.id === fitId);
  return fit?.available ? { ...state, fit: fitId } : state;
}

/** A measurement as typed: the text kept as it is, the field's flag cleared. */
export function typeField(state: PatternMakerState, field: string, text: string): PatternMakerState {
  return {
    ...state,
    typed: { ...state.typed, [field]: text },
    flagged: state.flagged.filter((entry) => entry !== field),
  };
}

/** A swatch count as typed, marked as edited. */
export function typeSwatch(state: PatternMakerState, which: "stitches" | "rows", text: string): PatternMakerState {
  return {
    ...state,
    swatch: { ...state.swatch, [which]: text },
    swatchEdited: state.swatchEdited.includes(which) ? state.swatchEdited : [...state.swatchEdited, which],
    flagged: state.flagged.filter((entry) => entry !== "gauge"),
  };
}

/** A field's current value for a warning's key: the typed inches (or years), else what the figure shows. */
const currentValue = (state: PatternMakerState, derived: Derivation, field: string) => {
  const typed = fieldValue(state, field);
  return Number.isFinite(typed) ? typed : derived.numbers[field];
};

/**
 * What keeping a warning remembers: its code with its fields and their
 * current values, or for the gauge the two swatch counts joined by x, so
 * that the warning comes back when one of them changes.
 */
export function warningKey(state: PatternMakerState, derived: Derivation, issue: DraftIssue): string {
  if (aboutGauge(issue)) return `${issue.code}|gauge=${state.swatch.stitches}x${state.swatch.rows}`;
  const values = issue.fields.map((field) => `${field}=${currentValue(state, derived, field)}`);
  return [issue.code, ...values].join("|");
}

export const keepWarning = (state: PatternMakerState, key: string): PatternMakerState =>
  state.kept.includes(key) ? state : { ...state, kept: [...state.kept, key] };

/** "Use {value} {unit}": the suggestion written in the current unit as the typed text of the warning's first field. */
export function applySuggestion(state: PatternMakerState, issue: DraftIssue): PatternMakerState {
  const field = issue.fields[0];
  if (issue.suggested === undefined || field === undefined) return state;
  const text = field === AGE_FIELD ? String(issue.suggested) : lengthText(issue.suggested, state.unit);
  return typeField(state, field, text);
}

/** The issues the step shows, and where. */
export interface ShownIssues {
  /** At most two errors, in the issue card. */
  readonly errors: readonly DraftIssue[];
  /** The swatch gauge error shown in the stitches panel, once a count was edited or the gauge flagged. */
  readonly gaugeError?: DraftIssue;
  /** The first warning not about the gauge and not kept, when no error is shown. */
  readonly warning?: DraftIssue;
  /** The warnings waiting after it. */
  readonly more: number;
  /** The gauge warning not kept, for the stitches panel. */
  readonly gaugeWarning?: DraftIssue;
}

/**
 * Where the step shows its issues: two errors at most (in swatch mode the
 * gauge's, other than an unchecked input, go to the stitches panel, and
 * only once a count was edited or the gauge flagged); without a shown
 * error the first warning that is not about the gauge and not kept.
 */
export function shownIssues(state: PatternMakerState, derived: Derivation): ShownIssues {
  const { errors, warnings } = derived.validation;
  const inStitches = (issue: DraftIssue) =>
    state.gaugeMode === "swatch" && aboutGauge(issue) && issue.code !== "unchecked";
  const gaugeShown = state.swatchEdited.length > 0 || state.flagged.includes("gauge");
  const shownErrors = errors.filter((issue) => !inStitches(issue)).slice(0, 2);
  const open = warnings.filter((issue) => !state.kept.includes(warningKey(state, derived, issue)));
  const bodyWarnings = open.filter((issue) => !aboutGauge(issue));
  const gaugeError = gaugeShown ? errors.find(inStitches) : undefined;
  const gaugeWarning = open.find(aboutGauge);
  const warning = shownErrors.length === 0 ? bodyWarnings[0] : undefined;
  return {
    errors: shownErrors,
    ...(gaugeError && { gaugeError }),
    ...(warning && { warning }),
    more: warning ? bodyWarnings.length - 1 : 0,
    ...(gaugeWarning && { gaugeWarning }),
  };
}

/** A field's marks: invalid when a shown error names it or it is flagged, warned when a warning names it. */
export function fieldMarks(state: PatternMakerState, derived: Derivation, shown: ShownIssues, field: string) {
  return {
    invalid: shown.errors.some((issue) => issue.fields.includes(field)) || state.flagged.includes(field),
    warned: derived.validation.warnings.some((issue) => issue.fields.includes(field)),
  };
}

/** The garment's word for its rows: rounds for hats and circular ponchos. */
export const linesWord = (record: GarmentScreenRecord): "rows" | "rounds" =>
  record.cardId === "hat" || record.style === "circular" ? "rounds" : "rows";

/** The swatch span: 4 inches, or 10.16 cm. */
export const spanVars = (unit: LengthUnit) => (unit === "cm" ? { n: "10.16", unit: "cm" } : { n: "4", unit: "in" });

/**
 * An issue's text: the gauge codes by their own wording with the garment's
 * word for rows and the span; the others are the engine's message with
 * rows or rounds in the garment's word, "4 in" as the span, and values
 * worked out from centimetres shown to 2 decimals.
 */
export function issueText(
  issue: DraftIssue,
  record: GarmentScreenRecord,
  unit: LengthUnit,
  t: (key: string, vars?: Record<string, string | number>) => string,
): string {
  const lines = linesWord(record);
  const span = t("pm.stitches.span", spanVars(unit));
  if (GAUGE_CODES.has(issue.code))
    return t(`pm.issue.${issue.code}`, { ...issue.params, lines: t(`pm.lines.${lines}`).toLowerCase(), span });
  return issue.message
    .replace(/\b(rows|rounds)\b/g, lines)
    .replace(/\b4 in\b/g, span)
    .replace(LONG_DECIMAL, (value) => String(Math.round(Number(value) * 100) / 100));
}

/** The size note: the long form, or the short one above 7 measurements. */
export function sizeNote(record: GarmentScreenRecord, engine: GarmentEngine, size: string, unit: LengthUnit) {
  let chest = NaN;
  try {
    chest = engine.prefill(size)[record.placeField];
  } catch {
    chest = NaN;
  }
  return {
    key: record.numbers.length > 7 ? "pm.size.noteShort" : "pm.size.note",
    value: Number.isFinite(chest) ? lengthText(chest, unit) : "",
    estimated: engine.estimatedSizes.includes(size),
  };
}

/** One press of a length adjuster: half an inch shorter or longer, within ±6 inches. */
export function adjustLength(state: PatternMakerState, adjuster: LengthAdjuster, direction: 1 | -1) {
  const key = adjuster.kind === "sleeve" ? "sleeveAdjust" : "lengthAdjust";
  return { ...state, [key]: stepLengthAdjust(state[key], direction) } satisfies PatternMakerState;
}

/** A text option as typed: upper-cased and cut to its maximum, kept as plain text. */
export function optionText(option: ScreenOption, text: string): string {
  const upper = [...text.toUpperCase()];
  return (option.maxLength === undefined ? upper : upper.slice(0, option.maxLength)).join("");
}

/** The options the step offers: toggles, texts, and choices with at least two values at the size. */
export const offeredOptions = (record: GarmentScreenRecord, size: string): ScreenOption[] =>
  (record.options ?? []).filter(
    (option) => option.kind !== "choice" || optionChoices(record, option.id, size).length >= 2,
  );

/** The bust note: bust short rows when the cup's difference is above the base cup's. */
export const bustNoteKey = (cup: string | undefined): string =>
  (CUP_DIFFERENCES[cup ?? BASE_CUP] ?? 0) > CUP_DIFFERENCES[BASE_CUP] ? "pm.bust.noteRows" : "pm.bust.noteBasic";

/** What the finished panel says without finished measurements. */
export const finishedEmptyKey = (state: PatternMakerState, derived: Derivation): string =>
  state.gaugeMode === "swatch" && derived.validation.errors.some((issue) => aboutGauge(issue))
    ? "pm.finish.emptySwatch"
    : "pm.finish.empty";

/**
 * The label-gauge numbers: the first finished value as it is, and as it
 * would come out at the label gauge (times the default stitches over 12),
 * rounded, in the unit.
 */
export function labelGaugeVars(first: number, defaultStitches: number, unit: LengthUnit) {
  const inUnit = unit === "cm" ? first * CM_PER_INCH : first;
  return {
    label: `${LABEL_GAUGE.stitches} × ${LABEL_GAUGE.rows}`,
    instead: String(Math.round(inUnit)),
    around: String(Math.round(inUnit * (defaultStitches / LABEL_GAUGE.stitches))),
    unit,
  };
}
