import {
  crc32,
  isSafeEntryName,
  openArchive,
  rawSection,
  readZipEntry,
  type ArchiveReadResult,
  type ZipEntry,
} from "../archive/index";
import { FormatError, readPatternBytes, type ReadPatternOptions, type SkippedSection } from "../format/index";

const MAX_ARCHIVE_BYTES = 536_870_912;
const MAX_PATTERN_BYTES = 268_435_456;
const MAX_ENTRY_BYTES = 67_108_864;
const TOO_LARGE = "Archive rejected: archive expands beyond the size limit.";

export interface ArchiveFiles {
  /** Exact entry name → bytes (also for entries whose checksum does not match). */
  readonly files: Map<string, Uint8Array>;
  readonly mismatched: Set<string>;
  readonly undecodable: Set<string>;
  /** Entries left out entirely (too large, directory records holding data). */
  readonly dropped: readonly string[];
  readonly skippedSections: readonly SkippedSection[];
}

/**
 * Reads every entry of an archive without stopping at the first bad one:
 * a checksum that does not match keeps the data and names the entry, an
 * entry that cannot be inflated is named too. `listPieces` receives the
 * bytes of a sound `garment.json` and answers the keys of the further
 * pieces, whose `pattern.json` then counts as critical. With `lenient` off
 * any fault ends the read.
 */
export function readArchiveFiles(
  bytes: Uint8Array,
  lenient: boolean,
  listPieces?: (manifest: Uint8Array) => readonly string[],
): ArchiveFiles {
  const { entries, skippedSections: directory } = openArchive(bytes);
  if (entries.reduce((sum, e) => sum + e.size, 0) > MAX_ARCHIVE_BYTES) throw new FormatError("TOO_LARGE", TOO_LARGE);
  const files = new Map<string, Uint8Array>();
  const mismatched = new Set<string>();
  const undecodable = new Set<string>();
  const dropped: string[] = [];
  const sections: SkippedSection[] = [...directory];
  const seen = new Set<string>();
  const pieceKeys = new Set<string>();

  const isCritical = (name: string) => {
    const lower = name.toLowerCase();
    if (lower === "pattern.json" || lower === "garment.json") return true;
    const key = /^pieces\/([^/]+)\/([^/]+)$/.exec(name);
    return key !== null && pieceKeys.has(key[1]) && key[2].toLowerCase() === "pattern.json";
  };
  const fail = (entry: ZipEntry, error: unknown): never => {
    throw new FormatError(
      "CORRUPT_ARCHIVE",
      `The file is damaged or unsupported: ${entry.name}: ${(error as Error).message}`,
      { cause: error },
    );
  };
  const take = (entry: ZipEntry) => {
    if (seen.has(entry.name)) throw new FormatError("CORRUPT_ARCHIVE", "The archive contains duplicate entries.");
    seen.add(entry.name);
    if (entry.name.endsWith("/")) {
      let empty = false;
      try {
        empty = readZipEntry(bytes, entry, 0).length === 0;
      } catch (error) {
        if (!lenient) fail(entry, error);
      }
      if (!empty) {
        if (!lenient) fail(entry, new Error("unreadable or non-empty directory record"));
        dropped.push(entry.name);
        sections.push(rawSection(bytes, entry, `unreadable or non-empty directory record: ${entry.name}`));
      }
      return;
    }
    const critical = isCritical(entry.name);
    const limit = critical && entry.name.toLowerCase().endsWith("pattern.json") ? MAX_PATTERN_BYTES : MAX_ENTRY_BYTES;
    if (entry.size > limit) {
      if (critical || !lenient) throw new FormatError("TOO_LARGE", TOO_LARGE);
      dropped.push(entry.name);
      sections.push(rawSection(bytes, entry, `optional archive section exceeds the safe size limit: ${entry.name}`));
      return;
    }
    try {
      const data = readZipEntry(bytes, entry, limit, false);
      files.set(entry.name, data);
      if (crc32(data) === entry.crc) return;
      if (!lenient) fail(entry, new Error("The section does not match its checksum."));
      mismatched.add(entry.name);
      sections.push(rawSection(bytes, entry, `checksum mismatch: ${entry.name}`));
    } catch (error) {
      if (/encrypt/i.test((error as Error).message) || !lenient) fail(entry, error);
      undecodable.add(entry.name);
      sections.push(rawSection(bytes, entry, `unreadable archive section: ${entry.name}`));
    }
  };

  const manifests = listPieces ? entries.filter((e) => e.name.toLowerCase() === "garment.json") : [];
  manifests.forEach(take);
  const manifest = manifests.length > 0 ? files.get(manifests[0].name) : undefined;
  if (listPieces && manifest && !mismatched.has(manifests[0].name)) {
    try {
      listPieces(manifest).forEach((key) => pieceKeys.add(key));
    } catch {
      // an unreadable manifest lists no pieces
    }
  }
  for (const entry of entries) if (!manifests.includes(entry)) take(entry);
  return { files, mismatched, undecodable, dropped, skippedSections: sections };
}

const json = JSON.stringify;

/** The "Preserved …" line a chart read adds when it keeps entries it does not know. */
export const preservedWarning = (n: number) => `Preserved ${n} unknown archive ${n === 1 ? "entry" : "entries"}.`;

/**
 * A chart read from a map of entries (name → bytes) instead of a ZIP file.
 * Names that are unsafe are left out and make the result read-only, as does
 * a second thumbnail.
 */
export function readChartFromFiles(
  files: ReadonlyMap<string, Uint8Array>,
  options: ReadPatternOptions = {},
): ArchiveReadResult {
  const charts = [...files.keys()].filter((n) => n.toLowerCase() === "pattern.json");
  if (charts.length > 1) throw new FormatError("CORRUPT_ARCHIVE", "The archive contains more than one pattern.json.");
  if (charts.length === 0) throw new FormatError("MISSING_PATTERN_JSON", "The archive has no pattern.json.");
  const read = readPatternBytes(files.get(charts[0])!, options);
  const warnings = [...read.warnings];
  const thumbnails = [...files.keys()].filter((n) => n.toLowerCase() === "thumbnail.png");
  const thumbnailName = thumbnails.includes("thumbnail.png") ? "thumbnail.png" : thumbnails[0];
  const assets = new Map<string, Uint8Array>();
  const extraEntries = new Map<string, Uint8Array>();
  let unsafe = false;
  for (const [name, data] of files) {
    if (name === charts[0] || thumbnails.includes(name)) continue;
    if (name.startsWith("assets/")) {
      const rest = name.slice("assets/".length);
      if (isSafeEntryName(rest)) assets.set(rest, data);
      else warnings.push(`Skipped asset with unsafe name ${json(rest)}.`);
    } else if (isSafeEntryName(name)) {
      extraEntries.set(name, data);
    } else {
      warnings.push(`Skipped archive entry with unsafe name ${json(name)}.`);
    }
    if (!name.endsWith("/") && !isSafeEntryName(name)) unsafe = true;
  }
  if (extraEntries.size > 0) warnings.push(preservedWarning(extraEntries.size));
  const hasDroppedEntries = read.hasDroppedEntries || thumbnails.length > 1 || unsafe;
  const thumbnail = thumbnailName === undefined ? undefined : files.get(thumbnailName);
  return {
    pattern: read.pattern,
    assets,
    extraEntries,
    ...(thumbnail ? { thumbnail } : {}),
    readOnly: read.readOnly || hasDroppedEntries,
    hasDroppedEntries,
    fileFormatVersion: read.fileFormatVersion,
    warnings,
    skippedSections: [...read.skippedSections],
    garment: null,
  };
}
