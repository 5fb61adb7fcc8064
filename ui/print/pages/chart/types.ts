import type { Pattern } from "../../../document";
import type { LaidOutPage, PrintDocument } from "../document";
import type { ChartPreviewPicture } from "../../info/preview";
import type { PrintLegend } from "../../legend/types";
import type { ChartTile } from "./pagination";
import type { ChartMode } from "../../settings/print-settings";

/** One sheet of the chart: a tile in one style, with its heading and references. */
export interface ChartPage extends LaidOutPage {
  readonly kind: "chart";
  readonly tile: ChartTile;
  /** 1-based. */
  readonly sheet: number;
  readonly sheets: number;
  readonly style: ChartMode;
  readonly tag: string;
  readonly lede: string;
  readonly refs: readonly string[];
  /** A black-and-white symbol sheet printed after the colour sheets. */
  readonly bw?: boolean;
  /** Printed even outside a chosen page range. */
  readonly mandatory?: boolean;
  /** A row-range text replacing the computed one (knitting in the round). */
  readonly lineRange?: string;
  readonly colorwayName?: string;
  /** A further colourway's own key and preview picture. */
  readonly legendOverride?: PrintLegend;
  readonly pictureOverride?: ChartPreviewPicture;
  /** A sample sheet: the small charts placed on this page, drawn instead of the page's own tile. */
  readonly samples?: readonly ChartSample[];
}

/** A sample's own document on a sheet: what its grid draws with, laid over the sheet's document. */
export type SampleDocument = Omit<PrintDocument, "fonts" | "wording" | "objects" | "pages" | "pattern"> & {
  readonly pattern: Pick<Pattern, "craft" | "grid" | "cells" | "palette" | "instructions">;
};

/** One small chart on a sample sheet: its document (its frame's grid area moved to its place), its chart page, title lines and box. */
export interface ChartSample {
  readonly document: SampleDocument;
  readonly page: ChartPage;
  readonly title: readonly string[];
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}
