import type { CellChange, Grid, PaletteEntry } from "../../document";

/** The chart region shading reads: the active layer's cells, with cells marked as not stitched as 0. */
export interface ShadingSource {
  readonly grid: Pick<Grid, "cols" | "rows"> & Partial<Grid>;
  readonly cells: Uint16Array;
  readonly palette: readonly PaletteEntry[];
}

/** A rectangle of the chart and, per cell of it, 1 when selected. */
export interface ShadingSelection {
  readonly col: number;
  readonly row: number;
  readonly cols: number;
  readonly rows: number;
  readonly mask: Uint8Array;
}

export interface ShadingOptions {
  /** Where the light comes from, degrees counter-clockwise from the right (90 = from the top). */
  readonly lightAngle: number;
  /** 1 = flat domes with a wide lit top, 10 = strongly rounded. */
  readonly roundness: number;
  /** How far shadows move toward the shadow colour, 0..1. */
  readonly shadowDepth: number;
  /** How far highlights move toward white, 0..1. */
  readonly highlightShine: number;
  /** 1 = shadows only (highlights only when there is no shadow), 2 = both. */
  readonly tonesPerColour: 1 | 2;
  /** An existing colour this close (CIEDE2000) to a wanted shade is used instead; 6 when absent. */
  readonly reuseDeltaE?: number;
  /** Colours that are already shades of a more used colour stay as they are; yes when absent. */
  readonly respectExisting?: boolean;
  /** Keys never shaded; guessed when absent. */
  readonly outlineColours?: readonly number[];
}

export const SHADING_START_OPTIONS: ShadingOptions = {
  lightAngle: 135,
  roundness: 6,
  shadowDepth: 0.55,
  highlightShine: 0.45,
  tonesPerColour: 2,
};

/** A cell shading recolours. */
export type ShadingChange = CellChange;

export interface ShadingResult {
  readonly changes: readonly ShadingChange[];
  /** New shades with provisional keys (one above the highest palette key, counting up). */
  readonly newPaletteEntries: readonly PaletteEntry[];
  readonly yarnCountBefore: number;
  readonly yarnCountAfter: number;
  readonly paletteCountBefore: number;
  readonly paletteCountAfter: number;
  readonly outlineColours: readonly number[];
  readonly respectedColours: readonly number[];
  /** The input as it was planned on, to check at apply time that nothing changed. */
  readonly source: ShadingSource;
}
