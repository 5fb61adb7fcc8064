import { FormatError } from "../format/errors";
import { describeSkipped, type SkippedSection } from "../format/import-safety";
import { readPatternBytes, type ReadPatternOptions } from "../format/read";
import type { Pattern } from "../pattern/types";
import { isOwnEntry, isSafeEntryName } from "./names";
import { ArchiveLimits, DAMAGED, openArchive } from "./open";
import type { ZipEntry } from "./zip-directory";
import { rawSection, readZipEntry } from "./zip-entry";

/** What opening a chart file gives. */
export interface ArchiveReadResult {
  readonly pattern: Pattern;
  /** Asset name (without `assets/`) → bytes. */
  readonly assets: Map<string, Uint8Array>;
  /** Full entry name → bytes of entries this version does not know, written back unchanged. */
  readonly extraEntries: Map<string, Uint8Array>;
  readonly thumbnail?: Uint8Array;
  readonly readOnly: boolean;
  /** Something in the file could not be read and is missing here, so a save would lose it. */
  readonly hasDroppedEntries: boolean;
  readonly fileFormatVersion: number;
  readonly warnings: readonly string[];
  readonly skippedSections: readonly SkippedSection[];
  /** Garment files are read as their first piece until garments are read as garments. */
  readonly garment: null;
}

const isEncryptionFault = (text: string) => /encrypt/i.test(text);

/**
 * Reads a chart file. The chart text must be there and sound; every other
 * entry is optional: one that cannot be read is left out and the chart
 * opens read-only, so a save cannot overwrite the file without it.
 */
export function readChartArchive(bytes: Uint8Array, options: ReadPatternOptions = {}): ArchiveReadResult {
  const { entries, skippedSections: directorySections } = openArchive(bytes);
  const charts = entries.filter((e) => e.name.toLowerCase() === "pattern.json");
  if (charts.length === 0) throw new FormatError("MISSING_PATTERN_JSON", "The archive has no pattern.json.");
  if (charts.length > 1) {
    throw new FormatError(
      "CORRUPT_ARCHIVE",
      "The archive contains more than one pattern.json; the chart cannot be verified.",
    );
  }
  const chart = charts[0];
  if (chart.size > ArchiveLimits.maxPatternJsonBytes)
    throw new FormatError("TOO_LARGE", "pattern.json exceeds the safe import size limit.");
  let data: Uint8Array;
  try {
    data = readZipEntry(bytes, chart, ArchiveLimits.maxPatternJsonBytes);
  } catch (error) {
    throw new FormatError("CORRUPT_ARCHIVE", `${DAMAGED}pattern.json: ${(error as Error).message}`, { cause: error });
  }
  const read = readPatternBytes(data, options);
  const warnings = [...read.warnings];
  const skippedSections = [...read.skippedSections];
  const skip = (section: SkippedSection) => {
    skippedSections.push(section);
    warnings.push(describeSkipped(section));
  };
  directorySections.forEach(skip);

  const garmentFile = entries.some((e) => e.name.toLowerCase() === "garment.json");
  const assets = new Map<string, Uint8Array>();
  const extraEntries = new Map<string, Uint8Array>();
  const seen = new Set<string>();
  let thumbnail: Uint8Array | undefined;
  // Any second thumbnail is a duplicate, even when the first could not be read.
  let thumbnailSeen = false;
  let unknown = 0;
  let dropped = false;
  let total = chart.size;
  const drop = (entry: ZipEntry, reason: string) => {
    dropped = true;
    skip(rawSection(bytes, entry, `${reason}: ${entry.name}`));
  };

  for (const entry of entries) {
    if (entry === chart) continue;
    const { name } = entry;
    if (name.endsWith("/")) {
      let empty = false;
      try {
        empty = readZipEntry(bytes, entry, 0).length === 0;
      } catch {
        // a directory record that holds or hides data is dropped below
      }
      if (!empty) drop(entry, "unreadable or non-empty directory record");
      continue;
    }
    if (!isSafeEntryName(name)) {
      drop(entry, "unsafe archive entry name");
      continue;
    }
    const isThumbnail = name.toLowerCase() === "thumbnail.png";
    if (seen.has(name) || (isThumbnail && thumbnailSeen)) {
      drop(entry, "duplicate optional archive entry");
      continue;
    }
    seen.add(name);
    thumbnailSeen ||= isThumbnail;
    let content: Uint8Array;
    try {
      content = readZipEntry(bytes, entry, Math.min(ArchiveLimits.maxEntryBytes, ArchiveLimits.maxTotalBytes - total));
    } catch (error) {
      const text = (error as Error).message;
      if (isEncryptionFault(text))
        throw new FormatError("CORRUPT_ARCHIVE", `${DAMAGED}archive: ${text}`, { cause: error });
      if (garmentFile && name.startsWith("pieces/")) {
        throw new FormatError("CORRUPT_ARCHIVE", `${DAMAGED}${name}: ${text}`, { cause: error });
      }
      drop(entry, `unreadable optional archive section (${text})`);
      continue;
    }
    total += content.length;
    if (isThumbnail) thumbnail = content;
    else if (name.startsWith("assets/")) assets.set(name.slice("assets/".length), content);
    else {
      extraEntries.set(name, content);
      if (!isOwnEntry(name)) {
        unknown++;
        skip(rawSection(bytes, entry, `unknown archive section (preserved): ${name}`));
      }
    }
  }
  if (unknown > 0) {
    const n = unknown;
    warnings.push(`Preserved ${n} unknown archive ${n === 1 ? "entry" : "entries"}.`);
  }
  const hasDroppedEntries = read.hasDroppedEntries || dropped;
  return {
    pattern: read.pattern,
    assets,
    extraEntries,
    ...(thumbnail ? { thumbnail } : {}),
    readOnly: read.readOnly || dropped,
    hasDroppedEntries,
    fileFormatVersion: read.fileFormatVersion,
    warnings,
    skippedSections,
    garment: null,
  };
}
