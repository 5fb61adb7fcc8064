// The live derivation: what the screen shows of the state, recomputed on
// every change: the checks, the preview's geometry and colours, the finished
// measurements, the figure's numbers and, on the colour and review steps,
// the draft and its yarn.
import {
  applyGarmentOptions,
  DraftError,
  englishGarmentWording,
  estimateGarmentYarn,
  sectionColor,
  splitRightSleeve,
  type DraftIssue,
  type DraftValidation,
  type GarmentDraft,
  type GarmentEngine,
  type GarmentInput,
  type GarmentScreenRecord,
  type GarmentSection,
  type GarmentYarnEstimate,
  type LayersGeometry,
} from "../../../garments";
import { parseHex, rgbToHex } from "../../../document";
import type { PatternMakerState } from "./types";

/** The one error of an input the engine could not check. */
export const UNCHECKED: DraftIssue = Object.freeze({
  severity: "error",
  code: "unchecked",
  fields: ["gauge"],
  params: {},
  message: "We couldn't check these numbers. Check your gauge and lengths.",
});

/** What a draft that failed for no reason of its own says. */
export const DRAFT_FAILED =
  "We couldn't make a pattern from these choices. Go back to your measurements, check your gauge and lengths, then try again.";

/** The last geometry that could be made, per engine and view, shown while a new one cannot be. */
export class GeometryMemory {
  private readonly last = new Map<string, LayersGeometry>();
  get(engineId: string, view: string): LayersGeometry | undefined {
    return this.last.get(`${engineId}\u0000${view}`);
  }
  set(engineId: string, view: string, geometry: LayersGeometry): void {
    this.last.set(`${engineId}\u0000${view}`, geometry);
  }
}

export type DraftOutcome =
  | { readonly ok: true; readonly draft: GarmentDraft; readonly yarn: GarmentYarnEstimate | null }
  | { readonly ok: false; readonly fields: readonly string[]; readonly message: string };

export interface Derivation {
  /** The input checked: the state's, or for the lounge pants while typing, the one before the pause. */
  readonly input: GarmentInput;
  readonly pending: boolean;
  readonly validation: DraftValidation;
  /** The preview's geometry by view: the current one, else the last good one. */
  readonly geometry: { readonly front?: LayersGeometry; readonly back?: LayersGeometry };
  /** No current front geometry: what the preview shows is old. */
  readonly stale: boolean;
  readonly finished: Readonly<Record<string, number>> | null;
  /** The preview's colour of every section, as #rrggbb. */
  readonly colours: Readonly<Record<string, string>>;
  /** The numbers the measuring figure shows, by field. */
  readonly numbers: Readonly<Record<string, number>>;
  /** The draft, on the colour and review steps without errors. */
  readonly draft: DraftOutcome | null;
}

/** The sections the construction choices add, each with the section whose colour it falls back to. */
const EXTRA_SECTIONS: readonly GarmentSection[] = [
  { id: "sleeves_right", fallback: "sleeves" },
  { id: "sleeves_back", fallback: "sleeves" },
  { id: "sleeves_right_back", fallback: "sleeves_right" },
  { id: "collar_lining", fallback: "collar" },
  { id: "back_neck_band", fallback: "collar" },
];

/** A colour as #rrggbb, or undefined when it is not one. */
function hexOf(text: string): string | undefined {
  try {
    return rgbToHex(parseHex(text));
  } catch {
    return undefined;
  }
}

/** Every section's preview colour through the fallbacks; a section without one is left to the preview's own. */
export function previewColours(
  sections: readonly GarmentSection[],
  choices: PatternMakerState["colors"],
): Record<string, string> {
  const all = [...sections, ...EXTRA_SECTIONS.filter((extra) => !sections.some((s) => s.id === extra.id))];
  const colours: Record<string, string> = {};
  for (const section of all) {
    try {
      const hex = hexOf(sectionColor(section.id, all, choices).hex);
      if (hex) colours[section.id] = hex;
    } catch (error) {
      if (!(error instanceof DraftError)) throw error;
    }
  }
  return colours;
}

function validated(engine: GarmentEngine, input: GarmentInput): DraftValidation {
  try {
    return engine.validate(input);
  } catch {
    return { errors: [UNCHECKED], warnings: [] };
  }
}

function drafted(engine: GarmentEngine, input: GarmentInput, state: PatternMakerState): DraftOutcome {
  let draft: GarmentDraft;
  try {
    const worn = splitRightSleeve(engine.draft(input), input.separateRightSleeve === true);
    draft = applyGarmentOptions(worn, input, englishGarmentWording);
  } catch (error) {
    return error instanceof DraftError
      ? { ok: false, fields: error.fields, message: error.message }
      : { ok: false, fields: [], message: DRAFT_FAILED };
  }
  let yarn: GarmentYarnEstimate | null = null;
  try {
    yarn = estimateGarmentYarn(draft, state.colors);
  } catch {
    yarn = null;
  }
  return { ok: true, draft, yarn };
}

/** The figure's numbers: the size's body measurements with the typed values above 0 laid over them. */
function figureNumbers(engine: GarmentEngine, state: PatternMakerState, input: GarmentInput): Record<string, number> {
  let prefilled: Record<string, number> = {};
  try {
    prefilled = engine.prefill(state.size);
  } catch {
    prefilled = {};
  }
  const typed = Object.entries(input.measurements ?? {}).filter(([, value]) => value > 0);
  return { ...prefilled, ...Object.fromEntries(typed) };
}

/**
 * The derivation of a state for its engine and screen record. `checked` is
 * the input to check (the state's own unless typing is still settling,
 * `pending`); `memory` keeps the last good geometry between calls.
 */
export function derive(
  state: PatternMakerState,
  engine: GarmentEngine,
  record: GarmentScreenRecord,
  checked: { readonly input: GarmentInput; readonly pending: boolean },
  memory: GeometryMemory,
): Derivation {
  const { input } = checked;
  const validation = validated(engine, input);
  const clean = validation.errors.length === 0;
  const views = state.view === "back" && record.views.includes("back") ? (["front", "back"] as const) : ["front"];
  const current: { front?: LayersGeometry; back?: LayersGeometry } = {};
  const shown: { front?: LayersGeometry; back?: LayersGeometry } = {};
  for (const view of views as readonly ("front" | "back")[]) {
    if (clean && record.geometry) {
      try {
        current[view] = record.geometry(input, view);
        memory.set(engine.id, view, current[view]);
      } catch {
        current[view] = undefined;
      }
    }
    shown[view] = current[view] ?? memory.get(engine.id, view);
  }
  let finished: Record<string, number> | null = null;
  if (current.front) {
    try {
      finished = engine.finishedMeasurements(input);
    } catch {
      finished = null;
    }
  }
  return {
    input,
    pending: checked.pending,
    validation,
    geometry: shown,
    stale: !current.front,
    finished,
    colours: previewColours(engine.sections, state.colors),
    numbers: figureNumbers(engine, state, input),
    draft: (state.step === "colors" || state.step === "review") && clean ? drafted(engine, input, state) : null,
  };
}
