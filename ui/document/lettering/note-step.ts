import { CellsEdit } from "../edits/cells-edit";
import { CompositeEdit } from "../edits/composite";
import type { CommandContext, DocumentChange, DocumentCommand, DocumentEdit, DocumentState } from "../edits/types";
import { LayerEdit } from "../features/layers/edits";
import { DEFAULT_LETTERING_LAYER } from "./note";
import { readLetteringNote, writeLetteringNote } from "./note-record";

/** A main entry or a patch taken out of the note. */
interface RemovedClaim {
  readonly index: number;
  readonly layerId: string;
  /** The patch's key; undefined for a main entry. */
  readonly patchKey?: number;
  readonly font?: string;
}

/** Lettering claims removed from the note (reapply) or put back with their font, layer and key (revert). */
export class LetteringNoteEdit implements DocumentEdit {
  readonly structural = false;

  constructor(readonly claims: readonly RemovedClaim[]) {}

  reapply({ pattern }: DocumentState): void {
    const note = readLetteringNote(pattern);
    for (const claim of this.claims) {
      if (claim.patchKey !== undefined) note.deletePatch(claim.index, claim.layerId);
      else note.delete(claim.index);
    }
    writeLetteringNote(pattern, note);
  }

  revert({ pattern }: DocumentState): void {
    const note = readLetteringNote(pattern);
    for (const claim of this.claims) {
      if (claim.patchKey !== undefined) note.addPatch(claim.index, claim.layerId, claim.patchKey);
      else note.set(claim.index, claim.font!, claim.layerId, undefined);
    }
    writeLetteringNote(pattern, note);
  }

  describe(changes: DocumentChange[]): void {
    changes.push({ kind: "settings" });
  }
}

/** Changed cells per source layer: cells of a layer edit belong to that layer, others to "L1". */
function paintedCells(edit: DocumentEdit, layerId: string, out: Map<string, Set<number>>): void {
  if (edit instanceof CompositeEdit) {
    for (const part of edit.edits) paintedCells(part, layerId, out);
  } else if (edit instanceof LayerEdit) {
    paintedCells(edit.inner, edit.layerId, out);
  } else if (edit instanceof CellsEdit) {
    let cells = out.get(layerId);
    if (!cells) out.set(layerId, (cells = new Set()));
    for (const index of edit.indices) cells.add(index);
  }
}

/** Commands that carry lettering along themselves instead of painting over it. */
function carriesLettering(command: DocumentCommand & { readonly selection?: unknown }): boolean {
  if (command.type === "moveSelection") return true;
  return (command.type === "flipH" || command.type === "flipV" || command.type === "rotate90") && !!command.selection;
}

/**
 * The lettering-note step of `execute`: painting over lettering takes away
 * its claim. A patch of the painted layer goes, and so does the main entry
 * of that layer when it recorded no written key; entries with a written key
 * stay, since readers compare that key with the cell to see whether the
 * lettering still shows.
 */
export function letteringNoteStep(
  state: DocumentState,
  command: DocumentCommand,
  _context: CommandContext,
  next: () => DocumentEdit | undefined,
): DocumentEdit | undefined {
  const edit = next();
  if (!edit || edit.structural || carriesLettering(command)) return edit;
  const note = readLetteringNote(state.pattern);
  if (note.isEmpty()) return edit;
  const painted = new Map<string, Set<number>>();
  paintedCells(edit, DEFAULT_LETTERING_LAYER, painted);
  const claims: RemovedClaim[] = [];
  for (const [layerId, cells] of painted) {
    for (const index of cells) {
      const patchKey = note.patchAt(index, layerId);
      if (patchKey !== undefined) claims.push({ index, layerId, patchKey });
      if (note.has(index) && note.layerAt(index) === layerId && note.wroteAt(index) === undefined) {
        claims.push({ index, layerId, font: note.fontAt(index) });
      }
    }
  }
  if (claims.length === 0) return edit;
  const noteEdit = new LetteringNoteEdit(claims);
  noteEdit.reapply(state);
  return new CompositeEdit([edit, noteEdit]);
}
