import { setExtensionsCommand, type DocumentCommand } from "../../document";
import type { StitchAlphabet } from "./alphabet";
import {
  addEmbeddedFont,
  FONT_FILES_KEY,
  FONTS_KEY,
  putStitchAlphabet,
  writeStitchAlphabets,
  type EmbeddedFont,
} from "./chart-records";

const DEFAULT_LABEL = "Added text";

/** Carries a stitch alphabet in the chart; changes nothing when it is already carried unchanged. */
export function carryFontCommand(font: StitchAlphabet, label = DEFAULT_LABEL): DocumentCommand {
  return setExtensionsCommand("layer.carryFont", label, (pattern) => {
    const fonts = putStitchAlphabet(pattern, font);
    return fonts ? { [FONTS_KEY]: writeStitchAlphabets(fonts) } : {};
  });
}

/** Carries an outline font file in the chart; changes nothing when the chart already carries its id. */
export function carryFontFileCommand(font: EmbeddedFont, label = DEFAULT_LABEL): DocumentCommand {
  return setExtensionsCommand("layer.carryFontFile", label, (pattern) => {
    const record = addEmbeddedFont(pattern, font);
    return record ? { [FONT_FILES_KEY]: record } : {};
  });
}
