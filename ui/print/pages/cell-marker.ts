import { INK_COLORS } from "../core/ink";
import type { LegendRow } from "../legend/types";
import type { ChartMode } from "../settings/print-settings";
import type { PrintTarget, Rgb } from "../core/target";
import type { PrintFontSet } from "../fonts/print-fonts";
import { BLACK, contrastInk, measureText } from "../text/print-text";

/** Symbols on black-and-white sheets take the entry's print colour, else black; on colours, black or white by contrast. */
export function cellMarkerColour(mode: ChartMode, row: Pick<LegendRow, "rgb" | "entry">): Rgb {
  if (mode === "symbols") return row.entry?.printSymbolColor ?? BLACK;
  return contrastInk(row.rgb);
}

/**
 * A key row's symbol (a square of 78% of the box's shorter side, centred)
 * or its letter label in bold mono, centred in the w × h box.
 */
export function drawCellMarker(
  target: PrintTarget,
  fonts: PrintFontSet,
  row: Pick<LegendRow, "symbolIndex" | "label">,
  x: number,
  y: number,
  w: number,
  h: number,
  colour: Rgb,
): void {
  if (row.symbolIndex >= 0) {
    const side = Math.min(w, h) * 0.78;
    target.symbol(row.symbolIndex, x + (w - side) / 2, y + (h - side) / 2, side, colour);
    return;
  }
  const label = row.label;
  const size = Math.max(1, Math.min(h * 0.62, (w * 0.9) / (0.6 * Math.max(1, [...label].length))));
  const width = measureText(fonts, "monoBold", size, label);
  target.text(label, x + (w - width) / 2, y + h / 2 + size * 0.36, "monoBold", size, colour);
}

/** A key swatch: the row's colour with its marker, or, in symbols mode, the marker in an outlined square. */
export function drawKeySwatch(
  target: PrintTarget,
  fonts: PrintFontSet,
  row: LegendRow,
  x: number,
  y: number,
  size: number,
  mode: ChartMode,
): void {
  if (mode === "symbols") {
    target.strokeRect(x, y, size, size, INK_COLORS.rule, 0.4);
    drawCellMarker(target, fonts, row, x, y, size, size, cellMarkerColour(mode, row));
    return;
  }
  target.fillRect(x, y, size, size, row.rgb);
  target.strokeRect(x, y, size, size, INK_COLORS.rule, 0.4);
  if (mode === "blocksSymbols") drawCellMarker(target, fonts, row, x, y, size, size, contrastInk(row.rgb));
}
