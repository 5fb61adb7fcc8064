/** Codes of refusals a user can read as the reason there are no written rows. */
export type InstructionErrorCode = "invalidOption" | "shapingNotSupported" | "unsupportedCraft";

/** A refusal to write instructions; the message is meant for the user. */
export class InstructionError extends Error {
  override readonly name = "InstructionError";
  readonly code: InstructionErrorCode;
  /** Machine-readable cause for callers that show their own notice. */
  readonly reason?: string;

  constructor(code: InstructionErrorCode, message: string, reason?: string) {
    super(message);
    this.code = code;
    if (reason !== undefined) this.reason = reason;
  }
}

export type VerificationFailure =
  | "malformedRun"
  | "totalMismatch"
  | "contentMismatch"
  | "shapingMismatch"
  | "pieceMismatch";

/**
 * A written row that does not reproduce the chart. It is a writer fault
 * caught before a wrong instruction could be shown, never a user error.
 */
export class InstructionVerificationError extends Error {
  override readonly name = "InstructionVerificationError";
  readonly failure: VerificationFailure;
  readonly rowNumber: number;
  readonly detail: string;
  /** What the chart holds (a key or a count), when one value tells it. */
  readonly expected: number | null;
  /** What the instructions say instead. */
  readonly actual: number | null;

  constructor(
    failure: VerificationFailure,
    rowNumber: number,
    detail: string,
    values: { expected?: number; actual?: number } = {},
  ) {
    super(`Row ${rowNumber} failed verification (${failure}): ${detail}`);
    this.failure = failure;
    this.rowNumber = rowNumber;
    this.detail = detail;
    this.expected = values.expected ?? null;
    this.actual = values.actual ?? null;
  }
}

/** A message text that does not parse, or a message formatted without what it needs. */
export class MessageFormatError extends Error {
  override readonly name = "MessageFormatError";
}
