// The font maker from the editor: opening it on a new font or a copy,
// running its operations, saving the font into the library, and font
// packages written and read through the host's file dialogs; keeping an
// alphabet that only the chart carries.
import {
  ALPHABET_LIMITS,
  fontPackageFileName,
  openFontPackage,
  readStitchAlphabets,
  saveFontPackage,
  validateStitchAlphabet,
  type StitchAlphabet,
} from "../../fonts";
import {
  builtinAlphabets,
  hasUnsavedChanges,
  markFontSaved,
  newFontId,
  newLibraryId,
  openFontLab as openLabState,
  startFontLab,
  uniqueName,
  updateFontLab,
  type AlphabetItem,
  type FontLabChange,
  type FontLabState,
} from "../../lettering";
import type { EditorCore } from "../core/core";
import { blockedEdit } from "../gateway/editability";
import { showToast } from "../gateway/notices";
import { chooseTextTool } from "../lettering/open";
import { chooseFont } from "../lettering/web-fonts";
import { closeObjectDraft } from "./draft";
import { availableFonts, currentFont, ensureLibrary, libraryList } from "./library";
import { libraryService, objectsOf } from "./state";

/** A name no library item has (" 2", " 3" … added), within the 60 characters an alphabet's name may have. */
function uniqueFontName(core: EditorCore, wanted: string, except?: string): string {
  const items = libraryList(core).filter((i) => i.id !== except);
  const name = uniqueName(items, wanted);
  return name.length <= ALPHABET_LIMITS.maxName
    ? name
    : uniqueName(items, wanted.slice(0, ALPHABET_LIMITS.maxName - 4));
}

const userAlphabets = (core: EditorCore): AlphabetItem[] =>
  libraryList(core).filter((i): i is AlphabetItem => i.kind === "alphabet" && !i.builtIn);

/** Opens the font maker on a state: an open draft is dropped, and closing returns to the text tool when it was chosen. */
export function openFontLab(core: EditorCore, state: FontLabState): void {
  closeObjectDraft(core);
  const draft = core.live.draft;
  if (draft) {
    core.setDraft(null);
    draft.cancel();
  }
  objectsOf(core).labFromText = core.ui.tool === "text";
  core.store.set({ fontLab: state });
}

/** A new font named "My font" (made unique), blank or a copy of the template's letters. */
export async function newFont(core: EditorCore, template?: StitchAlphabet): Promise<void> {
  await ensureLibrary(core);
  const name = uniqueFontName(core, core.t("font.defaultName"));
  openFontLab(core, startFontLab(newFontId(), name, template));
}

/** Opens a font for changing: the user's own as itself, a built-in or chart-only one as "{name} copy". */
export async function editFont(core: EditorCore, alphabetId: string): Promise<void> {
  await ensureLibrary(core);
  const own = userAlphabets(core).find((i) => i.alphabet.id === alphabetId);
  if (own) {
    openFontLab(core, openLabState(own.alphabet, own.id));
    return;
  }
  const font = availableFonts(core).find((a) => a.id === alphabetId);
  if (!font) return;
  const name = uniqueFontName(core, core.t("font.copyOf", { name: font.name }));
  openFontLab(core, startFontLab(newFontId(), name, font));
}

export function changeFontLab(core: EditorCore, change: FontLabChange): void {
  const lab = core.ui.fontLab;
  if (lab) core.store.set({ fontLab: updateFontLab(lab, change) });
}

/** Closes the font maker, dropping its history; back to the text tool when it was opened from there. */
export function closeFontLab(core: EditorCore): void {
  if (!core.ui.fontLab) return;
  core.store.set({ fontLab: null, fontLabAsk: false });
  const st = objectsOf(core);
  if (st.labFromText) chooseTextTool(core);
  st.labFromText = false;
}

/** Closes the font maker, asking first while its font has unsaved changes. */
export function requestCloseFontLab(core: EditorCore): void {
  const lab = core.ui.fontLab;
  if (lab && hasUnsavedChanges(lab)) core.store.set({ fontLabAsk: true });
  else closeFontLab(core);
}

function alphabetItem(font: StitchAlphabet, category: string, before: AlphabetItem | undefined): AlphabetItem {
  const now = new Date().toISOString();
  return {
    id: before?.id ?? newLibraryId("alphabet"),
    kind: "alphabet",
    name: font.name,
    category,
    tags: ["font", "text"],
    createdAt: before?.createdAt ?? now,
    updatedAt: now,
    alphabet: font,
  };
}

/** Adds or replaces an item and writes the user's items; false (with a message) when they could not be written. */
async function putItem(core: EditorCore, item: AlphabetItem): Promise<boolean> {
  try {
    await libraryService(core).update((items) =>
      items.some((i) => i.id === item.id) ? items.map((i) => (i.id === item.id ? item : i)) : [...items, item],
    );
    return true;
  } catch {
    showToast(core, core.t("objects.library.saveFailed", { name: item.name }));
    return false;
  }
}

/** Saves the font maker's font into the library and gives it to the text tool; false when nothing was saved. */
export async function saveFont(core: EditorCore): Promise<boolean> {
  const lab = core.ui.fontLab;
  if (!lab || blockedEdit(core)) return false;
  const wanted = lab.font.name.trim();
  if (wanted === "" || validateStitchAlphabet(lab.font).length > 0) {
    showToast(core, core.t("font.cannotSave"));
    return false;
  }
  await ensureLibrary(core);
  const before = userAlphabets(core).find((i) => i.id === lab.itemId);
  const font = { ...lab.font, name: uniqueFontName(core, wanted, before?.id) };
  const item = alphabetItem(font, core.t("font.category"), before);
  if (!(await putItem(core, item))) return false;
  // The dialog may have been closed or changed while the library was written.
  const now = core.ui.fontLab;
  if (now)
    core.store.set({
      fontLab: now.font === lab.font ? markFontSaved(now, item.id, font) : { ...now, itemId: item.id },
    });
  chooseFont(core, font.id);
  const persistent = libraryService(core).persistent;
  showToast(core, core.t(persistent ? "font.saved" : "font.savedSessionOnly", { name: font.name }));
  return true;
}

/** The chart's alphabets that are neither the program's nor in the library. */
export function chartOnlyFonts(core: EditorCore): StitchAlphabet[] {
  const known = new Set([...builtinAlphabets(), ...userAlphabets(core).map((i) => i.alphabet)].map((a) => a.id));
  return readStitchAlphabets(core.pattern).filter((a) => !known.has(a.id));
}

/** Adds a copy of an alphabet the chart carries to the library, under a unique name. */
export async function keepChartFont(core: EditorCore, alphabetId: string): Promise<void> {
  if (blockedEdit(core)) return;
  await ensureLibrary(core);
  const font = chartOnlyFonts(core).find((a) => a.id === alphabetId);
  if (!font || validateStitchAlphabet(font).length > 0) return;
  const kept = { ...font, name: uniqueFontName(core, font.name.trim() || font.id) };
  if (await putItem(core, alphabetItem(kept, core.t("font.category"), undefined)))
    showToast(core, core.t("font.kept", { name: kept.name }));
}

/** Writes the font maker's font (else the text's) as a package where the save dialog says. */
export async function exportFont(core: EditorCore): Promise<void> {
  if (blockedEdit(core)) return;
  const font = core.ui.fontLab?.font ?? currentFont(core);
  const files = core.props.fonts;
  if (!files) {
    showToast(core, core.t("font.shareUnavailable"));
    return;
  }
  if (!font || font.name.trim() === "" || validateStitchAlphabet(font).length > 0) {
    showToast(core, core.t("font.cannotSave"));
    return;
  }
  try {
    if (!(await files.save(fontPackageFileName(font), saveFontPackage(font, new Date())))) return;
  } catch {
    showToast(core, core.t("font.exportFailed"));
    return;
  }
  showToast(core, core.t("font.exported", { name: font.name }));
}

/** Reads a package picked in the open dialog into the library (a new id when its id is taken, a unique name) and gives it to the text tool. */
export async function importFont(core: EditorCore): Promise<void> {
  if (blockedEdit(core)) return;
  const files = core.props.fonts;
  if (!files) {
    showToast(core, core.t("font.shareUnavailable"));
    return;
  }
  let text: string | null;
  try {
    text = await files.open();
  } catch {
    showToast(core, core.t("font.importFailed"));
    return;
  }
  if (text === null) return;
  const opened = openFontPackage(text);
  if (!opened.ok) {
    showToast(core, core.t(`font.import.${opened.reason}`));
    return;
  }
  await ensureLibrary(core);
  const taken = libraryList(core).some((i) => i.kind === "alphabet" && i.alphabet.id === opened.font.id);
  const font = {
    ...opened.font,
    id: taken ? newFontId() : opened.font.id,
    name: uniqueFontName(core, opened.font.name.trim()),
  };
  if (!(await putItem(core, alphabetItem(font, core.t("font.category"), undefined)))) return;
  chooseFont(core, font.id);
  showToast(core, core.t("font.imported", { name: font.name }));
}
