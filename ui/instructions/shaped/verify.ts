import type { CellGrid } from "../../document";
import { InstructionVerificationError, type VerificationFailure } from "../errors";
import type { InstructionHeader, InstructionResult, InstructionRow, RowShaping } from "../model/types";
import { countUnmarked } from "./segments";

/** What the proof of shaped rows reads: the rows, their pieces and the cell counts. */
export interface ShapedResult {
  readonly header: Pick<InstructionHeader, "cellStitches" | "cellRows" | "pieces">;
  readonly rows: InstructionResult["rows"];
}

const fail = (failure: VerificationFailure, row: number, text: string) =>
  new InstructionVerificationError(failure, row, row > 0 ? `row ${row}: ${text}` : text);
const span = (row: InstructionRow) => ({
  lo: Math.min(row.first.col, row.last.col),
  hi: Math.max(row.first.col, row.last.col),
});
const inward = (from: { lo: number; hi: number }, to: { lo: number; hi: number }, forward: boolean) =>
  forward ? { start: to.lo - from.lo, end: from.hi - to.hi } : { start: from.hi - to.hi, end: to.lo - from.lo };
const words = (s: RowShaping | undefined) => s ?? { startDec: 0, startInc: 0, endDec: 0, endInc: 0 };
const shapeSum = (s: RowShaping | undefined) => (s ? s.startInc + s.endInc - s.startDec - s.endDec : 0);
const sum = (list: readonly { count: number }[] | undefined) => (list ?? []).reduce((t, item) => t + item.count, 0);

/**
 * Proves written shaped rows against the chart and its marks, reading only
 * the rows as printed: each row walked cell by cell from its first cell
 * (gaps over marked cells, runs over stitched cells of their colour), every
 * shaping, over-gap, join and division count recomputed from the rows'
 * ends, and the grand total. Throws `InstructionVerificationError` at the
 * first disagreement.
 */
export function verifyShapedPieces(result: ShapedResult, grid: CellGrid, mask: ArrayLike<number>): void {
  const { cellStitches: cs, cellRows } = result.header;
  const { rows } = result;
  const marked = (row: number, col: number) => mask[row * grid.cols + col] !== 0;
  const unmarkedIn = (row: number, lo: number, hi: number) => {
    let n = 0;
    for (let col = Math.max(0, lo); col <= Math.min(grid.cols - 1, hi); col++) if (!marked(row, col)) n++;
    return n;
  };

  for (const row of rows) {
    const forward = row.direction === "leftToRight";
    const step = forward ? 1 : -1;
    const r = row.first.row;
    const gapAt = new Map((row.gaps ?? []).map((gap) => [gap.at, gap.count]));
    let col = row.first.col;
    let walked = 0;
    let total = 0;
    const width = Math.abs(row.last.col - row.first.col) + 1;
    row.runs.forEach((run, i) => {
      for (let n = (gapAt.get(i) ?? 0) / cs; n > 0; n--, col += step, walked++) {
        if (col >= 0 && col < grid.cols && !marked(r, col))
          throw fail("contentMismatch", row.number, "a gap is printed over a square that is stitched");
      }
      if (!Number.isInteger(run.count / cs) || run.count <= 0)
        throw fail("malformedRun", row.number, `run of ${run.count}`);
      for (let n = run.count / cs; n > 0; n--, col += step, walked++) {
        if (col < 0 || col >= grid.cols || walked >= width)
          throw fail("totalMismatch", row.number, "runs run past the row");
        if (marked(r, col)) throw fail("contentMismatch", row.number, "a run covers a No stitch square");
        if (grid.cells[r * grid.cols + col] !== run.key)
          throw fail("contentMismatch", row.number, `colour at column ${col + 1}`);
      }
      total += run.count;
    });
    if (walked < width) throw fail("totalMismatch", row.number, "runs stop before the end of the row");
    const { lo, hi } = span(row);
    if (total !== row.total || total !== unmarkedIn(r, lo, hi) * cs) throw fail("totalMismatch", row.number, "total");
  }

  for (const piece of result.header.pieces ?? []) {
    for (let i = piece.rowStart; i <= piece.rowEnd; i++) {
      const row = rows[i];
      const forward = row.direction === "leftToRight";
      if (i === piece.rowStart) {
        verifyLead(row, forward);
        continue;
      }
      const previous = rows[i - 1];
      const here = span(row);
      const before = span(previous);
      const sameStep = previous.chartRow === row.chartRow;
      const moved = sameStep ? { start: 0, end: 0 } : inward(before, here, forward);
      const expected = {
        startDec: Math.max(0, moved.start) * cs,
        startInc: Math.max(0, -moved.start) * cs,
        endDec: Math.max(0, moved.end) * cs,
        endInc: Math.max(0, -moved.end) * cs,
      };
      const holes: { after: number; count: number }[] = [];
      if (!sameStep) {
        for (let col = before.lo; col <= before.hi; col++) {
          if (!marked(previous.chartRow!, col)) continue;
          let end = col;
          while (end + 1 <= before.hi && marked(previous.chartRow!, end + 1)) end++;
          const after = forward
            ? unmarkedIn(row.chartRow!, here.lo, col - 1)
            : unmarkedIn(row.chartRow!, end + 1, here.hi);
          holes.push({ after: after * cs, count: (end - col + 1) * cs });
          col = end;
        }
        holes.sort((a, b) => a.after - b.after);
      }
      if (
        JSON.stringify(words(row.shaping)) !== JSON.stringify(expected) ||
        JSON.stringify(row.overGaps ?? []) !== JSON.stringify(holes)
      ) {
        throw fail("shapingMismatch", row.number, "printed shaping does not match the chart");
      }
      const computed = previous.total + shapeSum(row.shaping) + sum(row.overGaps) - sum(row.gaps);
      if (computed !== row.total) throw fail("shapingMismatch", row.number, `shaping words give ${computed}`);
    }
  }

  function verifyLead(row: InstructionRow, forward: boolean): void {
    const lead = row.lead;
    if (!lead || lead.kind === "foundation") return;
    const pieces = result.header.pieces!;
    const lastOf = (q: number) => rows[pieces[q].rowEnd];
    const here = span(row);
    if (lead.kind === "merge") {
      const bridges = lead.parents.slice(1).map((q, i) => {
        const [a, b] = [span(lastOf(lead.parents[i])), span(lastOf(q))];
        return (forward ? b.lo - a.hi - 1 : a.lo - b.hi - 1) * cs;
      });
      if (JSON.stringify(bridges) !== JSON.stringify(lead.bridges))
        throw fail("pieceMismatch", row.number, "join gaps");
      const computed =
        lead.parents.reduce((t, q) => t + lastOf(q).total, 0) +
        sum(bridges.map((count) => ({ count }))) +
        shapeSum(row.shaping) -
        sum(row.gaps);
      if (computed !== row.total) throw fail("pieceMismatch", row.number, `the joined pieces give ${computed}`);
      return;
    }
    const parentRow = lastOf(lead.from);
    const above = span(parentRow);
    const moved = inward(above, here, forward);
    const s = words(row.shaping);
    const beyond = Math.max(0, moved.end) * cs;
    if ((row.divide?.leave ?? 0) + s.endDec !== beyond || s.endInc !== Math.max(0, -moved.end) * cs)
      throw fail("pieceMismatch", row.number, "stitches left");
    if (lead.kind === "continue") {
      if (s.startDec !== Math.max(0, moved.start) * cs || s.startInc !== Math.max(0, -moved.start) * cs) {
        throw fail("pieceMismatch", row.number, "where the first piece starts");
      }
      return;
    }
    const previous = lead.after === null ? null : span(rows[pieces[lead.after].rowStart]);
    const from = previous ? (forward ? previous.hi + 1 : previous.lo - 1) : forward ? above.lo : above.hi;
    const skip =
      (forward
        ? unmarkedIn(parentRow.chartRow!, Math.max(from, above.lo), here.lo - 1)
        : unmarkedIn(parentRow.chartRow!, here.hi + 1, Math.min(from, above.hi))) * cs;
    if (skip !== lead.skip) throw fail("pieceMismatch", row.number, "stitches skipped before the join");
  }

  const unmarked = countUnmarked(mask);
  const written = rows.reduce((t, row) => t + row.total, 0);
  if (written !== unmarked * cs * cellRows)
    throw fail("pieceMismatch", 0, "the rows do not add up to the unmarked squares");
}
