import { isSafeEntryName, readChartArchive, readZipDirectory, type ArchiveReadResult } from "../archive/index";
import {
  describeSkipped,
  FormatError,
  readPatternBytes,
  type ReadPatternOptions,
  type SkippedSection,
} from "../format/index";
import { GarmentManifestError, pieceKeyOf, readGarmentManifest, type GarmentManifest } from "./manifest";
import { readRawEntries } from "./raw-entries";
import { readArchiveFiles, readChartFromFiles } from "./read-files";
import type { ChartOrGarmentReadResult, GarmentPiece } from "./types";

const MAX_ARCHIVE_BYTES = 536_870_912;

/** Whether the bytes are a ZIP whose directory names `garment.json` (any case); false on any failure. */
export function isGarmentArchive(bytes: Uint8Array): boolean {
  try {
    if (bytes.length < 4 || bytes[0] !== 0x50 || bytes[1] !== 0x4b) return false;
    return readZipDirectory(bytes, 65_535, MAX_ARCHIVE_BYTES).entries.some(
      (e) => e.name.toLowerCase() === "garment.json",
    );
  } catch {
    return false;
  }
}

const checksumFault = (name: string) =>
  new FormatError("CORRUPT_ARCHIVE", `The file is damaged: ${name} does not match its checksum.`);
const asChart = (result: ArchiveReadResult): ChartOrGarmentReadResult => ({ ...result, garment: null });

/** Further pieces of a sound manifest: every listed piece after the first. */
function furtherPieceKeys(manifestBytes: Uint8Array): string[] {
  return readGarmentManifest(manifestBytes)
    .manifest.pieces.slice(1)
    .map((p) => p.key);
}

/**
 * Opens any chart file. A chart reads as before (`garment` null); a garment
 * reads its first piece as the chart and every further piece as a piece. A
 * piece that cannot be read is kept with its stored bytes; when those
 * cannot be copied exactly the garment opens read-only, so no save can
 * lose it.
 */
export function readChartOrGarment(bytes: Uint8Array, options: ReadPatternOptions = {}): ChartOrGarmentReadResult {
  if (!isGarmentArchive(bytes)) return asChart(readChartArchive(bytes, options));
  const read = readArchiveFiles(bytes, true, furtherPieceKeys);
  const names = [...read.files.keys()];
  const manifestNames = names.filter((n) => n.toLowerCase() === "garment.json");
  if (manifestNames.length === 0) return asChart(readChartArchive(bytes, options));
  const bad = new Set([...read.mismatched, ...read.undecodable]);
  const badRoot = [...bad].find((n) => ["pattern.json", "garment.json"].includes(n.toLowerCase()));
  if (badRoot !== undefined) throw checksumFault(badRoot);

  let manifest: GarmentManifest;
  let newerVersion: boolean;
  try {
    ({ manifest, newerVersion } = readGarmentManifest(read.files.get(manifestNames[0])!));
  } catch (error) {
    if (!(error instanceof GarmentManifestError)) throw error;
    if (bad.size > 0) throw checksumFault([...bad][0]);
    return viewOnlyChart(read.files, read.skippedSections, read.dropped.length > 0, error.message, options);
  }

  const further = new Set(manifest.pieces.slice(1).map((p) => p.key));
  const rootFiles = new Map<string, Uint8Array>();
  const pieceFiles = new Map<string, Map<string, Uint8Array>>([...further].map((k) => [k, new Map()]));
  for (const [name, data] of read.files) {
    const key = pieceKeyOf(name);
    if (key !== null && further.has(key)) pieceFiles.get(key)!.set(name.slice(`pieces/${key}/`.length), data);
    else if (name.toLowerCase() !== "garment.json") rootFiles.set(name, data);
  }
  for (const name of bad) {
    const key = pieceKeyOf(name);
    if (key !== null && !further.has(key)) throw checksumFault(name);
  }

  const root = readChartFromFiles(rootFiles, options);
  const rootBad = [...bad].filter((n) => rootFiles.has(n));
  for (const name of rootBad) {
    root.extraEntries.delete(name);
    if (name.startsWith("assets/")) root.assets.delete(name.slice("assets/".length));
  }
  const thumbnail = rootBad.some((n) => n.toLowerCase() === "thumbnail.png") ? undefined : root.thumbnail;
  const unsafeName = names.some((n) => !n.endsWith("/") && !isSafeEntryName(n));
  const rootDropped =
    root.hasDroppedEntries || read.dropped.length > 0 || manifestNames.length > 1 || rootBad.length > 0 || unsafeName;
  const warnings = [...root.warnings];
  const preserved = warnings.findIndex((w) => w.startsWith("Preserved "));
  if (preserved >= 0) warnings.splice(preserved, 1);
  const sections: SkippedSection[] = [...root.skippedSections, ...read.skippedSections];
  warnings.push(...read.skippedSections.map(describeSkipped));

  const pieces: GarmentPiece[] = [
    {
      status: "ok",
      key: manifest.pieces[0].key,
      name: manifest.pieces[0].name,
      pattern: root.pattern,
      assets: root.assets,
      extraEntries: root.extraEntries,
      readOnly: root.readOnly || rootDropped,
      fileFormatVersion: root.fileFormatVersion,
      warnings: root.warnings,
    },
  ];
  let copyLost = false;
  let pieceReadOnly = false;
  for (const entry of manifest.pieces.slice(1)) {
    const files = pieceFiles.get(entry.key)!;
    const prefix = `pieces/${entry.key}/`;
    const charts = [...files.keys()].filter((n) => n.toLowerCase() === "pattern.json");
    let reason: string | null = entry.damaged
      ? "marked damaged when it was saved"
      : [...files.keys()].some((n) => bad.has(prefix + n))
        ? "does not match its checksum"
        : charts.length !== 1
          ? "missing or duplicate pattern.json"
          : null;
    if (reason === null) {
      try {
        const piece = readPatternBytes(files.get(charts[0])!, options);
        const assets = new Map<string, Uint8Array>();
        const extraEntries = new Map<string, Uint8Array>();
        for (const [name, data] of files) {
          if (name === charts[0]) continue;
          if (name.startsWith("assets/")) {
            if (isSafeEntryName(name.slice(7))) assets.set(name.slice(7), data);
          } else if (isSafeEntryName(name)) extraEntries.set(name, data);
        }
        warnings.push(...piece.warnings);
        sections.push(...piece.skippedSections);
        pieceReadOnly ||= piece.readOnly;
        pieces.push({
          status: "ok",
          key: entry.key,
          name: entry.name,
          pattern: piece.pattern,
          assets,
          extraEntries,
          readOnly: piece.readOnly,
          fileFormatVersion: piece.fileFormatVersion,
          warnings: piece.warnings,
        });
        continue;
      } catch (error) {
        reason = error instanceof FormatError ? error.code : "INVALID_PATTERN";
      }
    }
    // Every stored name of the piece, also those the lenient read dropped or could not inflate.
    const stored = listedNames(bytes).filter((n) => n.startsWith(prefix) && !n.endsWith("/"));
    const raw = readRawEntries(bytes, stored);
    if (raw === null) copyLost = true;
    pieces.push({
      status: "damaged",
      key: entry.key,
      name: entry.name,
      damaged: files,
      ...(raw ? { raw: new Map([...raw].map(([n, r]) => [n.slice(prefix.length), r])) } : {}),
      reason,
    });
  }

  const damagedCount = pieces.filter((p) => p.status === "damaged").length;
  if (damagedCount === 1) warnings.push("1 piece could not be read and was kept as it was.");
  else if (damagedCount > 1) warnings.push(`${damagedCount} pieces could not be read and were kept as they were.`);
  if (newerVersion) warnings.push(`Garment from a newer version (${manifest.version}); opened view-only.`);
  if (copyLost) warnings.push("A damaged piece cannot be copied exactly; opened view-only so no save can lose it.");
  const readOnly = root.readOnly || rootDropped || pieceReadOnly || newerVersion || copyLost;
  return {
    pattern: root.pattern,
    assets: root.assets,
    extraEntries: root.extraEntries,
    ...(thumbnail ? { thumbnail } : {}),
    readOnly,
    hasDroppedEntries: rootDropped,
    fileFormatVersion: root.fileFormatVersion,
    warnings,
    skippedSections: sections,
    garment: { manifest, pieces, newerVersion },
  };
}

function listedNames(bytes: Uint8Array): string[] {
  return readZipDirectory(bytes, 65_535, MAX_ARCHIVE_BYTES).entries.map((e) => e.name);
}

/** A garment whose manifest cannot be read opens its first piece view-only, keeping everything else as entries. */
function viewOnlyChart(
  files: ReadonlyMap<string, Uint8Array>,
  sections: readonly SkippedSection[],
  dropped: boolean,
  reason: string,
  options: ReadPatternOptions,
): ChartOrGarmentReadResult {
  const root = readChartFromFiles(files, options);
  return {
    ...root,
    readOnly: true,
    hasDroppedEntries: root.hasDroppedEntries || dropped,
    warnings: [...root.warnings, `Opened view-only: ${reason}.`, ...sections.map(describeSkipped)],
    skippedSections: [...root.skippedSections, ...sections],
    garment: null,
  };
}
