import type { Pattern } from "../../../document";
import type { Box } from "../../core/target";
import type { PrintSettings } from "../../settings/print-settings";
import type { PrintFontSet } from "../../fonts/print-fonts";
import { measureText } from "../../text/print-text";
import { chartStartCorner } from "./pagination";

/** Where everything sits on a chart page; the grid goes into `area`. */
export interface ChartPageFrame {
  readonly bandHeight: number;
  readonly startMark?: "top" | "bottom";
  readonly numberSize: number;
  readonly rowGutter: number;
  readonly colGutter: number;
  readonly keyStripHeight: number;
  readonly keyItemsPerRow: number;
  readonly refsHeight: number;
  readonly pieceBand: number;
  readonly area: Box;
  readonly mapBox?: { readonly w: number; readonly h: number };
  /** Room for size-line labels, set by the size lines when drawn. */
  readonly sizeLabelGutter?: number;
  readonly sizeLabelBottom?: number;
  readonly sizeLinesHeight?: number;
}

export interface ChartPageFrameContext {
  readonly pattern: Pattern;
  readonly settings: Pick<PrintSettings, "fillChartPages" | "pageMap" | "keyOnChartPages" | "pieceNames" | "overlap">;
  readonly fonts: PrintFontSet;
  readonly content: Box;
  readonly pageWidth: number;
  readonly pageHeight: number;
  /** Rows of the colour key, plus one when the chart has no-stitch cells. */
  readonly keyEntries: number;
  /** A garment piece's chart drawn as worn. */
  readonly drawnAsWorn?: boolean;
  /** Garment pieces on the chart. */
  readonly pieceCount?: number;
  /** Making essentials or graph geometry are printed (filled pages keep a reference line for them). */
  readonly essentials?: boolean;
}

export const CHART_FRAME_LAYOUT = {
  numberSize: 6,
  filledMargin: 18,
  filledBand: 16,
  mapBox: { w: 64, h: 44 },
  keyItemWidth: 104,
  keyLine: 13,
} as const;

/** The frame of the chart pages of one chart: heading band, number gutters, key strip and the grid area. */
export function layoutChartPageFrame(context: ChartPageFrameContext, withRefs: boolean): ChartPageFrame {
  const { pattern, settings, content } = context;
  const L = CHART_FRAME_LAYOUT;
  const digits = String(Math.max(pattern.grid.rows, pattern.grid.cols)).length;
  const cross = pattern.craft === "crossStitch";
  const extra = cross ? 8 : 0;
  const rowGutter = measureText(context.fonts, "mono", L.numberSize, "0".repeat(digits)) + 6 + extra;
  const asWorn = context.drawnAsWorn ? 30 : 0;
  const colGutter = 11 + extra + asWorn;
  const base = { numberSize: L.numberSize, rowGutter, colGutter };

  if (settings.fillChartPages) {
    const m = L.filledMargin;
    const rightReserve = cross ? rowGutter : Math.max(2, (rowGutter - 6) / 2);
    const bottomReserve = cross ? colGutter + 3 : 14 + asWorn;
    return {
      ...base,
      bandHeight: L.filledBand,
      keyStripHeight: 0,
      keyItemsPerRow: 0,
      refsHeight: context.essentials ? 10 : 0,
      pieceBand: 0,
      area: {
        x: m + rowGutter,
        y: m + L.filledBand + colGutter,
        w: context.pageWidth - 2 * m - rowGutter - rightReserve,
        h: context.pageHeight - 2 * m - L.filledBand - colGutter - bottomReserve,
      },
    };
  }

  const mapBox = settings.pageMap ? { ...L.mapBox } : undefined;
  const corner = chartStartCorner(pattern, context.drawnAsWorn);
  const startMark = corner ? (corner.startsWith("top") ? "top" : "bottom") : undefined;
  const refsHeight = withRefs ? 13 : 0;
  const heading = 34 + 13 + (settings.overlap > 0 ? 10 : 0);
  const bandHeight = Math.max(heading, mapBox ? 44 + 8 + 11 : 0) + (startMark === "top" ? 20 : 0);
  const keyItemsPerRow =
    settings.keyOnChartPages && context.keyEntries > 0 ? Math.max(1, Math.floor(content.w / L.keyItemWidth)) : 0;
  const keyStripHeight = keyItemsPerRow > 0 ? 10 + Math.ceil(context.keyEntries / keyItemsPerRow) * L.keyLine : 0;
  const pieceBand = settings.pieceNames && (context.pieceCount ?? 0) >= 2 ? 11 : 0;
  return {
    ...base,
    bandHeight,
    ...(startMark ? { startMark } : {}),
    keyStripHeight,
    keyItemsPerRow,
    refsHeight,
    pieceBand,
    area: {
      x: content.x + rowGutter,
      y: content.y + bandHeight + colGutter + pieceBand,
      w: Math.max(10, content.w - 2 * rowGutter),
      h: Math.max(
        10,
        content.h -
          bandHeight -
          2 * colGutter -
          pieceBand -
          keyStripHeight -
          refsHeight -
          (startMark === "bottom" ? 20 : 0),
      ),
    },
    ...(mapBox ? { mapBox } : {}),
  };
}
