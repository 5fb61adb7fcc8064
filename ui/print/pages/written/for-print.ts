// The chart's written rows as print takes them: written by the instruction
// library, formatted as plain text with the line each row starts on, or the
// state that says why there are none. Nothing here reaches the user as an
// error: a chart the writers refuse prints without rows.
import type { Pattern } from "../../../document";
import {
  enWording,
  generateInstructions,
  InstructionError,
  instructionsTextWithSpans,
  rowLineHelpers,
  usedAbbreviations,
  type InstructionResult,
  type InstructionWording,
  type RowSpan,
  type TextWithSpans,
} from "../../../instructions";
import { essentialsFormat } from "./essentials";
import { dropPrintedAbbreviations, dropPrintedGarmentNotes, markBustSchedulePrinted } from "./printed-notes";
import type { WrittenInstructions, WrittenPiece, WrittenRow } from "./types";

export interface InstructionsForPrintOptions {
  /** The instructions section of the print settings. */
  readonly section: boolean;
  /** The wording of the chosen instruction language; English without one. */
  readonly wording?: InstructionWording;
  /** An instruction format to use instead of the chart's own. */
  readonly format?: unknown;
  /** Text printed already (notes of this document and of earlier ones): a garment's notes found in it are left out. */
  readonly printedNotes?: string;
  /** The bust schedule was printed with another chart of the same pattern. */
  readonly bustScheduleAlreadyPrinted?: boolean;
  /** Text an earlier document of the same file printed: the abbreviations it lists are left out. */
  readonly abbreviationsPrinted?: string;
}

const OFF: WrittenInstructions = { state: "off", text: "", rows: [] };
const UNAVAILABLE: WrittenInstructions = { state: "unavailable", text: "", rows: [] };

/** The sentences of a row that name stitches left unworked, in the order the row's line prints them. */
type NoStitchParts = (index: number) => readonly string[];

/**
 * The no-stitch sentences of each row of a result divided into pieces
 * (the only rows that have them); none for an undivided result.
 */
function noStitchPartsOf(
  result: InstructionResult,
  format: unknown,
  wording: InstructionWording | undefined,
): NoStitchParts {
  if ((result.header.pieces ?? []).length < 2) return () => [];
  const helpers = rowLineHelpers(result, format, wording ? { wording } : {});
  return (index) => {
    const parts = helpers.parts(result.rows[index]);
    return [...parts.before, ...parts.after].filter((part) => part.tag === "noStitch").map((part) => part.text);
  };
}

/**
 * The line each row starts on. A piece lead is printed above its first row
 * and shares the row's index, so the row's own line is the last span of
 * that index.
 */
function rowLines(
  result: InstructionResult,
  spans: readonly RowSpan[],
  noStitchParts: NoStitchParts,
): WrittenRow[] | null {
  const lineOf = new Map<number, number>();
  for (const span of spans) lineOf.set(span.start, span.line);
  const rows: WrittenRow[] = [];
  for (const [index, row] of result.rows.entries()) {
    const line = lineOf.get(index);
    if (line === undefined) return null;
    const unworked = noStitchParts(index);
    rows.push({
      number: row.number,
      line,
      verified: row.verified,
      ...(row.phase ? { phase: row.phase } : {}),
      ...(row.round ? { round: true } : {}),
      ...(row.piece !== undefined ? { piece: row.piece } : {}),
      ...(unworked.length > 0 ? { noStitchParts: unworked } : {}),
    });
  }
  return rows;
}

/**
 * The pieces of a shaped chart with two or more, in the order the text
 * prints their headings (by first row). A lead is the span of the piece's
 * first row that comes before the row's own line.
 */
function writtenPieces(
  result: InstructionResult,
  spans: readonly RowSpan[],
  headingLines: readonly number[],
): WrittenPiece[] {
  const pieces = [...(result.header.pieces ?? [])]
    .filter((p) => p.rowStart < result.rows.length)
    .sort((a, b) => a.rowStart - b.rowStart);
  if (pieces.length < 2 || pieces.length !== headingLines.length) return [];
  return pieces.map((piece, k) => {
    const own = spans.filter((span) => span.start === piece.rowStart);
    const lead = own.length > 1 ? own[0].line : undefined;
    const cells = piece.spans.map(({ chartRow, lo, hi }) => ({ chartRow, lo, hi }));
    return {
      index: piece.index,
      tag: piece.tag,
      name: piece.name,
      fromRow: piece.fromRow,
      toRow: piece.toRow,
      firstTotal: piece.firstTotal,
      lastTotal: piece.lastTotal,
      firstRow: piece.rowStart,
      headingLine: headingLines[k],
      ...(lead !== undefined ? { leadLine: lead } : {}),
      spans: cells,
    };
  });
}

/**
 * The text without the abbreviations an earlier document printed, its row
 * and heading lines moved up past the lines taken out.
 */
function withoutPrintedAbbreviations(
  made: TextWithSpans,
  result: InstructionResult,
  format: unknown,
  options: InstructionsForPrintOptions,
): TextWithSpans {
  const earlier = options.abbreviationsPrinted ?? "";
  if (earlier === "") return made;
  const wording = options.wording ?? enWording();
  const heading = `${wording.abbreviationsHeading}${wording.headingSuffix ?? ":"}`;
  const used = usedAbbreviations(result, essentialsFormat(format, wording), { wording, includeMakingEssentials: true });
  const known = new Set(used.map((entry) => wording.abbreviationLine(entry.abbr, entry.meaning)));
  const { text, dropped } = dropPrintedAbbreviations(made.text, earlier, heading, known);
  if (dropped.length === 0) return made;
  const moved = (line: number) => line - dropped.filter((at) => at < line).length;
  return {
    text,
    rowSpans: made.rowSpans.map((span) => ({ ...span, line: moved(span.line) })),
    headingLines: made.headingLines.map(moved),
  };
}

/**
 * Where the written instructions stand for a print document: "off" with the
 * section switched off; "unavailable" for a chart without stitched cells or
 * one the writers cannot write; "refused" with the writers' reason when
 * they cannot follow the chart's no-stitch areas yet; else "included" with
 * the formatted text and each row's line.
 */
export function instructionsForPrint(pattern: Pattern, options: InstructionsForPrintOptions): WrittenInstructions {
  if (!options.section) return OFF;
  if (pattern.cells.length === 0 || pattern.cells.every((key) => key === 0)) return UNAVAILABLE;
  try {
    const wording = options.wording ? { wording: options.wording } : {};
    const result = dropPrintedGarmentNotes(
      markBustSchedulePrinted(generateInstructions(pattern, wording), options.bustScheduleAlreadyPrinted === true),
      options.printedNotes ?? "",
    );
    const format = options.format ?? pattern.instructions.format;
    const { text, rowSpans, headingLines } = withoutPrintedAbbreviations(
      instructionsTextWithSpans(result, format, wording),
      result,
      format,
      options,
    );
    const rows = rowLines(result, rowSpans, noStitchPartsOf(result, format, options.wording));
    const pieces = rows ? writtenPieces(result, rowSpans, headingLines) : [];
    return { state: "included", text: text.trimEnd(), rows: rows ?? [], ...(pieces.length > 0 ? { pieces } : {}) };
  } catch (error) {
    if (error instanceof InstructionError && error.code === "shapingNotSupported")
      return { state: "refused", text: "", rows: [], refused: error.reason ?? "comingSoon" };
    return UNAVAILABLE;
  }
}
