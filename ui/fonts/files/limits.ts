// What a font file may be before it is parsed, and the error of one the
// parser cannot open: apart from the parser, so that checking a file's size
// does not load it.

/** A font file the parser cannot open. */
export class FontFileError extends Error {
  override readonly name = "FontFileError";
}

/** The largest font file that is read at all (64 MiB); larger files are refused before parsing. */
export const MAX_FONT_FILE_BYTES = 67_108_864;
