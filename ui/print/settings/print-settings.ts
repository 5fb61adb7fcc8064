import type { Craft } from "../../base/vocabulary";
import { defaultCellMm, defaultPaper, PRINT_LIMITS, type Margin, type Orientation, type Paper } from "./geometry";

export type ChartMode = "blocks" | "symbols" | "blocksSymbols";
export type Sizing = "cell" | "fitPage" | "perPage";
export type NoStitchStyle = "shaded" | "blank";

/** Which sections a pattern document holds. */
export interface PrintSections {
  readonly cover: boolean;
  readonly notes: boolean;
  readonly materials: boolean;
  readonly chart: boolean;
  readonly instructions: boolean;
  readonly terms: boolean;
}

/** Every section off: a document made for one section switches that one on. */
export const noSections: PrintSections = Object.freeze({
  cover: false,
  notes: false,
  materials: false,
  chart: false,
  instructions: false,
  terms: false,
});

/** How a chart prints: the `marrowlace.print` record, stored and normalised in the same shape. */
export interface PrintSettings {
  readonly version: 1;
  readonly paper: Paper;
  readonly orientation: Orientation;
  readonly margin: Margin;
  readonly mode: ChartMode;
  readonly sizing: Sizing;
  /** Printed cell side in millimetres for sizing "cell". */
  readonly cellMm: number;
  /** Columns across a page for sizing "perPage". */
  readonly colsPerPage: number;
  /** Rows and columns repeated on neighbouring sheets. */
  readonly overlap: number;
  readonly sections: PrintSections;
  readonly pageMap: boolean;
  /** Chart pages fill the page, without the page header; absent on garment pieces that never chose. */
  readonly fillChartPages?: boolean;
  /** Present only when stored as a boolean. */
  readonly includeMakingEssentials?: boolean;
  readonly keyOnChartPages: boolean;
  readonly bwSheet: boolean;
  readonly noStitch: NoStitchStyle;
  readonly pieceNames: boolean;
  readonly dyeLots: boolean;
  /** "active", "all" or one colourway's id. */
  readonly colorwayId: string;
}

const SECTION_KEYS = ["cover", "notes", "materials", "chart", "instructions", "terms"] as const;
const ALLOWED = {
  paper: ["letter", "a4"],
  orientation: ["portrait", "landscape"],
  margin: ["narrow", "normal", "wide"],
  sizing: ["cell", "fitPage", "perPage"],
  noStitch: ["shaded", "blank"],
  mode: ["blocks", "symbols", "blocksSymbols"],
} as const;
const FLAGS = ["pageMap", "keyOnChartPages", "bwSheet", "pieceNames", "dyeLots"] as const;
const MAX_COLORWAY_ID = 80;

/** The settings a chart prints with before it stores its own; locale "en-US" and craft "graphghan" unless given. */
export function defaultPrintSettings(locale = "en-US", craft: Craft = "graphghan"): PrintSettings {
  return {
    version: 1,
    paper: defaultPaper(locale),
    orientation: "portrait",
    margin: "normal",
    mode: craft === "crossStitch" ? "blocksSymbols" : "blocks",
    sizing: "cell",
    cellMm: defaultCellMm(craft),
    colsPerPage: 50,
    overlap: 2,
    sections: { cover: true, notes: true, materials: true, chart: true, instructions: true, terms: true },
    pageMap: true,
    fillChartPages: true,
    keyOnChartPages: false,
    bwSheet: false,
    noStitch: "shaded",
    pieceNames: true,
    dyeLots: true,
    colorwayId: "active",
  };
}

type Loose = Readonly<Record<string, unknown>>;

const isObject = (v: unknown): v is Loose => typeof v === "object" && v !== null && !Array.isArray(v);

function oneOf<T extends string>(value: unknown, allowed: readonly T[], fallback: T): T {
  return allowed.includes(value as T) ? (value as T) : fallback;
}

function bool(value: unknown, fallback: boolean): boolean {
  return typeof value === "boolean" ? value : fallback;
}

function clampNumber(
  value: unknown,
  fallback: number,
  limits: { readonly min: number; readonly max: number },
  whole: boolean,
): number {
  if (typeof value !== "number" || !Number.isFinite(value)) return fallback;
  const v = whole ? Math.round(value) : value;
  return Math.min(limits.max, Math.max(limits.min, v));
}

/**
 * Reads any stored value as print settings; never fails. Unknown or broken
 * fields take the defaults, numbers are clamped into their limits (column
 * and overlap counts rounded first), and fields this version does not know
 * are dropped.
 */
export function normalisePrintSettings(
  value: unknown,
  defaults: PrintSettings = defaultPrintSettings(),
): PrintSettings {
  if (!isObject(value)) return structuredClone(defaults);
  const stored = isObject(value.sections) ? value.sections : {};
  const sections = Object.fromEntries(
    SECTION_KEYS.map((key) => {
      const fallback = (defaults.sections as Partial<PrintSections>)[key] ?? (key === "notes" ? true : false);
      // "materials" was stored as "key" before it named the whole materials section.
      const stand = key === "materials" ? bool(stored.key, fallback) : fallback;
      return [key, bool(stored[key], stand)];
    }),
  ) as unknown as PrintSections;

  // Records written before chart pages could fill the page kept "blocksSymbols" as a mere default.
  const legacyMode = !("fillChartPages" in value) && value.mode === "blocksSymbols";
  const out: Record<string, unknown> = {
    version: 1,
    paper: oneOf(value.paper, ALLOWED.paper, defaults.paper),
    orientation: oneOf(value.orientation, ALLOWED.orientation, defaults.orientation),
    margin: oneOf(value.margin, ALLOWED.margin, defaults.margin),
    mode: legacyMode ? defaults.mode : oneOf(value.mode, ALLOWED.mode, defaults.mode),
    sizing: oneOf(value.sizing, ALLOWED.sizing, defaults.sizing),
    cellMm: clampNumber(value.cellMm, defaults.cellMm, PRINT_LIMITS.cellMm, false),
    colsPerPage: clampNumber(value.colsPerPage, defaults.colsPerPage, PRINT_LIMITS.colsPerPage, true),
    overlap: clampNumber(value.overlap, defaults.overlap, PRINT_LIMITS.overlap, true),
    sections,
  };
  for (const flag of FLAGS) out[flag] = bool(value[flag], defaults[flag]);
  const fill = typeof value.fillChartPages === "boolean" ? value.fillChartPages : defaults.fillChartPages;
  // A garment piece's defaults leave the field out, and so does its result.
  if (fill !== undefined || "fillChartPages" in defaults) out.fillChartPages = fill ?? false;
  if (typeof value.includeMakingEssentials === "boolean") out.includeMakingEssentials = value.includeMakingEssentials;
  out.noStitch = oneOf(value.noStitch, ALLOWED.noStitch, defaults.noStitch);
  const id = value.colorwayId;
  out.colorwayId = typeof id === "string" && id.length >= 1 && id.length <= MAX_COLORWAY_ID ? id : defaults.colorwayId;
  return out as unknown as PrintSettings;
}
