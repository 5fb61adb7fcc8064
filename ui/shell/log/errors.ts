/**
 * A flush could not write its lines to the day file. The lines stay
 * unflushed for the next flush, so the quit check can stop instead of losing
 * them.
 */
export class LogWriteError extends Error {
  override readonly name = "LogWriteError";
  constructor(
    readonly fileName: string,
    override readonly cause: unknown,
  ) {
    super(`The log could not be written to ${fileName}`);
  }
}
