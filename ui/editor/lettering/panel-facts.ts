import { builtinFont, isOutlineFontId } from "../../fonts";
import { builtinAlphabet } from "../../lettering";
import type { EditorCore } from "../core/core";
import { outlineReadableRows, specAlphabet, specFontName } from "./fonts";
import type { NoteFacts } from "./notes";
import { letteringOf } from "./state";

/** The facts the Text panel's notes read, from the editor as it is now. */
export function noteFacts(core: EditorCore): NoteFacts {
  const spec = core.ui.textSpec;
  const alphabet = specAlphabet(core, spec);
  const draft = letteringOf(core).draft;
  const entry = builtinFont(spec.alphabetId);
  const outline = !alphabet && isOutlineFontId(spec.alphabetId);
  const { cellAspect, offset } = core.pattern.grid;
  return {
    spec,
    name: specFontName(core, spec.alphabetId),
    ...(alphabet ? { alphabet } : {}),
    minRows: outline ? outlineReadableRows(core, spec.alphabetId, 0) : null,
    capCells: entry?.grid?.capCells ?? null,
    exact: draft?.exact === true,
    staggered: offset !== undefined,
    squareCells: Math.abs((cellAspect || 1) - 1) < 1e-6,
    userAlphabet: alphabet !== undefined && builtinAlphabet(alphabet.id) === undefined,
    missing: draft?.missing ?? [],
  };
}
