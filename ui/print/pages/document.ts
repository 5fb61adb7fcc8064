import type { RgbaPicture } from "../../base/services/types";
import type { Pattern } from "../../document";
import type { PrintBrand } from "../settings/brand";
import type { ChartMode, NoStitchStyle, PrintSettings } from "../settings/print-settings";
import type { PrintFontSet } from "../fonts/print-fonts";
import type { Box } from "../core/target";
import type { PrintWording } from "../wording/wording";
import type { PrintBuyerMark } from "../buyer-mark/plan";
import type { PrintInfo } from "../info/info";
import type { PrintLegend, StitchObjects } from "../legend/types";
import type { ChartPagination } from "./chart/pagination";
import type { ChartPageFrame } from "./chart/chart-frame";
import type { SizeLineGeometry } from "./chart/size-lines";
import type { ChartPreviewPicture } from "../info/preview";
import type { InstructionSection, InstructionsStateName, WrittenPiece } from "./written/types";

/** The page kinds of a pattern document, in the order a document may hold them. */
export type PrintPageKind =
  | "cover"
  | "notes"
  | "materials"
  | "terms"
  | "chart"
  | "instructions"
  | "sizeTable"
  | "poster";

/** A page of text notes, already wrapped. */
export interface NotesPage {
  readonly kind: "notes";
  readonly lines: readonly string[];
  /** True after the first page of one note. */
  readonly continued: boolean;
  /** Printed even outside a chosen page range. */
  readonly mandatory?: boolean;
  readonly title?: string;
}

/**
 * A page whose contents its own layout decides (cover, materials, terms,
 * chart, instructions, size table, poster); the fields are that layout's.
 */
export interface LaidOutPage {
  readonly kind: Exclude<PrintPageKind, "notes">;
  readonly [field: string]: unknown;
}

/** One page of a pattern document, told apart by `kind`. */
export type PrintPage = NotesPage | LaidOutPage;

/** The area of the chart that holds a size document's placed graphic, in cells. */
export interface PrintGraphic {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
  readonly label: string;
}

/**
 * A pattern document laid out once and painted page by page onto a print
 * target; geometry in points, origin top-left, y down. Several documents
 * joined into one file carry `pageOffset` and `totalPages`, so page numbers
 * run across the whole file.
 */
export interface PrintDocument {
  readonly width: number;
  readonly height: number;
  /** 18, 36 or 54. */
  readonly margin: number;
  /** The box page contents use. */
  readonly content: Box;
  readonly pages: readonly PrintPage[];
  /** Pages of earlier documents in the same file. */
  readonly pageOffset?: number;
  /** Pages of the whole file; page numbers use it when present. */
  readonly totalPages?: number;
  readonly info: PrintInfo;
  readonly wording: PrintWording;
  readonly settings: PrintSettings;
  /** The chart style after the small-cell fallback. */
  readonly chartMode: ChartMode;
  readonly keyMode: ChartMode;
  readonly brand: PrintBrand | null;
  /** 26 with a brand band, else 0. */
  readonly brandHeight: number;
  readonly buyerMark: PrintBuyerMark | null;
  readonly buyerMarkHeight: number;
  readonly coverPicture: RgbaPicture | null;
  /** At most two wrapped lines. */
  readonly noticeLines: readonly string[];
  readonly noticeHeight: number;
  /** The designer, else the brand's business name with the brand on every page, else empty. */
  readonly headName: string;
  /** The chart as printed (its first colourway). */
  readonly pattern: Pattern;
  readonly fonts: PrintFontSet;
  readonly rowsBottomUp: boolean;
  readonly colsRightToLeft: boolean;
  /** The no-stitch cells for printing (one byte per cell, non-zero = no stitch) and how they print, or null. */
  readonly noStitch: { readonly style: NoStitchStyle; readonly mask?: Uint8Array } | null;
  /** The colour key; documents without one print no chart. */
  readonly legend?: PrintLegend;
  /** How the chart is cut into chart pages. */
  readonly pagination?: ChartPagination;
  /** Where things sit on a chart page. */
  readonly chart?: ChartPageFrame;
  /** The chart's part stitches and backstitch. */
  readonly objects?: StitchObjects;
  readonly graphic?: PrintGraphic;
  /** Each size's outline drawn over the chart, with the legend's title; only on charts of several sizes. */
  readonly sizeLines?: readonly SizeLineGeometry[];
  readonly sizeLinesLabel?: string;
  /** The chart's preview picture (cover and page map). */
  readonly picture?: ChartPreviewPicture;
  /** Where the written instructions stand, and the row runs of their sections. */
  readonly instructions?: InstructionsStateName;
  readonly instructionSections?: readonly InstructionSection[];
  /** The garment pieces of the written rows (two or more), for the diagrams beside their headings. */
  readonly pieces?: readonly WrittenPiece[];
}

/** A document that holds a chart: what the chart grid drawing reads. */
export type ChartPrintDocument = PrintDocument & Required<Pick<PrintDocument, "legend" | "pagination" | "chart">>;

/** The printed number of a 0-based row. */
export function printedRow(document: Pick<PrintDocument, "rowsBottomUp" | "pattern">, row: number): number {
  return document.rowsBottomUp ? document.pattern.grid.rows - row : row + 1;
}

/** The printed number of a 0-based column. */
export function printedCol(document: Pick<PrintDocument, "colsRightToLeft" | "pattern">, col: number): number {
  return document.colsRightToLeft ? document.pattern.grid.cols - col : col + 1;
}
