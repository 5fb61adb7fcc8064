/** Codes of the document core's rule errors. */
export type CoreErrorCode =
  | "INVALID_ARGUMENT"
  | "LIMIT_EXCEEDED"
  | "DUPLICATE_PALETTE_KEY"
  | "UNKNOWN_PALETTE_KEY"
  | "PALETTE_ENTRY_IN_USE"
  | "PALETTE_KEYS_EXHAUSTED"
  | "NO_TRANSACTION"
  | "READ_ONLY"
  | "LAYER_NOT_PAINTABLE"
  | "LAYER_OPERATION";

/**
 * The error of every document rule. Thrown before anything changes, so a
 * refused command or constructor leaves the chart as it was. The message is
 * English; the editor shows it as it is.
 */
export class CoreError extends Error {
  override readonly name = "CoreError";
  readonly code: CoreErrorCode;
  readonly details?: Readonly<Record<string, unknown>>;

  constructor(code: CoreErrorCode, message: string, details?: Record<string, unknown>) {
    super(message);
    this.code = code;
    if (details !== undefined) this.details = details;
  }
}

export function isCoreError(value: unknown, code?: CoreErrorCode): value is CoreError {
  return value instanceof CoreError && (code === undefined || value.code === code);
}
