import type { C2CPhase, DirectionId, SideId } from "../model/types";
import { selectTerms, type StitchKind, type TermsLabel } from "../terms/stitch-terms";
import { enWording } from "../wording/en-wording";

/** The kind of line a spoken row names: a diagonal of corner-to-corner, a round, a pick of weaving, else a row. */
export type SpokenKind = "row" | "round" | "diagonal" | "pick";
/** What a spoken total counts: the header's unit, or knitted stitches for knitting. */
export type SpokenUnit = "tiles" | "squares" | "beads" | "ends" | "knitStitches" | "stitches";

/**
 * Every word the spoken form of a row is made of. Members take numbers and
 * identifiers and give whole sentences (or the words inside one), plain
 * text without abbreviations or symbols.
 */
export interface SpokenWording {
  /** "Row 4", "Diagonal 4" … */
  line(kind: SpokenKind, n: number): string;
  readonly side: Readonly<Record<SideId, string>>;
  readonly direction: Readonly<Record<DirectionId, string>>;
  column(n: number): string;
  /** The first diagonal's phase is an empty text. */
  readonly phase: Readonly<Record<C2CPhase, string>>;
  /** The heading sentence: the line, then the qualifiers joined with a capital first letter. */
  head(line: string, qualifiers: readonly string[]): string;
  run(count: number, color: string): string;
  /** A knitting run: the stitch name (capitalised here), the count and the colour. */
  knitRun(stitch: string, count: number, color: string): string;
  emptyRun(count: number): string;
  filetRun(kind: "block" | "space", count: number): string;
  /** A colour spoken by its letter: "color A". */
  letter(letter: string): string;
  total(unit: SpokenUnit, count: number, stitch: string): string;
  returnPass(direction: DirectionId): string;
  peyoteStart(direction: DirectionId): string;
  brickEdgeBead(edge: "left" | "right"): string;
  readonly corner: string;
  endOfLine(line: string): string;
  readonly lastLine: string;
  /** A stitch kind's full name in the given terms: "single crochet" (US), "double crochet" (UK) for sc. */
  stitchName(code: StitchKind, terms: TermsLabel): string;
}

/** The sentences of shaped rows: how a piece starts, where stitches are skipped or added, how it ends. */
export interface SpokenShaping {
  divideFirst(pieces: number, name: string): string;
  joinPiece(name: string, skip: number): string;
  mergePieces(names: readonly string[], stitches: number): string;
  startDec(n: number): string;
  startInc(n: number): string;
  endInc(n: number): string;
  endDec(n: number): string;
  divideStop(n: number): string;
  gap(count: number): string;
  overGap(n: number): string;
  readonly fastenOff: string;
  readonly hold: string;
  readonly knitBindOff: string;
  readonly knitHold: string;
}

/** The text with its first letter in upper case. */
export const capitalise = (text: string): string => text.charAt(0).toLocaleUpperCase() + text.slice(1);

/**
 * A count of a stitch in English: "1 chain", "3 chains", "2 slip stitches",
 * "24 single crochet" (names ending in "stitch" add "es", in "chain" add
 * "s", others stay as they are).
 */
export function countedStitchName(count: number, name: string): string {
  if (count === 1) return `1 ${name}`;
  if (name.endsWith("stitch")) return `${count} ${name}es`;
  if (name.endsWith("chain")) return `${count} ${name}s`;
  return `${count} ${name}`;
}

const stitches = (n: number) => (n === 1 ? "1 stitch" : `${n} stitches`);
const counted = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

const LINE_WORDS: Readonly<Record<SpokenKind, string>> = {
  row: "Row",
  round: "Round",
  diagonal: "Diagonal",
  pick: "Pick",
};
const UNIT_WORDS: Readonly<Record<Exclude<SpokenUnit, "stitches">, [string, string]>> = {
  tiles: ["tile", "tiles"],
  squares: ["square", "squares"],
  beads: ["bead", "beads"],
  ends: ["end", "ends"],
  knitStitches: ["stitch", "stitches"],
};

/** The English spoken wording, used when no other is given. */
export const SPOKEN_WORDING: SpokenWording = {
  line: (kind, n) => `${LINE_WORDS[kind]} ${n}`,
  side: { RS: "right side", WS: "wrong side" },
  get direction() {
    return enWording().direction;
  },
  column: (n) => `column ${n}`,
  phase: {
    first: "",
    increase: "increase",
    decrease: "decrease",
    incDec: "increase at the start, decrease at the end",
    decInc: "decrease at the start, increase at the end",
  },
  head: (line, qualifiers) => (qualifiers.length > 0 ? `${line}. ${capitalise(qualifiers.join(", "))}.` : `${line}.`),
  run: (count, color) => `${count} ${color}.`,
  knitRun: (stitch, count, color) => `${capitalise(stitch)} ${count} ${color}.`,
  emptyRun: (count) => `${count}, no stitch.`,
  filetRun: (kind, count) => `${counted(count, kind, `${kind}s`)}.`,
  letter: (letter) => `color ${letter}`,
  total: (unit, count, stitch) =>
    unit === "stitches"
      ? `${countedStitchName(count, stitch)} in all.`
      : `${counted(count, ...UNIT_WORDS[unit])} in all.`,
  returnPass: (direction) => `Return pass, ${enWording().direction[direction]}.`,
  peyoteStart: (direction) => `First, string these beads, ${enWording().direction[direction]}.`,
  brickEdgeBead: (edge) => `The bead at the ${edge} end goes on the edge thread.`,
  corner: "This diagonal reaches a corner, so the shaping changes on the next one.",
  endOfLine: (line) => `End of ${line}.`,
  lastLine: "That was the last row.",
  stitchName: (code, terms) => selectTerms(terms).name[code],
};

/** The names in English: one alone, else all but the last joined by ", ", then " and " and the last. */
const joinNames = (names: readonly string[]) =>
  names.length <= 1 ? (names[0] ?? "") : `${names.slice(0, -1).join(", ")} and ${names[names.length - 1]}`;

/** The English shaping sentences, used when no others are given. */
export const SPOKEN_SHAPING: SpokenShaping = {
  divideFirst: (pieces, name) => `The work divides into ${pieces} pieces here. Make ${name} first.`,
  joinPiece: (name, skip) =>
    skip > 0
      ? `Now make ${name}. Skip the next ${stitches(skip)} of the row below. No stitch there. Join the yarn in the next stitch.`
      : `Now make ${name}. Join the yarn in the next stitch of the row below.`,
  mergePieces: (names, n) =>
    `This row joins ${joinNames(names)} into one piece. Make ${stitches(n)} over the gap. No stitch below them.`,
  startDec: (n) => `Skip the first ${stitches(n)}. No stitch there.`,
  startInc: (n) => `Add ${stitches(n)} at the start.`,
  endInc: (n) => `The last ${stitches(n)} go past the end of the row below.`,
  endDec: (n) => `Stop here and turn. Leave the last ${stitches(n)}. No stitch there.`,
  divideStop: (n) =>
    `Stop here and turn. No stitch in the shaded area. Leave the other ${stitches(n)} for the other pieces.`,
  gap: (count) => `Skip ${count}. No stitch there.`,
  overGap: (n) => `Work ${stitches(n)} over the gap.`,
  fastenOff: "Fasten off.",
  hold: "Fasten off. A later row joins this piece to the others.",
  knitBindOff: "Bind off all stitches.",
  knitHold: "Leave these stitches on a holder.",
};
