// The bytes of a user font file and the copy a placed text carries: the
// library's file (its licence facts stored on an older record that lacks
// them), else the chart's carried file when its digest gives the id.
import { findEmbeddedFont, isUserFontId, userFontIdOf, type EmbeddedFont } from "../../fonts";
import { readFontFacts } from "../../fonts/parser";
import { mayTravel } from "../../fonts/stores";
import type { EditorCore } from "../core/core";
import { letteringOf } from "./state";

const libraryOf = (core: EditorCore) => core.props.lettering?.userFonts?.library;

/** The file's bytes from the library, else from the chart's carried files when their digest gives the id. */
export async function userFontBytes(core: EditorCore, id: string): Promise<Uint8Array | null> {
  const library = libraryOf(core);
  const kept = await library?.read(id);
  if (kept) {
    if (Object.keys(kept.record.licence).length === 0) {
      try {
        await library!.setLicenceIfMissing(id, readFontFacts(kept.bytes).licence);
      } catch {
        // A file that no longer parses keeps its record as it is.
      }
    }
    return kept.bytes;
  }
  const carried = findEmbeddedFont(core.pattern, id);
  return carried && (await userFontIdOf(carried.bytes)) === id ? carried.bytes : null;
}

/** The font file a placed text carries: only a font its record lets travel, within the embedding limit. */
export async function fontFileToCarry(core: EditorCore, id: string): Promise<EmbeddedFont | null> {
  const library = libraryOf(core);
  const limit = core.props.lettering?.settings.userFontEmbedMaxBytes ?? 0;
  if (!library || !isUserFontId(id)) return null;
  const kept = await library.read(id);
  if (!kept || !mayTravel(kept.record) || kept.bytes.length > limit) return null;
  return { id, family: kept.record.family, licence: kept.record.licence, bytes: kept.bytes };
}

/**
 * Reads ahead the font file a text in font `id` would carry, while its
 * draft is open, so that placing takes the file in the same step as the
 * words. A change to the library (sharing turned off, the file removed)
 * makes the answer stale.
 */
export function readAheadFontFile(core: EditorCore, id: string): void {
  const st = letteringOf(core);
  const library = libraryOf(core);
  if (!library || !isUserFontId(id)) return;
  if (st.fileCarry?.id === id && st.fileCarry.revision === library.revision) return;
  if (findEmbeddedFont(core.pattern, id)) return;
  const entry: { id: string; revision: number; font: EmbeddedFont | null | undefined } = {
    id,
    revision: library.revision,
    font: undefined,
  };
  st.fileCarry = entry;
  fontFileToCarry(core, id).then(
    (font) => void (entry.font = font),
    () => void (entry.font = null),
  );
}

/** The font file read ahead for `id`: the file, null when none goes, undefined while unknown (not read, still reading or stale). */
export function fontFileReadAhead(core: EditorCore, id: string): EmbeddedFont | null | undefined {
  const carry = letteringOf(core).fileCarry;
  return carry?.id === id && carry.revision === libraryOf(core)?.revision ? carry.font : undefined;
}
