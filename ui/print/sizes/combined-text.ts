// One text for the instructions of several sizes: lines that read alike in
// every size but for their numbers print once, each differing number as the
// first size's value with the others in parentheses ("20 (22, 24)"); what
// cannot be shared prints in a block per size. Every result is read back
// into each size's lines from its own printed text before it is returned.
import { expandGroup, groupLines, type RowLine, type RowSpan, type RowWords } from "./combined-groups";
import type { PrintTranslate } from "../wording/wording";

/** A line as literal parts with the numbers between them; lines with equal signatures are alike. */
export interface LineTokens {
  readonly parts: readonly string[];
  readonly numbers: readonly string[];
  /** The parts as JSON. */
  readonly signature: string;
}

/** One printed block of a combined text. */
export interface CombinedBlock {
  /** The sizes it applies to, in size order. */
  readonly sizes: readonly string[];
  readonly parts: readonly string[];
  /** For each number position, every size's value in the order of `sizes`. */
  readonly numbers: readonly (readonly string[])[];
  readonly text: string;
  /** Text in front of a heading line. */
  readonly mark?: string;
  readonly kind?: "label" | "group";
  /** A group's row words and the rows each line it stands for covered. */
  readonly words?: RowWords;
  readonly rowSpans?: readonly RowSpan[];
}

export interface CombinedText {
  readonly text: string;
  readonly blocks: readonly CombinedBlock[];
  /** A size's lines read back from the text; nothing for a size the text does not hold. */
  readonly expand: (size: string) => string[];
}

export interface SizeText {
  readonly size: string;
  readonly text: string;
}

/** A line of written rows: the rows it covers (end exclusive) with its row prefix, and whether it heads a section. */
export interface WrittenLine {
  readonly text: string;
  readonly span?: { readonly start: number; readonly end: number; readonly prefix: string };
  readonly heading?: boolean;
}

/** A size's text, with its written lines and their rows when it has them. */
export interface SizeWriting extends SizeText {
  readonly writing?: readonly WrittenLine[];
  readonly rows?: readonly { readonly number: number; readonly total: number }[];
}

export interface CombineOptions {
  /** A labelled block per size even where the sizes agree, and for a single size. */
  readonly forceSizeBlocks?: boolean;
  readonly headingMark?: string;
}

export interface WritingOptions extends CombineOptions {
  readonly words?: RowWords;
}

/** A size's line with what its combining needs. */
interface Line {
  readonly text: string;
  readonly tokens: LineTokens;
  readonly heading?: boolean;
  readonly info?: RowLine;
}

const NUMBER = /\d+(?:[.,]\d+)*/g;
const NUMBER_AT = /\d+(?:[.,]\d+)*/y;
const WORD_BEFORE = /[\p{L}_]$/u;
const WORD_AFTER = /^[\p{L}_]/u;

/**
 * A line's parts and numbers. A number is digits with groups of "." or ","
 * and digits; one touching a letter of any script or "_" is literal text
 * (the 2 of "sc2tog"), unless it starts within the first `protect`
 * characters, the line's row prefix.
 */
export function lineTokens(line: string, protect = 0): LineTokens {
  const parts: string[] = [];
  const numbers: string[] = [];
  let last = 0;
  for (const match of line.matchAll(NUMBER)) {
    const at = match.index;
    const end = at + match[0].length;
    const touches = WORD_BEFORE.test(line.slice(Math.max(0, at - 2), at)) || WORD_AFTER.test(line.slice(end, end + 2));
    if (touches && at >= protect) continue;
    parts.push(line.slice(last, at));
    numbers.push(match[0]);
    last = end;
  }
  parts.push(line.slice(last));
  return { parts, numbers, signature: JSON.stringify(parts) };
}

/** A size's text as lines: trimmed, split, trailing blanks off, empty lines dropped. */
export function sizeLines(text: string): string[] {
  return text
    .trim()
    .split("\n")
    .map((line) => line.trimEnd())
    .filter((line) => line !== "");
}

const agree = (values: readonly string[]) => values.every((value) => value === values[0]);

/** A number position as printed: the shared value, or the first size's value and the others in parentheses. */
export function tupleText(values: readonly string[]): string {
  return agree(values) ? values[0] : `${values[0]} (${values.slice(1).join(", ")})`;
}

/** A block over several sizes' alike lines, with the first line's parts. */
function blockOver(sizes: readonly string[], lines: readonly Line[], mark: string | undefined): CombinedBlock {
  const { parts } = lines[0].tokens;
  const numbers = parts.slice(1).map((_, k) => lines.map((line) => line.tokens.numbers[k]));
  const text = parts.map((part, k) => (k < numbers.length ? part + tupleText(numbers[k]) : part)).join("");
  return mark ? { sizes, parts, numbers, text: mark + text, mark } : { sizes, parts, numbers, text };
}

function labelBlock(sizes: readonly string[], heading: string, mark: string | undefined): CombinedBlock {
  const text = (mark ?? "") + heading;
  return mark
    ? { sizes, parts: [text], numbers: [], text, mark, kind: "label" }
    : { sizes, parts: [text], numbers: [], text, kind: "label" };
}

function labels(sizes: readonly string[], translate: PrintTranslate, mark: string | undefined) {
  return {
    size: (size: string) => labelBlock([size], translate("print.sizes.sizeHeading", { size }), mark),
    all: () => labelBlock(sizes, translate("print.sizes.allSizes"), mark),
  };
}

/** A size's line read back from a block's printed text, number by number. */
function expandLine(block: CombinedBlock, size: string): string {
  const fail = () => new Error(`invalid combined tuple for ${size}`);
  const place = block.sizes.indexOf(size);
  if (block.mark && !block.text.startsWith(block.mark)) throw fail();
  const text = block.mark ? block.text.slice(block.mark.length) : block.text;
  let at = 0;
  const literal = (piece: string) => {
    if (!text.startsWith(piece, at)) throw fail();
    at += piece.length;
  };
  const number = () => {
    NUMBER_AT.lastIndex = at;
    const value = NUMBER_AT.exec(text)?.[0];
    if (value === undefined) throw fail();
    at += value.length;
    return value;
  };
  let out = "";
  block.parts.forEach((part, k) => {
    literal(part);
    out += part;
    const values = block.numbers[k];
    if (!values) return;
    if (agree(values)) {
      out += number();
      return;
    }
    const read = [number()];
    literal(" (");
    for (let s = 1; s < values.length; s++) {
      if (s > 1) literal(", ");
      read.push(number());
    }
    literal(")");
    out += read[place];
  });
  if (at !== text.length) throw fail();
  return out;
}

/** A size's lines read back from blocks of a combined text: labels give nothing, groups are parsed back from their text. */
export function expandCombinedBlocks(
  blocks: readonly CombinedBlock[],
  size: string,
  translate: PrintTranslate,
): string[] {
  const out: string[] = [];
  for (const block of blocks) {
    if (block.kind === "label" || !block.sizes.includes(size)) continue;
    if (block.kind !== "group") out.push(expandLine(block, size));
    else if (!block.words) throw new Error("combined group has no row words");
    else out.push(...expandGroup(block.words, translate, block.text, block.rowSpans ?? []));
  }
  return out;
}

/** The combined text of the blocks, once every size reads back into exactly its lines. */
function proved(
  blocks: readonly CombinedBlock[],
  sizes: readonly string[],
  lines: readonly (readonly Line[])[],
  translate: PrintTranslate,
): CombinedText {
  const result: CombinedText = {
    text: blocks.map((block) => block.text).join("\n"),
    blocks,
    expand: (size) => (sizes.includes(size) ? expandCombinedBlocks(blocks, size, translate) : []),
  };
  sizes.forEach((size, s) => {
    const back = result.expand(size);
    if (back.length !== lines[s].length || back.some((line, k) => line !== lines[s][k].text))
      throw new Error(`combined text round-trip failed for ${size}`);
  });
  return result;
}

function checkSizes(entries: readonly SizeText[]): string[] {
  const sizes = entries.map((entry) => entry.size);
  if (new Set(sizes).size !== sizes.length) throw new Error("duplicate combined size");
  return sizes;
}

const singleBlock = (size: string, line: Line, mark: string | undefined) => blockOver([size], [line], mark);
const freeLines = (text: string): Line[] => sizeLines(text).map((line) => ({ text: line, tokens: lineTokens(line) }));

/**
 * The sizes' lines aligned: each entry holds the line of every size that
 * has it. Each further size is matched against the entries so far by a
 * longest common subsequence of signatures; where they part, an entry is
 * kept alone when skipping it loses no more than skipping the size's line.
 */
function align(lines: readonly (readonly Line[])[]): (Line | undefined)[][] {
  const ids = new Map<string, number>();
  const id = (line: Line) => {
    let n = ids.get(line.tokens.signature);
    if (n === undefined) ids.set(line.tokens.signature, (n = ids.size));
    return n;
  };
  let entries: { sig: number; bySize: (Line | undefined)[] }[] = lines[0].map((line) => ({
    sig: id(line),
    bySize: [line],
  }));
  for (let s = 1; s < lines.length; s++) {
    const own = lines[s];
    const b = own.map(id);
    const n = entries.length;
    const m = b.length;
    const width = m + 1;
    const suffix = new Int32Array((n + 1) * width);
    for (let i = n - 1; i >= 0; i--)
      for (let j = m - 1; j >= 0; j--)
        suffix[i * width + j] =
          entries[i].sig === b[j]
            ? suffix[(i + 1) * width + j + 1] + 1
            : Math.max(suffix[(i + 1) * width + j], suffix[i * width + j + 1]);
    const merged: typeof entries = [];
    let i = 0;
    let j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && entries[i].sig === b[j]) {
        entries[i].bySize[s] = own[j++];
        merged.push(entries[i++]);
      } else if (i < n && (j >= m || suffix[(i + 1) * width + j] >= suffix[i * width + j + 1])) {
        merged.push(entries[i++]);
      } else {
        const bySize: (Line | undefined)[] = [];
        bySize[s] = own[j];
        merged.push({ sig: b[j++], bySize });
      }
    }
    entries = merged;
  }
  return entries.map((entry) => Array.from({ length: lines.length }, (_, s) => entry.bySize[s]));
}

/** Each size with lines under its label, its lines its own. */
function sizeBlocks(
  sizes: readonly string[],
  lines: readonly (readonly Line[])[],
  label: (size: string) => CombinedBlock,
): CombinedBlock[] {
  return sizes.flatMap((size, s) =>
    lines[s].length ? [label(size), ...lines[s].map((line) => singleBlock(size, line, undefined))] : [],
  );
}

/**
 * Free lines of several sizes combined (sizing notes, set-ups, colour
 * lines): lines every size has print once in tuple form; a run of lines
 * some size lacks prints size by size under "Size {size}", and "All sizes:"
 * opens the shared lines after it.
 */
export function combineSizeTexts(
  entries: readonly SizeText[],
  translate: PrintTranslate,
  options: CombineOptions = {},
): CombinedText {
  const sizes = checkSizes(entries);
  const lines = entries.map((entry) => freeLines(entry.text));
  const label = labels(sizes, translate, options.headingMark);
  if (options.forceSizeBlocks || !sizes.length)
    return proved(sizeBlocks(sizes, lines, label.size), sizes, lines, translate);
  const aligned = align(lines);
  const full = (entry: (Line | undefined)[]): entry is Line[] => entry.every(Boolean);
  const blocks: CombinedBlock[] = [];
  let apart = false;
  for (let e = 0; e < aligned.length; ) {
    const entry = aligned[e];
    if (full(entry)) {
      if (apart && sizes.length > 1) blocks.push(label.all());
      blocks.push(blockOver(sizes, entry, undefined));
      apart = false;
      e++;
      continue;
    }
    let end = e;
    while (end < aligned.length && !full(aligned[end])) end++;
    const run = aligned.slice(e, end);
    blocks.push(
      ...sizeBlocks(
        sizes,
        sizes.map((_, s) => run.flatMap((x) => x[s] ?? [])),
        label.size,
      ),
    );
    apart = true;
    e = end;
  }
  return proved(blocks, sizes, lines, translate);
}

/** The row information of a written line: consecutive rows of one total, with the prefix it begins with. */
function rowInfo(text: string, rows: SizeWriting["rows"] & object, span: WrittenLine["span"] & object, prefix: string) {
  const covered = rows.slice(span.start, span.end);
  if (!covered.length) return undefined;
  const consecutive = covered.every((row, k) => k === 0 || row.number === covered[k - 1].number + 1);
  if (!consecutive || covered.some((row) => row.total !== covered[0].total)) return undefined;
  return { text, from: covered[0].number, to: covered[covered.length - 1].number, total: covered[0].total, prefix };
}

/** A size's written lines, each with its row prefix protected and its row information where it has it. */
function writingLines(entry: SizeWriting): Line[] {
  const { writing, rows } = entry;
  if (!writing || !rows) return freeLines(entry.text);
  return writing
    .filter((line) => line.text.trim() !== "")
    .map((line, k) => {
      const text = k === 0 ? line.text.trim() : line.text.trimEnd();
      const prefix = line.span && (k === 0 ? line.span.prefix.trimStart() : line.span.prefix);
      const protect = prefix && text.startsWith(prefix) ? prefix.length : 0;
      const info = line.span && prefix ? rowInfo(text, rows, line.span, prefix) : undefined;
      return { text, tokens: lineTokens(text, protect), heading: line.heading === true, info };
    });
}

/** How many leading line positions read alike in every size. */
function commonHead(lines: readonly (readonly Line[])[]): number {
  const shortest = Math.min(...lines.map((own) => own.length));
  let head = 0;
  while (head < shortest && lines.every((own) => own[head].tokens.signature === lines[0][head].tokens.signature))
    head++;
  return head;
}

/**
 * Written rows of several sizes combined: the lines every size shares from
 * the start print once, then each size's remaining lines under its label,
 * with runs of plain and single shaping rows printed as groups when the
 * garment's row words are given. A section heading that falls just before
 * the sizes part opens each size's block instead.
 */
export function combineSizeWriting(
  entries: readonly SizeWriting[],
  translate: PrintTranslate,
  options: WritingOptions = {},
): CombinedText {
  const sizes = checkSizes(entries);
  if (!sizes.length) return proved([], [], [], translate);
  const { headingMark: mark, words, forceSizeBlocks: force } = options;
  const lines = entries.map(writingLines);
  let head = force ? 0 : commonHead(lines);
  const differ = lines.some((own) => own.length > head);
  const lastHeading = lines[0].slice(0, head).findLastIndex((line) => line.heading);
  if (differ && lastHeading > 0 && head - lastHeading <= 2) head = lastHeading;
  const markOf = (line: Line) => (line.heading ? mark : undefined);
  const blocks = lines[0].slice(0, head).map((line, p) =>
    blockOver(
      sizes,
      lines.map((own) => own[p]),
      markOf(line),
    ),
  );
  if (differ) {
    const label = labels(sizes, translate, mark);
    sizes.forEach((size, s) => {
      const rest = lines[s].slice(head);
      if (!rest.length) return;
      if (sizes.length > 1 || force) blocks.push(label.size(size));
      const carried = lines[s].slice(0, head).findLast((line) => line.info)?.info?.total;
      const grouped = words
        ? groupLines(
            words,
            translate,
            rest.map((line) => line.info),
            carried,
          )
        : undefined;
      for (const item of grouped ?? rest.map((_, index) => ({ kind: "line" as const, index })))
        blocks.push(
          item.kind === "line"
            ? singleBlock(size, rest[item.index], markOf(rest[item.index]))
            : { sizes: [size], parts: [], numbers: [], text: item.text, kind: "group", words, rowSpans: item.spans },
        );
    });
  }
  return proved(blocks, sizes, lines, translate);
}
