/**
 * Errors of the print module. A `FontError` says that a font file cannot be
 * used at all (wrong outline format, missing table, no Unicode map); glyph
 * data that points outside the file, or a file cut short, is a `FontError` too.
 */
export class FontError extends Error {
  override readonly name = "FontError";
}
