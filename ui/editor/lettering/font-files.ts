// The user's own font files from the editor: choosing and adding one (its
// outcome told as a toast), removing one, the choice to share it inside
// charts, which fonts may be saved as a stitch alphabet, and the bytes a
// font is measured from.
import { findEmbeddedFont, isUserFontId } from "../../fonts";
import { travelRule, type AddOutcome } from "../../fonts/stores";
import { defaultTextSpec } from "../../lettering";
import type { EditorCore } from "../core/core";
import type { PickedFontFile } from "../host/props";
import { showToast } from "../gateway/notices";
import { updateTextSpec } from "./draft";
import { userFontBytes } from "./font-carry";

const libraryOf = (core: EditorCore) => core.props.lettering?.userFonts?.library;

/** Whether a font's letters may be saved as a stitch alphabet: never an installed font; a user file only with a known licence and installable embedding. */
export function alphabetAllowed(core: EditorCore, id: string): boolean {
  if (id.startsWith("system:")) return false;
  if (!isUserFontId(id)) return true;
  const record = libraryOf(core)
    ?.cached()
    .find((r) => r.id === id);
  if (record) return record.licence.id !== undefined && record.embedding === "installable";
  const carried = findEmbeddedFont(core.pattern, id);
  return carried?.licence?.id !== undefined;
}

const OUTCOME_KEYS: Readonly<Record<string, string>> = {
  open: "font.file.addedOpen",
  never: "font.file.addedStays",
  optIn: "font.file.added",
};

/** Adds a font file: refused with the reason's words, or chosen in the text tool with words that say whether it travels. */
export async function addFontFile(core: EditorCore, name: string, bytes: Uint8Array): Promise<AddOutcome | null> {
  const library = libraryOf(core);
  if (!library) {
    showToast(core, core.t("font.file.unavailable"));
    return null;
  }
  const outcome = await library.add(name, bytes);
  if (!outcome.ok) {
    showToast(core, core.t(`font.file.${outcome.reason}`, { name }));
    return outcome;
  }
  const { record } = outcome;
  core.props.lettering?.fonts.forget(record.id);
  core.store.set({ fontQuery: "" });
  updateTextSpec(core, { alphabetId: record.id });
  const key = outcome.existed ? "font.file.already" : OUTCOME_KEYS[travelRule(record)];
  showToast(core, core.t(key, { name: record.family }));
  return outcome;
}

/** Asks the system's open dialog for a font file and adds it. */
export async function chooseFontFile(core: EditorCore): Promise<void> {
  const pick = core.props.lettering?.userFonts?.pick;
  if (!pick || !libraryOf(core)) {
    showToast(core, core.t("font.file.unavailable"));
    return;
  }
  let picked: PickedFontFile | null;
  try {
    picked = await pick();
  } catch {
    showToast(core, core.t("font.file.readFailed"));
    return;
  }
  if (!picked) return;
  if (picked.bytes === "tooBig") showToast(core, core.t("font.file.tooBig", { name: picked.name }));
  else await addFontFile(core, picked.name, picked.bytes);
}

/** Removes a font file; a text tool that used it goes back to the default font unless the chart carries the file. */
export async function removeFontFile(core: EditorCore, id: string): Promise<void> {
  const library = libraryOf(core);
  if (!library) return;
  const record = (await library.list()).find((r) => r.id === id);
  await library.remove(id);
  core.props.lettering?.fonts.forget(id);
  if (core.ui.textSpec.alphabetId === id && !findEmbeddedFont(core.pattern, id)) {
    updateTextSpec(core, { alphabetId: defaultTextSpec().alphabetId });
  }
  if (record) showToast(core, core.t("font.file.removed", { name: record.family }));
}

/** Stores the user's choice to let a font travel inside shared charts. */
export function setFontFileSharing(core: EditorCore, id: string, share: boolean): Promise<void> {
  return libraryOf(core)?.setShareInCharts(id, share) ?? Promise.resolve();
}

/** A font's bytes for measuring its readable minimum: an installed face by its key, a downloaded family by its id, a font file by its id. */
export async function fontBytesForMeasure(
  core: EditorCore,
  id: string,
  measureKey: string,
): Promise<Uint8Array | null> {
  if (measureKey.startsWith("sys:"))
    return (await core.props.lettering?.systemFonts?.bytes(measureKey.slice(4))) ?? null;
  if (measureKey.startsWith("dl:"))
    return (await core.props.lettering?.downloads?.readDownloaded(measureKey.slice(3)))?.regular ?? null;
  return isUserFontId(id) ? userFontBytes(core, id) : null;
}
