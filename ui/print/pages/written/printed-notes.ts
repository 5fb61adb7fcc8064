// A garment piece's written rows beside documents of the same pattern that
// printed some of their words already: the notes another document holds
// and the bust schedule printed with the piece's companion are left out.
import type { InstructionResult } from "../../../instructions";

/** The result with its bust schedule marked as printed elsewhere, when `printed` and the piece has one. */
export function markBustSchedulePrinted(result: InstructionResult, printed: boolean): InstructionResult {
  const garment = result.header.garment;
  if (!printed || !garment?.bust) return result;
  return {
    ...result,
    header: { ...result.header, garment: { ...garment, bust: { ...garment.bust, schedulePrinted: true } } },
  };
}

/** The result without the garment notes that `notesText` already holds. */
export function dropPrintedGarmentNotes(result: InstructionResult, notesText: string): InstructionResult {
  const garment = result.header.garment;
  const notes = garment?.notes;
  if (!notes || notesText === "") return result;
  const kept = notes.filter((note) => !notesText.includes(note));
  if (kept.length === notes.length) return result;
  return { ...result, header: { ...result.header, garment: { ...garment, notes: kept } } };
}

/** The line numbers below line `from`, up to the next blank line. */
function linesUnder(lines: readonly string[], from: number): number[] {
  const under: number[] = [];
  for (let i = from + 1; i < lines.length && lines[i].trim() !== ""; i++) under.push(i);
  return under;
}

/**
 * The text without the abbreviation lines `printedNotes` already prints
 * under `heading`: only a heading whose block is all indented lines of
 * `knownLines` loses them, and the heading goes too when none remain
 * (with the blank line after the block, so no empty gap is left).
 * `dropped` holds the removed line numbers of the text, in order.
 */
export function dropPrintedAbbreviations(
  text: string,
  printedNotes: string,
  heading: string,
  knownLines: ReadonlySet<string>,
): { readonly text: string; readonly dropped: readonly number[] } {
  const notes = printedNotes.split(/\r\n|\r|\n/);
  const printed = new Set<string>();
  notes.forEach((line, i) => {
    if (line.trim() === heading) for (const at of linesUnder(notes, i)) printed.add(notes[at].trim());
  });
  const lines = text.split("\n");
  const dropped = new Set<number>();
  if (printed.size > 0) {
    lines.forEach((line, i) => {
      if (line.trim() !== heading) return;
      const under = linesUnder(lines, i);
      if (under.length === 0 || !under.every((at) => lines[at].startsWith("  ") && knownLines.has(lines[at].trim())))
        return;
      const gone = under.filter((at) => printed.has(lines[at].trim()));
      gone.forEach((at) => dropped.add(at));
      if (gone.length < under.length) return;
      dropped.add(i);
      const after = under[under.length - 1] + 1;
      if (after < lines.length) dropped.add(after);
    });
  }
  if (dropped.size === 0) return { text, dropped: [] };
  return { text: lines.filter((_, i) => !dropped.has(i)).join("\n"), dropped: [...dropped].sort((a, b) => a - b) };
}
