import type { LaidOutPage } from "../document/types";
import type { ChartPreviewPicture } from "../info/preview";
import type { PrintLegend } from "../legend/types";
import type { ChartTile } from "../pagination/pagination";
import type { ChartMode } from "../settings/print-settings";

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
}
