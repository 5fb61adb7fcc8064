// How a garment row makes its shape at its two ends, counted: every move
// uses some stitches of the row below and makes some stitches of this row,
// and the stitches between the moves are worked one into one. A row's
// moves are accepted only when they use no more than the row below has and
// make exactly the row's total.
import { InstructionVerificationError } from "../errors";
import type { RowShaping } from "../model/types";

/**
 * One end of a row: `inc1` 2 stitches in one, `inc3` 3 in one, `incN` n
 * new stitches chained or made as foundation stitches, `dec1` a
 * two-together one stitch in, `step` n stitches slipped over or left.
 */
export type EdgeMove =
  | { readonly kind: "none" }
  | { readonly kind: "inc1" }
  | { readonly kind: "inc3" }
  | { readonly kind: "incN"; readonly n: number }
  | { readonly kind: "dec1" }
  | { readonly kind: "step"; readonly n: number };

const NONE: EdgeMove = { kind: "none" };

/** Stitches of the row below a move works into. */
export function uses(move: EdgeMove): number {
  switch (move.kind) {
    case "none":
    case "incN":
      return 0;
    case "inc1":
    case "inc3":
      return 1;
    case "dec1":
      return 3;
    case "step":
      return move.n;
  }
}

/** Stitches of this row a move makes. */
export function makes(move: EdgeMove): number {
  switch (move.kind) {
    case "none":
    case "step":
      return 0;
    case "inc1":
    case "dec1":
      return 2;
    case "inc3":
      return 3;
    case "incN":
      return move.n;
  }
}

/** Whether the move works into a stitch of the row below (rather than chaining, or slipping and leaving stitches). */
export const intoStitch = (move: EdgeMove) => move.kind === "inc1" || move.kind === "inc3" || move.kind === "dec1";

/** What a row's two ends are measured against. */
export interface EdgeFacts {
  readonly number: number;
  readonly total: number;
  /** Stitches of the row below this row is worked over. */
  readonly below: number;
  /** Stitches of the row below that lie before this row's start, in working order. */
  readonly offset: number;
  readonly shaping?: RowShaping;
  /** Stitches a dividing row leaves for the pieces worked after it. */
  readonly leave: number;
  /** A row that joins new yarn works its first stitch into the stitch it joins in. */
  readonly joined: boolean;
}

export interface EdgeMoves {
  readonly start: EdgeMove;
  readonly end: EdgeMove;
  /** Stitches worked one into one between the moves. */
  readonly middle: number;
}

const increase = (n: number): EdgeMove => (n === 1 ? { kind: "inc1" } : { kind: "incN", n });
/** A decrease of one stitch as a two-together, or as a stitch stepped over. */
const decrease = (n: number, asTwoTogether: boolean): EdgeMove =>
  n === 1 && asTwoTogether ? { kind: "dec1" } : { kind: "step", n };

function movesOf(facts: EdgeFacts, asTwoTogether: boolean): { start: EdgeMove; end: EdgeMove } {
  const s = facts.shaping;
  const startInc = s?.startInc ?? 0;
  const endInc = s?.endInc ?? 0;
  const startDec = s?.startDec ?? 0;
  const endDec = s?.endDec ?? 0;
  if (facts.below - facts.offset === 1 && startInc === 1 && endInc === 1 && !startDec && !endDec && !facts.leave)
    return { start: { kind: "inc3" }, end: NONE };
  const start = startInc > 0 ? increase(startInc) : startDec > 0 ? decrease(startDec, asTwoTogether) : NONE;
  const end =
    facts.leave > 0
      ? ({ kind: "step", n: facts.leave } as const)
      : endInc > 0
        ? increase(endInc)
        : endDec > 0
          ? decrease(endDec, asTwoTogether)
          : NONE;
  return { start, end };
}

const mismatch = (number: number, detail: string, expected: number, actual: number) =>
  new InstructionVerificationError("shapingMismatch", number, `row ${number}: ${detail}`, { expected, actual });

/**
 * The moves at the ends of a row and the stitches between them: one-stitch
 * decreases as two-togethers first, else as stitches stepped over. Throws
 * when no way of saying the ends fits in the row below, or when the moves
 * and the stitches between them do not make the row's total.
 */
export function edgeMoves(facts: EdgeFacts): EdgeMoves {
  const least = facts.joined ? 1 : 0;
  let fewest = Infinity;
  for (const asTwoTogether of [true, false]) {
    const { start, end } = movesOf(facts, asTwoTogether);
    const used = uses(start) + uses(end);
    const middle = facts.below - facts.offset - used;
    fewest = Math.min(fewest, used + least);
    if (middle < least) continue;
    const made = makes(start) + middle + makes(end);
    if (made !== facts.total)
      throw mismatch(facts.number, `the written moves make ${made} sts, the row has ${facts.total}`, facts.total, made);
    return { start, end, middle };
  }
  throw mismatch(
    facts.number,
    `the edge moves use more stitches than the row below has (${facts.below})`,
    facts.below - facts.offset,
    fewest,
  );
}
