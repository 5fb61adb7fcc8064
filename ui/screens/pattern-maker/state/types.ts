// The pattern maker's state: one record per open screen, replaced as a whole on every change.
import type { GarmentColorChoice, OptionValue } from "../../../garments";

/** The steps, in their order. */
export type PatternMakerStep = "garment" | "measure" | "colors" | "review";

export type LengthUnit = "in" | "cm";

/** The exact inches behind a text written when the unit was switched. */
export interface ExactLength {
  readonly unit: LengthUnit;
  readonly text: string;
  readonly inches: number;
}

export interface PatternMakerState {
  readonly step: PatternMakerStep;
  readonly cardId: string | null;
  readonly engineId: string;
  readonly size: string;
  readonly unit: LengthUnit;
  /** Measurement or length field → text as typed; only the fields the user touched. */
  readonly typed: Readonly<Record<string, string>>;
  readonly exact: Readonly<Record<string, ExactLength>>;
  readonly fit: string;
  readonly stitch: string;
  readonly gaugeMode: "house" | "swatch";
  /** Counts in 4 inches (or 10 cm), as typed. */
  readonly swatch: { readonly stitches: string; readonly rows: string };
  readonly swatchEdited: readonly ("stitches" | "rows")[];
  readonly lengthAdjust: number;
  readonly sleeveAdjust: number;
  /** The garment's own options and the construction choices, by id. */
  readonly options: Readonly<Record<string, OptionValue>>;
  readonly separateRightSleeve: boolean;
  readonly colors: Readonly<Record<string, GarmentColorChoice>>;
  readonly view: "front" | "back";
  readonly part: string;
  readonly stripe: number;
  /** Keys of the warnings the user chose to keep. */
  readonly kept: readonly string[];
  /** The number of the measurement in focus. */
  readonly selected: number | null;
  /** Fields shown as needing attention. */
  readonly flagged: readonly string[];
  /** "A" to "D" for garments with bust shaping. */
  readonly cup?: string;
}
