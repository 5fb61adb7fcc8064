/**
 * A failure the serialize worker reported. `code` is the `FormatError` code
 * where the failure was one, else "SERIALIZE_FAILED".
 */
export class SerializeError extends Error {
  override readonly name = "SerializeError";
  readonly code: string;

  constructor(code: string, message: string) {
    super(message);
    this.code = code;
  }
}

export const SERIALIZE_FAILED = "SERIALIZE_FAILED";
