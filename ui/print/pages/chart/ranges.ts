import { enWording } from "../../../instructions";
import type { ChartPrintDocument, PrintDocument } from "../document";
import { printedColNumber, printedRowNumber, type ChartTile } from "./pagination";

/** The tile's printed rows and columns, the smaller number first. */
export function tileRanges(
  doc: Pick<PrintDocument, "pattern" | "rowsBottomUp" | "colsRightToLeft">,
  tile: ChartTile,
): { rows: [number, number]; cols: [number, number] } {
  const r1 = printedRowNumber(doc.pattern, doc.rowsBottomUp, tile.row);
  const r2 = printedRowNumber(doc.pattern, doc.rowsBottomUp, tile.row + tile.rows - 1);
  const c1 = printedColNumber(doc.pattern, doc.colsRightToLeft, tile.col);
  const c2 = printedColNumber(doc.pattern, doc.colsRightToLeft, tile.col + tile.cols - 1);
  return { rows: [Math.min(r1, r2), Math.max(r1, r2)], cols: [Math.min(c1, c2), Math.max(c1, c2)] };
}

/** "Rows a–b · Columns c–d" of a tile, with the page's own row text when it has one. */
export function tileRangeText(
  doc: ChartPrintDocument,
  tile: ChartTile,
  lineRange?: string,
): { rows: string; cols: string } {
  const { rows, cols } = tileRanges(doc, tile);
  return { rows: lineRange ?? doc.wording.rowsRange(rows[0], rows[1]), cols: doc.wording.colsRange(cols[0], cols[1]) };
}

/** A run of rounds as the written rows word them: "Rnd 5", or "Rnd 5–Rnd 40". */
export const roundsText = (first: number, last: number): string =>
  first === last ? enWording().round(first) : `${enWording().round(first)}–${enWording().round(last)}`;
