/** What a conversion answers, and the hooks through which portrait mode replaces its palette and assignment. */
import type { Rgb } from "../../base/vocabulary";
import type { Steps } from "../types";
import type { CatalogRef } from "./catalog";
import type { PixelPasses } from "./bands";
import type { PreparedCellsMemo } from "./prepared-memo";

export interface ConvertedColor {
  readonly rgb: Rgb;
  readonly count: number;
  /** The catalogue shade the colour was snapped to. */
  readonly catalog?: CatalogRef;
  /** The fill of removed background. */
  readonly background?: true;
}

export interface KeepDetailsStats {
  /** Protected opaque cells. */
  readonly protectedCells: number;
  readonly catchlights: number;
  /** The palette weight of a protected cell (1 without protection). */
  readonly weight: number;
}

export interface ConversionStats {
  readonly transparentCells: number;
  readonly backgroundCells: number;
  readonly confettiCells: number;
  /** The chart holds the picture's own colours unchanged. */
  readonly exactColors: boolean;
  /** Cells the edge clean-up changed (when it ran). */
  readonly edgeCells?: number;
  /** Colours lost because they snapped to the same shade (when a catalogue was given). */
  readonly catalogMerged?: number;
  readonly keepDetails?: KeepDetailsStats;
  /** Line cells of a line chart. */
  readonly lineCells?: number;
}

export interface ConversionResult {
  readonly cols: number;
  readonly rows: number;
  /** Row-major keys; 0 is an empty cell, key k is entry k - 1 of `colors`. */
  readonly cells: Uint16Array;
  /** By cell count, most first (ties: first cell); a background fill comes last. */
  readonly colors: readonly ConvertedColor[];
  readonly stats: ConversionStats;
  /** Asked through the hooks. */
  readonly recommendedColors?: number;
  /** Portrait runs asked to show changed stitches: 255 where tidying changed a cell's colour, else 0. */
  readonly portraitChanged?: Uint8Array;
  /** Portrait runs asked to compare: the unprocessed picture converted straight into this result's colours. */
  readonly portraitBefore?: ConversionResult;
}

export interface ConversionHooks {
  /** Replaces the palette builder; arguments as `clusterPalette` plus the cell weights. */
  readonly paletteSteps?: (
    colors: Uint8Array,
    lab: Float32Array,
    opaque: Uint8Array,
    cols: number,
    rows: number,
    maxColors: number,
    weights: Float32Array,
  ) => Steps<readonly Rgb[]>;
  /** Replaces the assignment; answers keys (palette index + 1, 0 for empty cells). */
  readonly assignSteps?: (
    colors: Uint8Array,
    lab: Float32Array,
    opaque: Uint8Array,
    palette: readonly Rgb[],
  ) => Steps<Uint16Array>;
  /** Let the confetti clean-up change protected cells too (default off). */
  readonly cleanupProtectedCells?: boolean;
  /** Also answer a recommended colour count. */
  readonly recommend?: boolean;
  /** Largest count recommended (default 40). */
  readonly recommendMax?: number;
  /** Where the caller keeps the prepared cells between conversions of the same picture. */
  readonly prepared?: PreparedCellsMemo;
  /** The pixel passes of this picture and these settings worked out ahead (by band workers); photo mode only. */
  readonly passes?: PixelPasses;
}
