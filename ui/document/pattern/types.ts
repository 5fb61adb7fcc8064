import type { Craft, GridOffset, Rgb } from "../../base/vocabulary";

declare const paletteKeyBrand: unique symbol;

/**
 * A palette key: 1..65535 names a palette entry; 0 (`EMPTY_KEY`) in a cell
 * means an empty cell. Branded so that keys and cell indices cannot be mixed.
 */
export type PaletteKey = number & { readonly [paletteKeyBrand]: true };

export const EMPTY_KEY = 0 as PaletteKey;

export function isPaletteKeyValue(value: unknown): value is PaletteKey {
  return typeof value === "number" && Number.isInteger(value) && value >= 1 && value <= 65535;
}

/** Brands a number read from a cell array or a stored record; throws a RangeError outside 0..65535. */
export function paletteKey(value: number): PaletteKey {
  if (!(Number.isInteger(value) && value >= 0 && value <= 65535)) {
    throw new RangeError(`Not a palette key: ${value}`);
  }
  return value as PaletteKey;
}

export type Units = "imperial" | "metric";

export interface PatternMeta {
  readonly title: string;
  readonly designer: string;
  readonly copyright: string;
  /** At most 262,144 characters. */
  readonly notes: string;
  readonly hook?: string;
  readonly notions?: string;
  /** ISO 8601 date-time. */
  readonly createdAt: string;
  readonly updatedAt: string;
  /** Further keys are carried unchanged. */
  readonly [key: string]: unknown;
}

export interface Grid {
  readonly cols: number;
  readonly rows: number;
  /** Width of one cell divided by its height. */
  readonly cellAspect: number;
  readonly offset?: GridOffset;
}

export interface Gauge {
  readonly stitchesPer4in: number;
  readonly rowsPer4in: number;
  readonly cellStitches: number;
  readonly cellRows: number;
  readonly yardsPerCell?: number;
  readonly wastePercent?: number;
}

export interface Fabric {
  readonly count: number;
  readonly color: Rgb;
}

export interface ThreadRef {
  readonly brand: string;
  readonly code: string;
  readonly name: string;
}

/** Yarn fields of a palette entry; their meaning belongs to the yarn tools. */
export interface YarnInfo {
  readonly brand?: string;
  readonly line?: string;
  readonly colorName?: string;
  readonly colorCode?: string;
  readonly weight?: string;
  readonly fiber?: string;
  readonly yardsPerSkein?: number;
  readonly gramsPerSkein?: number;
  readonly skeinsNeeded?: number;
  /** True when the user typed `skeinsNeeded`. */
  readonly skeinsNeededOverride?: boolean;
  readonly hook?: string;
  readonly note?: string;
  readonly shopUrl?: string;
  readonly lots?: unknown;
  readonly lineId?: string;
  readonly strands?: number;
  readonly beadSize?: string;
  readonly beadFinish?: string;
}

export interface PaletteEntry {
  readonly key: PaletteKey;
  readonly name: string;
  /** True when the name was made from the colour. */
  readonly nameAuto?: boolean;
  /** Letter code used by letter naming. */
  readonly abbrev: string;
  readonly rgb: Rgb;
  readonly variegated?: readonly Rgb[];
  /** Id of a chart symbol, or empty. */
  readonly symbolId: string;
  readonly thread?: ThreadRef;
  readonly yarn?: YarnInfo;
  readonly substitutes?: readonly YarnInfo[];
  readonly printSymbolColor?: Rgb;
  /** Display order, lower first. */
  readonly order: number;
}

export type StartCorner = "bottomRight" | "bottomLeft" | "topRight" | "topLeft";
export type RowOrder = "alternating" | "leftToRight" | "rightToLeft";
export type RowNumbering = "bottomUp" | "topDown";

/** The written-instruction format record; shaped by the instructions subsystem. */
export interface InstructionFormat {
  readonly preset?: string;
  readonly [key: string]: unknown;
}

export interface InstructionSettings {
  readonly startCorner: StartCorner;
  readonly leftHanded: boolean;
  readonly rowOrder: RowOrder;
  readonly rowNumbering: RowNumbering;
  readonly colorNaming: "letters" | "names" | "full";
  readonly terms: "US" | "UK";
  readonly c2cTile: "dc" | "hdc" | "sc";
  readonly rowStitch?: "sc" | "hdc" | "dc" | "tr";
  readonly knitConstruction?: "flat" | "inTheRound";
  readonly workDirection?: "rows" | "sideToSide";
  readonly stitchesTurned?: boolean;
  readonly format?: InstructionFormat;
}

/**
 * Feature records keyed by "marrowlace." and the feature's name. The map is
 * changed in place, but only through document edits; while a chart is open
 * some entries are live views of decoded records.
 */
export type Extensions = Record<string, unknown>;

/**
 * The chart record. Fields are in stored key order. Cells are 16-bit palette
 * keys, row-major, row 0 at the top: cell (col, row) is at row × cols + col.
 */
export interface Pattern {
  readonly formatVersion: number;
  readonly id: string;
  readonly meta: PatternMeta;
  readonly craft: Craft;
  readonly grid: Grid;
  readonly gauge?: Gauge;
  readonly fabric?: Fabric;
  readonly palette: readonly PaletteEntry[];
  readonly cells: Uint16Array;
  readonly instructions: InstructionSettings;
  readonly units: Units;
  readonly extensions: Extensions;
}

/** The top-level members of a chart record, in stored order. */
export const PATTERN_FIELDS = [
  "formatVersion",
  "id",
  "meta",
  "craft",
  "grid",
  "gauge",
  "fabric",
  "palette",
  "cells",
  "instructions",
  "units",
  "extensions",
] as const satisfies readonly (keyof Pattern)[];

export type PatternField = (typeof PATTERN_FIELDS)[number];

/** Cells as chart tools and workers take them. */
export interface CellGrid {
  readonly cols: number;
  readonly rows: number;
  readonly cells: Uint16Array;
}
