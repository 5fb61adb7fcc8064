import type { Homography, Plane, Point, Quad } from "../base/page-geometry";
import type { Rgb, RgbaPicture } from "../photo";

export type { Rgb, RgbaPicture };
export type { Homography, Plane, Point, Quad };

/** A fixed grid count: whole numbers from 1 to 1000. */
export interface GridCount {
  readonly cols: number;
  readonly rows: number;
}

export type ChartReadMode = "color" | "symbol";

/**
 * Intermediate measurements for tuning; the engine writes them only into a
 * record its caller passes.
 */
export interface ChartReadDiagnostics {
  gridBoxSupport?: number;
  frame?: {
    readonly width: number;
    readonly height: number;
    readonly margin: number;
    readonly S: number;
    readonly C: number;
  };
  ac?: { readonly x: AcDiagnostic | null; readonly y: AcDiagnostic | null };
  count?: { readonly x: AxisCountDiagnostic; readonly y: AxisCountDiagnostic };
  fitsV?: readonly { readonly d0: number; readonly dL: number; readonly e: number }[];
  anchors?: { readonly x: readonly number[]; readonly y: readonly number[] };
  gridInPage?: Quad;
  [more: string]: unknown;
}

export interface AcDiagnostic {
  readonly lag: number;
  readonly strength: number;
}

export interface AxisCountDiagnostic {
  readonly first: number;
  readonly last: number;
  readonly comb: number;
  readonly combScore: number;
  readonly rival: number;
  readonly heavy: readonly number[];
  readonly heavyCount: number | null;
  readonly final: number;
  readonly settledBy: string;
}

export interface ChartReadOptions {
  /** Fit exactly this count instead of counting. */
  readonly grid?: GridCount;
  /** The page in picture coordinates; skips the page finder. */
  readonly pageQuad?: Quad;
  /** The grid's outer quad in picture coordinates; skips the grid-box finder. */
  readonly gridQuad?: Quad;
  /** "flat" takes the whole picture as the page (rendered PDF pages). */
  readonly source?: "flat" | "photo";
  readonly mode?: "auto" | ChartReadMode;
  readonly maxColors?: number;
  readonly brightness?: number;
  readonly contrast?: number;
  readonly shouldCancel?: () => boolean;
  readonly onProgress?: (stage: ChartReadStage, fraction: number) => void;
  readonly diagnostics?: ChartReadDiagnostics;
}

export type ChartReadStage = "page" | "grid" | "cells" | "key" | "match";

export interface ChartKeyEntry {
  /** 24 x 24 grey bitmap, 255 white. */
  readonly symbolBitmap: Uint8Array | null;
  readonly color: Rgb | null;
  readonly fromKey: boolean;
  readonly count: number;
  readonly empty?: boolean;
  readonly keyQuad?: Quad;
  readonly labelQuad?: Quad;
  /** The printed label read beside the key square (text recognition), trimmed. */
  readonly label?: string;
}

export interface ChartReadGrid {
  readonly rows: number;
  readonly cols: number;
  /** Mesh points (0, 0), (0, cols), (rows, cols), (rows, 0) in picture coordinates. */
  readonly corners: Quad;
  /** (rows + 1) x (cols + 1) crossings, row by row, x before y. */
  readonly mesh: Float32Array;
  readonly sizeConfidence: number;
}

export interface ChartReadTimings {
  readonly page: number;
  readonly grid: number;
  readonly cells: number;
  readonly key: number;
  readonly match: number;
}

export interface ChartRead {
  readonly mode: ChartReadMode;
  readonly grid: ChartReadGrid;
  readonly key: readonly ChartKeyEntry[];
  /** Key index per cell, row-major; -1 where no key entry was assigned. */
  readonly cells: Int16Array;
  readonly confidence: Float32Array;
  readonly pageQuad: Quad;
  readonly pageFound: boolean;
  readonly keyFound: boolean;
  readonly timings: ChartReadTimings;
}
