// The drafting input of the state: what the engine is asked to draft.
import { optionChoices, type GarmentInput, type GarmentScreenRecord, type OptionValue } from "../../../garments";
import { fieldValue, parseLength } from "./lengths";
import type { PatternMakerState } from "./types";

/** Typed fields that belong to a construction choice, not to the body. */
const CONSTRUCTION_FIELDS = ["backNeckBandHeight", "childSnapDiameter", "childSnapSpacing"];

/** The construction choices passed on when switched on. */
const CONSTRUCTION_TOGGLES = ["sleeveBackFaces", "separateCollarLining", "smallPockets"] as const;

/** An option's value: the state's when valid for the size, else its initial value. */
export function optionValue(state: PatternMakerState, record: GarmentScreenRecord, id: string): OptionValue {
  const option = record.options!.find((entry) => entry.id === id)!;
  const value = state.options[id];
  const valid =
    option.kind === "text"
      ? typeof value === "string"
      : option.kind === "toggle"
        ? typeof value === "boolean"
        : value !== undefined && optionChoices(record, id, state.size).includes(value);
  if (valid) return value;
  return typeof option.initial === "function" ? option.initial(state.size) : option.initial;
}

/** The engine input of the state, for the engine of the screen record. */
export function garmentInput(state: PatternMakerState, record: GarmentScreenRecord): GarmentInput {
  const measurements: Record<string, number> = {};
  for (const field of Object.keys(state.typed)) {
    if (CONSTRUCTION_FIELDS.includes(field)) continue;
    const value = fieldValue(state, field);
    if (Number.isFinite(value)) measurements[field] = value;
  }
  const input: Record<string, unknown> = { size: state.size, fit: state.fit, stitch: state.stitch, measurements };

  for (const option of record.options ?? []) {
    const value = optionValue(state, record, option.id);
    if (option.unset === undefined || value !== option.unset) input[option.id] = value;
  }
  if (state.engineId.startsWith("varsity-jacket-")) input.finishedPreview = 2;
  if (state.engineId.startsWith("fit-flare-dress-")) input.dressRevision = 2;

  if (state.separateRightSleeve) input.separateRightSleeve = true;
  for (const id of CONSTRUCTION_TOGGLES) if (state.options[id] === true) input[id] = true;
  if (state.options.backNeckBand === true) input.backNeckBand = { height: fieldValue(state, "backNeckBandHeight") };
  const closure = Object.fromEntries(
    [
      ["count", typeof state.options.childClosureCount === "number" ? state.options.childClosureCount : NaN],
      ["snapDiameter", fieldValue(state, "childSnapDiameter")],
      ["minSpacing", fieldValue(state, "childSnapSpacing")],
    ].filter(([, value]) => Number.isFinite(value)),
  );
  if (Object.keys(closure).length > 0) input.childClosure = closure;

  if (state.cup !== undefined) input.cup = state.cup;
  if (state.lengthAdjust !== 0) input.lengthAdjust = state.lengthAdjust;
  if (state.sleeveAdjust !== 0) input.sleeveAdjust = state.sleeveAdjust;
  if (state.gaugeMode === "swatch")
    input.gauge = { stitchesPer4in: parseLength(state.swatch.stitches), rowsPer4in: parseLength(state.swatch.rows) };
  return input as unknown as GarmentInput;
}
