// Web fonts from the editor: whether a font has an italic face, turning
// italic on (fetching a web font's italic first), choosing a font, and
// getting a web font the chart uses that is not on this computer.
import { builtinFont } from "../../fonts";
import type { DownloadedFontRecord, WebFontEntry } from "../../fonts/stores";
import type { EditorCore } from "../core/core";
import { showToast } from "../gateway/notices";
import { updateTextSpec } from "./draft";

const downloadsOf = (core: EditorCore) => core.props.lettering?.downloads;

/** The family id of a web font that is not built in ("google:opensans" gives "opensans"), else null. */
export function webFamilyId(id: string): string | null {
  if (!id.startsWith("google:") || builtinFont(id)) return null;
  const familyId = id.slice("google:".length);
  return familyId === "" ? null : familyId;
}

/** What the editor knows of a web font: the list's entry and the downloaded record, either may be missing. */
export function webFontOf(
  core: EditorCore,
  id: string,
): { familyId: string; entry: WebFontEntry | null; record: DownloadedFontRecord | null } | null {
  const familyId = webFamilyId(id);
  const downloads = downloadsOf(core);
  if (!familyId || !downloads) return null;
  return {
    familyId,
    entry: downloads.entry(familyId),
    record: downloads.cachedDownloaded().find((r) => r.familyId === familyId) ?? null,
  };
}

/** An installed family with an italic face; a web font whose list entry lists italic or whose italic is here. */
export function fontHasItalic(core: EditorCore, id: string): boolean {
  if (id.startsWith("system:")) {
    const family = core.props.lettering?.systemFonts?.family(id.slice("system:".length));
    return family?.faces.some((f) => f.style !== "normal") ?? false;
  }
  const web = webFontOf(core, id);
  return !!web && (web.entry?.styles?.includes("italic") === true || !!web.record?.files.italic);
}

/**
 * Italic on or off. A web font whose italic is not here fetches it first
 * (the font shows as loading); a failure says so and leaves italic off, and
 * a family that still has no italic file changes nothing.
 */
export async function setItalic(core: EditorCore, on: boolean): Promise<void> {
  const spec = core.ui.textSpec;
  const id = spec.alphabetId;
  const web = on ? webFontOf(core, id) : null;
  const downloads = downloadsOf(core);
  if (web?.record && !web.record.files.italic && downloads) {
    core.store.set({ fontLoading: id });
    let record: DownloadedFontRecord;
    try {
      record = await downloads.download(web.familyId, { bold: spec.bold, italic: true });
    } catch {
      showToast(core, core.t("text.italicOffline"));
      return;
    } finally {
      if (core.ui.fontLoading === id) core.store.set({ fontLoading: null });
    }
    if (!record.files.italic) return;
    core.props.lettering?.fonts.forget(id);
  }
  updateTextSpec(core, { italic: on });
}

/** Sets the text tool's font; italic goes off when the new font has none. */
export function chooseFont(core: EditorCore, id: string): void {
  const italic = core.ui.textSpec.italic === true && !fontHasItalic(core, id) ? { italic: false } : {};
  updateTextSpec(core, { alphabetId: id, ...italic });
}

/** What undoing a got family needs: its font id, the text's font and italic before, and whether it was new here. */
export interface GotFont {
  readonly id: string;
  readonly previous: string;
  readonly previousItalic: boolean;
  readonly wasNew: boolean;
}

/**
 * Gets a family of the web-font store: downloads it (bold as the text is,
 * italic when the text is italic and the family has it), chooses it, so the
 * words being edited switch to it, and notes it as used.
 */
export async function getGoogleFont(core: EditorCore, familyId: string): Promise<GotFont> {
  const downloads = downloadsOf(core);
  if (!downloads) throw new Error("Browse Fonts is not available");
  const id = `google:${familyId}`;
  const spec = core.ui.textSpec;
  const previousItalic = spec.italic === true;
  const wasNew = !downloads.cachedDownloaded().some((r) => r.familyId === familyId && r.files.regular);
  const italic = previousItalic && downloads.entry(familyId)?.styles?.includes("italic") === true;
  await downloads.download(familyId, { bold: spec.bold, italic });
  core.props.lettering?.fonts.forget(id);
  chooseFont(core, id);
  core.props.lettering?.prefs?.used(id);
  return { id, previous: spec.alphabetId, previousItalic, wasNew };
}

/** Puts the text's font and italic (when that font has it) back, and removes a family that was new. */
export async function undoGetGoogleFont(core: EditorCore, got: GotFont): Promise<void> {
  updateTextSpec(core, {
    alphabetId: got.previous,
    italic: got.previousItalic && fontHasItalic(core, got.previous),
  });
  if (!got.wasNew) return;
  await downloadsOf(core)?.remove(got.id.slice("google:".length));
  core.props.lettering?.fonts.forget(got.id);
}

/** A web font the list knows that is not downloaded: the Text panel offers to get it. */
export function canGetFont(core: EditorCore, id: string): boolean {
  const web = webFontOf(core, id);
  return !!web?.entry && !web.record?.files.regular;
}

/** The bytes getting the text's web font would fetch (with bold as the text is), or null when not known before. */
export function getFontSize(core: EditorCore, id: string): number | null {
  const web = webFontOf(core, id);
  return web?.entry ? (downloadsOf(core)?.sizeOf(web.familyId, core.ui.textSpec.bold) ?? null) : null;
}

/**
 * Downloads the text's web font in its bold face (and italic when the text
 * is italic and the family has one), then draws the words with it. A
 * failure is answered false; the panel says so.
 */
export async function getFont(core: EditorCore, id: string): Promise<boolean> {
  const web = webFontOf(core, id);
  const downloads = downloadsOf(core);
  if (!web?.entry || !downloads) return false;
  const spec = core.ui.textSpec;
  core.store.set({ fontLoading: id });
  try {
    await downloads.download(web.familyId, {
      bold: spec.bold,
      italic: spec.italic === true && web.entry.styles?.includes("italic") === true,
    });
  } catch {
    return false;
  } finally {
    if (core.ui.fontLoading === id) core.store.set({ fontLoading: null });
  }
  core.props.lettering?.fonts.forget(id);
  if (core.ui.textSpec.alphabetId === id) updateTextSpec(core, { alphabetId: id }, { record: false });
  return true;
}
