// One verified row as a garment pattern says it: the turning chain or the
// join, the shaping at each end, the stitches between, colours, the count
// and what the row reaches. Every sentence is counted against the row
// below before it is given: the stitches it works into must be the row
// below's and the stitches it makes the row's total. A row these sentences
// cannot say keeps its standard body.
import { TURNING_CHAIN, type RowStitch } from "../crochet/rows";
import { InstructionVerificationError } from "../errors";
import type { InstructionRow } from "../model/types";
import { ordinalSuffix } from "../terms/english";
import type { GarmentContext } from "./context";
import { edgeMoves, intoStitch, type EdgeMove, type EdgeMoves } from "./moves";
import { divideTail, endText, landmarkTexts, pieceWord, piecesOf, rowMark, sideWord } from "./row-ends";
import type { GarmentParams, GarmentRowKey } from "./row-wording";
import { bustPassClauses } from "./constructions/bust";
import { bandRowClauses } from "./constructions/cardigan-band";
import { frontNeckClause } from "./constructions/front-neck";
import { hatRowClauses } from "./constructions/hat";
import { pantsRibClauses } from "./constructions/pants-rib";
import { ponchoClauses, WORDED_PONCHOS } from "./constructions/poncho";
import { roundWords } from "./constructions/rounds";
import { ribRowClauses } from "./constructions/joined-rib";
import { colourLabel as label, oneColourPiece, runsText } from "./constructions/words";

/** A row as the garment wording says it. */
export interface RowWordingRecord {
  /** The sentence, ending in a full stop. */
  readonly clauses: string;
  /** The stitch count in brackets, or empty. */
  readonly count: string;
  /** How the piece ends and the landmarks reached, with a leading space; or empty. */
  readonly after: string;
  /** Nothing but the turning chain and stitches across. */
  readonly plain: boolean;
  /** The row can be repeated as it is. */
  readonly repeatable: boolean;
  /** A plain row as a line of several rows says it. */
  readonly rangeClauses: string;
  /** The row's total and runs: rows that print alike have the same signature. */
  readonly sig: string;
  /** What the row's prefix names beside its number. */
  readonly mark: string;
  /** The row keeps its standard body. */
  readonly fallback: boolean;
}

type Say = (key: GarmentRowKey, params?: GarmentParams) => string;

/** The chain a row of the piece's stitch starts with. */
export const turningChain = (ctx: GarmentContext) => TURNING_CHAIN[ctx.result.header.stitch as RowStitch] ?? 1;
const sentence = (clauses: readonly string[]) => `${clauses.filter(Boolean).join(", ")}.`;
const stitchesOf = (ctx: GarmentContext, n: number) => (n === 1 ? ctx.say("count.st") : ctx.say("count.sts", { n }));
const signature = (row: InstructionRow) => `${row.total}|${row.runs.map((run) => `${run.key}x${run.count}`).join(",")}`;

/** What every row of one context shares, worked out once. */
interface Shared {
  readonly records: (RowWordingRecord | undefined)[];
  /** The chart uses exactly one colour. */
  readonly oneColour: boolean;
}

const shared = new WeakMap<GarmentContext, Shared>();

function sharedOf(ctx: GarmentContext): Shared {
  let facts = shared.get(ctx);
  if (!facts) {
    facts = { records: new Array(ctx.result.rows.length), oneColour: oneColourPiece(ctx) };
    shared.set(ctx, facts);
  }
  return facts;
}

const manyColours = (row: InstructionRow) => row.runs.some((run) => run.key !== row.runs[0].key);

/** The stitch count under the format: the bare number in brackets, or with its unit. */
function countText(ctx: GarmentContext, row: InstructionRow): string {
  if (!ctx.format.showTotal) return "";
  return ctx.format.totalStyle === "number" ? `(${row.total})` : ctx.say("count.total", { n: row.total });
}

/** The first or the next stitches worked one into one. */
function worked(say: Say, n: number, first: boolean): string {
  if (first) return n === 1 ? say("mid.first1") : say("mid.first", { count: n });
  return n === 1 ? say("mid.next1") : say("mid.next", { count: n });
}

/** Stitches of the row below this row works over, and where it starts among them. */
function belowOf(ctx: GarmentContext, index: number): { below: number; offset: number } {
  const { rows } = ctx.result;
  const row = rows[index];
  const pieces = piecesOf(ctx);
  const piece = row.piece === undefined ? undefined : pieces[row.piece];
  const lead = row.lead;
  if (lead?.kind === "join") {
    const parent = rows[pieces[lead.from].rowEnd];
    return { below: parent.total, offset: stitchesBefore(parent, row) };
  }
  if (lead?.kind === "continue") return { below: pieces[lead.from].lastTotal, offset: 0 };
  if (index > (piece?.rowStart ?? 0)) return { below: rows[index - 1].total, offset: 0 };
  return { below: row.total, offset: 0 };
}

/** The stitches of `below` that lie before the first stitch of `row`, counted the way `row` is worked. */
function stitchesBefore(below: InstructionRow, row: InstructionRow): number {
  const step = below.direction === "leftToRight" ? 1 : -1;
  const gaps = new Map((below.gaps ?? []).map((gap) => [gap.at, gap.count]));
  const forward = row.direction === "leftToRight";
  const start = row.first.col;
  let col = below.first.col;
  let before = 0;
  below.runs.forEach((run, i) => {
    col += step * (gaps.get(i) ?? 0);
    for (let k = 0; k < run.count; k++, col += step) if (forward ? col < start : col > start) before++;
  });
  return before;
}

/** A row's standard body, for what the garment sentences cannot say: no count, the landmarks after it. */
function fallback(ctx: GarmentContext, row: InstructionRow, mark: string): RowWordingRecord {
  const landmarks = landmarkTexts(ctx, row);
  return {
    clauses: ctx.standardBody(row),
    count: "",
    after: landmarks.length ? ` ${landmarks.join(" ")}` : "",
    plain: false,
    repeatable: false,
    rangeClauses: "",
    sig: signature(row),
    mark,
    fallback: true,
  };
}

/** The first row of a piece started on a chain: into the chain, with its colours. */
function foundationClauses(ctx: GarmentContext, row: InstructionRow, listed: boolean): string {
  if (manyColours(row)) return ctx.say("row.foundationColors", { runs: runsText(ctx, row) });
  const clauses = ctx.say("row.foundation");
  return listed ? `${clauses} ${ctx.say("tail.colors", { runs: runsText(ctx, row) })}` : clauses;
}

/** A row that joins the last rows of several pieces: across each of them in turn, over the gaps between. */
function mergeClauses(ctx: GarmentContext, row: InstructionRow, listed: boolean): string {
  const lead = row.lead;
  if (lead?.kind !== "merge") return "";
  const pieces = piecesOf(ctx);
  const joined = lead.parents.reduce((sum, parent) => sum + pieces[parent].lastTotal, 0);
  const sum = joined + lead.bridges.reduce((total, bridge) => total + bridge, 0);
  if (sum !== row.total) {
    const detail = `row ${row.number}: the joined sections have ${sum} sts, the row has ${row.total}`;
    throw new InstructionVerificationError("pieceMismatch", row.number, detail, { expected: row.total, actual: sum });
  }
  const n = turningChain(ctx);
  const first = lead.parents[0];
  const clauses = [
    first === (row.piece ?? 0) - 1
      ? ctx.say("start.ch", { n })
      : ctx.say("start.joinFirst", {
          side: sideWord(ctx, row),
          color: label(ctx, lead.key),
          name: pieceWord(ctx, first),
          n,
        }),
  ];
  lead.parents.forEach((parent, i) => {
    const across = { name: pieceWord(ctx, parent), sts: stitchesOf(ctx, pieces[parent].lastTotal) };
    clauses.push(ctx.say(i === 0 ? "mid.mergeFirst" : "mid.mergeThen", across));
    const bridge = lead.bridges[i] ?? 0;
    if (bridge > 0) clauses.push(ctx.say("mid.mergeBridge", { count: bridge }));
  });
  const said = sentence(clauses);
  return listed ? `${said} ${ctx.say("tail.colors", { runs: runsText(ctx, row) })}` : said;
}

/**
 * A row over a hole: stitches worked, chains over the stitches a hole
 * skips, stitches worked into the chains of a hole below, in working order.
 */
function holeClauses(ctx: GarmentContext, index: number, listed: boolean): string {
  const row = ctx.result.rows[index];
  const below = ctx.result.rows[index - 1]?.total ?? 0;
  const gaps = new Map((row.gaps ?? []).map((gap) => [gap.at, gap.count]));
  const overs = [...(row.overGaps ?? [])].sort((a, b) => a.after - b.after);
  const steps: { kind: "st" | "ch" | "gap"; n: number }[] = [];
  const put = (kind: "st" | "ch" | "gap", n: number) => {
    const last = steps[steps.length - 1];
    if (n <= 0) return;
    if (last?.kind === kind && kind !== "gap") last.n += n;
    else steps.push({ kind, n });
  };
  let at = 0;
  row.runs.forEach((run, i) => {
    put("gap", gaps.get(i) ?? 0);
    for (let k = 0; k < run.count; k++, at++)
      put(overs.some((gap) => at >= gap.after && at < gap.after + gap.count) ? "ch" : "st", 1);
  });
  const sum = (kind: "st" | "ch" | "gap") => steps.reduce((t, s) => t + (s.kind === kind ? s.n : 0), 0);
  const used = sum("st") + sum("gap");
  const made = sum("st") + sum("ch");
  if (used !== below || made !== row.total) {
    const detail = `row ${row.number}: the words around the hole use ${used} of ${below} sts and make ${made}`;
    const values = used !== below ? { expected: below, actual: used } : { expected: row.total, actual: made };
    throw new InstructionVerificationError("shapingMismatch", row.number, detail, values);
  }
  const { say } = ctx;
  let first = true;
  const clauses = [say("start.ch", { n: turningChain(ctx) })];
  for (const step of steps) {
    if (step.kind === "gap") clauses.push(say("hole.skip", { count: step.n, skip: ctx.terms.skip }));
    else if (step.kind === "ch") clauses.push(say("hole.over", { count: step.n }));
    else clauses.push(worked(say, step.n, first));
    first = false;
  }
  const said = sentence(clauses);
  return listed ? `${said} ${say("tail.colors", { runs: runsText(ctx, row) })}` : said;
}

/** How a row that joins new yarn starts: in the marked stitch, or in a stitch counted along the row below. */
function joinStart(ctx: GarmentContext, row: InstructionRow, below: number, offset: number): string {
  const lead = row.lead;
  if (lead?.kind !== "join") return "";
  const n = turningChain(ctx);
  const common = { side: sideWord(ctx, row), color: label(ctx, lead.key), n };
  if (lead.skip === 0 && lead.after !== null) return ctx.say("start.joinMarked", common);
  const parent = ctx.result.rows[piecesOf(ctx)[lead.from].rowEnd];
  const ordinal = ordinalSuffix(parent.direction === row.direction ? offset + 1 : below - offset);
  const shoulder = /shoulder/i.test(piecesOf(ctx)[row.piece!]?.name ?? "");
  return ctx.say(shoulder ? "start.joinShoulderCounted" : "start.joinCounted", {
    ...common,
    ordinal,
    row: row.number - 1,
  });
}

function startClause(say: Say, move: EdgeMove, n: number, ch: string): string {
  switch (move.kind) {
    case "none":
      return say("start.ch", { n });
    case "inc1":
      return say("start.inc1", { n });
    case "inc3":
      return say("start.inc3", { n });
    case "incN":
      return say("start.incN", { chain: move.n + n, more: move.n - 1 === 1 ? ch : `${move.n - 1} ${ch}` });
    case "dec1":
      return say("start.dec1", { n });
    case "step":
      return move.n === 1 ? say("start.bind1", { n }) : say("start.bind", { count: move.n, n });
  }
}

function middleClause(ctx: GarmentContext, row: InstructionRow, moves: EdgeMoves, listed: boolean): string {
  const { say } = ctx;
  const { start, end, middle } = moves;
  if (row.lead?.kind === "join")
    return middle === 1
      ? say("mid.same1")
      : middle === 2
        ? say("mid.sameNext1")
        : say("mid.same", { count: middle - 1 });
  if (start.kind === "none" && end.kind === "none")
    return listed ? say("mid.acrossColors", { runs: runsText(ctx, row) }) : say("mid.across");
  let clause = "";
  const oneEnd = (start.kind === "none") !== (end.kind === "none");
  if (middle > 0 && oneEnd && (intoStitch(start) || intoStitch(end))) {
    if (start.kind !== "none") clause = say("mid.across");
    else clause = end.kind === "inc1" ? say("mid.toLastSt") : say("mid.toLastSts", { count: 3 });
  } else if (middle > 0) clause = worked(say, middle, start.kind === "none");
  return start.kind === "incN" && clause ? say("mid.then", { mid: clause }) : clause;
}

function endClause(say: Say, move: EdgeMove): string {
  switch (move.kind) {
    case "inc1":
      return say("end.inc1");
    case "incN":
      return say("end.fsc", { count: move.n });
    case "dec1":
      return say("end.dec1");
    default:
      return "";
  }
}

/** A row that is neither a foundation, a join of pieces nor over a hole: its turning chain or join, moves and stitches. */
function shapedClauses(ctx: GarmentContext, index: number, listed: boolean): { clauses: string; moved: boolean } {
  const row = ctx.result.rows[index];
  const { below, offset } = belowOf(ctx, index);
  const joined = row.lead?.kind === "join";
  const moves = edgeMoves({
    number: row.number,
    total: row.total,
    below,
    offset,
    shaping: row.shaping,
    leave: row.divide?.leave ?? 0,
    joined,
  });
  const n = turningChain(ctx);
  const start = joined ? joinStart(ctx, row, below, offset) : startClause(ctx.say, moves.start, n, ctx.stitches.ch);
  const middle = middleClause(ctx, row, moves, listed);
  const parts = [sentence([start, middle, endClause(ctx.say, moves.end)])];
  const moved = moves.start.kind !== "none" || moves.end.kind !== "none";
  const carriesRuns = !joined && !moved;
  if (listed && !carriesRuns && (moved || row.lead)) parts.push(ctx.say("tail.colors", { runs: runsText(ctx, row) }));
  if (moves.end.kind === "step")
    parts.push(
      row.divide
        ? divideTail(ctx, row)
        : moves.end.n === 1
          ? ctx.say("tail.leave1")
          : ctx.say("tail.leave", { count: moves.end.n }),
    );
  return { clauses: parts.join(" "), moved };
}

/** Rows that the garment sentences leave to the standard body: shaping they do not cover. */
function saidAsStandard(row: InstructionRow): boolean {
  const holes = !!(row.gaps?.length || row.overGaps?.length);
  if (row.lead?.kind === "merge" && row.shaping) return true;
  if (holes && (row.shaping || row.lead || row.divide)) return true;
  // A join that starts before the row below begins has no join stitch to start from.
  return row.lead?.kind === "join" && (row.shaping?.startInc ?? 0) > 0;
}

/** A row of a construction worded as a whole: its sentence, count and what follows it, on a line of its own. */
interface ConstructionWords {
  readonly clauses: string;
  readonly count: string;
  readonly after: string;
}

/** The words of a row whose construction says it as a whole, or undefined for a row worded one move at a time. */
function constructionWords(ctx: GarmentContext, index: number): ConstructionWords | undefined {
  const { garment } = ctx;
  const row = ctx.result.rows[index];
  const count = countText(ctx, row);
  const words = (clauses: string) => ({ clauses, count, after: "" });
  // A band's sentences and a bust pass's carry their own counts.
  if (garment.cardiganBand) return { clauses: bandRowClauses(ctx, index), count: "", after: "" };
  if (garment.bust?.passes) return { clauses: bustPassClauses(ctx, index), count: "", after: "" };
  if (garment.bust && row.number === garment.bust.row) return words(ctx.say("row.bust", { lead: garment.bust.lead }));
  if (row.crochet) return words(hatRowClauses(ctx, index));
  if (garment.ribJoinAdvances) return words(ribRowClauses(ctx, index));
  if (garment.ribAttachment) return words(pantsRibClauses(ctx, index));
  if (WORDED_PONCHOS.includes(garment.instructionConstruction)) return words(ponchoClauses(ctx, index));
  if (garment.worked === "round") return roundWords(ctx, index, count);
  return undefined;
}

function wordRow(ctx: GarmentContext, index: number): RowWordingRecord {
  const row = ctx.result.rows[index];
  const { say, garment } = ctx;
  const mark = rowMark(ctx, row);
  const construction = constructionWords(ctx, index);
  if (construction) {
    const alone = { plain: false, repeatable: false, rangeClauses: "", fallback: false };
    return { ...construction, ...alone, sig: signature(row), mark };
  }
  if (saidAsStandard(row)) return fallback(ctx, row, mark);
  const listed = manyColours(row) || !sharedOf(ctx).oneColour;
  const end = endText(ctx, row);
  const afterParts = [end, ...landmarkTexts(ctx, row)].filter(Boolean);
  const after = afterParts.length ? ` ${afterParts.join(" ")}` : "";
  const foundation = row.lead?.kind === "foundation" || (index === 0 && !row.lead);
  let clauses: string;
  let repeatable = false;
  let plain = false;
  if (foundation) {
    clauses = foundationClauses(ctx, row, listed);
    repeatable = !row.shaping && !row.end && !after;
  } else if (row.lead?.kind === "merge") {
    clauses = mergeClauses(ctx, row, listed);
  } else if (row.gaps?.length || row.overGaps?.length) {
    clauses = holeClauses(ctx, index, listed);
  } else {
    const shaped = shapedClauses(ctx, index, listed);
    clauses = shaped.clauses;
    plain = !shaped.moved && !row.lead && !row.divide && !row.end && !after && !mark;
    repeatable = plain;
  }
  // A front joined to the neckline is written a row at a time, each join at the end of the row at the neckline.
  if (garment.frontNeckAttachment) {
    const join = frontNeckClause(ctx, index);
    if (join) clauses = row.first.col === 0 ? `${join} ${clauses}` : `${clauses} ${join}`;
    plain = false;
    repeatable = false;
  }
  const backLoop = garment.backLoopFromRow !== undefined && row.number >= garment.backLoopFromRow;
  if (backLoop) {
    clauses = `${say("row.blo")} ${clauses}`;
    plain = false;
    repeatable = false;
  }
  const across = listed ? say("mid.acrossColors", { runs: runsText(ctx, row) }) : say("mid.across");
  return {
    clauses,
    count: countText(ctx, row),
    after,
    plain,
    repeatable,
    rangeClauses: plain ? `${say("range.turn", { n: turningChain(ctx) })}${across}${say("range.endTurn")}.` : "",
    sig: signature(row),
    mark,
    fallback: false,
  };
}

/** The garment wording of the row at `index` of the context's rows, worked out once per context. */
export function garmentRowWording(ctx: GarmentContext, index: number): RowWordingRecord {
  const { records } = sharedOf(ctx);
  return (records[index] ??= wordRow(ctx, index));
}
