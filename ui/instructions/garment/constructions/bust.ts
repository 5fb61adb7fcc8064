// Bust short rows: passes worked back and forth inside one row of a front,
// each turning where the pass before it ended, narrowing and then widening
// again over the stitches the narrowing passes left, until the last pass
// goes on to the end of the row. The passes are the rows of a companion
// chart, or the detour the front's record gives.
import type { BustDetourPass } from "../../../document";
import { InstructionVerificationError } from "../../errors";
import type { InstructionResult, InstructionRow, SideId } from "../../model/types";
import type { GarmentContext } from "../context";
import type { GarmentBust } from "../record";

const ROW_COUNT = "The bust row count differs from the grid.";
const RETURN = "The bust detour must return to its original span and direction.";
const DISCONNECTED = "The bust detour has a disconnected turn or pickup.";
const COMPANION = "The bust detour differs from its companion chart.";
const FIT = "The bust passes do not fit their full chart row.";
const WIDENING = "The bust widening pass has no matching unworked stitches.";

const refuse = (row: number, detail: string) => new InstructionVerificationError("shapingMismatch", row, detail);

/** Refuses a detour that does not end where it began, or whose passes do not turn where the pass before ended. */
function checkDetour(row: number, detour: readonly BustDetourPass[], width: number): void {
  const [from, to] = detour[0].interval;
  const last = detour[detour.length - 1];
  if (
    detour.length % 2 === 0 ||
    last.interval[0] !== from ||
    last.interval[1] !== to ||
    last.direction !== detour[0].direction ||
    to > width ||
    detour.some(({ interval: [a, b] }) => a < from || b > to)
  )
    throw refuse(row, RETURN);
  detour.forEach((pass, i) => {
    const before = detour[i - 1];
    if (!before) return;
    const ended = before.direction === "leftToRight" ? before.interval[1] : before.interval[0];
    const starts = pass.direction === "leftToRight" ? pass.interval[0] : pass.interval[1];
    if (pass.direction === before.direction || starts !== ended) throw refuse(row, DISCONNECTED);
  });
}

/** Refuses a widening pass that is not given back exactly what an earlier pass left unworked. */
function checkWidening(row: number, widths: readonly number[]): void {
  widths.forEach((n, i) => {
    const wider = n - (widths[i - 1] ?? n);
    if (wider > 0 && (i < 3 || widths[i - 3] - widths[i - 2] !== wider)) throw refuse(row, WIDENING);
  });
}

/** The widths of the passes: the companion chart's rows, or the detour's intervals. */
const detourWidths = (detour: readonly BustDetourPass[]) => detour.map(({ interval: [a, b] }) => b - a);

/**
 * Refuses a bust plan the verified rows do not bear out: a front whose bust
 * row is not the bust's width or whose detour does not fit it, a companion
 * chart whose passes are not the detour's, passes that do not come back to
 * where they began or widen over stitches no pass left.
 */
export function checkBust(result: InstructionResult): void {
  const bust = result.header.garment?.bust;
  if (!bust) return;
  const { rows } = result;
  if (bust.passes) {
    const widths = rows.map((row) => row.total);
    if (bust.detour) {
      checkDetour(bust.row, bust.detour, result.header.chartCols);
      const same = bust.detour.length === rows.length && detourWidths(bust.detour).every((n, i) => n === widths[i]);
      if (!same) throw refuse(bust.row, COMPANION);
    }
    checkWidening(bust.row, widths);
    return;
  }
  const full = rows.find((row) => row.number === bust.row);
  if (!full || full.total !== bust.total) throw refuse(bust.row, ROW_COUNT);
  if (!bust.detour) return;
  checkDetour(bust.row, bust.detour, bust.total);
  // The lead is worked from the row's start: the left edge for a first pass left to right, else the right.
  const [{ interval, direction }] = bust.detour;
  const lead = direction === "leftToRight" ? interval[0] : bust.total - interval[1];
  if (lead !== bust.lead) throw refuse(bust.row, FIT);
  checkWidening(bust.row, detourWidths(bust.detour));
}

/** One pass of the schedule: its width and, on a companion chart, its row. */
interface Pass {
  readonly n: number;
  readonly row?: InstructionRow;
}

/** A pass's side: the right side when the bust row's number and the pass's index add up odd. */
const passSide = (bust: GarmentBust, index: number): SideId => ((bust.row + index) % 2 === 1 ? "RS" : "WS");

/** The prefix of pass `index` + 1. */
export const bustPassPrefix = (ctx: GarmentContext, bust: GarmentBust, index: number) =>
  ctx.say("bust.prefix", { n: index + 1, side: ctx.wording.side[passSide(bust, index)] });

/** The sentence of pass `index` + 1 among `passes`: how it starts, turns or finishes the row, and its count. */
function passSentence(ctx: GarmentContext, bust: GarmentBust, passes: readonly Pass[], index: number): string {
  const { say } = ctx;
  const { n } = passes[index];
  const previous = passes[index - 1]?.n;
  const last = index === passes.length - 1;
  const number = index + 1;
  let work: string;
  if (previous === undefined) work = say("bust.first", { lead: bust.lead, row: bust.row, n });
  else if (n === previous) work = say("bust.same", { n, a: number - 1 });
  else if (n < previous) work = say("bust.narrow", { n });
  else {
    const widen = { prev: previous, k: n - previous, a: number - 1, b: number - 3, c: number - 2 };
    work = say(last ? "bust.widenLast" : "bust.widen", widen);
  }
  const turn = last
    ? say("bust.finish", { row: bust.row })
    : previous !== undefined && n < previous
      ? say("bust.leave", { k: previous - n })
      : say("bust.turn");
  const count = last ? say("bust.lastCount", { row: bust.row, n: bust.total }) : say("count.total", { n });
  const row = passes[index].row;
  const colours = row && ctx.colorRuns ? ` ${say("tail.colors", { runs: ctx.colorRuns(row) })}` : "";
  return `${work} ${turn} ${count}${colours}`;
}

/** A companion chart's row as the pass it is. */
export function bustPassClauses(ctx: GarmentContext, index: number): string {
  const passes = ctx.result.rows.map((row) => ({ n: row.total, row }));
  return passSentence(ctx, ctx.garment.bust!, passes, index);
}

/** The closing check of the passes: the row's count once they are done. */
export const bustCheck = (ctx: GarmentContext, bust: GarmentBust) =>
  ctx.say("bust.check", { row: bust.row, n: bust.total });

/**
 * The bust schedule a front prints in its header: the introduction, every
 * pass of the detour after its prefix, and the check; nothing for a front
 * without a detour, or for the companion chart, whose rows are the passes.
 */
export function bustSchedule(ctx: GarmentContext): string[] {
  const bust = ctx.garment.bust;
  if (!bust?.detour || bust.passes || bust.schedulePrinted) return [];
  const passes = detourWidths(bust.detour).map((n) => ({ n }));
  return [
    ctx.say("bust.intro", { row: bust.row }),
    ...passes.map((_, i) => bustPassPrefix(ctx, bust, i) + passSentence(ctx, bust, passes, i)),
    bustCheck(ctx, bust),
  ];
}
