// The rules of moving through the steps: which errors block, when the
// failure panel stands in for a step, where "Check my measurements" leads,
// and each step's footer.
import type { DraftIssue } from "../../../garments";
import type { Derivation } from "./derive";
import type { PatternMakerState, PatternMakerStep } from "./types";

const aboutGauge = (issue: DraftIssue) => issue.fields.includes("gauge");

/**
 * The errors that keep the user on the measurements step: those not about
 * the gauge; and gauge errors when unchecked, in house mode, or in swatch
 * mode once a swatch count was typed or edited or the gauge is flagged.
 */
export function blockingErrors(state: PatternMakerState, errors: readonly DraftIssue[]): DraftIssue[] {
  const swatchTouched =
    state.swatchEdited.length > 0 ||
    state.swatch.stitches !== "" ||
    state.swatch.rows !== "" ||
    state.flagged.includes("gauge");
  return errors.filter(
    (error) => !aboutGauge(error) || error.code === "unchecked" || state.gaugeMode === "house" || swatchTouched,
  );
}

/**
 * Whether the failure panel stands in for the step: on the colour and
 * review steps, with errors, or without errors when the preview is stale,
 * the draft failed, or it has no yarn estimate.
 */
export function failureApplies(step: PatternMakerStep, derived: Derivation): boolean {
  if (step !== "colors" && step !== "review") return false;
  if (derived.validation.errors.length > 0) return true;
  return derived.stale || !derived.draft?.ok || derived.draft.yarn === null;
}

/** The construction choices, set on the colour step. */
const COLOUR_STEP_FIELDS = new Set([
  "backNeckBand",
  "separateCollarLining",
  "sleeveBackFaces",
  "childPocket",
  "smallPockets",
  "childClosure",
]);

/**
 * "Check my measurements": the failing fields (the errors', else the
 * draft's) are flagged, on the colour step when one of them is a
 * construction choice, else on the measurements step.
 */
export function checkMyMeasurements(state: PatternMakerState, derived: Derivation): PatternMakerState {
  const fromErrors = derived.validation.errors.flatMap((error) => error.fields);
  const fields = fromErrors.length > 0 ? fromErrors : derived.draft && !derived.draft.ok ? derived.draft.fields : [];
  const step = fields.some((field) => COLOUR_STEP_FIELDS.has(field)) ? "colors" : "measure";
  return { ...state, step, flagged: [...new Set(fields)] };
}

/** A footer's primary action: its wording, whether the step's rules let it be pressed, and what else holds it back. */
export interface FooterAction {
  readonly labelKey: string;
  readonly enabled: boolean;
  /** The wording of why it still cannot be pressed, shown beside it. */
  readonly reasonKey?: string;
}

export interface Footer {
  /** "Cancel" on the first step, else "Back" to the previous one. */
  readonly back: "cancel" | PatternMakerStep;
  readonly note: { readonly key: string; readonly vars?: Readonly<Record<string, string>> };
  readonly primary: FooterAction;
}

/** Why "Next: choose colors" waits: the colour and review steps are not in this build yet. */
export const NOT_BUILT_REASON = "pm.next.notBuilt";

/** The footer of the garment step: Cancel, its note, and "Next: your measurements" once the card can be drafted. */
export const garmentFooter = (cardAvailable: boolean): Footer => ({
  back: "cancel",
  note: { key: "pm.garment.note" },
  primary: { labelKey: "pm.next.measure", enabled: cardAvailable },
});

/** How the measurements step's note names the gauge: stitches per inch or per cm, to 1 decimal. */
function gaugeNote(state: PatternMakerState, houseStitchesPer4in: number, sizeName: string, fitName: string) {
  const per4 = state.gaugeMode === "swatch" ? Number(state.swatch.stitches.replace(",", ".")) : houseStitchesPer4in;
  const stitches = (per4 / (state.unit === "cm" ? 10.16 : 4)).toFixed(1);
  return {
    key: state.unit === "cm" ? "pm.measure.noteCm" : "pm.measure.noteIn",
    vars: { size: sizeName, fit: fitName.toLowerCase(), stitches },
  };
}

/**
 * The footer of the measurements step: Back to the garment; a note naming
 * the first blocking error's field, asking for the swatch counts, or
 * summing up the size, fit and gauge; and "Next: choose colors", which
 * cannot be pressed while the input settles, an error blocks or the
 * failure panel applies, and waits for the colour step of a later build.
 */
export function measureFooter(
  state: PatternMakerState,
  derived: Derivation,
  words: { readonly size: string; readonly fit: string; readonly houseStitchesPer4in: number },
): Footer {
  const blocking = blockingErrors(state, derived.validation.errors);
  const note =
    state.gaugeMode === "swatch" && derived.validation.errors.length > 0
      ? { key: "pm.measure.swatchNote" }
      : blocking.length > 0
        ? { key: "pm.measure.check", vars: { field: `pm.field.${blocking[0].fields[0]}` } }
        : gaugeNote(state, words.houseStitchesPer4in, words.size, words.fit);
  return {
    back: "garment",
    note,
    primary: {
      labelKey: "pm.next.colors",
      enabled: !derived.pending && blocking.length === 0 && !failureApplies("measure", derived),
      reasonKey: NOT_BUILT_REASON,
    },
  };
}
