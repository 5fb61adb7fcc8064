import { asWornDirection, constructionEdgeLabels } from "../../../../document";
import { INK_COLORS } from "../../../core/ink";
import type { PrintTarget } from "../../../core/target";
import { drawTextRun } from "../../../text/print-text";
import type { TileFrame } from "./grid-lines";

const LABEL_SIZE = 7;
/** The labels that sit on the baseline nearest the grid at the left and right edges; the others stand above them. */
const NEAR_LABELS = new Set(["construction.edge.attach", "construction.edge.free"]);

/**
 * The construction labels of a garment piece drawn as worn, on the tile's
 * sides that are the chart's own edges: top and bottom labels centred at
 * their share of the grid's width, a left label "text →" and a right one
 * "← text" with a line along that edge, and the fold as a dashed line at
 * its column (or row) with its words under the grid. Other charts get none.
 */
export function drawConstructionLabels(target: PrintTarget, frame: TileFrame): void {
  const { doc, tile, x0, y0, gridW, gridH, cw, ch } = frame;
  const labels = constructionEdgeLabels(asWornDirection(doc.pattern));
  if (labels.length === 0) return;
  const { cols, rows } = doc.pattern.grid;
  const { fonts } = doc;
  const ink = INK_COLORS.ink;
  const bold = (text: string, x: number, y: number, align: "left" | "center" | "right") =>
    drawTextRun(target, fonts, text, x, y, "sansBold", LABEL_SIZE, ink, align);
  const sideBaseline = (key: string) => (NEAR_LABELS.has(key) ? y0 - 16 : y0 - 27);
  const edgeLines = new Set<number>();
  for (const { edge, position, label, axis } of labels) {
    const text = doc.wording.constructionLabel(label);
    if (text === "") continue;
    if (edge === "top" && tile.row === 0) bold(text, x0 + gridW * position, y0 - 16, "center");
    else if (edge === "bottom" && tile.row + tile.rows >= rows)
      bold(text, x0 + gridW * position, y0 + gridH + 20, "center");
    else if (edge === "left" && tile.col === 0) {
      bold(`${text} →`, x0, sideBaseline(label), "left");
      edgeLines.add(x0 - 2);
    } else if (edge === "right" && tile.col + tile.cols >= cols) {
      bold(`← ${text}`, x0 + gridW, sideBaseline(label), "right");
      edgeLines.add(x0 + gridW + 2);
    } else if (edge === "fold") {
      const across = axis === "rows";
      const m = Math.round(position * (across ? rows : cols));
      const [from, count] = across ? [tile.row, tile.rows] : [tile.col, tile.cols];
      if (m < from || m > from + count) continue;
      if (across) target.line(x0, y0 + (m - from) * ch, x0 + gridW, y0 + (m - from) * ch, ink, 0.8, [4, 3]);
      else target.line(x0 + (m - from) * cw, y0, x0 + (m - from) * cw, y0 + gridH, ink, 0.8, [4, 3]);
      drawTextRun(target, fonts, text, x0, y0 + gridH + 30, "sans", LABEL_SIZE, ink, "left");
    }
  }
  for (const x of edgeLines) target.line(x, y0, x, y0 + gridH, ink, 0.6);
}
