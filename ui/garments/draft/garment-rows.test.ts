// Every drafted piece written as a garment pattern: each row of each piece
// of every engine gets its garment sentence (none falls back to colour
// runs), and each sentence, read back clause by clause, works the stitches
// of the row below and makes the row's count.
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { GARMENT_PIECE_KEY, type GarmentPieceRecord, type Pattern } from "../../document";
import {
  generateInstructions,
  garmentRows,
  garmentRowWording,
  instructionsText,
  rowLineHelpers,
  type GarmentContext,
  type InstructionRow,
} from "../../instructions";
import { DraftError, type GarmentEngine, type GarmentInput } from "../framework";
import { garmentEngines } from "../registry";
import { draftGarmentAsWorn } from ".";

const pieceCharts = (engine: GarmentEngine, input: GarmentInput) =>
  draftGarmentAsWorn(engine, input, {}, { idFor: (id) => id, now: new Date(0) }).patterns.pieces.map(({ pattern }) => ({
    name: (pattern.extensions[GARMENT_PIECE_KEY] as GarmentPieceRecord).pieceName,
    pattern,
  }));

/**
 * The constructions worded in sentences of their own: hats' rounds and
 * edgings, rounds and casings, ribs joined as they are worked, picked-up
 * bands, ponchos, bust short rows in passes and a front joined to the
 * neckline. The clauses read here are those of the rows worked one move at
 * a time, so these pieces are left out.
 */
const OWN_WORK = ["rounds", "attachedRows", "edging", "inRound", "round"];
const ownWording = (record: GarmentPieceRecord) =>
  OWN_WORK.includes(record.worked) ||
  ["ribJoinAdvances", "cardiganBand", "instructionConstruction", "ribAttachment", "frontNeckAttachment"].some(
    (field) => field in record,
  ) ||
  (record.plainRows === true && "bustShaping" in record);

/** The garment wording of a piece's rows; undefined for a piece of a construction worded in its own sentences. */
function garmentOf(pattern: Pattern): GarmentContext | undefined {
  const record = pattern.extensions[GARMENT_PIECE_KEY] as GarmentPieceRecord;
  if (ownWording(record)) return undefined;
  const garment = rowLineHelpers(generateInstructions(pattern), undefined).garment;
  if (!garment) throw new Error("the piece has no garment wording");
  return garment;
}

/** Stitches a clause works into the row below and stitches it makes; `rest` works every stitch left one into one. */
type Clause = { uses: number; makes: number } | { rest: true; reserved?: number } | { join: number | "marked" };

const n = (text: string | undefined, otherwise = 1) => (text === undefined ? otherwise : Number(text));

/** One clause of a US garment row, read as counts. */
function readClause(clause: string): Clause {
  const said = clause.replace(/^then /, "");
  const rules: [RegExp, (m: RegExpMatchArray) => Clause][] = [
    [/^[Cc]h \d+$/, () => ({ uses: 0, makes: 0 })],
    [/^sc in 2nd ch from hook and in next (?:(\d+) )?ch$/, (m) => ({ uses: 0, makes: n(m[1]) + 1 })],
    [/^sc in (?:first|next) (?:(\d+) sts|st)$/, (m) => ({ uses: n(m[1]), makes: n(m[1]) })],
    [/^sc in last st$/, () => ({ uses: 1, makes: 1 })],
    [/^sc in each st across$/, () => ({ rest: true })],
    [/^sc in each st to last (?:(\d+) sts|st)$/, (m) => ({ rest: true, reserved: n(m[1]) })],
    [/^([23]) sc in (?:first|last) st$/, (m) => ({ uses: 1, makes: n(m[1]) })],
    [/^sc2tog$/, () => ({ uses: 2, makes: 1 })],
    [/^Sl st in (?:each of first (\d+) sts|first st)$/, (m) => ({ uses: n(m[1]), makes: 0 })],
    [/^make (\d+) fsc (?:at the end of the row|over the gap)$/, (m) => ({ uses: 0, makes: n(m[1]) })],
    [/^sc in each of the next (\d+) ch$/, (m) => ({ uses: 0, makes: n(m[1]) })],
    [/^skip next (\d+) sts$/, (m) => ({ uses: n(m[1]), makes: 0 })],
    [
      /^sc in the same st(?: and in the next (?:(\d+) sts|(st)))?$/,
      (m) => ({ uses: n(m[1], m[2] ? 1 : 0) + 1, makes: n(m[1], m[2] ? 1 : 0) + 1 }),
    ],
    [/^sc in each st across the .+ \((\d+) sts?\)$/, (m) => ({ uses: n(m[1]), makes: n(m[1]) })],
    [/^With [RW]S facing rejoin .+ with a sl st in the marked st$/, () => ({ join: "marked" })],
    [/^With [RW]S facing join .+ with a sl st in the first st of the .+$/, () => ({ uses: 0, makes: 0 })],
    [
      /^With [RW]S facing join .+ with a sl st in the (\d+)(?:st|nd|rd|th) st counting from the first st of Row \d+(?: \(the st next to the neck gap\))?$/,
      (m) => ({ join: n(m[1]) }),
    ],
  ];
  for (const [pattern, read] of rules) {
    const match = said.match(pattern);
    if (match) return read(match);
  }
  throw new Error(`a clause the garment wording does not write: "${clause}"`);
}

interface Reading {
  /** Stitches of the row below the sentence works, counting what "each st across" takes. */
  readonly used: number;
  readonly made: number;
  readonly count: number;
  /** Stitches the row below offers, when the sentence says so itself (a join). */
  readonly offered?: number;
  /** Stitches a dividing row leaves with a marker in the first of them. */
  readonly marked?: number;
  /** The colours the sentence names, as counts. */
  readonly colours: readonly number[];
}

/** A row's sentence read back: its stitch count, its colours and the counts of every clause. */
function reread(text: string, below: number, marker: number | undefined): Reading {
  let body = text.replace(/^Work in the back loop only \(BLO\)\. /, "");
  const count = /\((\d+) sts?\)(?=$| [A-Z])/.exec(body);
  if (!count) throw new Error(`no stitch count in "${text}"`);
  body = body.slice(0, count.index).trim();
  const colours: number[] = [];
  body = body.replace(
    /(?:, changing color|\. Colors, in the order worked): (.+?)(?=\.(?: |$))/,
    (_all, runs: string) => {
      colours.push(...runs.split(", ").map((run) => Number(run.split(" ")[0])));
      return "";
    },
  );
  const clauses: Clause[] = [];
  let marked: number | undefined;
  body = body.replace(
    / Turn(?:, leaving last (?:(\d+) sts|st) unworked|; leave the other (\d+) sts unworked(.*))\.$/,
    (_all, last, other, why) => {
      clauses.push({ uses: n(last ?? other), makes: 0 });
      if (why?.startsWith(" and place a marker")) marked = Number(other);
      return "";
    },
  );
  if (!body.endsWith(".")) throw new Error(`the sentence does not end: "${text}"`);
  if (/^Sc in 2nd ch from hook and in each ch across\.$/.test(body)) {
    return { used: below, made: below, count: Number(count[1]), colours, ...(marked ? { marked } : {}) };
  }
  // The join names the side facing in a clause of its own.
  const said = body.slice(0, -1).replace(/^(With [RW]S facing), /, "$1 ");
  clauses.unshift(...said.split(", ").map(readClause));
  let offered: number | undefined;
  let fixed = 0;
  let made = 0;
  let rest = false;
  for (const [i, clause] of clauses.entries()) {
    if ("join" in clause) offered = clause.join === "marked" ? marker : clause.join;
    else if ("rest" in clause) {
      rest = true;
      // "to last 3 sts" leaves what the clauses after it work.
      const after = clauses.slice(i + 1).reduce((t, c) => t + ("uses" in c ? c.uses : 0), 0);
      if (clause.reserved !== undefined) expect(clause.reserved, text).toBe(after);
    } else {
      fixed += clause.uses;
      made += clause.makes;
    }
  }
  const available = offered ?? below;
  const across = rest ? available - fixed : 0;
  return {
    used: fixed + across,
    made: made + across,
    count: Number(count[1]),
    colours,
    ...(offered !== undefined ? { offered } : {}),
    ...(marked ? { marked } : {}),
  };
}

/** What the row below offers a row, from the verified rows alone; the foundation chain's stitches for a first row. */
function offeredTo(garment: GarmentContext, index: number, chains: number | undefined): number {
  const { rows, header } = garment.result;
  const row = rows[index];
  const pieces = header.pieces ?? [];
  const lead = row.lead;
  if (lead?.kind === "merge") return lead.parents.reduce((t, p) => t + pieces[p].lastTotal, 0);
  if (lead?.kind === "continue") return pieces[lead.from].lastTotal;
  if (lead?.kind === "foundation" || (index === 0 && !lead)) return (chains ?? 0) - 1;
  return rows[index - 1].total;
}

/** Every row of a piece re-read; what does not add up, as text. */
function rereadPiece(garment: GarmentContext): string[] {
  const wrong: string[] = [];
  let chains: number | undefined;
  let marker: number | undefined;
  for (const item of garmentRows(garment, true)) {
    const foundation = /^Foundation: ch (\d+)\.$/.exec(item.text);
    if (foundation) chains = Number(foundation[1]);
    if (item.kind !== "row") continue;
    const index = item.rowSpan[0];
    const row: InstructionRow = garment.result.rows[index];
    // A join of sections that also shapes its ends keeps the standard body: nothing else may.
    if (garmentRowWording(garment, index).fallback) {
      if (row.lead?.kind !== "merge" || !row.shaping) wrong.push(`row ${row.number} falls back: ${item.text}`);
      continue;
    }
    const below = offeredTo(garment, index, chains);
    const reading = reread(item.text, below, marker);
    if (reading.marked !== undefined) marker = reading.marked;
    const colours = row.runs.map((run) => run.count);
    const said = `row ${row.number}: ${item.text}`;
    if (reading.count !== row.total) wrong.push(`${said} counts ${reading.count}, the row has ${row.total}`);
    if (reading.made !== row.total) wrong.push(`${said} makes ${reading.made}, the row has ${row.total}`);
    if (reading.offered === undefined && reading.used !== below)
      wrong.push(`${said} works ${reading.used} of ${below}`);
    if (reading.offered !== undefined && reading.used !== reading.offered)
      wrong.push(`${said} works ${reading.used} of the ${reading.offered} it joins over`);
    if (reading.colours.length > 0 && reading.colours.join() !== colours.join())
      wrong.push(`${said} names colours ${reading.colours.join()}, the row has ${colours.join()}`);
  }
  return wrong;
}

/** The sizes every engine's proof drafts: M and 5X where the engine has them, else its first and last. */
const proofSizes = (engine: GarmentEngine) => {
  const sizes = engine.sizes.filter((size) => size === "M" || size === "5X");
  return sizes.length > 0 ? sizes : [engine.sizes[0], engine.sizes[engine.sizes.length - 1]];
};

/** The engines that draft: one held back (no fit it drafts) has no pieces to word. */
const drafting = garmentEngines.filter((engine) => engine.fits.some((fit) => fit.available));

describe("drafted pieces written as a garment pattern", () => {
  it.each(drafting.flatMap((engine) => proofSizes(engine).map((size) => [engine.id, size, engine] as const)))(
    "%s in size %s: every row of every piece in garment words",
    (_id, size, engine) => {
      const fallbacks: string[] = [];
      for (const { name, pattern } of pieceCharts(engine, { size })) {
        const garment = garmentOf(pattern);
        if (!garment) continue;
        garment.result.rows.forEach((row, index) => {
          if (garmentRowWording(garment, index).fallback) fallbacks.push(`${name} row ${row.number}`);
        });
        expect(instructionsText(garment.result)).toContain("Row 1 (RS): ");
      }
      expect(fallbacks).toEqual([]);
    },
  );

  it("says every row's stitch count and works exactly the row below, whatever the size and adjustments", () => {
    const inputs = fc.oneof(
      ...garmentEngines.map((engine) =>
        fc.record({
          engine: fc.constant(engine),
          size: fc.constantFrom(...engine.sizes),
          lengthAdjust: fc.integer({ min: -6, max: 6 }),
          sleeveAdjust: fc.integer({ min: -6, max: 6 }),
        }),
      ),
    );
    fc.assert(
      fc.property(inputs, ({ engine, ...input }) => {
        let charts;
        try {
          charts = pieceCharts(engine, input);
        } catch (error) {
          fc.pre(!(error instanceof DraftError));
          throw error;
        }
        const wrong = charts.flatMap(({ name, pattern }) => {
          const garment = garmentOf(pattern);
          return garment ? rereadPiece(garment).map((w) => `${name} ${w}`) : [];
        });
        expect(wrong).toEqual([]);
      }),
      { numRuns: 12 },
    );
  });
});
