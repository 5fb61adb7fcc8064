// stash.json: version 1 and the entries in the user's order, written with
// two-space indentation and no trailing newline.
import { ownValue } from "../amounts/numbers";
import { NewerFileVersionError, isNewerVersion } from "../errors";
import type { StashEntry } from "./entry";
import { checkStashEntry } from "./check";

export const STASH_FILE = "stash.json";
export const STASH_FILE_VERSION = 1;

export interface DecodedStash {
  readonly entries: readonly StashEntry[];
  /** Entries that failed their checks, and later entries repeating an id. */
  readonly dropped: number;
}

/**
 * The entries of a parsed stash file. Throws when the file as a whole
 * cannot be read ("not an object", "unsupported version …", "entries is not
 * a list"), and `NewerFileVersionError` when a later program wrote it.
 * Of two entries with one id the first is kept and the second counts as
 * dropped, so the file is backed up before a save writes it away.
 */
export function decodeStashFile(value: unknown): DecodedStash {
  if (typeof value !== "object" || value === null || Array.isArray(value)) throw new Error("not an object");
  const version = ownValue(value, "version");
  if (isNewerVersion(version, STASH_FILE_VERSION)) throw new NewerFileVersionError(version);
  if (version !== STASH_FILE_VERSION) throw new Error(`unsupported version ${JSON.stringify(version) ?? "undefined"}`);
  const stored = ownValue(value, "entries");
  if (!Array.isArray(stored)) throw new Error("entries is not a list");
  const entries: StashEntry[] = [];
  const ids = new Set<string>();
  let dropped = 0;
  for (const item of stored) {
    const entry = checkStashEntry(item);
    if (entry === null || ids.has(entry.id)) {
      dropped++;
      continue;
    }
    ids.add(entry.id);
    entries.push(entry);
  }
  return { entries, dropped };
}

/** The file's text, of entries as `checkStashEntry` gives them (their keys in the stored order). */
export function stashFileText(entries: readonly StashEntry[]): string {
  return JSON.stringify({ version: STASH_FILE_VERSION, entries }, null, 2);
}
