// Ponchos worked from a neck ring in joined rounds of four quarters, each
// growing round putting three increases into every quarter at positions
// that move between growing rounds; panels worked flat in turned rows of
// double crochet, divided at the neck and joined again; the band worked
// onto the body's edge a row at a time; the edging round around the neck.
import { InstructionError, InstructionVerificationError } from "../../errors";
import type { InstructionResult, InstructionRow } from "../../model/types";
import { capitalise } from "../../spoken/wording";
import type { GarmentContext } from "../context";
import { colourLabel, oneColourPiece, runsText } from "./words";

const COLOURWORK = "Poncho colourwork is not drafted; use standard chart wording for an edited colourwork chart.";
const RECIPE = "poncho recipe disagrees with the verified grid";
const QUARTERS = "The circular poncho needs complete rounds of four quarters.";
const TOO_SMALL = "The neck ring is too small for this increase recipe.";

/** The poncho constructions worded here. */
export const WORDED_PONCHOS: readonly unknown[] = ["ponchoCircle", "ponchoPanel", "ponchoBand", "ponchoEdging"];

const disagree = (row: number) => new InstructionVerificationError("shapingMismatch", row, RECIPE);

/** One quarter of a growing round: stitches before the first increase, between the increases, and after the last. */
interface Quarter {
  readonly u: number;
  readonly d: number;
  readonly f: number;
  readonly p: number;
}

/**
 * Where a growing round's three increases fall in a quarter of `q`
 * stitches: spread from the middle of each third on even-numbered growing
 * rounds, at the end of each third on odd ones, so that they do not stack.
 */
function quarterOf(q: number, growingBefore: number): Quarter {
  const at = [0, 1, 2].map((k) =>
    growingBefore % 2 === 0 ? Math.floor(((2 * k + 1) * q) / 6) : Math.floor(((k + 1) * q) / 3) - 1,
  );
  const quarter = { u: at[0], d: at[1] - at[0] - 1, f: at[2] - at[1] - 1, p: q - at[2] - 1 };
  if (quarter.u < 1 || quarter.d < 0 || quarter.f < 0 || quarter.p < 0)
    throw new InstructionError("invalidOption", TOO_SMALL);
  return quarter;
}

/** The stitches each round works into: the ring's for round 1, else the round before. */
const belowOf = (result: InstructionResult, index: number) =>
  index === 0 ? (result.header.garment?.foundationStitches ?? result.rows[0].total) : result.rows[index - 1].total;

/** The quarter of each growing round of a circle, undefined for a round that does not grow; refused when the rounds break the recipe. */
function circleQuarters(result: InstructionResult): (Quarter | undefined)[] {
  let growing = 0;
  return result.rows.map((row, index) => {
    const below = belowOf(result, index);
    if (below % 4 !== 0 || row.total % 4 !== 0) throw new InstructionError("invalidOption", QUARTERS);
    const grow = row.total - below;
    if (grow !== 0 && (grow !== 12 || index === 0)) throw disagree(row.number);
    if (grow === 0) return undefined;
    return quarterOf(below / 4, growing++);
  });
}

/**
 * Refuses a poncho the verified rows do not bear out: colourwork without a
 * construction direction, rows whose runs are not their totals, rounds of
 * a circle not in four quarters or not growing by 0 or 12, or too small
 * for the increases.
 */
export function checkPoncho(result: InstructionResult): void {
  const construction = result.header.garment?.instructionConstruction;
  if (!construction || !WORDED_PONCHOS.includes(construction)) return;
  const colours = result.header.colorKey.filter((entry) => entry.key !== 0).length;
  if (colours > 1 && !result.header.garment?.constructionDirection)
    throw new InstructionError("invalidOption", COLOURWORK);
  for (const row of result.rows)
    if (row.runs.reduce((sum, run) => sum + run.count, 0) !== row.expectedTotal) throw disagree(row.number);
  if (construction === "ponchoCircle") circleQuarters(result);
  if (construction === "ponchoPanel") checkPanel(result);
}

/**
 * Refuses a panel whose first row does not start 2 chains short of its
 * foundation, or whose pieces worked on from a row do not take up that
 * row's stitches with the gaps they skip.
 */
function checkPanel(result: InstructionResult): void {
  const { rows, header } = result;
  const first = rows[0];
  if (
    first &&
    header.garment?.foundationStitches !== undefined &&
    first.total + 2 !== header.garment.foundationStitches
  )
    throw disagree(first.number);
  const pieces = header.pieces ?? [];
  pieces.forEach((parent) => {
    let taken = 0;
    let children = 0;
    for (const piece of pieces) {
      const lead = rows[piece.rowStart]?.lead;
      if ((lead?.kind !== "continue" && lead?.kind !== "join") || lead.from !== parent.index) continue;
      taken += piece.firstTotal + (lead.kind === "join" ? lead.skip : 0);
      children++;
    }
    if (children > 0 && taken !== parent.lastTotal) throw disagree(rows[parent.rowEnd].number);
  });
}

const quarters = new WeakMap<InstructionResult, (Quarter | undefined)[]>();

/** Whether each stitch of the round below gets an increase, in working order. */
function increasesOf(quarter: Quarter, below: number): boolean[] {
  const { u, d, f } = quarter;
  const q = below / 4;
  return Array.from({ length: below }, (_, i) => [u, u + d + 1, u + d + f + 2].includes(i % q));
}

/** A single-coloured growing round: the chain, the stitches to the first increase, the quarter three times and once more. */
function growingRound(ctx: GarmentContext, quarter: Quarter): string[] {
  const { say } = ctx;
  const { u, d, f, p } = quarter;
  const next = (n: number) => (n > 0 ? [say("poncho.next", { n })] : []);
  const block = (rest: number) =>
    [say("poncho.inc"), ...next(d), say("poncho.inc"), ...next(f), say("poncho.inc"), ...next(rest)].join(", ");
  return [say("poncho.chain"), ...next(u - 1), say("poncho.repeat3", { block: block(p + u) }), block(p)];
}

/** A round in colours, stitch by stitch: the chain in the first stitch's colour, increases, and runs of one colour. */
function colouredRound(ctx: GarmentContext, row: InstructionRow, increases: readonly boolean[]): string[] {
  const { say } = ctx;
  const keys = row.runs.flatMap((run) => Array<number>(run.count).fill(run.key));
  const colour = (key: number) => say("crochet.color", { color: colourLabel(ctx, key) });
  const parts = [say("poncho.chain") + colour(keys[0])];
  let at = 1;
  let run: { key: number; n: number } | undefined;
  const close = () => {
    if (run) parts.push(say("crochet.sc", { n: run.n, color: colour(run.key) }));
    run = undefined;
  };
  for (let i = 1; i < increases.length; i++) {
    if (increases[i]) {
      close();
      const [first, second] = [keys[at], keys[at + 1]];
      parts.push(
        first === second
          ? say("crochet.inc", { color: colour(first) })
          : say("crochet.incColors", { firstColor: colourLabel(ctx, first), secondColor: colourLabel(ctx, second) }),
      );
      at += 2;
      continue;
    }
    if (run?.key !== keys[at]) {
      close();
      run = { key: keys[at], n: 0 };
    }
    run.n++;
    at++;
  }
  close();
  return parts;
}

/** A round of a circle poncho, ending on its join. */
function circleRound(ctx: GarmentContext, index: number): string {
  const { result, say } = ctx;
  let known = quarters.get(result);
  if (!known) quarters.set(result, (known = circleQuarters(result)));
  const row = result.rows[index];
  const below = belowOf(result, index);
  const quarter = known[index];
  const coloured = !oneColourPiece(ctx);
  const parts = coloured
    ? colouredRound(ctx, row, quarter ? increasesOf(quarter, below) : Array<boolean>(below).fill(false))
    : quarter
      ? growingRound(ctx, quarter)
      : [say("poncho.chain"), say(index === 0 ? "poncho.ringNext" : "poncho.next", { n: below - 1 })];
  return `${capitalise(parts.join(", "))}; ${say("poncho.joinRound")}.`;
}

/**
 * A row of a panel: the first into the foundation chain, a row joining
 * again past the neck gap from its join, every other from its turning
 * chain, the last stitch of a row worked on from the row below in the top
 * of that row's turning chain; it ends fastened off or turned.
 */
function panelRow(ctx: GarmentContext, index: number): string {
  const { result, say } = ctx;
  const row = result.rows[index];
  const lead = row.lead;
  const parts =
    index === 0
      ? [say("poncho.flatFirst")]
      : [
          ...(lead?.kind === "join" ? [say("poncho.rejoin", { gap: lead.skip, below: row.number - 1 })] : []),
          say("poncho.chain"),
          ...(lead
            ? [say("poncho.next", { n: row.total - 1 })]
            : [say("poncho.next", { n: row.total - 2 }), say("poncho.flatEnd")]),
        ];
  const said = capitalise(parts.join(", "));
  const last = row.end === "fastenOff" || index === result.rows.length - 1;
  return last ? `${said}. ${say("end.fasten")}` : `${said}; ${say("poncho.turn")}.`;
}

/** A poncho row's sentence: a round of the circle, a row of the band, or the edging; its colours listed after it in colourwork. */
export function ponchoClauses(ctx: GarmentContext, index: number): string {
  const { garment, result, say } = ctx;
  const row = result.rows[index];
  if (garment.instructionConstruction === "ponchoCircle") return circleRound(ctx, index);
  const said =
    garment.instructionConstruction === "ponchoPanel"
      ? panelRow(ctx, index)
      : garment.instructionConstruction === "ponchoEdging"
        ? say("poncho.edging", { n: row.total })
        : index === 0
          ? say("poncho.bandFirst")
          : index % 2 === 1
            ? say("poncho.bandJoin")
            : say("poncho.bandBack", { n: row.total });
  return oneColourPiece(ctx) ? said : `${said} ${say("poncho.colors", { runs: runsText(ctx, row) })}`;
}

/** What a poncho starts on: the neck ring of a circle, a band's chain; nothing for the edging. */
export function ponchoLead(ctx: GarmentContext): string {
  const { garment, result, say } = ctx;
  if (garment.instructionConstruction === "ponchoCircle")
    return say("poncho.foundationRing", { n: garment.foundationStitches ?? result.rows[0]?.total ?? 0 });
  if (garment.instructionConstruction === "ponchoBand") {
    const n = result.rows[0]?.total ?? 0;
    return say("poncho.bandFoundation", { n, chains: n + 1 });
  }
  return "";
}
