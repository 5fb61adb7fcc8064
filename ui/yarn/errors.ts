// The errors of the yarn tools' file decoders.

/**
 * A person file whose `version` is a number above the one this program
 * writes: a later program saved it. Readers leave such a file exactly as it
 * is and never write over it.
 */
export class NewerFileVersionError extends Error {
  override readonly name = "NewerFileVersionError";

  constructor(readonly version: number) {
    super(`saved by a newer version (version ${version})`);
  }
}

/** A stored `version` that is a number above `current`. */
export const isNewerVersion = (version: unknown, current: number): version is number =>
  typeof version === "number" && version > current;
