import {
  checkCount,
  ensureImportSize,
  ensureRange,
  skippedSection,
  type SkippedSection,
} from "../format/import-safety";

/** One central directory record. */
export interface ZipEntry {
  readonly name: string;
  readonly flags: number;
  readonly method: number;
  readonly crc: number;
  readonly compressedSize: number;
  readonly size: number;
  readonly localOffset: number;
  /** Where this record starts, and its length in bytes. */
  readonly recordOffset: number;
  readonly recordSize: number;
  readonly directoryOffset: number;
  /** The disk where the entry starts. */
  readonly disk: number;
}

export interface ZipDirectory {
  readonly entries: readonly ZipEntry[];
  readonly skippedSections: readonly SkippedSection[];
}

export const SIG_LOCAL = 0x04034b50;
export const SIG_CENTRAL = 0x02014b50;
export const SIG_END = 0x06054b50;
/** Traditional encryption, strong encryption and an encrypted directory. */
export const ENCRYPTED_FLAGS = 0x2041;
export const FLAG_UTF8 = 0x0800;
export const AES_METHOD = 99;
const AES_EXTRA = 0x9901;
const MAX_SECTIONS = 4096;
const MAX_EXTRA_SECTIONS = 16;

export const AES_MESSAGE = "This file is encrypted (AES). Encrypted files cannot be imported.";
export const ENCRYPTED_MESSAGE = "This file is encrypted. Encrypted files cannot be imported.";

export const u16 = (b: Uint8Array, at: number) => b[at] | (b[at + 1] << 8);
export const u32 = (b: Uint8Array, at: number) =>
  (b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24)) >>> 0;

const utf8 = new TextDecoder("utf-8");
const strictUtf8 = new TextDecoder("utf-8", { fatal: true });

/**
 * UTF-8 when the entry says so, else one character per byte. Bad UTF-8
 * becomes U+FFFD, or throws when `strict`.
 */
export function entryName(bytes: Uint8Array, flags: number, strict = false): string {
  if (flags & FLAG_UTF8) return (strict ? strictUtf8 : utf8).decode(bytes);
  let name = "";
  for (let i = 0; i < bytes.length; i++) name += String.fromCharCode(bytes[i]);
  return name;
}

/** The end record's position, or -1. */
export function findEndRecord(bytes: Uint8Array): number {
  const last = bytes.length - 22;
  for (let p = last; p >= 0 && p >= last - 65_535; p--) {
    if (u32(bytes, p) === SIG_END && p + 22 + u16(bytes, p + 20) <= bytes.length) return p;
  }
  return -1;
}

/** A ZIP archive in a form this reader does not take (split over disks, or ZIP64): not damaged, not ours. */
export class UnsupportedZipError extends Error {
  override readonly name = "UnsupportedZipError";
}

/**
 * Parses the ZIP directory without trusting it: every length is checked
 * against the file, and encrypted, split and ZIP64 archives are refused.
 * Throws plain errors; bytes it does not understand become skipped sections.
 */
export function readZipDirectory(bytes: Uint8Array, maxEntries: number, maxTotalBytes: number): ZipDirectory {
  ensureImportSize(bytes, maxTotalBytes);
  const end = findEndRecord(bytes);
  if (end < 0) throw new Error("The archive directory is missing or incomplete.");
  const disk = u16(bytes, end + 4);
  const directoryDisk = u16(bytes, end + 6);
  const onDisk = u16(bytes, end + 8);
  const count = u16(bytes, end + 10);
  const directorySize = u32(bytes, end + 12);
  const directoryOffset = u32(bytes, end + 16);
  if (disk !== 0 || directoryDisk !== 0 || onDisk !== count)
    throw new UnsupportedZipError("Split archives are not supported.");
  if (count === 0xffff || directorySize === 0xffffffff || directoryOffset === 0xffffffff) {
    throw new UnsupportedZipError("ZIP64 archives are not supported.");
  }
  checkCount(count, maxEntries, "archive entry count");
  ensureRange(bytes, directoryOffset, directorySize, "archive directory");
  const directoryEnd = directoryOffset + directorySize;
  if (directoryEnd > end || count > Math.floor(directorySize / 46))
    throw new Error("The archive directory has invalid lengths.");

  const sections: SkippedSection[] = [];
  const entries: ZipEntry[] = [];
  let at = directoryOffset;
  for (let i = 0; i < count; i++) {
    if (at + 46 > directoryEnd || u32(bytes, at) !== SIG_CENTRAL) throw new Error("The archive directory is damaged.");
    const flags = u16(bytes, at + 8);
    const method = u16(bytes, at + 10);
    if (method === AES_METHOD) throw new Error(AES_MESSAGE);
    if (flags & ENCRYPTED_FLAGS) throw new Error(ENCRYPTED_MESSAGE);
    const nameLength = u16(bytes, at + 28);
    const extraLength = u16(bytes, at + 30);
    const commentLength = u16(bytes, at + 32);
    const recordSize = 46 + nameLength + extraLength + commentLength;
    if (recordSize > directoryEnd - at) throw new Error("An archive entry has an incomplete name or extra section.");
    const name = entryName(bytes.subarray(at + 46, at + 46 + nameLength), flags);
    scanExtraFields(bytes, at + 46 + nameLength, extraLength, sections);
    const localOffset = u32(bytes, at + 42);
    if (localOffset <= bytes.length - 30 && u32(bytes, localOffset) === SIG_LOCAL) {
      if (u16(bytes, localOffset + 8) === AES_METHOD) throw new Error(AES_MESSAGE);
      const localExtraStart = localOffset + 30 + u16(bytes, localOffset + 26);
      const localExtraLength = u16(bytes, localOffset + 28);
      if (localExtraStart + localExtraLength <= directoryOffset)
        scanExtraFields(bytes, localExtraStart, localExtraLength, sections);
      if (u16(bytes, localOffset + 6) & ENCRYPTED_FLAGS) throw new Error(ENCRYPTED_MESSAGE);
    }
    entries.push({
      name,
      flags,
      method,
      crc: u32(bytes, at + 16),
      compressedSize: u32(bytes, at + 20),
      size: u32(bytes, at + 24),
      localOffset,
      recordOffset: at,
      recordSize,
      directoryOffset,
      disk: u16(bytes, at + 34),
    });
    at += recordSize;
  }
  const note = (type: string, from: number, to: number) => {
    if (to > from && sections.length < MAX_SECTIONS) sections.push(skippedSection(type, from, to - from));
  };
  note("unknown archive directory records", at, directoryEnd);
  note("unknown section after archive directory", directoryEnd, end);
  note("unknown section after archive end", end + 22 + u16(bytes, end + 20), bytes.length);
  return { entries, skippedSections: sections };
}

/** Reports each extra field as a section; an AES field means the entry is encrypted. */
function scanExtraFields(bytes: Uint8Array, start: number, length: number, sections: SkippedSection[]): void {
  ensureRange(bytes, start, length, "ZIP extra fields");
  const end = start + length;
  let at = start;
  let rest = -1;
  let reported = 0;
  while (at < end) {
    const size = end - at >= 4 ? u16(bytes, at + 2) : 0;
    if (end - at < 4 || at + 4 + size > end) {
      if (rest < 0) rest = at;
      break;
    }
    // Every field is looked at for encryption, also past the reporting cap.
    if (u16(bytes, at) === AES_EXTRA) throw new Error(AES_MESSAGE);
    if (rest < 0 && reported < MAX_EXTRA_SECTIONS && sections.length < MAX_SECTIONS) {
      sections.push(skippedSection(`unknown ZIP extra field 0x${u16(bytes, at).toString(16)}`, at, size + 4));
      reported++;
    } else if (rest < 0) rest = at;
    at += 4 + size;
  }
  if (rest >= 0 && sections.length < MAX_SECTIONS) {
    sections.push(skippedSection("unknown or incomplete ZIP extra fields", rest, end - rest));
  }
}
