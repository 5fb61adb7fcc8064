// The written rows of several sizes as one text. Each size's verified rows
// are written twice in a print form made for combining (headed, and the
// rows alone): totals in brackets, plain runs of a flat chart as row
// ranges, a striped band as one band row, colour changes handed to the
// chart. Both writings are read back into the rows before the sizes are
// combined, and every kept size is read back from the combined text before
// the result is returned. A size that fails is listed, not printed.
import type { Pattern } from "../../document";
import {
  colorLabels,
  enWording,
  GARMENT_ROW_WORDING_US,
  garmentRowText,
  instructionsTextWithSpans,
  normalizeInstructionFormat,
  oneColourResult,
  rowLineHelpers,
  UK_TERMS,
  US_TERMS,
  type GarmentInfo,
  type InstructionFormat,
  type InstructionResult,
  type InstructionRow,
  type InstructionWording,
  type RowSpan,
} from "../../instructions";
import { sameStable } from "../garment/stable-form";
import type { PrintTranslate } from "../wording/wording";
import { chainCount, matchTemplate, rowWordsOf, templatePattern, type RowWords } from "./combined-groups";
import { combineSizeTexts, combineSizeWriting, sizeLines, type CombinedText, type WrittenLine } from "./combined-text";

/** The print input of a size's chart, as far as its written rows need it. */
export interface SizeRowsInput {
  readonly pattern: Pattern;
  /** The chart's instruction format; its own when not given. */
  readonly instructionFormat?: unknown;
  readonly algorithmWording?: InstructionWording;
  readonly includeMakingEssentials?: boolean;
}

/** One size of a piece: its printed name, its written rows and its print input. */
export interface SizeRowsEntry {
  readonly size: string;
  readonly result: InstructionResult;
  readonly input: SizeRowsInput;
  /** The garment's assembly sews this piece. */
  readonly sewn?: boolean;
}

export interface MultiSizeOptions {
  /** The chart is printed beside the rows. */
  readonly chartAvailable: boolean;
  readonly headingMark?: string;
  readonly forceSizeBlocks?: boolean;
}

export interface MultiSizeInstructions extends CombinedText {
  /** The combined writing without headers and notes. */
  readonly bodyText: string;
  readonly body: CombinedText;
  readonly colorText: string;
  readonly setupText: string;
  readonly excluded: readonly { readonly size: string; readonly reason: string }[];
  /** A size's verified rows read back from the combined body text; nothing for a size not combined. */
  readonly expandRows: (size: string) => InstructionRow[];
}

/** One size's writing: its lines with the rows each covers. */
interface Writing {
  readonly text: string;
  readonly lines: readonly WrittenLine[];
}

/** What a kept size carries until it has read back. */
interface KeptSize {
  readonly size: string;
  readonly result: InstructionResult;
  readonly format: InstructionFormat;
  readonly wording: InstructionWording;
  readonly formatted: readonly string[];
  readonly headed: Writing;
  readonly body: Writing;
  readonly setup: string;
  readonly color: string;
}

const isWhole = (n: number) => Number.isInteger(n) && n >= 0;

/** Every row verified, its total whole and as expected, its runs whole, positive and adding up. */
function checkVerified(result: InstructionResult): void {
  const sound = result.rows.every(
    (row) =>
      row.verified &&
      isWhole(row.total) &&
      row.total === row.expectedTotal &&
      row.runs.every((run) => Number.isInteger(run.count) && run.count > 0) &&
      row.runs.reduce((sum, run) => sum + run.count, 0) === row.total,
  );
  if (!sound) throw new Error("unverified instruction rows");
}

/** A row's keys stitch by stitch as worked. */
const workedKeys = (row: InstructionRow) => row.runs.flatMap((run) => Array<number>(run.count).fill(run.key));

/** A row's keys stitch by stitch across the chart, left to right. */
function chartKeys(row: InstructionRow): number[] {
  const keys = workedKeys(row);
  return row.direction === "rightToLeft" ? keys.reverse() : keys;
}

interface StripeBand {
  /** The first row's keys in working order. */
  readonly keys: readonly number[];
  readonly names: readonly string[];
}

/**
 * A band of stripes: two rows at least, worked flat and straight, every row
 * holding the same keys across, two of them at least, all labelled.
 */
export function stripeBand(result: InstructionResult, labels: ReadonlyMap<number, string>): StripeBand | undefined {
  const { rows } = result;
  if (rows.length < 2) return undefined;
  const simple = rows.every(
    (row) => !row.round && row.chartCol === undefined && !row.shaping && !row.divide && !row.lead && !row.gaps?.length,
  );
  if (!simple) return undefined;
  const across = chartKeys(rows[0]).join(",");
  if (rows.some((row) => chartKeys(row).join(",") !== across)) return undefined;
  const keys = workedKeys(rows[0]);
  if (new Set(keys).size < 2 || keys.some((key) => !labels.has(key))) return undefined;
  return { keys, names: keys.map((key) => labels.get(key)!) };
}

/** The result with its garment header's stripes those of the band, or none. */
export function withStripes(result: InstructionResult, band: StripeBand | undefined): InstructionResult {
  const garment = result.header.garment;
  if (!garment) return result;
  const rest = Object.fromEntries(Object.entries(garment).filter(([field]) => field !== "stripes")) as GarmentInfo;
  return { ...result, header: { ...result.header, garment: band ? { ...rest, stripes: band.keys } : rest } };
}

/** The written text and its row lines, each row line with the rows it covers; a lead above its row has none. */
function writtenLines(
  result: InstructionResult,
  format: InstructionFormat,
  wording: InstructionWording,
  essentials: boolean,
  unfold: boolean,
): WrittenLine[] {
  const { text, rowSpans, headingLines } = instructionsTextWithSpans(result, format, {
    wording,
    includeMakingEssentials: essentials,
    unfoldRows: unfold,
  });
  const lines = text.replace(/\n$/, "").split("\n");
  // A piece lead above a row and a closing line below it name rows that a
  // neighbouring row line covers; only that row line counts.
  const within = (span: RowSpan, other: RowSpan | undefined) =>
    other !== undefined && other.start <= span.start && span.end <= other.end;
  const spans = rowSpans.filter(
    (span, k) => span.prefix !== "" || !(within(span, rowSpans[k + 1]) || within(span, rowSpans[k - 1])),
  );
  let line = -1;
  let next = 0;
  for (const span of spans) {
    if (span.line <= line || span.line >= lines.length || span.start !== next || span.end <= span.start)
      throw new Error("invalid combined row provenance");
    if (span.end > result.rows.length) throw new Error("invalid combined row provenance");
    line = span.line;
    next = span.end;
  }
  if (next !== result.rows.length) throw new Error("incomplete combined row provenance");
  const spanAt = new Map(spans.map((span) => [span.line, span]));
  const headings = new Set(headingLines);
  return lines.map((text, k) => {
    const span = spanAt.get(k);
    return {
      text,
      ...(span ? { span: { start: span.start, end: span.end, prefix: span.prefix } } : {}),
      ...(headings.has(k) ? { heading: true } : {}),
    };
  });
}

const covers = (line: WrittenLine) => (line.span ? line.span.end - line.span.start : 0);
const afterPrefix = (line: WrittenLine) => line.text.slice(line.span?.prefix.length ?? 0);

/** A row that is plain: no shaping, lead, end, gaps, divide, crochet steps or return pass. */
const plainRow = (row: InstructionRow) =>
  !row.shaping &&
  !row.lead &&
  !row.end &&
  !row.gaps?.length &&
  !row.overGaps?.length &&
  !row.divide &&
  !row.crochet &&
  !row.returnRuns;

/** What the format's row prefix has after its row number, without the qualifiers: ": " when nothing. */
function prefixTail(format: InstructionFormat): string {
  const after = format.rowPrefix.slice(format.rowPrefix.indexOf("{n}") + 3).replaceAll("{q}", "");
  return (after || ": ").replace(/^ :/, ":");
}

/** Runs of plain rows alike, each on a line of its own, as one "Rows {from}–{to}" line (from the second row on). */
function rowRanges(
  lines: readonly WrittenLine[],
  rows: readonly InstructionRow[],
  format: InstructionFormat,
  translate: PrintTranslate,
): WrittenLine[] {
  const alike = (a: InstructionRow, b: InstructionRow) => a.total === b.total && sameStable(a.runs, b.runs);
  const single = (line: WrittenLine | undefined) =>
    line?.span && covers(line) === 1 && line.span.start > 0 && plainRow(rows[line.span.start]);
  const out: WrittenLine[] = [];
  for (let k = 0; k < lines.length; ) {
    const first = lines[k];
    let end = k + 1;
    if (single(first)) {
      const base = rows[first.span!.start];
      while (
        end < lines.length &&
        single(lines[end]) &&
        lines[end].span!.start === lines[end - 1].span!.end &&
        alike(rows[lines[end].span!.start], base)
      )
        end++;
    }
    if (end - k < 2) {
      out.push(first);
      k++;
      continue;
    }
    const last = lines[end - 1].span!;
    const from = String(rows[first.span!.start].number);
    const prefix =
      translate("print.sizes.rowRange", { from, to: String(rows[last.start].number) }) + prefixTail(format);
    out.push({ text: prefix + afterPrefix(first), span: { start: first.span!.start, end: last.end, prefix } });
    k = end;
  }
  return out;
}

const COUNT_AT_END = /\(\d+(?:[.,]\d+)* [^()]+\)$/;

/**
 * Colour changes handed to the chart: wherever the rows written in one
 * colour fold into a line of several rows ending with its count, the
 * unfolded lines of exactly those rows become that prefix, "follow the
 * chart" and the count.
 */
function followChart(
  lines: readonly WrittenLine[],
  plain: readonly WrittenLine[],
  translate: PrintTranslate,
): WrittenLine[] {
  const out = [...lines];
  for (const folded of plain) {
    const count = COUNT_AT_END.exec(folded.text)?.[0];
    if (!folded.span || covers(folded) < 2 || !folded.span.prefix || !count) continue;
    const from = out.findIndex((line) => line.span?.start === folded.span!.start);
    const to = out.findIndex((line) => line.span?.end === folded.span!.end);
    if (from < 0 || to < from || out.slice(from, to + 1).some((line) => line.heading)) continue;
    const { prefix } = folded.span;
    out.splice(from, to - from + 1, {
      text: `${prefix}${translate("print.sizes.followChart")} ${count}`,
      span: { ...folded.span },
    });
  }
  return out;
}

/** The unit words a count may end with: the units of every craft and the terms' abbreviations. */
function unitWords(): Set<string> {
  const words = new Set(["sts", "stitches", "blocks", "tiles", "squares", "beads", "ends"]);
  for (const terms of [US_TERMS, UK_TERMS]) for (const abbr of Object.values(terms.abbr)) words.add(abbr);
  return words;
}

const UNITS = unitWords();
const PARENTHESISED_COUNT = /\((\d+(?:[.,]\d+)*) ([^()]+)\)/g;
const ENDING_SIDE = /, ending on a (?:RS|WS) row/g;

/** Counts in brackets after the prefix, and the side a row ends on left out. */
function bracketTotals(line: WrittenLine): WrittenLine {
  const at = line.span?.prefix.length ?? 0;
  const tail = line.text
    .slice(at)
    .replace(PARENTHESISED_COUNT, (whole, n: string, unit: string) => (UNITS.has(unit) ? `[${n} ${unit}]` : whole))
    .replace(ENDING_SIDE, "");
  return { ...line, text: line.text.slice(0, at) + tail };
}

const SECTION_HEADING = /^(.+) - (Rows? \d+(?:-\d+)?) \((\d+) to (\d+) sts\)$/;
const TURN = /\bturn\b/i;

interface GarmentWriting {
  readonly words: RowWords;
  readonly sewn: boolean;
  readonly band: StripeBand | undefined;
  readonly blo: boolean;
}

/** The wording of a garment piece made for combining: turns, sewing tails, section headings and band rows. */
function garmentLines(
  lines: readonly WrittenLine[],
  rows: readonly InstructionRow[],
  garment: GarmentWriting,
  translate: PrintTranslate,
): WrittenLine[] {
  const { words, sewn, band, blo } = garment;
  const plainAfterFirst = rows.slice(1).every((row) => !row.shaping && !row.divide && !row.lead && !row.gaps?.length);
  const bandRows = band !== undefined || (blo && plainAfterFirst);
  return lines.map((line) => {
    let text = line.text;
    const heading = line.heading ? SECTION_HEADING.exec(text) : null;
    if (heading) {
      const [, name, range, from, to] = heading;
      return { ...line, text: translate("print.sizes.sectionHeading", { name, rows: range, from, to }) };
    }
    const one = line.span && covers(line) === 1 ? rows[line.span.start] : undefined;
    const next = line.span ? rows[line.span.end] : undefined;
    if (one && !one.end && !one.round && next && !next.round && next.direction !== one.direction && !TURN.test(text)) {
      const at = text.indexOf(". [", line.span!.prefix.length);
      if (at >= 0) text = text.slice(0, at) + words.endTurn + text.slice(at);
    }
    if (sewn && (!one || one.end === "fastenOff"))
      text = text.replaceAll("Fasten off.", translate("print.sizes.fastenSew"));
    if (bandRows && line.span) text = bandRow(line, text, rows, garment, translate) ?? text;
    return { ...line, text };
  });
}

/** A plain row line as the band row of its piece, or undefined for a line of another kind. */
function bandRow(
  line: WrittenLine,
  text: string,
  rows: readonly InstructionRow[],
  { words, band, blo }: GarmentWriting,
  translate: PrintTranslate,
): string | undefined {
  const { prefix, start } = line.span!;
  const body = text.slice(prefix.length);
  const n = chainCount(words, body);
  if (n === undefined || !body.startsWith(`${words.ch(n)}, ${words.across}`)) return undefined;
  const key = band ? (blo ? "print.sizes.bandRowBlo" : "print.sizes.bandRow") : "print.sizes.rowBlo";
  const stripes: Record<string, string> = band
    ? { count: String(band.names.length), stripes: band.names.join(", ") }
    : {};
  return `${prefix}${translate(key, { ...words.params, n: String(n), ...stripes })} [${rows[start].total} sts]`;
}

/**
 * The writing read back into the rows: its lines are the text's lines, and
 * its spans follow each other over every row once.
 */
function checkWriting(writing: Writing, rows: number): void {
  const own = writing.lines.map((line) => line.text.trim()).filter(Boolean);
  const read = writing.text
    .split("\n")
    .map((line) => line.trim())
    .filter(Boolean);
  if (own.length !== read.length || own.some((line, k) => line !== read[k]))
    throw new Error("combined text round-trip failed");
  coveredRows(writing.lines, rows);
}

/** The rows the lines' spans cover, in order: each span where the previous ended, within the rows, every row. */
function coveredRows(lines: readonly WrittenLine[], rows: number): { start: number; end: number }[] {
  const spans: { start: number; end: number }[] = [];
  let next = 0;
  for (const { span } of lines) {
    if (!span) continue;
    if (span.start !== next || span.end <= span.start || span.end > rows)
      throw new Error("combined writing has missing or duplicated rows");
    spans.push(span);
    next = span.end;
  }
  if (next !== rows) throw new Error(`combined writing does not cover verified rows (${next}/${rows})`);
  return spans;
}

interface SizeFormats {
  readonly headed: InstructionFormat;
  readonly body: InstructionFormat;
}

/** The chart's format made for combining: no title, colour key, yarn key, side or direction; totals with their unit. */
function formatsOf(entry: SizeRowsEntry, wording: InstructionWording): SizeFormats {
  const own = entry.input.instructionFormat ?? entry.input.pattern.instructions.format;
  const base = normalizeInstructionFormat(own, wording).format;
  const headed: InstructionFormat = {
    ...base,
    showTitle: false,
    showColorKey: false,
    yarnKey: "none",
    showTotal: true,
    totalStyle: "withUnit",
    showSide: false,
    showDirection: false,
  };
  return { headed, body: { ...headed, header: "none", showNotes: false } };
}

/** One size's writing in a format, made for combining and read back. */
function sizeWriting(
  entry: SizeRowsEntry,
  result: InstructionResult,
  format: InstructionFormat,
  wording: InstructionWording,
  translate: PrintTranslate,
  piece: { readonly band: StripeBand | undefined; readonly unfold: boolean; readonly words: RowWords | undefined },
): Writing {
  const essentials = entry.input.includeMakingEssentials === true;
  const flat = result.header.kind === "rows" && !result.header.garment;
  const written = (from: InstructionResult, unfold: boolean) => {
    const lines = writtenLines(from, format, wording, essentials, unfold);
    return flat ? rowRanges(lines, from.rows, format, translate) : lines;
  };
  let lines = written(result, piece.unfold);
  if (piece.unfold) lines = followChart(lines, written(oneColourResult(result), false), translate);
  lines = lines.map(bracketTotals);
  if (piece.words) {
    const garment = {
      words: piece.words,
      sewn: entry.sewn === true,
      band: piece.band,
      blo: result.header.garment?.backLoopOnly === true,
    };
    lines = garmentLines(lines, result.rows, garment, translate);
  }
  const writing = { text: lines.map((line) => line.text).join("\n"), lines };
  checkWriting(writing, result.rows.length);
  return writing;
}

const BRACKETED = (text: string) => text.replace(PARENTHESISED_COUNT, "[$1 $2]");

/**
 * The bust set-up lines of a piece whose bust is worked in its rows: the
 * header lines only the making essentials add, before the abbreviations
 * or the first row, counts bracketed.
 */
function setupLines(
  result: InstructionResult,
  format: InstructionFormat,
  wording: InstructionWording,
  essentials: boolean,
): string {
  const bust = result.header.garment?.bust;
  if (!essentials || !bust || bust.passes) return "";
  const plain: InstructionFormat = { ...format, header: "default", showNotes: false };
  const heading = wording.abbreviationsHeading + wording.headingSuffix;
  const headLines = (withEssentials: boolean) => {
    const lines = writtenLines(result, plain, wording, withEssentials, false);
    const end = lines.findIndex((line) => line.text === heading || line.span);
    return lines.slice(0, end < 0 ? lines.length : end).map((line) => line.text);
  };
  const without = new Set(headLines(false));
  return headLines(true)
    .filter((line) => line.trim() && !without.has(line))
    .map(BRACKETED)
    .join("\n");
}

/** The one-colour header of the garment wording, read with any colour. */
const ONE_COLOUR = templatePattern(
  (_key, values) => garmentRowText(GARMENT_ROW_WORDING_US, "header.oneColor", values),
  "header.oneColor",
  ["color"],
);

/** A size's colour line: none for a stripe band; the chart's colours when it is printed; else its one colour. */
function colorLine(
  result: InstructionResult,
  headed: Writing,
  labels: ReadonlyMap<number, string>,
  band: StripeBand | undefined,
  chartColours: boolean,
  translate: PrintTranslate,
): string {
  if (band) return "";
  if (chartColours) {
    const names = result.header.colorKey
      .filter((entry) => entry.key !== 0 && entry.cells > 0)
      .map((entry) => labels.get(entry.key) ?? "");
    return [translate("print.sizes.chartColors"), ...names].join(" · ");
  }
  return headed.lines.find((line) => matchTemplate(ONE_COLOUR, line.text.trim()))?.text.trim() ?? "";
}

/** A size written, checked and read back, ready to combine; throws the reason it cannot be. */
function keepSize(entry: SizeRowsEntry, translate: PrintTranslate, options: MultiSizeOptions): KeptSize {
  checkVerified(entry.result);
  const wording = entry.input.algorithmWording ?? enWording();
  const formats = formatsOf(entry, wording);
  const labels = colorLabels(entry.result, formats.headed.colorLabel, wording);
  const band = stripeBand(entry.result, labels);
  const result = withStripes(entry.result, band);
  const colours = result.header.colorKey.filter((colour) => colour.key !== 0 && colour.cells > 0).length;
  const chartColours = options.chartAvailable && colours > 1;
  const piece = { band, unfold: !band && chartColours, words: rowWordsOf(result.header) };
  const helpers = rowLineHelpers(result, formats.body, { wording });
  const headed = sizeWriting(entry, result, formats.headed, wording, translate, piece);
  return {
    size: entry.size,
    result,
    format: formats.body,
    wording,
    formatted: result.rows.map(helpers.line),
    headed,
    body: sizeWriting(entry, result, formats.body, wording, translate, piece),
    setup: setupLines(result, formats.headed, wording, entry.input.includeMakingEssentials === true),
    color: colorLine(result, headed, labels, band, chartColours, translate),
  };
}

const errorMessage = (error: unknown) => (error instanceof Error ? error.message : String(error));

/** A writing's lines as the combination keeps them: blank lines dropped, the first trimmed, the others at their end. */
const keptLines = (writing: Writing): WrittenLine[] =>
  writing.lines
    .filter((line) => line.text.trim() !== "")
    .map((line, k) => ({ ...line, text: k === 0 ? line.text.trim() : line.text.trimEnd() }));

const sameLines = (a: readonly string[], b: readonly string[]) =>
  a.length === b.length && a.every((line, k) => line === b[k]);

/**
 * The written rows of a piece in several sizes combined into one text. A
 * size whose rows do not verify, or whose writing does not read back into
 * its rows, is listed in `excluded` with the reason and left out of every
 * text; errors of the combination itself propagate. The result exists only
 * once every kept size has read back from the combined body into its rows.
 */
export function combineSizeInstructions(
  entries: readonly SizeRowsEntry[],
  translate: PrintTranslate,
  options: MultiSizeOptions,
): MultiSizeInstructions {
  const kept: KeptSize[] = [];
  const excluded: { size: string; reason: string }[] = [];
  for (const entry of entries) {
    try {
      kept.push(keepSize(entry, translate, options));
    } catch (error) {
      excluded.push({ size: entry.size, reason: errorMessage(error) });
    }
  }
  const words = kept[0] ? rowWordsOf(kept[0].result.header) : undefined;
  const combining = {
    ...(options.forceSizeBlocks ? { forceSizeBlocks: true } : {}),
    ...(options.headingMark !== undefined ? { headingMark: options.headingMark } : {}),
  };
  const writing = (pick: (size: KeptSize) => Writing) =>
    combineSizeWriting(
      kept.map((size) => ({
        size: size.size,
        text: pick(size).text,
        writing: pick(size).lines,
        rows: size.result.rows,
      })),
      translate,
      { ...combining, ...(words ? { words } : {}) },
    );
  const headed = writing((size) => size.headed);
  const body = writing((size) => size.body);
  const setup = combineSizeTexts(
    kept.map(({ size, setup }) => ({ size, text: setup })),
    translate,
    combining,
  );
  const color = combineSizeTexts(
    kept.map(({ size, color }) => ({ size, text: color })),
    translate,
    combining,
  );

  const expandRows = (name: string): InstructionRow[] => {
    const size = kept.find((own) => own.size === name);
    if (!size) return [];
    const headedLines = keptLines(size.headed);
    const bodyLines = keptLines(size.body);
    const back = body.expand(name);
    if (
      !sameLines(
        headed.expand(name),
        headedLines.map((line) => line.text),
      ) ||
      !sameLines(
        back,
        bodyLines.map((line) => line.text),
      ) ||
      !sameLines(setup.expand(name), sizeLines(size.setup))
    )
      throw new Error(`combined text round-trip failed for ${name}`);
    const helpers = rowLineHelpers(size.result, size.format, { wording: size.wording });
    const original = entries.find((entry) => entry.size === name)!.result;
    if (!sameLines(size.result.rows.map(helpers.line), size.formatted) || !sameStable(size.result.rows, original.rows))
      throw new Error(`combined row round-trip failed for ${name}`);
    const read = bodyLines.map((line, k) => ({ ...line, text: back[k] }));
    return coveredRows(read, size.result.rows.length).flatMap(({ start, end }) =>
      structuredClone(size.result.rows.slice(start, end)),
    );
  };
  for (const size of kept) expandRows(size.size);
  return {
    ...headed,
    bodyText: body.text,
    body,
    colorText: color.text,
    setupText: setup.text,
    excluded,
    expandRows,
  };
}
