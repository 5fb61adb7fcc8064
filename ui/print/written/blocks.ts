import type { PrintFontSet } from "../target";
import { wrapParagraphs, type WrappedLine } from "../text/print-text";
import type { PrintWording } from "../wording/wording";
import type { InstructionBlock, InstructionSection, WrittenInstructions, WrittenRow } from "./types";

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

/**
 * Cuts the instruction text into blocks: the text before the first row,
 * then one block per row running to the next row's line. Row lines that do
 * not rise through the text (or point past it) make the whole text one
 * block, so a fault in the caller's line map still prints every word.
 */
export function instructionBlocks(written: WrittenInstructions, fonts: PrintFontSet, wording: PrintWording, width: number): InstructionBlock[] {
  const textLines = written.text.split(/\r\n|\r|\n/);
  const whole = (): InstructionBlock[] =>
    written.text.trim() === "" ? [] : [{ row: null, verified: false, section: "", sectionIndex: -1, lines: wrap(fonts, dropTrailingBlank(textLines).join("\n"), width) }];
  const rows = written.rows;
  const ordered = rows.every((r, i) => Number.isInteger(r.line) && r.line >= 0 && r.line < textLines.length && (i === 0 || r.line > rows[i - 1].line));
  if (rows.length === 0 || !ordered) return whole();
  const blocks: InstructionBlock[] = [];
  const before = dropTrailingBlank(textLines.slice(0, rows[0].line));
  if (before.some((l) => l.trim() !== "")) blocks.push({ row: null, verified: false, section: "", sectionIndex: -1, lines: wrap(fonts, before.join("\n"), width) });
  let current = "";
  let index = -1;
  rows.forEach((row, i) => {
    const end = i + 1 < rows.length ? rows[i + 1].line : textLines.length;
    const label = sectionLabel(row, wording);
    if (label !== "" && label !== current) {
      current = label;
      index++;
    }
    const lines = dropTrailingBlank(textLines.slice(row.line, end));
    blocks.push({ row: row.number, verified: row.verified, section: label, sectionIndex: label === "" ? -1 : index, lines: wrap(fonts, lines.join("\n"), width) });
  });
  return blocks;
}
