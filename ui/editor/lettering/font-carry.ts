// The bytes of a user font file and the copy a placed text carries: the
// library's file (its licence facts stored on an older record that lacks
// them), else the chart's carried file when its digest gives the id.
import { findEmbeddedFont, isUserFontId, readFontFacts, userFontIdOf, type EmbeddedFont } from "../../fonts";
import { mayTravel } from "../../fonts/stores";
import type { EditorCore } from "../core/core";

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
