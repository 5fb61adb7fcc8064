import { checkPaletteEntry } from "../pattern/checks";
import { composeEdits } from "../edits/composite";
import { applyExtensions, FILET_YARN_KEY } from "../edits/extension-edit";
import { deepEqual } from "../edits/fields-edit";
import { paletteEntryEdit } from "../edits/palette-edits";
import type { DocumentCommand, DocumentEdit, DocumentState } from "../edits/types";
import { CoreError } from "../pattern/errors";
import { isPaletteKeyValue, type PaletteEntry, type Pattern } from "../pattern/types";

export { FILET_YARN_KEY };

/**
 * The entry that carries the yarn of a filet chart: the stored key's entry,
 * else the first entry by order (then key). Storing the key keeps the yarn
 * amount with the right entry when colours are reordered.
 */
export function filetYarn(pattern: Pattern): PaletteEntry | undefined {
  const stored = pattern.extensions[FILET_YARN_KEY];
  if (isPaletteKeyValue(stored)) {
    const entry = pattern.palette.find((e) => e.key === stored);
    if (entry) return entry;
  }
  let first: PaletteEntry | undefined;
  for (const entry of pattern.palette) {
    if (entry.key === 0) continue;
    if (!first || entry.order < first.order || (entry.order === first.order && entry.key < first.key)) first = entry;
  }
  return first;
}

/** Stores the current filet yarn's key (filet charts only); the applied edit or nothing. */
export function pinFiletYarn(state: DocumentState): DocumentEdit | undefined {
  if (state.pattern.craft !== "filet") return undefined;
  const yarn = filetYarn(state.pattern);
  return yarn ? applyExtensions(state, { [FILET_YARN_KEY]: yarn.key }) : undefined;
}

export function setFiletYarnAmount(skeins: number): DocumentCommand {
  return {
    type: "setFiletYarnAmount",
    label: "Set filet yarn amount",
    apply(state) {
      if (!Number.isSafeInteger(skeins) || skeins < 0) throw new CoreError("INVALID_ARGUMENT", "Invalid skein amount.");
      const { pattern } = state;
      if (pattern.craft !== "filet") return undefined;
      const yarn = filetYarn(pattern);
      if (!yarn) return undefined;
      const next: PaletteEntry = { ...yarn, yarn: { ...yarn.yarn, skeinsNeeded: skeins, skeinsNeededOverride: true } };
      checkPaletteEntry(next);
      let entryEdit: DocumentEdit | undefined;
      if (!deepEqual(next, yarn)) {
        entryEdit = paletteEntryEdit(pattern.palette.indexOf(yarn), yarn, next);
        entryEdit.reapply(state);
      }
      return composeEdits(entryEdit, applyExtensions(state, { [FILET_YARN_KEY]: yarn.key }));
    },
  };
}
