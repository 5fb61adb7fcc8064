// Making and changing the pattern maker's state: the initial state of an
// engine, the state the screen opens with, the garment's default colours,
// switching garments and changing the size.
import {
  cardRecords,
  defaultEngine,
  findGarmentEngine,
  GARMENT_CARDS,
  isEngineOffered,
  screenRecord,
  type GarmentColorChoice,
  type GarmentEngine,
} from "../../../garments";
import { parseHex } from "../../../document";
import type { YarnLibrary } from "../../../document/yarn-library";
import { nearestLibraryShades } from "../../../yarn";
import type { PatternMakerState } from "./types";

/** The yarn line a garment's colours start from. */
export const DEFAULT_YARN_LINE = "red-heart-super-saver";

const classicOr = (engine: GarmentEngine, size: string) => {
  const fits = engine.fits.filter((fit) => fit.available && (!fit.easeBySize || size in fit.easeBySize));
  return fits.find((fit) => fit.id === "classic")?.id ?? fits[0]?.id ?? "classic";
};

const firstStitch = (engine: GarmentEngine) => engine.stitches.find((stitch) => stitch.available)?.id ?? "sc";

const sizeOf = (engine: GarmentEngine, size?: string) =>
  size !== undefined && engine.sizes.includes(size) ? size : engine.sizes.includes("M") ? "M" : engine.sizes[0];

/** A fit offered at a size. */
const fitAvailable = (engine: GarmentEngine, fitId: string, size: string) =>
  engine.fits.some((fit) => fit.id === fitId && fit.available && (!fit.easeBySize || size in fit.easeBySize));

/** The state an engine starts in, with the extra fields laid over it. */
export function initialState(engine: GarmentEngine, extra: Partial<PatternMakerState> = {}): PatternMakerState {
  const size = sizeOf(engine);
  return {
    step: "garment",
    cardId: null,
    engineId: engine.id,
    size,
    unit: "in",
    typed: {},
    exact: {},
    fit: classicOr(engine, size),
    stitch: firstStitch(engine),
    gaugeMode: "house",
    swatch: { stitches: "", rows: "" },
    swatchEdited: [],
    lengthAdjust: 0,
    sleeveAdjust: 0,
    options: {},
    separateRightSleeve: false,
    colors: {},
    view: "front",
    part: "body",
    stripe: 0,
    kept: [],
    selected: null,
    flagged: [],
    ...extra,
  };
}

/**
 * A garment's default colours: for every section with a default, the
 * nearest shade of the default yarn line, of that line's weight, in the
 * library; when the library has no such line, the section's own default.
 */
export function defaultColours(engine: GarmentEngine, library: YarnLibrary): Record<string, GarmentColorChoice> {
  const line = library.lines.find((entry) => entry.id === DEFAULT_YARN_LINE);
  const colours: Record<string, GarmentColorChoice> = {};
  for (const section of engine.sections) {
    if (!section.default) continue;
    const shade =
      line &&
      nearestLibraryShades(parseHex(section.default.hex), library, {
        weight: line.weight,
        lineId: line.id,
        count: 1,
      })[0]?.item.shade;
    colours[section.id] =
      line && shade?.hex
        ? {
            name: shade.name,
            hex: shade.hex,
            yarn: {
              brand: line.brand,
              line: line.line,
              colorName: shade.name,
              colorCode: shade.code,
              weight: String(line.weight),
              lineId: line.id,
              ...(line.yards !== undefined && { yardsPerSkein: line.yards }),
              ...(line.grams !== undefined && { gramsPerSkein: line.grams }),
            },
          }
        : { ...section.default };
  }
  return colours;
}

/** What a garment switch carries over. */
export interface SwitchOptions {
  readonly hasCups: boolean;
  /** The new garment's default colours. */
  readonly defaults: Readonly<Record<string, GarmentColorChoice>>;
  /** Keep the current choices for the sections the new garment also has. */
  readonly keepColours: boolean;
}

/**
 * The state on another engine: its default colours (with the current
 * choices laid over them when kept), the size, fit and stitch kept where
 * the engine offers them, and everything typed, chosen or flagged for the
 * old garment cleared.
 */
export function switchGarment(state: PatternMakerState, engine: GarmentEngine, options: SwitchOptions) {
  const sections = new Set(engine.sections.map((section) => section.id));
  const colors = { ...options.defaults };
  if (options.keepColours)
    for (const [id, colour] of Object.entries(state.colors)) if (sections.has(id)) colors[id] = colour;
  const size = sizeOf(engine, state.size);
  const { cup, ...rest } = state;
  return {
    ...rest,
    cardId: screenRecord(engine.id)?.cardId ?? state.cardId,
    engineId: engine.id,
    size,
    fit: fitAvailable(engine, state.fit, size) ? state.fit : classicOr(engine, size),
    stitch: engine.stitches.some((stitch) => stitch.id === state.stitch && stitch.available)
      ? state.stitch
      : firstStitch(engine),
    colors,
    options: {},
    separateRightSleeve: false,
    typed: {},
    exact: {},
    kept: [],
    flagged: [],
    selected: null,
    lengthAdjust: 0,
    sleeveAdjust: 0,
    part: "body",
    stripe: 0,
    view: "front",
    ...(options.hasCups && { cup: cup ?? "B" }),
  } satisfies PatternMakerState;
}

/** A change that reset what the user typed: the toast's wording and the state Undo brings back. */
export interface ResetNotice {
  readonly key: string;
  readonly vars: Readonly<Record<string, string>>;
  readonly undo: PatternMakerState;
}

export interface Changed {
  readonly state: PatternMakerState;
  readonly reset?: ResetNotice;
}

const hasTyped = (state: PatternMakerState) => Object.keys(state.typed).length > 0;

/** Changes the engine through `switchGarment`, taking its default colours from the library. */
function toEngine(state: PatternMakerState, engineId: string, library: YarnLibrary, keepColours: boolean) {
  const engine = findGarmentEngine(engineId)!;
  return switchGarment(state, engine, {
    hasCups: (screenRecord(engineId)?.cups?.length ?? 0) > 0,
    defaults: defaultColours(engine, library),
    keepColours,
  });
}

/** Another card, on its preferred engine; the colours start again. A card without engines changes nothing. */
export function pickCard(state: PatternMakerState, cardId: string, library: YarnLibrary): PatternMakerState {
  const engineId = defaultEngine(cardId);
  if (!engineId) return state;
  return { ...toEngine(state, engineId, library, false), cardId };
}

/**
 * Another audience of the chosen card (its style kept where offered): the
 * colours stay; typed values and length adjustments are reset, and when
 * there were any the user is told, with Undo.
 */
export function pickAudience(
  state: PatternMakerState,
  engineId: string,
  audienceName: string,
  library: YarnLibrary,
): Changed {
  if (engineId === state.engineId) return { state };
  const next = toEngine(state, engineId, library, true);
  const hadValues = hasTyped(state) || state.lengthAdjust !== 0 || state.sleeveAdjust !== 0;
  return hadValues
    ? { state: next, reset: { key: "pm.reset.audience", vars: { audience: audienceName }, undo: state } }
    : { state: next };
}

const fieldsOf = (engineId: string) =>
  (screenRecord(engineId)?.numbers ?? [])
    .map((number) => number.field)
    .sort()
    .join(" ");

/**
 * Another style of the chosen card: the colours stay, and when the size
 * stays and the new engine asks for the same measurements, so do the typed
 * and exact values and the kept warnings.
 */
export function pickStyle(state: PatternMakerState, engineId: string, library: YarnLibrary): PatternMakerState {
  if (engineId === state.engineId) return state;
  const next = toEngine(state, engineId, library, true);
  return next.size === state.size && fieldsOf(engineId) === fieldsOf(state.engineId)
    ? { ...next, typed: state.typed, exact: state.exact, kept: state.kept }
    : next;
}

/**
 * Another size: the fit is chosen again when the size does not offer it;
 * typed and exact values, kept warnings and the selected number are
 * cleared, and when values were typed the user is told, with Undo.
 */
export function changeSize(state: PatternMakerState, size: string, sizeName: string): Changed {
  const engine = findGarmentEngine(state.engineId);
  if (!engine || size === state.size || !engine.sizes.includes(size)) return { state };
  const next: PatternMakerState = {
    ...state,
    size,
    fit: fitAvailable(engine, state.fit, size) ? state.fit : classicOr(engine, size),
    typed: {},
    exact: {},
    kept: [],
    selected: null,
  };
  return hasTyped(state)
    ? { state: next, reset: { key: "pm.reset.size", vars: { size: sizeName }, undo: state } }
    : { state: next };
}

/**
 * The state the screen opens with: the state it had when last open in this
 * run, back on the garment step with nothing flagged, while its engine is
 * still offered; else the initial state of the first card with an offered
 * engine, on that card's preferred engine, with its default colours, the
 * editor's units and a B cup for garments with cups.
 */
export function openingState(
  remembered: PatternMakerState | null,
  units: "imperial" | "metric",
  library: YarnLibrary,
): PatternMakerState | null {
  if (remembered && isEngineOffered(remembered.engineId)) return { ...remembered, step: "garment", flagged: [] };
  const engineId = GARMENT_CARDS.map((card) => defaultEngine(card.id)).find((id) => id !== undefined);
  if (!engineId) return null;
  const engine = findGarmentEngine(engineId)!;
  const cups = (screenRecord(engineId)?.cups?.length ?? 0) > 0;
  return initialState(engine, {
    colors: defaultColours(engine, library),
    unit: units === "metric" ? "cm" : "in",
    ...(cups && { cup: "B" }),
  });
}

/** Whether a card can be picked: one of its audiences has an offered engine. */
export const cardAvailable = (cardId: string): boolean => cardRecords(cardId).length > 0;
