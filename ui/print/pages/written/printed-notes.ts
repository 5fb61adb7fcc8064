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
