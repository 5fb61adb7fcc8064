import type { Rgb } from "../../base/vocabulary";
import type { ImportWarning, SkippedSection } from "../format/import-safety";

/** Files of other chart programs are read up to this size (shown as 32 MB). */
export const CHART_FILE_LIMIT = 33_554_432;

export type { ImportWarning } from "../format/import-safety";

/** One thread of a cross-stitch chart file. */
export interface PcStitchThread {
  readonly brandCode: string;
  readonly brand: string;
  readonly code: string;
  readonly name: string;
  readonly rgb: Rgb;
}

/** `length` cells from cell number `at` (column order), palette position `index` from 1. */
export interface StitchRun {
  readonly at: number;
  readonly length: number;
  readonly index: number;
  readonly type: number;
}

/** A half stitch; `corner` is the file's kind: 31 top-left, 32 top-right, 33 bottom-left, 34 bottom-right. */
export interface HalfStitch {
  readonly col: number;
  readonly row: number;
  readonly corner: number;
  readonly index: number;
}

/** An outline line in half-cell units, palette position `index` from 1. */
export interface OutlineLine {
  readonly x0: number;
  readonly y0: number;
  readonly x1: number;
  readonly y1: number;
  readonly index: number;
}

export interface PcStitchChart {
  readonly layout: "fixedWidth" | "lengthPrefixed";
  readonly cols: number;
  readonly rows: number;
  readonly countX: number;
  readonly fabricColor: Rgb;
  readonly palette: readonly PcStitchThread[];
  readonly runs: readonly StitchRun[];
  readonly fractional: readonly HalfStitch[];
  readonly backstitch: readonly OutlineLine[];
  readonly notes: string;
  readonly title: string;
  readonly designer: string;
  readonly copyright: string;
  readonly warnings: readonly ImportWarning[];
  readonly skippedSections: readonly SkippedSection[];
}

export interface YarnChartColor {
  readonly code: string;
  readonly name: string;
  readonly rgb: Rgb;
}

export interface YarnChart {
  readonly cols: number;
  readonly rows: number;
  readonly palette: readonly YarnChartColor[];
  /** One byte per cell, row by row: 0 empty, n the palette's colour n. */
  readonly cells: Uint8Array;
  readonly title: string;
  readonly warnings: readonly ImportWarning[];
  readonly skippedSections: readonly SkippedSection[];
}
