import type { Rgb } from "../../base/vocabulary";

/** Ways to show cells, in the order the display-mode command steps through. */
export const DISPLAY_MODES = [
  "symbols",
  "blocks",
  "blocksSymbols",
  "virtual",
  "virtualSymbols",
  "coloredSymbols",
] as const;
export type DisplayMode = (typeof DISPLAY_MODES)[number];

/** Where row and column numbers start; decides majors and ruler labels. */
export interface Numbering {
  readonly rows: "topDown" | "bottomUp";
  readonly cols: "leftToRight" | "rightToLeft";
}

export type FinishedEdge =
  | { readonly kind: "plain" }
  | { readonly kind: "border"; readonly rounds: 1 | 2 | 3; readonly colour: Rgb }
  | { readonly kind: "fringe"; readonly length: "short" | "long"; readonly colour?: Rgb }
  | { readonly kind: "hoop" };

const sameRgb = (a: Rgb, b: Rgb): boolean => a.r === b.r && a.g === b.g && a.b === b.b;

export function finishedEdgesEqual(a: FinishedEdge, b: FinishedEdge): boolean {
  if (a.kind !== b.kind) return false;
  if (a.kind === "border" && b.kind === "border") return a.rounds === b.rounds && sameRgb(a.colour, b.colour);
  if (a.kind === "fringe" && b.kind === "fringe") {
    if (a.length !== b.length) return false;
    if (!a.colour || !b.colour) return !a.colour && !b.colour;
    return sameRgb(a.colour, b.colour);
  }
  return true;
}

export type CenterStyle = "none" | "markers" | "lines";
export type RulerUnits = "stitches" | "in" | "cm";

export interface RulerSettings {
  readonly show: boolean;
  readonly units: RulerUnits;
  /** Gutter thickness in CSS pixels. */
  readonly size: number;
  readonly cornerLabel?: string;
}

export interface ZoomLimits {
  readonly min: number;
  readonly max: number;
}

export interface DisplaySettings {
  readonly showGrid: boolean;
  readonly majorEvery: number;
  readonly numbering: Numbering;
  readonly center: CenterStyle;
  readonly minSymbolCellPx: number;
  readonly minMinorGridPx: number;
  readonly minMajorGridPx: number;
  readonly rulers: RulerSettings;
  readonly reducedMotion: boolean;
  readonly frameBudgetMs: number;
  readonly zoomSettleMs: number;
  readonly overviewBelowPx: number;
  readonly tileCacheMaxBytes: number;
  readonly fontFamily: string;
  readonly zoomLimits: ZoomLimits;
  readonly accentOutlineDeltaE: number;
  readonly c2cGuideMinPx: number;
  readonly fitPadding: number;
  readonly fitInsetTop: number;
  readonly fitInsetBottom: number;
  readonly finishedLook: boolean;
  readonly finishedMinCellPx: number;
  readonly finishedStitch: "sc" | "hdc";
  readonly finishedTurned: null | "left" | "right";
  readonly finishedEdge: FinishedEdge;
  readonly finishedDrape: boolean;
  readonly showNoStitch: boolean;
}

export const DEFAULT_FONT_FAMILY = '"IBM Plex Mono", ui-monospace, "Cascadia Mono", Consolas, monospace';

export const DEFAULT_NUMBERING: Numbering = { rows: "topDown", cols: "leftToRight" };

export const DISPLAY_SETTINGS_DEFAULTS: DisplaySettings = {
  showGrid: true,
  majorEvery: 10,
  numbering: DEFAULT_NUMBERING,
  center: "markers",
  minSymbolCellPx: 10,
  minMinorGridPx: 6,
  minMajorGridPx: 6,
  rulers: { show: false, units: "stitches", size: 20 },
  reducedMotion: false,
  frameBudgetMs: 8,
  zoomSettleMs: 120,
  overviewBelowPx: 4,
  tileCacheMaxBytes: 100_663_296,
  fontFamily: DEFAULT_FONT_FAMILY,
  zoomLimits: { min: 0.5, max: 400 },
  accentOutlineDeltaE: 20,
  c2cGuideMinPx: 8,
  fitPadding: 24,
  fitInsetTop: 0,
  fitInsetBottom: 0,
  finishedLook: false,
  finishedMinCellPx: 8,
  finishedStitch: "sc",
  finishedTurned: null,
  finishedEdge: { kind: "plain" },
  finishedDrape: false,
  showNoStitch: true,
};

export type DisplaySettingsPatch = Partial<Omit<DisplaySettings, "numbering" | "rulers" | "zoomLimits">> & {
  readonly numbering?: Partial<Numbering>;
  readonly rulers?: Partial<RulerSettings>;
  readonly zoomLimits?: Partial<ZoomLimits>;
};

/** Merges a partial record over the current settings; the nested records merge field by field. */
export function mergeDisplaySettings(current: DisplaySettings, partial: DisplaySettingsPatch): DisplaySettings {
  return {
    ...current,
    ...defined(partial),
    numbering: { ...current.numbering, ...defined(partial.numbering) },
    rulers: { ...current.rulers, ...defined(partial.rulers) },
    zoomLimits: { ...current.zoomLimits, ...defined(partial.zoomLimits) },
  } as DisplaySettings;
}

/** A field given as undefined leaves the current value alone. */
function defined<T extends object>(record: T | undefined): Partial<T> {
  if (!record) return {};
  return Object.fromEntries(Object.entries(record).filter(([, value]) => value !== undefined)) as Partial<T>;
}
