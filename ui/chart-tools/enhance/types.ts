import type { Craft, GridOffset, Rgb } from "../../base/vocabulary";
import type { StartCorner } from "../../document";
import type { ChartMetrics } from "./metrics";
import type { EnhanceSettings } from "./settings";

export interface EnhancePaletteEntry {
  readonly key: number;
  readonly rgb: Rgb;
  readonly order: number;
  /** Only where the entry's yarn gives a number above 0. */
  readonly yardsPerSkein?: number;
}

export interface EnhanceInput {
  readonly grid: { readonly cols: number; readonly rows: number; readonly cells: Uint16Array };
  readonly palette: readonly EnhancePaletteEntry[];
  readonly settings: EnhanceSettings;
  readonly yardsPerCell?: number;
  readonly wastePercent?: number;
  /** One byte per cell, 1 = must not change; null for none. */
  readonly locked: Uint8Array | null;
  /** A selection limits the run. */
  readonly scoped: boolean;
  readonly craft?: Craft;
  readonly startCorner?: StartCorner;
  readonly offset?: GridOffset;
  readonly backgroundKey?: number;
  /** Colours the colour passes must keep (other layers show them). */
  readonly keepColorKeys?: readonly number[];
}

export interface EnhanceChange {
  readonly index: number;
  readonly from: number;
  readonly to: number;
}

export interface EnhancePlace {
  /** Ascending indices of its flagged cells (a typed array, so the worker hands it over without copying). */
  readonly cells: Uint32Array;
  readonly col: number;
  readonly row: number;
  readonly cols: number;
  readonly rows: number;
  readonly kind: "weld" | "split";
}

/**
 * A plan's places as one flat table: place n is `kinds[n]` (0 weld, 1 split),
 * its box at `rects[4n..4n+3]` (col, row, cols, rows) and its cells
 * `cells[starts[n]..starts[n + 1])`. A big plan has thousands of places; as
 * a table they cross from the worker as four buffers and cost no object
 * each on the interface thread, which reads a place when it shows it.
 */
export interface EnhancePlaceTable {
  readonly count: number;
  readonly kinds: Uint8Array;
  readonly rects: Uint32Array;
  /** `count + 1` offsets into `cells`. */
  readonly starts: Uint32Array;
  readonly cells: Uint32Array;
}

export interface EnhanceRetirement {
  readonly key: number;
  readonly into: number;
  readonly cells: number;
  readonly yards: number;
  readonly skeinFraction: number;
  readonly deltaE: number;
}

export interface EnhanceMerge {
  readonly key: number;
  readonly into: number;
  readonly deltaE: number;
  readonly cells: number;
}

export type ColorPassSkipped = "scoped" | "noSwatch" | "noSkeinSizes" | null;

export interface EnhancePlan {
  readonly changes: readonly EnhanceChange[];
  /** The cells with the plan made: the planner's own copy, never the input's. */
  readonly cells: Uint16Array;
  readonly cellsTidied: number;
  readonly cellsRecolored: number;
  readonly places: readonly EnhancePlace[];
  readonly flagged: number;
  readonly retirements: readonly EnhanceRetirement[];
  readonly merges: readonly EnhanceMerge[];
  readonly colorPassSkipped: ColorPassSkipped;
  readonly before: ChartMetrics;
  readonly after: ChartMetrics;
  readonly hitBudget: boolean;
}
