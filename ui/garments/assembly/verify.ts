// The written rows of a piece chart, checked against the stitch counts that
// were drafted: every written row finds the piece row it works, and every
// piece row's written stitches add up to its drafted count. What does not
// add up is returned, never thrown.
import { asWornDirection, pieceCellFor, type ConstructionDirection, type Pattern } from "../../document";
import { generateInstructions, type InstructionResult, type InstructionRow } from "../../instructions";
import type { DraftPiece } from "../framework";

export interface PieceVerification {
  readonly piece: DraftPiece;
  /** The instructions as written for the chart. */
  readonly result: InstructionResult;
  readonly mismatches: readonly string[];
  readonly bust?: { readonly result: InstructionResult; readonly mismatches: readonly string[] };
}

/** The piece row a written row works, counted from 0, or nothing when it has no place on the chart. */
function pieceRowOf(
  row: InstructionRow,
  pattern: Pattern,
  direction: ConstructionDirection | undefined,
): number | undefined {
  const { cols, rows } = pattern.grid;
  if (direction?.kind === "sidewaysBand") return pieceCellFor(direction, cols, rows, row.first.row, row.first.col).row;
  const chartRow = row.chartRow ?? row.first?.row;
  if (chartRow === undefined) return undefined;
  return direction?.rowsFrom === "top" ? chartRow : rows - 1 - chartRow;
}

function checkRows(piece: DraftPiece, pattern: Pattern): { result: InstructionResult; mismatches: string[] } {
  const result = generateInstructions(pattern);
  const written = new Array<number>(piece.rows).fill(0);
  const mismatches: string[] = [];
  const direction = asWornDirection(pattern);
  for (const row of result.rows) {
    const r = pieceRowOf(row, pattern, direction);
    if (r === undefined || r < 0 || r >= piece.rows) mismatches.push(`row ${row.number} has no chart coordinate`);
    else written[r] += row.total;
  }
  piece.rowCounts.forEach((drafted, i) => {
    if (written[i] !== drafted) mismatches.push(`row ${i + 1}: ${written[i]} written, ${drafted} drafted`);
  });
  return { result, mismatches };
}

/** A bust chart's rows: each a detour pass in its own direction, on the side of the front row it lies on. */
function checkBust(front: DraftPiece, bust: { piece: DraftPiece; pattern: Pattern }): PieceVerification["bust"] {
  const { result, mismatches } = checkRows(bust.piece, bust.pattern);
  const detour = front.bustShaping?.detour ?? [];
  const rowsAfter = front.bustShaping?.rowsAfter ?? 0;
  const rows = result.rows.map((row, index): InstructionRow => {
    if (detour[index]?.direction !== row.direction) mismatches.push(`bust pass ${index + 1}: wrong direction`);
    const { shaping: _shaping, lead: _lead, end: _end, ...kept } = row;
    return { ...kept, side: (rowsAfter + 1 + index) % 2 === 1 ? "RS" : "WS" };
  });
  const { foundation: _foundation, ...header } = result.header;
  return { result: { ...result, header, rows }, mismatches };
}

/** Checks a piece chart, and its bust chart when it has one, against the drafted counts. */
export function verifyPieceInstructions(chart: {
  readonly piece: DraftPiece;
  readonly pattern: Pattern;
  readonly bust?: { readonly piece: DraftPiece; readonly pattern: Pattern };
}): PieceVerification {
  const { result, mismatches } = checkRows(chart.piece, chart.pattern);
  return {
    piece: chart.piece,
    result,
    mismatches,
    ...(chart.bust && { bust: checkBust(chart.piece, chart.bust) }),
  };
}
