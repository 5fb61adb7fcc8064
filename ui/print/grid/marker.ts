import type { LegendRow } from "../legend/types";
import type { ChartMode } from "../settings/print-settings";
import type { PrintFontSet, PrintTarget, Rgb } from "../target";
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
