import { runSteps, type Steps } from "../../core/steps";
import type { PrintFontSet } from "../../fonts/print-fonts";
import { wrapParagraphs, type WrappedLine } from "../../text/print-text";
import type { PrintWording } from "../../wording/wording";
import type { InstructionBlock, InstructionSection, WrittenInstructions, WrittenPiece, WrittenRow } from "./types";

/** Instruction pages, in points. */
export const INSTRUCTION_LAYOUT = {
  size: 9,
  leading: 12.5,
  indent: 16,
  headingHeight: 34,
  ledeSize: 8,
  ledeLeading: 11,
  ledeGap: 8,
  sectionSize: 9,
  sectionHeight: 20,
  keyItemWidth: 104,
  keyRow: 13,
  keyGap: 10,
  footGap: 10,
  footSize: 7.5,
  footLeading: 10,
  footLines: 3,
} as const;

/** Marks a no-stitch stretch inside an instruction line: two private-use characters and a blank, drawn as a no-stitch chip. */
export const NO_STITCH_MARKER = "\uE000\uE000 ";

/**
 * The row's line with a no-stitch marker before each sentence that leaves
 * stitches unworked, each found after the previous one; a sentence the line
 * does not hold (another format worded it apart) gets no marker.
 */
export function markNoStitchParts(line: string, parts: readonly string[]): string {
  let out = "";
  let from = 0;
  for (const part of parts) {
    const at = part === "" ? -1 : line.indexOf(part, from);
    if (at < 0) continue;
    out += line.slice(from, at) + NO_STITCH_MARKER;
    from = at;
  }
  return out + line.slice(from);
}

/** The section label of a row's shaping phase: increase, decrease, shaping, or "". */
export function sectionLabel(row: Pick<WrittenRow, "phase">, wording: PrintWording): string {
  switch (row.phase) {
    case "first":
    case "increase":
      return wording.sectionIncrease;
    case "decrease":
      return wording.sectionDecrease;
    case "incDec":
    case "decInc":
      return wording.sectionShaping;
    default:
      return "";
  }
}

/** Runs of rows under one label; unlabelled rows do not break a run. */
export function instructionSections(rows: readonly WrittenRow[], wording: PrintWording): InstructionSection[] {
  const out: { label: string; first: number; last: number }[] = [];
  for (const row of rows) {
    const label = sectionLabel(row, wording);
    if (label === "") continue;
    const open = out[out.length - 1];
    if (open && open.label === label) open.last = row.number;
    else out.push({ label, first: row.number, last: row.number });
  }
  return out;
}

const wrap = (fonts: PrintFontSet, text: string, width: number): WrappedLine[] =>
  wrapParagraphs(fonts, "sans", INSTRUCTION_LAYOUT.size, text, width, INSTRUCTION_LAYOUT.indent);

const dropTrailingBlank = (lines: string[]): string[] => {
  let end = lines.length;
  while (end > 0 && lines[end - 1].trim() === "") end--;
  return lines.slice(0, end);
};

/** Piece headings: the diagram box beside them and the spacing around them, in points. */
export const PIECE_LAYOUT = {
  diagramWidth: 64,
  diagramHeight: 40,
  gap: 10,
  before: 6,
  after: 6,
  headingGap: 13,
  headingSize: 9.5,
} as const;

/** The pieces when each heading stands after the previous row's line and before (or at) its lead, before its first row; else none. */
function placedPieces(written: WrittenInstructions): readonly WrittenPiece[] | null {
  const pieces = written.pieces ?? [];
  if (pieces.length < 2) return [];
  const { rows } = written;
  const fits = pieces.every((p) => {
    const first = rows[p.firstRow];
    const after = p.firstRow === 0 ? -1 : rows[p.firstRow - 1].line;
    const lead = p.leadLine ?? p.headingLine;
    return first !== undefined && p.headingLine > after && lead >= p.headingLine && lead < first.line;
  });
  return fits ? pieces : null;
}

/**
 * Cuts the instruction text into blocks: the text before the first row (or
 * the first piece heading), then one block per row running to the next
 * row's line or piece heading, with a heading block (the piece's lead as its
 * lines) before each piece's first row. Rows of pieces carry a no-stitch
 * marker before each sentence that leaves stitches unworked. Row or heading lines that do not
 * rise through the text (or point past it) make the whole text one block,
 * so a fault in the caller's line map still prints every word.
 */
export const instructionBlocks = (
  written: WrittenInstructions,
  fonts: PrintFontSet,
  wording: PrintWording,
  width: number,
): InstructionBlock[] => runSteps(instructionBlockSteps(written, fonts, wording, width));

/** `instructionBlocks` in steps: it pauses after every row's block. */
export function* instructionBlockSteps(
  written: WrittenInstructions,
  fonts: PrintFontSet,
  wording: PrintWording,
  width: number,
): Steps<InstructionBlock[]> {
  const textLines = written.text.split(/\r\n|\r|\n/);
  const whole = (): InstructionBlock[] =>
    written.text.trim() === ""
      ? []
      : [
          {
            row: null,
            verified: false,
            section: "",
            sectionIndex: -1,
            lines: wrap(fonts, dropTrailingBlank(textLines).join("\n"), width),
          },
        ];
  const rows = written.rows;
  const ordered = rows.every(
    (r, i) =>
      Number.isInteger(r.line) && r.line >= 0 && r.line < textLines.length && (i === 0 || r.line > rows[i - 1].line),
  );
  const pieces = rows.length > 0 && ordered ? placedPieces(written) : null;
  if (rows.length === 0 || !ordered || pieces === null) return whole();
  const startsAt = new Map(pieces.map((p) => [p.firstRow, p]));
  const blocks: InstructionBlock[] = [];
  const before = dropTrailingBlank(textLines.slice(0, startsAt.get(0)?.headingLine ?? rows[0].line));
  if (before.some((l) => l.trim() !== ""))
    blocks.push({
      row: null,
      verified: false,
      section: "",
      sectionIndex: -1,
      lines: wrap(fonts, before.join("\n"), width),
    });
  let current = "";
  let index = -1;
  for (const [i, row] of rows.entries()) {
    const piece = startsAt.get(i);
    if (piece) {
      const lead =
        piece.leadLine === undefined
          ? []
          : wrap(fonts, textLines[piece.leadLine], width - PIECE_LAYOUT.diagramWidth - PIECE_LAYOUT.gap);
      blocks.push({
        row: null,
        verified: false,
        section: "",
        sectionIndex: -1,
        lines: lead,
        piece: piece.index,
        pieceHeading: textLines[piece.headingLine].trim(),
      });
    }
    const end = i + 1 < rows.length ? (startsAt.get(i + 1)?.headingLine ?? rows[i + 1].line) : textLines.length;
    const label = sectionLabel(row, wording);
    if (label !== "" && label !== current) {
      current = label;
      index++;
    }
    const lines = dropTrailingBlank(textLines.slice(row.line, end));
    if (pieces.length > 0 && row.noStitchParts) lines[0] = markNoStitchParts(lines[0], row.noStitchParts);
    blocks.push({
      row: row.number,
      verified: row.verified,
      section: label,
      sectionIndex: label === "" ? -1 : index,
      lines: wrap(fonts, lines.join("\n"), width),
      ...(pieces.length > 0 && row.piece !== undefined ? { piece: row.piece } : {}),
    });
    yield;
  }
  return blocks;
}
