// The user's stash as the colour panel and the palette strip show it: which
// library shades the stash holds, and adding one.
import { useSyncExternalStore } from "react";
import type { PaletteEntry } from "../../document";
import { checkStashEntry, stashEntryFor, visibleStash, type StashEntry } from "../../yarn";
import { chartTools } from "../chart-tools";
import type { EditorCore } from "../core/core";

const NO_STASH = { subscribe: () => () => undefined, getSnapshot: () => null };

/** The stash's entries as they change, or null when the editor is given no stash. */
export function useStashEntries(core: EditorCore): readonly StashEntry[] | null {
  const stash = core.props.materials?.stash;
  const source = stash ?? NO_STASH;
  const snapshot = useSyncExternalStore(source.subscribe, source.getSnapshot);
  return snapshot === null ? null : snapshot.entries;
}

/** Whether the colour is a shade of the yarn library in use (a yarn craft's, of a line it shows). */
export const isLibraryColour = (core: EditorCore, entry: PaletteEntry): boolean =>
  chartTools(core).colorCheck.isLibraryShade(entry.key);

/** The stash entry of a library colour, if the stash holds it. */
export function stashEntryOfColour(
  core: EditorCore,
  entry: PaletteEntry,
  entries: readonly StashEntry[],
): StashEntry | undefined {
  return stashEntryFor(entries, entry, chartTools(core).colorCheck.library, "yarn");
}

/**
 * A library colour the user would have to buy: they keep a stash (it lists
 * something), the chart is worked in yarn, and the stash lacks the shade.
 */
export function isToBuy(core: EditorCore, entry: PaletteEntry, entries: readonly StashEntry[] | null): boolean {
  if (entries === null || !isLibraryColour(core, entry)) return false;
  const library = chartTools(core).colorCheck.library;
  return visibleStash(entries, library).length > 0 && stashEntryOfColour(core, entry, entries) === undefined;
}

/** Adds the colour's library shade to the stash at one skein. */
export function addColourToStash(core: EditorCore, entry: PaletteEntry): void {
  const stash = core.props.materials?.stash;
  const shade = chartTools(core).colorCheck.library.findShade(entry.yarn?.lineId ?? "", entry.yarn?.colorCode);
  if (!stash || !shade || !entry.yarn?.lineId) return;
  const added = checkStashEntry({ kind: "library", lineId: entry.yarn.lineId, code: shade.code, count: 1 });
  if (added) stash.add(added);
}
