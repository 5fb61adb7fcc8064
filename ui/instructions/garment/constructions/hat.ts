// A hat's pieces: the body in spiral rounds from a magic ring, the earflaps
// worked in turned rows onto the body, and the edging round along the
// marked edge. Each row is one continuous span of its chart row, written as
// single crochets, increases and decreases that must use exactly the
// stitches below and make exactly the stitches of the row.
import { constructionForWorked, type CellGrid, type InstructionSettings, type PaletteEntry } from "../../../document";
import { InstructionError, InstructionVerificationError } from "../../errors";
import { buildRuns, rowDirection, rowSide, verifyRuns } from "../../model/runs";
import type {
  ChartCell,
  CrochetOperation,
  CrochetStart,
  InstructionResult,
  InstructionRow,
  RowDirection,
} from "../../model/types";
import { blankWarnings, filledSettings, headerBase, startWriter, type WriterOptions } from "../../model/writer";
import type { GarmentContext } from "../context";
import type { GarmentInfo } from "../info";
import { capitalise } from "../../spoken/wording";
import { colourLabel, oneColourPiece } from "./words";

const HAT_OPTIONS = "Hat charts require single crochet, one stitch per cell, in their original work order.";
const ONE_SPAN = "A hat round or flap row must have one continuous stitch span.";
const FILL = "Fill every stitched square of the hat chart before writing the instructions.";
const RING = "The hat crown starts with six stitches in a magic ring.";
const CROWN = "The crown increases by at most six evenly spaced stitches per round.";
const FLAP = "An earflap decreases by at most two stitches per row.";
const TWO_DECREASES = "Not enough stitches for two decreases.";
const OPERATIONS = "Crochet operations do not consume/produce the verified stitches.";

/** How a hat piece is worked, as its record says. */
export type HatWork = "rounds" | "attachedRows" | "edging";
const HAT_WORK: readonly unknown[] = ["rounds", "attachedRows", "edging"] satisfies HatWork[];
export const isHatWork = (worked: unknown): worked is HatWork => HAT_WORK.includes(worked);

export interface HatOptions extends WriterOptions {
  readonly craft: "graphghan" | "tapestry";
  readonly stitch: string;
  /** The no-stitch marks, a cell each (non-zero: not stitched). */
  readonly mask?: ArrayLike<number>;
  readonly garment: GarmentInfo & { readonly worked: HatWork };
}

/** Stitches of the row below each operation works into, and stitches it makes. */
const USES = { sc: 1, inc: 1, dec: 2 } as const;
const MAKES = { sc: 1, inc: 2, dec: 1 } as const;

const refuse = (message: string) => new InstructionError("invalidOption", message);

/** The one unmarked span [lo, hi) of a chart row; refused when the row has none or several. */
function spanOf(grid: CellGrid, mask: ArrayLike<number> | undefined, chartRow: number): readonly [number, number] {
  const base = chartRow * grid.cols;
  let lo = -1;
  let hi = -1;
  for (let col = 0; col < grid.cols; col++) {
    if (mask && mask[base + col] !== 0) continue;
    if (lo < 0) lo = col;
    else if (hi !== col) throw refuse(ONE_SPAN);
    hi = col + 1;
  }
  if (lo < 0) throw refuse(ONE_SPAN);
  return [lo, hi];
}

/**
 * The crown's round after `previous` stitches growing to `total`: the
 * stitches split into as many even groups as there are increases, each
 * worked as single crochets and one increase.
 */
function roundKinds(previous: number, total: number): CrochetOperation["kind"][] {
  const grow = total - previous;
  if (grow < 0 || grow > 6 || grow > previous || (grow === 6 && previous % 6 !== 0)) throw refuse(CROWN);
  if (grow === 0) return new Array<CrochetOperation["kind"]>(previous).fill("sc");
  const kinds: CrochetOperation["kind"][] = [];
  const edge = (k: number) => Math.floor((previous * k) / grow + 0.5);
  for (let k = 0; k < grow; k++) {
    for (let i = 1; i < edge(k + 1) - edge(k); i++) kinds.push("sc");
    kinds.push("inc");
  }
  return kinds;
}

/**
 * An earflap row after `previous` stitches shrinking to `total`: two
 * decreases at both ends, or one at the chart's left edge on the flap's
 * first, third, … single decrease and at its right edge on the others.
 */
function flapKinds(previous: number, total: number, single: number, startsLeft: boolean): CrochetOperation["kind"][] {
  const shrink = previous - total;
  if (shrink < 0 || shrink > 2) throw refuse(FLAP);
  if (shrink === 2 && previous < 4) throw refuse(TWO_DECREASES);
  const middle = new Array<CrochetOperation["kind"]>(previous - 2 * shrink).fill("sc");
  if (shrink === 0) return middle;
  if (shrink === 2) return ["dec", ...middle, "dec"];
  const atLeft = single % 2 === 1;
  return atLeft === startsLeft ? ["dec", ...middle] : [...middle, "dec"];
}

/** The operations of the kinds, each taking the colours of the stitches it makes from the row's keys in order. */
function withKeys(kinds: readonly CrochetOperation["kind"][], keys: readonly number[]): CrochetOperation[] {
  let at = 0;
  return kinds.map((kind) => {
    const taken = keys.slice(at, at + MAKES[kind]);
    at += MAKES[kind];
    return { kind, keys: taken };
  });
}

/** Proves the operations use the stitches below and make the row's, each with its own count of colours. */
function checkOperations(number: number, start: CrochetStart, operations: readonly CrochetOperation[]) {
  let used = 0;
  let made = 0;
  for (const op of operations) {
    if (!(op.kind in MAKES) || op.keys.length !== MAKES[op.kind])
      throw new InstructionVerificationError("shapingMismatch", number, OPERATIONS);
    used += start === "ring" || start === "edge" ? 0 : USES[op.kind];
    made += op.keys.length;
  }
  return { used, made };
}

/** The chart's cells from `first` to `last` along the row, read apart from the writer's keys. */
function chartSpan(grid: CellGrid, first: ChartCell, last: ChartCell): number[] {
  const step = last.col >= first.col ? 1 : -1;
  const keys: number[] = [];
  for (let col = first.col; col !== last.col + step; col += step) keys.push(grid.cells[first.row * grid.cols + col]);
  return keys;
}

/** Whether the hat options hold: single crochet, one stitch a cell, and the work order the piece was drafted in. */
function checkHatOptions(settings: InstructionSettings, options: HatOptions, fromTop: boolean): void {
  const order = settings.rowOrder ?? "alternating";
  const flat = options.garment.worked === "attachedRows";
  if (
    options.stitch !== "sc" ||
    (options.cellStitches ?? 1) !== 1 ||
    (options.cellRows ?? 1) !== 1 ||
    (settings.rowNumbering === "topDown") !== fromTop ||
    settings.workDirection === "sideToSide" ||
    (order === "alternating") !== flat
  )
    throw refuse(HAT_OPTIONS);
}

/**
 * The rows of a hat piece: every chart row (from the top or the bottom as
 * the construction starts) as one span, its stitches as operations on the
 * row below, each proved against the chart. Throws the rule a row breaks.
 */
export function writeHatRows(
  grid: CellGrid,
  palette: readonly PaletteEntry[],
  settings: InstructionSettings,
  options: HatOptions,
): InstructionResult {
  const { garment } = options;
  const worked = garment.worked;
  const fromTop = (garment.constructionDirection ?? constructionForWorked(worked))?.rowsFrom === "top";
  checkHatOptions(settings, options, fromTop);
  const start = startWriter(grid, palette, settings, options, options.mask);
  const order = settings.rowOrder ?? "alternating";
  const flat = worked === "attachedRows";
  const rows: InstructionRow[] = [];
  let previous = 0;
  let singles = 0;
  for (let i = 0; i < grid.rows; i++) {
    const number = i + 1;
    const chartRow = fromTop ? i : grid.rows - 1 - i;
    const [lo, hi] = spanOf(grid, options.mask, chartRow);
    const direction: RowDirection = flat
      ? rowDirection(number, order, settings.leftHanded === true)
      : order === "leftToRight"
        ? "leftToRight"
        : "rightToLeft";
    const forward = direction === "leftToRight";
    const keys: number[] = [];
    for (let k = 0; k < hi - lo; k++) keys.push(grid.cells[chartRow * grid.cols + (forward ? lo + k : hi - 1 - k)]);
    if (keys.includes(0)) throw refuse(FILL);
    const total = keys.length;
    const begin: CrochetStart =
      i > 0 ? "continue" : worked === "rounds" ? "ring" : worked === "attachedRows" ? "attached" : "edge";
    let kinds: CrochetOperation["kind"][];
    if (begin === "ring") {
      if (total !== 6) throw refuse(RING);
      kinds = new Array<CrochetOperation["kind"]>(6).fill("sc");
    } else if (begin !== "continue") kinds = new Array<CrochetOperation["kind"]>(total).fill("sc");
    else if (flat) {
      if (previous - total === 1) singles++;
      kinds = flapKinds(previous, total, singles, forward);
    } else kinds = roundKinds(previous, total);
    const operations = withKeys(kinds, keys);
    const below = begin === "ring" || begin === "edge" ? 0 : begin === "attached" ? total : previous;
    const { used, made } = checkOperations(number, begin, operations);
    if (used !== below || made !== total)
      throw new InstructionVerificationError("shapingMismatch", number, OPERATIONS, {
        expected: used !== below ? below : total,
        actual: used !== below ? used : made,
      });
    const first = { row: chartRow, col: forward ? lo : hi - 1 };
    const last = { row: chartRow, col: forward ? hi - 1 : lo };
    const runs = buildRuns(
      operations.flatMap((op) => op.keys),
      total,
      1,
    );
    verifyRuns(number, runs, chartSpan(grid, first, last), total, 1, total);
    rows.push({
      number,
      side: flat && i > 0 ? rowSide(number, "alternating") : "RS",
      direction,
      startEdge: forward ? "left" : "right",
      first,
      last,
      runs,
      total,
      expectedTotal: total,
      verified: true,
      chartRow,
      ...(flat ? {} : { round: true }),
      crochet: { start: begin, operations },
    });
    previous = total;
  }
  return {
    header: {
      kind: "rows",
      craft: options.craft,
      ...headerBase(grid, start, rows.length),
      settings: filledSettings(settings),
      unit: "stitches",
      stitch: "sc",
      garment,
    },
    rows,
    warnings: blankWarnings(start, 0, [], "rows"),
  };
}

/**
 * A hat row's sentence: how it starts, its stitches (single crochets of
 * one colour together), a turn on a flap row that is not the last, with
 * each stitch's colour named only when the piece has more than one.
 */
export function hatRowClauses(ctx: GarmentContext, index: number): string {
  const { rows } = ctx.result;
  const row = rows[index];
  const plan = row.crochet!;
  const { say } = ctx;
  const named = !oneColourPiece(ctx);
  const label = (key: number) => colourLabel(ctx, key);
  const colour = (key: number) => (named ? say("crochet.color", { color: label(key) }) : "");
  const clauses: string[] = [];
  if (plan.start === "ring") clauses.push(say("crochet.ring"));
  else if (plan.start === "attached") clauses.push(say("crochet.attach"));
  else if (plan.start === "edge") clauses.push(say("crochet.edge"));
  const singleKey =
    plan.start === "ring" ? "crochet.ringStitches" : plan.start === "edge" ? "crochet.edgeStitches" : "crochet.sc";
  const ops = plan.operations;
  for (let i = 0; i < ops.length; ) {
    const op = ops[i];
    if (op.kind === "sc") {
      let j = i + 1;
      while (j < ops.length && ops[j].kind === "sc" && ops[j].keys[0] === op.keys[0]) j++;
      clauses.push(say(singleKey, { n: j - i, color: colour(op.keys[0]) }));
      i = j;
      continue;
    }
    if (op.kind === "inc" && op.keys[0] !== op.keys[1])
      clauses.push(say("crochet.incColors", { firstColor: label(op.keys[0]), secondColor: label(op.keys[1]) }));
    else clauses.push(say(op.kind === "inc" ? "crochet.inc" : "crochet.dec", { color: colour(op.keys[0]) }));
    i++;
  }
  if (!row.round && index < rows.length - 1) clauses.push(say("crochet.turn"));
  return `${capitalise(clauses.join(", "))}.`;
}
