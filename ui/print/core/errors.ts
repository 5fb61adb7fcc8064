/**
 * Errors of the print module. A `FontError` says that a font file cannot be
 * used at all (wrong outline format, missing table, no Unicode map); glyph
 * data that points outside the file, or a file cut short, is a `FontError` too.
 */
export class FontError extends Error {
  override readonly name = "FontError";
}

export type PdfWriteErrorCode = "noPages" | "pageSize" | "creationDate";

/**
 * The PDF writer was asked for a file that no reader could open: no pages, a
 * page size outside what the format allows, or a creation date that is not a
 * date. Nothing is written.
 */
export class PdfWriteError extends Error {
  override readonly name = "PdfWriteError";

  constructor(
    readonly code: PdfWriteErrorCode,
    message: string,
  ) {
    super(message);
  }
}
