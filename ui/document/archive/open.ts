// Opening a chart file's ZIP directory, apart from reading its chart, so
// that what only looks inside (the recovery list's thumbnails) loads the
// directory and entry readers without the format's reader.
import { FormatError } from "../format/errors";
import type { SkippedSection } from "../format/import-safety";
import { readZipDirectory, u16, UnsupportedZipError, type ZipEntry } from "./zip-directory";
import { readZipEntry } from "./zip-entry";

export const ArchiveLimits = Object.freeze({
  maxPatternJsonBytes: 268_435_456,
  maxEntryBytes: 67_108_864,
  /** The whole file, and the sum of everything read from it. */
  maxTotalBytes: 536_870_912,
  maxEntries: 4096,
});

export const DAMAGED = "The file is damaged or unsupported: ";

/** The ZIP directory of a chart file, or a `FormatError`. */
export function openArchive(bytes: Uint8Array): {
  entries: readonly ZipEntry[];
  skippedSections: readonly SkippedSection[];
} {
  if (
    !(bytes instanceof Uint8Array) ||
    bytes.length < 4 ||
    bytes[0] !== 0x50 ||
    bytes[1] !== 0x4b ||
    (u16(bytes, 2) !== 0x0403 && u16(bytes, 2) !== 0x0605)
  ) {
    throw new FormatError("NOT_A_ZIP", "Not a Marrowlace file (missing or unexpected ZIP signature).");
  }
  try {
    return readZipDirectory(bytes, ArchiveLimits.maxEntries, ArchiveLimits.maxTotalBytes);
  } catch (error) {
    const text = (error as Error).message;
    if (text.includes("unsafe archive entry count") || text.includes("safe import size limit")) {
      throw new FormatError("TOO_LARGE", "Archive rejected: archive exceeds the safe import limits.", { cause: error });
    }
    const code = error instanceof UnsupportedZipError ? "UNSUPPORTED_ARCHIVE" : "CORRUPT_ARCHIVE";
    throw new FormatError(code, `${DAMAGED}archive: ${text}`, { cause: error });
  }
}

/** The one thumbnail of a chart file, or null when there is none, more than one, or it cannot be read. */
export function readArchiveThumbnail(bytes: Uint8Array): Uint8Array | null {
  try {
    const found = openArchive(bytes).entries.filter((e) => e.name.toLowerCase() === "thumbnail.png");
    return found.length === 1 ? readZipEntry(bytes, found[0], ArchiveLimits.maxEntryBytes) : null;
  } catch {
    return null;
  }
}
