// What the editor does with the object library: loading it once, saving
// the selection as a motif, using and deleting items, bringing a motif's
// colours into the palette, and the stitch alphabets a text may use.
import { copyRegion, paletteKey } from "../../document";
import { readStitchAlphabets, type StitchAlphabet } from "../../fonts";
import {
  builtinAlphabets,
  matchSwatches,
  motifFromBlock,
  newLibraryId,
  uniqueName,
  withBuiltins,
  type LibraryItem,
  type MotifItem,
} from "../../lettering";
import type { EditorCore } from "../core/core";
import { canEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { runAction } from "../gateway/run";
import { addMissingGradientColors } from "../gradients/palette";
import { updateTextSpec } from "../lettering/draft";
import { chooseTextTool } from "../lettering/open";
import { chooseFont } from "../lettering/web-fonts";
import { setTool } from "../tools/tools";
import { chooseBorderTool } from "./border";
import { closeObjectDraft, startMotifDraft } from "./draft";
import { libraryService, objectsOf } from "./state";

function listChanged(core: EditorCore): void {
  objectsOf(core).items = withBuiltins(libraryService(core).list());
  core.store.set({ libraryRevision: core.ui.libraryRevision + 1 });
}

/** Loads the user's items once for this editor and follows their changes. */
export function ensureLibrary(core: EditorCore): Promise<void> {
  const st = objectsOf(core);
  if (st.loading) return st.loading;
  const service = libraryService(core);
  st.unsubscribe = service.subscribe(() => listChanged(core));
  st.loading = service.load().then(
    () => listChanged(core),
    () => listChanged(core),
  );
  return st.loading;
}

/** The built-in items and the user's, newest first (the built-in ones alone until the library has loaded). */
export function libraryList(core: EditorCore): readonly LibraryItem[] {
  return objectsOf(core).items ?? withBuiltins([]);
}

export const libraryItem = (core: EditorCore, id: string): LibraryItem | undefined =>
  libraryList(core).find((item) => item.id === id);

export function motifById(core: EditorCore, id: string): MotifItem | undefined {
  const item = libraryItem(core, id);
  return item?.kind === "motif" ? item : undefined;
}

/** The library's alphabets, then the built-in ones, then the chart's, each id once. */
export function availableFonts(core: EditorCore): StitchAlphabet[] {
  const seen = new Set<string>();
  const out: StitchAlphabet[] = [];
  const fromLibrary = libraryList(core).flatMap((i) => (i.kind === "alphabet" && !i.builtIn ? [i.alphabet] : []));
  for (const alphabet of [...fromLibrary, ...builtinAlphabets(), ...readStitchAlphabets(core.pattern)]) {
    if (seen.has(alphabet.id)) continue;
    seen.add(alphabet.id);
    out.push(alphabet);
  }
  return out;
}

/** The text's alphabet when it is available, else the first available one. */
export function currentFont(core: EditorCore): StitchAlphabet | undefined {
  const fonts = availableFonts(core);
  return fonts.find((a) => a.id === core.ui.textSpec.alphabetId) ?? fonts[0];
}

/** The area a motif is saved from: the selection's bounding box, else the whole chart. */
export function motifSource(core: EditorCore): { col: number; row: number; cols: number; rows: number } {
  const sel = core.doc.selection;
  const { cols, rows } = core.pattern.grid;
  return sel && sel.cols > 0
    ? { col: sel.col, row: sel.row, cols: sel.cols, rows: sel.rows }
    : { col: 0, row: 0, cols, rows };
}

/** Saves the selection (or the whole chart) as a motif under a unique name; false when nothing was saved. */
export async function saveSelectionAsMotif(core: EditorCore, wanted: string): Promise<boolean> {
  const area = motifSource(core);
  const block = copyRegion(core.pattern, area);
  if (block.cols === 0 || block.rows === 0 || !block.cells.some((k) => k !== 0)) {
    showToast(core, core.t("objects.library.empty"));
    return false;
  }
  await ensureLibrary(core);
  const name = uniqueName(libraryList(core), wanted.trim() || core.t("objects.library.defaultName"));
  const item = motifFromBlock(
    block,
    (key) => {
      const entry = core.entry(key);
      return entry && { rgb: entry.rgb, name: entry.name };
    },
    { id: newLibraryId("motif"), name, category: "", tags: [], now: new Date().toISOString() },
  );
  try {
    await libraryService(core).update((items) => [...items, item]);
  } catch {
    showToast(core, core.t("objects.library.saveFailed", { name }));
    return false;
  }
  showToast(core, core.t("objects.library.saved", { name }));
  return true;
}

/** Deletes a user item; a text drawn with a deleted alphabet takes the chart's copy of it, else the first available one. */
export async function deleteLibraryItem(core: EditorCore, id: string): Promise<boolean> {
  const item = libraryItem(core, id);
  if (!item || item.builtIn) return false;
  try {
    await libraryService(core).update((items) => items.filter((i) => i.id !== id));
  } catch {
    showToast(core, core.t("objects.library.deleteFailed", { name: item.name }));
    return false;
  }
  if (item.kind === "alphabet" && core.ui.textSpec.alphabetId === item.alphabet.id) {
    const fallback = currentFont(core);
    if (fallback && fallback.id !== item.alphabet.id)
      updateTextSpec(core, { alphabetId: fallback.id }, { record: false });
  }
  if (core.ui.librarySelected === id) core.store.set({ librarySelected: null });
  return true;
}

/** Adds the colours of a motif the palette lacks, as one step; how many were added. */
export function addMissingMotifColors(core: EditorCore, id: string): number {
  const motif = motifById(core, id);
  if (!motif || !canEdit(core)) return 0;
  const { missing } = matchSwatches(motif, core.pattern.palette);
  if (missing.length === 0) return 0;
  const done = runAction(core, core.t("history.motifColors", { name: motif.name }), "addPaletteEntry", () =>
    addMissingGradientColors(
      core,
      missing.map((i) => {
        const swatch = motif.swatches[i]!;
        return { key: paletteKey(core.doc.newPaletteKey()), rgb: swatch.rgb, name: swatch.name };
      }),
    ),
  );
  if (!done) return 0;
  showToast(core, core.t("toast.motifColors", { count: missing.length, name: motif.name }));
  return missing.length;
}

/** Uses an item: a motif brings its colours and waits to be placed, an alphabet goes to the text tool, a border to the border tool. */
export function useLibraryItem(core: EditorCore, id: string): void {
  const item = libraryItem(core, id);
  if (!item) return;
  core.store.set({ librarySelected: id });
  switch (item.kind) {
    case "motif":
      if (!canEdit(core)) return;
      closeObjectDraft(core);
      addMissingMotifColors(core, id);
      setTool(core, "draw", { keepPanel: true });
      startMotifDraft(core, item);
      return;
    case "alphabet":
      chooseFont(core, item.alphabet.id);
      chooseTextTool(core);
      return;
    case "border":
      chooseBorderTool(core, { borderId: item.border.id });
  }
}
