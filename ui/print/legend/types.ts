import type { Rgb } from "../../base/vocabulary";
import type { FractionalStitches, BackstitchLines, PaletteEntry, YarnInfo } from "../../document";

/** One colour's line of a yarn or floss estimate. */
export interface EstimateLine {
  readonly key: number;
  readonly cells: number;
  readonly yards: number;
  readonly meters: number;
  readonly skeins?: number;
}

/** A chart's yarn or floss estimate, made by the yarn tools. */
export interface ChartEstimate {
  readonly perColor: readonly EstimateLine[];
  readonly wastePercent: number;
  /** Floss only: keys whose strand count could not be used. */
  readonly invalidStrandKeys?: readonly number[];
}

/** Counts and amounts worked out elsewhere (documents of several sizes). */
export interface MaterialTotals {
  /** Cells per key, key 0 included. */
  readonly counts: ReadonlyMap<number, number>;
  readonly noStitchCells?: number;
  readonly yardage?: ChartEstimate | null;
  readonly wastePercent?: number;
  readonly wasteAllowances?: readonly { readonly piece: string; readonly wastePercent: number }[];
  /** Keys listed even without cells. */
  readonly keyOnlyColors?: readonly number[];
}

/** Facts about yarns that the print dialog looks up. */
export interface YarnLookup {
  /** The dye lot the user recorded; given only when lots print. */
  readonly lotOf?: (entry: PaletteEntry) => string | undefined;
  readonly isDiscontinued?: (yarn: YarnInfo) => boolean;
  /** The code is a shop item number rather than a colour code. */
  readonly isItemCode?: (yarn: YarnInfo) => boolean;
  /** The craft works with yarn lines of the built-in library. */
  readonly yarnCraft?: boolean;
}

export interface StitchObjects {
  readonly fractional?: FractionalStitches | null;
  readonly backstitch?: BackstitchLines | null;
}

export interface LegendRow {
  readonly key: number;
  readonly entry?: PaletteEntry;
  /** Index in the chart symbol library, -1 when the key prints a letter. */
  readonly symbolIndex: number;
  readonly label: string;
  readonly letter: string;
  readonly writtenLabels?: readonly string[];
  readonly name: string;
  readonly rgb: Rgb;
  readonly material: string;
  readonly code: string;
  readonly count: number;
  readonly fractionalQuarters: number;
  readonly backstitchLength: number;
  readonly skeins: string;
  readonly skeinCount: number;
  readonly yardage: string;
  readonly estimate: string;
  readonly strands?: number;
  readonly noLongerMade?: boolean;
  readonly itemCode?: boolean;
  readonly lot?: string;
}

/** The colour key of one print document. */
export interface PrintLegend {
  readonly rows: readonly LegendRow[];
  readonly emptyCells: number;
  readonly noStitchCells: number;
  readonly hasMaterial: boolean;
  readonly hasCode: boolean;
  readonly hasEstimate: boolean;
  readonly hasNoLongerMade: boolean;
  readonly hasSkeins: boolean;
  readonly hasFractional: boolean;
  readonly hasBackstitch: boolean;
  readonly fractionalStitches: number;
  readonly backstitchTotal: number;
  readonly wastePercent: number | null;
  readonly wasteAllowances?: readonly { readonly piece: string; readonly wastePercent: number }[];
  readonly yardsPerCell: string | null;
  readonly yardsPerSkein: string | null;
  readonly hasSkeinOverride: boolean;
  readonly hasInvalidStrands: boolean;
  readonly totalAmount?: string;
}
