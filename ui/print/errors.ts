/**
 * Errors of the print module. A `FontError` says that a font file cannot be
 * used at all (wrong outline format, missing table, no Unicode map); glyph
 * data that points outside the file fails with a `RangeError` instead.
 */
export class FontError extends Error {
  override readonly name = "FontError";
}
