// Runs of written garment rows that are plain except for single shaping
// rows, printed as one span line and one line per kind of shaping row, and
// read back from that printed text alone. A group is only ever used when
// its text reads back into exactly the lines it stands for.
import {
  GARMENT_ROW_WORDING_UK,
  GARMENT_ROW_WORDING_US,
  garmentRowText,
  stitchPlaceholders,
  US_TERMS,
  UK_TERMS,
  type InstructionHeader,
  type StitchKind,
  type StitchPlaceholders,
} from "../../instructions";
import type { PrintTranslate } from "../wording/wording";

/** The row phrases of a garment's construction text, in its stitch terms and main stitch. */
export interface RowWords {
  readonly params: StitchPlaceholders;
  readonly ch: (n: number) => string;
  readonly startInc1: (n: number) => string;
  readonly startDec1: (n: number) => string;
  readonly across: string;
  readonly toLastSt: string;
  readonly toLastSts3: string;
  readonly next: (count: number) => string;
  readonly endInc1: string;
  readonly endDec1: string;
  readonly endTurn: string;
}

/** The row phrases in US or UK terms for a main stitch; a stitch the terms table lacks is single crochet. */
export function rowWords(terms: "US" | "UK", stitch: string = "sc"): RowWords {
  const table = terms === "UK" ? GARMENT_ROW_WORDING_UK : GARMENT_ROW_WORDING_US;
  const vocabulary = terms === "UK" ? UK_TERMS : US_TERMS;
  const known = Object.prototype.hasOwnProperty.call(vocabulary.abbr, stitch);
  const params = stitchPlaceholders(vocabulary, (known ? stitch : "sc") as StitchKind);
  const say = (key: string, values: Readonly<Record<string, number>> = {}) =>
    garmentRowText(table, key, values, params);
  return {
    params,
    ch: (n) => say("start.ch", { n }),
    startInc1: (n) => say("start.inc1", { n }),
    startDec1: (n) => say("start.dec1", { n }),
    across: say("mid.across"),
    toLastSt: say("mid.toLastSt"),
    toLastSts3: say("mid.toLastSts", { count: 3 }),
    next: (count) => say("mid.next", { count }),
    endInc1: say("end.inc1"),
    endDec1: say("end.dec1"),
    endTurn: say("range.endTurn"),
  };
}

/** What the row words are made from: a written result's header, read only for these. */
export type RowWordsHeader = Pick<InstructionHeader, "garment" | "stitch"> & {
  readonly settings: Pick<InstructionHeader["settings"], "terms">;
};

/** The row words of a written result: none without a garment header. */
export function rowWordsOf(header: RowWordsHeader): RowWords | undefined {
  return header.garment ? rowWords(header.settings.terms, header.stitch) : undefined;
}

/** The plain row for a chain count: the chain, stitches across, the turn and a full stop. */
const plainRow = (words: RowWords, n: number) => `${words.ch(n)}, ${words.across}${words.endTurn}.`;

const DIGITS = /^\d+$/;
const LEADING_DIGITS = /^\d+/;

/** The chain count a row's text opens with (its leading `ch` phrase), or undefined. */
export function chainCount(words: RowWords, text: string): number | undefined {
  // The phrase for no chains, split at its one digit: the texts before and after the count.
  const [before, after] = words.ch(0).split("0", 2);
  if (!text.startsWith(before)) return undefined;
  const digits = LEADING_DIGITS.exec(text.slice(before.length));
  if (!digits || !text.startsWith(after, before.length + digits[0].length)) return undefined;
  return Number(digits[0]);
}

/** The chain count of a text that is exactly a plain row, or undefined. */
function plainChain(words: RowWords, text: string): number | undefined {
  const n = chainCount(words, text);
  return n !== undefined && text === plainRow(words, n) ? n : undefined;
}

const row = (words: RowWords, phrases: readonly string[]) => `${phrases.join(", ")}${words.endTurn}.`;

/** The shaping families, in the order they are tried: a start phrase and an end phrase with its middle. */
function families(words: RowWords, n: number) {
  const starts = [words.startInc1(n), words.startDec1(n)];
  const ends = [
    [words.endInc1, words.toLastSt],
    [words.endDec1, words.toLastSts3],
  ] as const;
  return starts.flatMap((start) => ends.map(([end, toLast]) => ({ start, end, toLast })));
}

/**
 * The generic clause of a recognised shaping row of `total` stitches, or
 * undefined: a row shaped at both ends with its stitches between counted
 * becomes the same row with its middle "to last"; a row shaped at one end
 * only is its own generic clause.
 */
function genericShaping(words: RowWords, text: string, total: number): string | undefined {
  const n = chainCount(words, text);
  if (n === undefined) return undefined;
  for (const { start, end, toLast } of families(words, n)) {
    if (total - 4 >= 2 && text === row(words, [start, words.next(total - 4), end]))
      return row(words, [start, toLast, end]);
    if (text === row(words, [start, words.across]) || text === row(words, [words.ch(n), toLast, end])) return text;
  }
  return undefined;
}

/** The concrete row of a generic shaping clause for `total` stitches. */
function concreteShaping(words: RowWords, generic: string, total: number): string {
  const n = chainCount(words, generic);
  if (n !== undefined)
    for (const { start, end, toLast } of families(words, n)) {
      if (generic === row(words, [start, toLast, end])) {
        if (total - 4 < 2) throw new Error("combined shaping row has too few stitches");
        return row(words, [start, words.next(total - 4), end]);
      }
      if (generic === row(words, [start, words.across]) || generic === row(words, [words.ch(n), toLast, end]))
        return generic;
    }
  throw new Error("combined shaping row is not a recognised verified row");
}

// ---- Catalogue templates read back ----

/** A template's literal pieces and the names of the placeholders between them. */
export interface TemplatePattern {
  readonly literals: readonly string[];
  readonly names: readonly string[];
}

const MARK_OPEN = "\u{F0000}";
const MARK_CLOSE = "\u{F0001}";

/**
 * A catalogue template as a pattern: translated with a marker for each
 * placeholder in `names` (and the `fixed` values as given, such as a plural
 * count), split at the markers. No catalogue text is ever used as a
 * regular expression.
 */
export function templatePattern(
  translate: PrintTranslate,
  key: string,
  names: readonly string[],
  fixed: Readonly<Record<string, string | number>> = {},
): TemplatePattern {
  const values: Record<string, string | number> = { ...fixed };
  for (const name of names) values[name] = `${MARK_OPEN}${name}${MARK_CLOSE}`;
  const pieces = translate(key, values).split(MARK_OPEN);
  const literals = [pieces[0]];
  const order: string[] = [];
  for (const piece of pieces.slice(1)) {
    const close = piece.indexOf(MARK_CLOSE);
    order.push(piece.slice(0, close));
    literals.push(piece.slice(close + MARK_CLOSE.length));
  }
  return { literals, names: order };
}

/**
 * The placeholders' texts of `text` read through a pattern, each the
 * shortest text up to the next literal (the last one up to the final
 * literal at the end), or undefined when it does not match. One pass
 * left to right, so matching is linear in the text; a template whose
 * placeholders touch reads an empty first one and fails.
 */
export function matchTemplate(pattern: TemplatePattern, text: string): Record<string, string> | undefined {
  const { literals, names } = pattern;
  if (!text.startsWith(literals[0])) return undefined;
  const values: Record<string, string> = {};
  let at = literals[0].length;
  for (let i = 0; i < names.length; i++) {
    const literal = literals[i + 1];
    const last = i === names.length - 1;
    const end = last ? text.length - literal.length : text.indexOf(literal, at);
    if (end < at || (last && !text.endsWith(literal))) return undefined;
    const value = text.slice(at, end);
    if (value === "" || (Object.prototype.hasOwnProperty.call(values, names[i]) && values[names[i]] !== value))
      return undefined;
    values[names[i]] = value;
    at = end + literal.length;
  }
  return names.length === 0 && text !== literals[0] ? undefined : values;
}

// ---- Groups ----

/** A written line with its row information: the rows it covers, its total and its prefix. */
export interface RowLine {
  readonly text: string;
  readonly from: number;
  readonly to: number;
  readonly total: number;
  readonly prefix: string;
}

/** The rows one line of a group stands for. */
export interface RowSpan {
  readonly from: number;
  readonly to: number;
  readonly prefix: string;
}

type Plain = { readonly kind: "plain"; readonly n: number };
type Shape = { readonly kind: "shape"; readonly generic: string };
type Kind = Plain | Shape;

/** A line's middle text between its prefix and " [total sts]", or undefined for a line of another shape. */
function middleOf(line: RowLine): string | undefined {
  const tail = ` [${line.total} sts]`;
  if (!line.text.startsWith(line.prefix) || !line.text.endsWith(tail)) return undefined;
  if (line.text.length < line.prefix.length + tail.length) return undefined;
  return line.text.slice(line.prefix.length, line.text.length - tail.length);
}

/** "plain" with its chain count, "shape" with its generic clause, or undefined for any other line. */
function classifyLine(words: RowWords, line: RowLine | undefined): Kind | undefined {
  const middle = line ? middleOf(line) : undefined;
  if (!line || middle === undefined) return undefined;
  const n = plainChain(words, middle);
  if (n !== undefined) return { kind: "plain", n };
  const generic = line.from === line.to ? genericShaping(words, middle, line.total) : undefined;
  return generic === undefined ? undefined : { kind: "shape", generic };
}

const SHAPING_KEYS = {
  decrease: "print.sizes.groupDecrease",
  increase: "print.sizes.groupIncrease",
  shaping: "print.sizes.groupShaping",
} as const;

const SPAN_NAMES = ["from", "to", "clause"];
const SHAPING_NAMES = ["rows", "clause", "counts"];

/** The group's printed text for lines that extend as a group (at least two shaping rows among them). */
function groupText(
  words: RowWords,
  translate: PrintTranslate,
  lines: readonly RowLine[],
  kinds: readonly Kind[],
  carried: number | undefined,
): string {
  const firstPlain = kinds.find((k): k is Plain => k.kind === "plain");
  const firstShape = kinds.find((k): k is Shape => k.kind === "shape");
  const n = firstPlain?.n ?? (firstShape && chainCount(words, firstShape.generic)) ?? 1;
  const clause = plainRow(words, n).slice(0, -1);
  const from = String(lines[0].from);
  const to = String(lines[lines.length - 1].to);
  const out = [
    kinds[0].kind === "plain"
      ? translate("print.sizes.groupSpanFrom", { from, to, count: String(lines[0].total), clause })
      : translate("print.sizes.groupSpan", { from, to, clause }),
  ];
  const clauses = new Map<string, { rows: number[]; counts: number[]; fewer: boolean; more: boolean }>();
  let previous = carried;
  kinds.forEach((k, i) => {
    if (k.kind !== "shape") return;
    const total = lines[i].total;
    let entry = clauses.get(k.generic);
    if (!entry) clauses.set(k.generic, (entry = { rows: [], counts: [], fewer: true, more: true }));
    entry.rows.push(lines[i].from);
    entry.counts.push(total);
    entry.fewer &&= previous !== undefined && total < previous;
    entry.more &&= previous !== undefined && total > previous;
    previous = total;
  });
  for (const [generic, { rows, counts, fewer, more }] of clauses) {
    const key = SHAPING_KEYS[fewer ? "decrease" : more ? "increase" : "shaping"];
    out.push(
      translate(key, {
        count: rows.length,
        rows: rows.join(", "),
        clause: generic.slice(0, -1),
        counts: counts.join(", "),
      }),
    );
  }
  return out.join("\n");
}

const NUMBER_LIST = /^\d+(?:, \d+)*$/;

function numberList(text: string): number[] {
  if (!NUMBER_LIST.test(text)) throw new Error("combined group has an invalid number list");
  return text.split(", ").map(Number);
}

/** A group's span line read back: the rows, the plain row's chain count and the start count when given. */
function readSpan(words: RowWords, translate: PrintTranslate, line: string) {
  const withCount = matchTemplate(
    templatePattern(translate, "print.sizes.groupSpanFrom", [...SPAN_NAMES, "count"]),
    line,
  );
  const values = withCount ?? matchTemplate(templatePattern(translate, "print.sizes.groupSpan", SPAN_NAMES), line);
  if (
    !values ||
    !DIGITS.test(values.from) ||
    !DIGITS.test(values.to) ||
    (withCount && !DIGITS.test(values.count)) ||
    Number(values.to) < Number(values.from)
  )
    throw new Error("combined group span is invalid");
  const n = plainChain(words, `${values.clause}.`);
  if (n === undefined) throw new Error("combined group plain rows are invalid");
  return { from: Number(values.from), to: Number(values.to), n, start: withCount ? Number(values.count) : undefined };
}

/** A shaping line read back under any of the three keys, the plural count one and then two. */
function readShaping(translate: PrintTranslate, line: string): Record<string, string> {
  for (const key of Object.values(SHAPING_KEYS))
    for (const count of [1, 2]) {
      const values = matchTemplate(templatePattern(translate, key, SHAPING_NAMES, { count }), line);
      if (values) return values;
    }
  throw new Error("combined group shaping line is invalid");
}

/**
 * The lines a group's printed text stands for, read from the text and the
 * rows each of its lines covered; throws the group error that describes
 * the first fault found.
 */
export function expandGroup(
  words: RowWords,
  translate: PrintTranslate,
  text: string,
  spans: readonly RowSpan[],
): string[] {
  const [first, ...rest] = text.split("\n");
  const span = readSpan(words, translate, first);
  const shaping = new Map<number, { generic: string; total: number }>();
  for (const line of rest) {
    const values = readShaping(translate, line);
    const rows = numberList(values.rows);
    const counts = numberList(values.counts);
    if (rows.length !== counts.length) throw new Error("combined group row and count lists differ");
    rows.forEach((r, i) => {
      if (r < span.from || r > span.to || shaping.has(r)) throw new Error("combined group row is outside its span");
      shaping.set(r, { generic: `${values.clause}.`, total: counts[i] });
    });
  }
  if ((span.start !== undefined) === shaping.has(span.from))
    throw new Error("combined group start count does not match its first row");
  let next = span.from;
  for (const { from, to } of spans) {
    if (from !== next || to < from) throw new Error("combined group row provenance is invalid");
    next = to + 1;
  }
  if (next !== span.to + 1) throw new Error("combined group row provenance is invalid");
  let current = span.start;
  return spans.map(({ from, to, prefix }) => {
    const shaped = shaping.get(from);
    if (shaped) {
      if (to !== from) throw new Error("combined shaping row cannot cover a range");
      current = shaped.total;
      return `${prefix}${concreteShaping(words, shaped.generic, shaped.total)} [${shaped.total} sts]`;
    }
    for (let r = from + 1; r <= to; r++) if (shaping.has(r)) throw new Error("combined plain range contains shaping");
    return `${prefix}${plainRow(words, span.n)} [${current} sts]`;
  });
}

/** One line of a size's block: kept as it is, or a group standing for several. */
export type GroupedLine =
  | { readonly kind: "line"; readonly index: number }
  | { readonly kind: "group"; readonly text: string; readonly spans: readonly RowSpan[] };

/**
 * A size's lines with their shaping groups: a group starts at a shaping
 * line, or at a plain line directly followed by a shaping line of the next
 * row, and extends over the plain and shaping lines that follow row by row
 * (plain lines at the current total and, after a plain start, its chain
 * count). Two shaping lines at least make a group, and only one that reads
 * back into its lines exactly is kept. `carried` is the total worked into.
 */
export function groupLines(
  words: RowWords,
  translate: PrintTranslate,
  lines: readonly (RowLine | undefined)[],
  carried: number | undefined,
): GroupedLine[] {
  const kinds = lines.map((line) => classifyLine(words, line));
  const out: GroupedLine[] = [];
  let total = carried;
  let i = 0;
  while (i < lines.length) {
    const end = groupEnd(lines, kinds, i);
    if (end > i) {
      const members = lines.slice(i, end) as RowLine[];
      const text = groupText(words, translate, members, kinds.slice(i, end) as Kind[], total);
      const spans = members.map(({ from, to, prefix }) => ({ from, to, prefix }));
      if (readsBack(words, translate, text, spans, members)) {
        out.push({ kind: "group", text, spans });
        total = members[members.length - 1].total;
        i = end;
        continue;
      }
    }
    out.push({ kind: "line", index: i });
    total = lines[i]?.total ?? total;
    i++;
  }
  return out;
}

function readsBack(
  words: RowWords,
  translate: PrintTranslate,
  text: string,
  spans: readonly RowSpan[],
  members: readonly RowLine[],
): boolean {
  try {
    const back = expandGroup(words, translate, text, spans);
    return back.every((line, k) => line === members[k].text);
  } catch {
    return false;
  }
}

/** The end (exclusive) of the group starting at `i`, or `i` when none starts there. */
function groupEnd(lines: readonly (RowLine | undefined)[], kinds: readonly (Kind | undefined)[], i: number): number {
  const head = kinds[i];
  const follows = (j: number) => lines[j]!.from === lines[j - 1]!.to + 1;
  if (!head || (head.kind === "plain" && (kinds[i + 1]?.kind !== "shape" || !follows(i + 1)))) return i;
  let shapes = head.kind === "shape" ? 1 : 0;
  let j = i + 1;
  for (; j < lines.length; j++) {
    const k = kinds[j];
    if (!k || !follows(j)) break;
    if (k.kind === "plain" && (lines[j]!.total !== lines[j - 1]!.total || (head.kind === "plain" && k.n !== head.n)))
      break;
    if (k.kind === "shape") shapes++;
  }
  return shapes >= 2 ? j : i;
}
