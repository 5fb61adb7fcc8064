import type { PrintDocument } from "./document";
import type { PrintTarget, Rgb } from "../core/target";
import { INK_COLORS } from "../core/ink";

/**
 * 45° lines of constant x + y at every multiple of the spacing, clipped to
 * the rectangle: neighbouring rectangles hatched alike join seamlessly.
 */
export function drawHatch(
  target: PrintTarget,
  x: number,
  y: number,
  w: number,
  h: number,
  spacing: number,
  width: number,
  rgb: Rgb = INK_COLORS.hatch,
): void {
  if (!(w > 0 && h > 0 && spacing > 0)) return;
  const first = Math.ceil((x + y) / spacing);
  const last = Math.floor((x + w + y + h) / spacing);
  for (let k = first; k <= last; k++) {
    const c = k * spacing;
    const x1 = Math.max(x, c - (y + h));
    const x2 = Math.min(x + w, c - y);
    if ((x2 - x1) * Math.SQRT2 > 1e-6) target.line(x1, c - x1, x2, c - x2, rgb, width);
  }
}

/** The swatch of a no-stitch cell: white with a black edge for "blank", else grey, hatched, with a dark edge. */
export function drawNoStitchCell(
  target: PrintTarget,
  document: Pick<PrintDocument, "noStitch" | "settings">,
  x: number,
  y: number,
  w: number,
  h: number,
): void {
  const style = document.noStitch?.style ?? document.settings.noStitch;
  if (style === "blank") {
    target.fillRect(x, y, w, h, INK_COLORS.white);
    target.strokeRect(x, y, w, h, INK_COLORS.black, 1);
    return;
  }
  target.fillRect(x, y, w, h, INK_COLORS.noStitchFill);
  drawHatch(target, x, y, w, h, Math.max(1.6, Math.min(w, h) / 4), 0.35, INK_COLORS.hatch);
  target.strokeRect(x, y, w, h, INK_COLORS.major, 0.5);
}
