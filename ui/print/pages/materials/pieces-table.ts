import type { PrintDocument } from "../document";
import { INK_COLORS } from "../../core/ink";
import type { PrintTarget } from "../../core/target";
import { drawTextRun, fitText, measureText } from "../../text/print-text";
import { MATERIALS_LAYOUT as L, piecesTableHeight, type MaterialsPiece } from "./layout";

/**
 * Draws the garment pieces table from `y` (the top of its gap): the
 * heading, then a row a piece with its letter, its name, and its rows and
 * stitch counts at the right edge. Returns the y below the table.
 */
export function drawPiecesTable(
  target: PrintTarget,
  doc: PrintDocument,
  pieces: readonly MaterialsPiece[],
  y: number,
): number {
  if (pieces.length < 2) return y;
  const { content, fonts, wording } = doc;
  const ink = INK_COLORS.ink;
  const right = content.x + content.w;
  const top = y + L.piecesGap;
  drawTextRun(target, fonts, wording.piecesTitle, content.x, top + 11, "sansBold", 11, ink);
  let row = top + L.piecesHeading;
  target.line(content.x, row - 4, right, row - 4, ink, 0.8);
  for (const piece of pieces) {
    const base = row + 11;
    drawTextRun(target, fonts, piece.tag, content.x + 2, base, "monoBold", 8, ink);
    const span = `${wording.rowsRange(piece.fromRow, piece.toRow)} · ${wording.pieceStitches(piece.firstTotal, piece.lastTotal)}`;
    drawTextRun(target, fonts, span, right, base, "mono", 7.5, ink, "right");
    const room = right - measureText(fonts, "mono", 7.5, span) - 12 - (content.x + 22);
    if (room > 0)
      drawTextRun(target, fonts, fitText(fonts, "sans", 8.5, piece.name, room), content.x + 22, base, "sans", 8.5, ink);
    row += L.pieceRow;
    target.line(content.x, row, right, row, INK_COLORS.rule, 0.4);
  }
  return y + piecesTableHeight(pieces);
}
