// The font a text's settings draw with, as the editor has it now: a stitch
// alphabet at once, an outline font from the application's loader once it
// has arrived.
import {
  builtinFont,
  isOutlineFontId,
  listEmbeddedFonts,
  readableRows,
  readStitchAlphabets,
  type StitchAlphabet,
} from "../../fonts";
import type { LetteringFont, TextSpec } from "../../lettering";
import type { EditorCore } from "../core/core";
import { downloadedMeasureKey } from "./font-list";
import { alphabetOf, fontNameOf } from "./spec";

export type SpecFont =
  | { readonly state: "ready"; readonly font: LetteringFont }
  | { readonly state: "loading" }
  | { readonly state: "missing" };

/**
 * The smallest rows an outline font stays readable at: its registered
 * minimum, else what measuring found under the key the font list measures it
 * by (a user font file by its id, a downloaded family by its family), else
 * the host's table while it is unmeasured; `fallback` where none answers.
 */
export function outlineReadableRows(core: EditorCore, id: string, fallback: number): number {
  const key = id.startsWith("google:") ? downloadedMeasureKey(id.slice("google:".length)) : id;
  const table = core.props.lettering?.settings.readableRowsByCategory ?? {};
  return readableRows(id, fallback, table, core.props.lettering?.measures?.get(key));
}

/** The stitch alphabets the chart carries that pass the record checks. */
export const chartAlphabets = (core: EditorCore): readonly StitchAlphabet[] => readStitchAlphabets(core.pattern);

/** The stitch alphabets of the user's object library. */
export const libraryAlphabets = (core: EditorCore): StitchAlphabet[] =>
  (core.props.library?.list() ?? []).flatMap((item) => (item.kind === "alphabet" ? [item.alphabet] : []));

export const specAlphabet = (core: EditorCore, spec: Pick<TextSpec, "alphabetId">): StitchAlphabet | undefined =>
  alphabetOf(spec.alphabetId, [...chartAlphabets(core), ...libraryAlphabets(core)]);

/** The name a font goes by; a user font file by its family as the library or the chart's carried file names it, a web font by its family, an alphabet by its name. */
export const specFontName = (core: EditorCore, id: string): string =>
  userFontFamily(core, id) ??
  webFontFamily(core, id) ??
  fontNameOf(id, [...chartAlphabets(core), ...libraryAlphabets(core)]);

/** The family of a web font that is not built in, as its download or the web-font list names it. */
function webFontFamily(core: EditorCore, id: string): string | undefined {
  if (!id.startsWith("google:") || builtinFont(id)) return undefined;
  const familyId = id.slice("google:".length);
  const downloads = core.props.lettering?.downloads;
  return downloads?.cachedDownloaded().find((r) => r.familyId === familyId)?.name ?? downloads?.entry(familyId)?.family;
}

/** The family of a user font file the library lists or the chart carries. */
export function userFontFamily(core: EditorCore, id: string): string | undefined {
  if (!id.startsWith("user:")) return undefined;
  const record = core.props.lettering?.userFonts?.library.cached().find((r) => r.id === id);
  return record?.family ?? listEmbeddedFonts(core.pattern).find((f) => f.id === id)?.family;
}

/** The font of a text's settings; an outline font not yet loaded is asked for (never waited on). */
export function specFont(core: EditorCore, spec: Pick<TextSpec, "alphabetId" | "italic">): SpecFont {
  const alphabet = specAlphabet(core, spec);
  if (alphabet) return { state: "ready", font: { alphabet } };
  const fonts = core.props.lettering?.fonts;
  if (!isOutlineFontId(spec.alphabetId) || !fonts) return { state: "missing" };
  const outline = fonts.get(spec.alphabetId, spec.italic === true);
  if (outline) return { state: "ready", font: { outline } };
  return fonts.status(spec.alphabetId, spec.italic === true) === "loading"
    ? { state: "loading" }
    : { state: "missing" };
}
