/** Codes of every chart file format operation. */
export type FormatErrorCode =
  | "NOT_A_ZIP"
  | "CORRUPT_ARCHIVE"
  | "MISSING_PATTERN_JSON"
  | "TOO_LARGE"
  | "INVALID_JSON"
  | "INVALID_PATTERN"
  | "INVALID_ENTRY_NAME"
  | "UNSUPPORTED_VERSION"
  | "NEWER_VERSION_READ_ONLY"
  | "UNSUPPORTED_CRAFT"
  | "MIGRATION_MISSING"
  | "MIGRATION_FAILED"
  // Refusals the reader can name: a grid or palette over the chart limits, a ZIP form we do not read.
  | "GRID_TOO_LARGE"
  | "PALETTE_TOO_LARGE"
  | "UNSUPPORTED_ARCHIVE";

/**
 * The error of reading or writing a chart file. Readers throw it instead of
 * returning anything half-read; writers throw it before any byte is laid out.
 */
export class FormatError extends Error {
  override readonly name = "FormatError";
  readonly code: FormatErrorCode;

  constructor(code: FormatErrorCode, message: string, options?: { cause?: unknown }) {
    super(message, options?.cause === undefined ? undefined : { cause: options.cause });
    this.code = code;
  }
}

export function isFormatError(value: unknown, code?: FormatErrorCode): value is FormatError {
  return value instanceof FormatError && (code === undefined || value.code === code);
}

/** Decoding one cell row stopped: `position` is the character index in the row text. */
export class RleError extends Error {
  override readonly name = "RleError";
  readonly position: number;

  constructor(message: string, position: number) {
    super(message);
    this.position = position;
  }
}
