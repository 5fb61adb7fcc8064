import type { CellGrid, PieceName } from "../../document";
import { InstructionVerificationError } from "../errors";
import { buildRuns, verifyRuns } from "../model/runs";
import type {
  ColorRun,
  InstructionRow,
  KnitStitch,
  PieceLead,
  PieceRecord,
  RowGap,
  RowOverGap,
  RowShaping,
  SideId,
} from "../model/types";
import type { InstructionWording } from "../wording/build";
import { defaultNames, pieceGraph, pieceTag, userName, workingOrder } from "./graph";
import {
  buildSteps,
  countUnmarked,
  dividerSplits,
  stitchedWidth,
  stretches,
  type DividerMark,
  type Segment,
} from "./segments";
import { verifyShapedPieces } from "./verify";

/** No-stitch marks as a writer takes them: 1 marks a cell outside the work. */
export interface NoStitchInput {
  readonly mask: ArrayLike<number>;
  readonly names?: readonly PieceName[];
  readonly dividers?: readonly DividerMark[];
}

/** What a craft says about one worked row. */
export interface RowShape {
  readonly direction: "leftToRight" | "rightToLeft";
  readonly side?: SideId;
  readonly knitStitch?: KnitStitch;
}

export interface ShapedInput {
  readonly grid: CellGrid;
  readonly noStitch: NoStitchInput;
  readonly fromBottom: boolean;
  readonly cellStitches: number;
  readonly cellRows: number;
  readonly shape: (rowNumber: number) => RowShape;
  readonly turningChain: number;
  readonly wording: InstructionWording;
}

export interface ShapedPieces {
  readonly rows: InstructionRow[];
  readonly pieces: PieceRecord[];
  readonly blanks: number;
  readonly blankRows: number[];
}

const fail = (failure: "totalMismatch" | "shapingMismatch" | "pieceMismatch", row: number, text: string) =>
  new InstructionVerificationError(failure, row, row > 0 ? `row ${row}: ${text}` : text);

/** Cells of `segment` (stitched, outside its holes) within columns lo..hi. */
function cellsWithin(segment: Segment, lo: number, hi: number): number {
  let count = 0;
  for (const [a, b] of stretches(segment)) count += Math.max(0, Math.min(b, hi) - Math.max(a, lo) + 1);
  return count;
}

/** Inward movement at the start and end of `to` compared with `from`, in working order (positive: narrower). */
function shapeEnds(
  from: { lo: number; hi: number },
  to: { lo: number; hi: number },
  leftToRight: boolean,
): { start: number; end: number } {
  return leftToRight
    ? { start: to.lo - from.lo, end: from.hi - to.hi }
    : { start: from.hi - to.hi, end: to.lo - from.lo };
}

function shapingOf(
  start: number,
  end: number,
  cs: number,
  endAsLeave = false,
): { shaping?: RowShaping; leave: number } {
  const shaping = {
    startDec: Math.max(0, start) * cs,
    startInc: Math.max(0, -start) * cs,
    endDec: endAsLeave ? 0 : Math.max(0, end) * cs,
    endInc: Math.max(0, -end) * cs,
  };
  const leave = endAsLeave ? Math.max(0, end) * cs : 0;
  const any = shaping.startDec || shaping.startInc || shaping.endDec || shaping.endInc;
  return { ...(any ? { shaping } : {}), leave };
}

const shapeSum = (s: RowShaping | undefined) => (s ? s.startInc + s.endInc - s.startDec - s.endDec : 0);
const sum = (list: readonly { count: number }[] | undefined) =>
  (list ?? []).reduce((total, item) => total + item.count, 0);

/**
 * Writes the unmarked cells of a chart as worked rows grouped into pieces:
 * how each piece starts (foundation, continuing, joining, merging), its
 * increases and decreases, where it divides, gaps inside a row and the
 * stitches made over a gap below, and how it ends. Every count is checked
 * while writing and again by `verifyShapedPieces` over the finished rows.
 * A mask that marks every cell gives no rows and no pieces.
 */
export function writeShapedPieces(input: ShapedInput): ShapedPieces {
  const { grid, noStitch, fromBottom, cellStitches: cs, cellRows, shape, wording } = input;
  const { mask } = noStitch;
  if (mask.length !== grid.cells.length)
    throw new RangeError(`No-stitch mask length ${mask.length} does not equal the grid's ${grid.cells.length} cells.`);
  const steps = buildSteps(
    mask,
    grid.rows,
    grid.cols,
    fromBottom,
    dividerSplits(noStitch.dividers ?? [], grid.rows, grid.cols, fromBottom),
    cellRows,
  );
  const firstStep = steps.findIndex((step) => step.segments.length > 0);
  if (firstStep < 0) return { rows: [], pieces: [], blanks: 0, blankRows: [] };
  const numberOf = (step: number, pass: number) => (step - firstStep) * cellRows + pass;
  const forwardAt = (step: number) => shape(numberOf(step, 1)).direction === "leftToRight";
  const position = (step: number, segment: Segment) => (forwardAt(step) ? segment.lo : -segment.hi);

  const drafts = pieceGraph(steps);
  const order = workingOrder(drafts, position);
  const indexOf = new Map(order.map((draft, index) => [draft, index]));
  const pieces = order.map((d) => {
    const draft = drafts[d];
    return {
      steps: draft.steps,
      parents: draft.parents.map((p) => indexOf.get(p)!),
      children: draft.children.map((c) => indexOf.get(c)!).sort((a, b) => a - b),
      lo: draft.steps[0].segment.lo,
    };
  });
  const names = defaultNames(pieces, wording);

  const rows: InstructionRow[] = [];
  const records: PieceRecord[] = [];
  const blankRows: number[] = [];
  let blanks = 0;
  const lastRow: InstructionRow[] = [];
  const keys = new Int32Array(grid.cols);

  pieces.forEach((piece, p) => {
    const rowStart = rows.length;
    piece.steps.forEach(({ step, segment }, k) => {
      const chartRow = steps[step].chartRow;
      for (let pass = 1; pass <= cellRows; pass++) {
        const number = numberOf(step, pass);
        const { direction, side, knitStitch } = shape(number);
        const forward = direction === "leftToRight";
        const parts = forward ? stretches(segment) : stretches(segment).reverse();
        const runs: ColorRun[] = [];
        const gaps: RowGap[] = [];
        let rowHasBlank = false;
        parts.forEach(([a, b], i) => {
          if (i > 0)
            gaps.push({ at: runs.length, count: (forward ? a - parts[i - 1][1] - 1 : parts[i - 1][0] - b - 1) * cs });
          const length = b - a + 1;
          for (let j = 0; j < length; j++) {
            keys[j] = grid.cells[chartRow * grid.cols + (forward ? a + j : b - j)];
            if (keys[j] === 0) {
              rowHasBlank = true;
              if (pass === 1) blanks++;
            }
          }
          const stretchRuns = buildRuns(keys, length, cs);
          verifyRuns(number, stretchRuns, keys, length, cs, length * cs);
          runs.push(...stretchRuns);
        });
        if (rowHasBlank) blankRows.push(number);
        const total = sum(runs);
        const expectedTotal = stitchedWidth(segment) * cs;
        if (total !== expectedTotal) {
          const detail = `row ${number} of piece ${p + 1}: runs ${total} ≠ unmarked squares ${expectedTotal}`;
          throw new InstructionVerificationError("totalMismatch", number, detail, {
            expected: expectedTotal,
            actual: total,
          });
        }
        const gapTotal = sum(gaps);
        let extra: Partial<InstructionRow> = {};
        if (k === 0 && pass === 1) extra = lead(p, segment, step, number, forward, total, gapTotal, runs[0]?.key ?? 0);
        else if (pass === 1) {
          const previous = piece.steps[k - 1].segment;
          const moved = shapeEnds(previous, segment, forward);
          const { shaping } = shapingOf(moved.start, moved.end, cs);
          const overGaps: RowOverGap[] = previous.holes
            .map(([a, b]) => ({
              after: (forward ? cellsWithin(segment, segment.lo, a - 1) : cellsWithin(segment, b + 1, segment.hi)) * cs,
              count: (b - a + 1) * cs,
            }))
            .sort((x, y) => x.after - y.after);
          const before = rows[rows.length - 1].total;
          const computed = before + shapeSum(shaping) + sum(overGaps) - gapTotal;
          if (computed !== total)
            throw fail(
              "shapingMismatch",
              number,
              `previous ${before} and the shaping words give ${computed}, the row has ${total}`,
            );
          extra = { ...(shaping ? { shaping } : {}), ...(overGaps.length ? { overGaps } : {}) };
        }
        rows.push({
          number,
          ...(side ? { side } : {}),
          direction,
          startEdge: forward ? "left" : "right",
          first: { row: chartRow, col: forward ? segment.lo : segment.hi },
          last: { row: chartRow, col: forward ? segment.hi : segment.lo },
          runs,
          total,
          expectedTotal,
          verified: true,
          chartRow,
          pass,
          piece: p,
          ...(knitStitch ? { knitStitch } : {}),
          ...(gaps.length ? { gaps } : {}),
          ...extra,
        });
      }
    });
    // How the piece ends: fastened off, held for a later join, or carried straight on into its only child.
    const last = rows.length - 1;
    const next = pieces[p + 1];
    const continues = piece.children.length > 0 && next?.parents.length === 1 && next.parents[0] === p;
    if (piece.children.length === 0) rows[last] = { ...rows[last], end: "fastenOff" };
    else if (!continues) rows[last] = { ...rows[last], end: "hold" };
    lastRow[p] = rows[last];

    const spans = piece.steps.map(({ step, segment }) => ({ chartRow: steps[step].chartRow, segment }));
    const user = userName(noStitch.names ?? [], spans);
    const first = rows[rowStart];
    records.push({
      index: p,
      tag: pieceTag(p),
      name: user?.name ?? names[p],
      defaultName: names[p],
      named: user !== undefined,
      anchor: user ? { ...user.anchor } : first.first,
      fromRow: first.number,
      toRow: rows[last].number,
      firstTotal: first.total,
      lastTotal: rows[last].total,
      stitches: rows.slice(rowStart).reduce((total, row) => total + row.total, 0),
      parents: [...piece.parents].sort((a, b) => a - b),
      children: piece.children,
      rowStart,
      rowEnd: last,
      spans: spans.map(({ chartRow, segment }) => ({ chartRow, lo: segment.lo, hi: segment.hi })),
    });
  });

  /** The lead of a piece's first row and the shaping, division and over-gaps that go with it. */
  function lead(
    p: number,
    segment: Segment,
    step: number,
    number: number,
    forward: boolean,
    total: number,
    gapTotal: number,
    key: number,
  ): Partial<InstructionRow> {
    const piece = pieces[p];
    if (piece.parents.length === 0)
      return { lead: { kind: "foundation", stitches: total, chains: total + input.turningChain } };
    const segmentOf = (q: number) => pieces[q].steps[pieces[q].steps.length - 1].segment;
    const belowRow = lastRow[piece.parents[0]].number;
    if (piece.parents.length > 1) {
      const parents = [...piece.parents].sort((a, b) => position(step, segmentOf(a)) - position(step, segmentOf(b)));
      const bridges = parents.slice(1).map((q, i) => {
        const [left, right] = forward ? [segmentOf(parents[i]), segmentOf(q)] : [segmentOf(q), segmentOf(parents[i])];
        return (right.lo - left.hi - 1) * cs;
      });
      const outer = {
        lo: Math.min(...parents.map((q) => segmentOf(q).lo)),
        hi: Math.max(...parents.map((q) => segmentOf(q).hi)),
      };
      const { start, end } = shapeEnds(outer, segment, forward);
      const { shaping } = shapingOf(start, end, cs);
      const computed =
        parents.reduce((t, q) => t + lastRow[q].total, 0) +
        bridges.reduce((t, b) => t + b, 0) +
        shapeSum(shaping) -
        gapTotal;
      if (computed !== total || total !== stitchedWidth(segment) * cs) {
        throw fail("pieceMismatch", number, `the pieces and the gaps give ${computed}, the joining row has ${total}`);
      }
      const merge: PieceLead = { kind: "merge", parents, bridges, belowRow, key };
      return { lead: merge, ...(shaping ? { shaping } : {}) };
    }
    const parent = piece.parents[0];
    const above = segmentOf(parent);
    const parentStitches = lastRow[parent].total;
    const siblings = [...pieces[parent].children].sort(
      (a, b) => position(step, pieces[a].steps[0].segment) - position(step, pieces[b].steps[0].segment),
    );
    const at = siblings.indexOf(p);
    const later = siblings.slice(at + 1);
    const { start, end } = shapeEnds(above, segment, forward);
    const divided = shapingOf(0, end, cs, later.length > 0);
    const endDec = divided.shaping?.endDec ?? 0;
    const endInc = divided.shaping?.endInc ?? 0;
    const over = cellsWithin(above, segment.lo, segment.hi) * cs;
    const divide = divided.leave > 0 ? { divide: { leave: divided.leave, later } } : {};
    if (at === 0 && p - 1 === parent) {
      const { shaping } = shapingOf(start, end, cs, later.length > 0);
      const covered = (shaping?.startDec ?? 0) + over + endDec + divided.leave;
      if (covered !== parentStitches)
        throw fail("pieceMismatch", number, `the split words cover ${covered} of ${parentStitches} sts`);
      const leaves = parentStitches - divided.leave + shapeSum(shaping) - gapTotal;
      if (leaves !== total) throw fail("shapingMismatch", number, `the split leaves ${leaves}, the row has ${total}`);
      return { lead: { kind: "continue", from: parent }, ...(shaping ? { shaping } : {}), ...divide };
    }
    // A join starts after the sibling worked before it, or at the start of the parent row.
    const previous = at > 0 ? siblings[at - 1] : null;
    const prevSegment = previous === null ? null : pieces[previous].steps[0].segment;
    const from = prevSegment ? (forward ? prevSegment.hi + 1 : prevSegment.lo - 1) : forward ? above.lo : above.hi;
    let skip = (forward ? cellsWithin(above, from, segment.lo - 1) : cellsWithin(above, segment.hi + 1, from)) * cs;
    const startsEarly = forward ? segment.lo < from : segment.hi > from;
    let startInc = 0;
    if (startsEarly) {
      if (previous !== null) throw fail("pieceMismatch", number, "this piece starts before the one it follows ends");
      startInc = (forward ? from - segment.lo : segment.hi - from) * cs;
      skip = 0;
    }
    const remaining = (forward ? cellsWithin(above, from, above.hi) : cellsWithin(above, above.lo, from)) * cs;
    const covered = skip + over + endDec + divided.leave;
    if (covered !== remaining)
      throw fail("pieceMismatch", number, `the join words cover ${covered} of ${remaining} sts`);
    const shaping = startInc || endDec || endInc ? { shaping: { startDec: 0, startInc, endDec, endInc } } : {};
    const join: PieceLead = { kind: "join", from: parent, after: previous, skip, belowRow, key };
    return { lead: join, ...shaping, ...divide };
  }

  const unmarked = countUnmarked(mask);
  if (rows.reduce((t, row) => t + row.total, 0) !== unmarked * cs * cellRows)
    throw fail("pieceMismatch", 0, "the rows do not add up to the unmarked squares");
  verifyShapedPieces({ header: { cellStitches: cs, cellRows, pieces: records }, rows }, grid, mask);
  return { rows, pieces: records, blanks, blankRows };
}
