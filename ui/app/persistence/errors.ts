export type PersistenceErrorCode = "BAD_NAME";

/**
 * Refusals of the persistence stores' own rules, thrown before anything is
 * written: a document id or file name that would not make a safe file name.
 */
export class PersistenceError extends Error {
  override readonly name = "PersistenceError";
  constructor(
    readonly code: PersistenceErrorCode,
    message: string,
  ) {
    super(message);
  }
}
