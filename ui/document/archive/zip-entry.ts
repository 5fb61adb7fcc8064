import { checkCount, ensureRange, skippedSection, type SkippedSection } from "../format/import-safety";
import { crc32 } from "./crc32";
import { inflateExact } from "./inflate";
import { ENCRYPTED_FLAGS, ENCRYPTED_MESSAGE, entryName, SIG_LOCAL, u16, u32, type ZipEntry } from "./zip-directory";

const FLAG_DATA_DESCRIPTOR = 0x0008;

/** Where an entry's payload lies, after its local header has been checked against the directory. */
function payloadRange(bytes: Uint8Array, entry: ZipEntry): { start: number; end: number } {
  const at = entry.localOffset;
  ensureRange(bytes, at, 30, "local archive header");
  if (u32(bytes, at) !== SIG_LOCAL) throw new Error("The local archive header is damaged.");
  const flags = u16(bytes, at + 6);
  if (flags & ENCRYPTED_FLAGS) throw new Error(ENCRYPTED_MESSAGE);
  if (flags !== entry.flags || u16(bytes, at + 8) !== entry.method) throw new Error("The archive headers disagree.");
  const nameLength = u16(bytes, at + 26);
  const extraLength = u16(bytes, at + 28);
  ensureRange(bytes, at + 30, nameLength + extraLength, "local archive name");
  let name: string;
  try {
    name = entryName(bytes.subarray(at + 30, at + 30 + nameLength), flags, true);
  } catch {
    throw new Error("The archive entry names disagree.");
  }
  if (name !== entry.name) throw new Error("The archive entry names disagree.");
  if (
    !(flags & FLAG_DATA_DESCRIPTOR) &&
    (u32(bytes, at + 14) !== entry.crc ||
      u32(bytes, at + 18) !== entry.compressedSize ||
      u32(bytes, at + 22) !== entry.size)
  ) {
    throw new Error("The archive entry lengths or checksums disagree.");
  }
  const start = at + 30 + nameLength + extraLength;
  ensureRange(bytes, start, entry.compressedSize, "archive payload");
  const end = start + entry.compressedSize;
  if (end > entry.directoryOffset) throw new Error("The archive payload overlaps its directory.");
  return { start, end };
}

/**
 * Reads one entry. A deflated entry is inflated into a buffer of exactly
 * its declared size by the walk that proves that size, so a crafted entry
 * cannot make the reader allocate or write more. Throws plain errors.
 */
export function readZipEntry(bytes: Uint8Array, entry: ZipEntry, maxSize: number, checkCrc = true): Uint8Array {
  checkCount(entry.size, maxSize, "uncompressed entry size");
  if (entry.disk !== 0) throw new Error("Split archive entries are not supported.");
  const { start, end } = payloadRange(bytes, entry);
  const payload = bytes.subarray(start, end);
  let data: Uint8Array;
  if (entry.method === 0) {
    if (payload.length !== entry.size) throw new Error("The stored section has the wrong length.");
    data = new Uint8Array(payload);
  } else if (entry.method === 8) {
    data = inflateExact(payload, entry.size);
  } else {
    throw new Error("This section uses an unsupported compression method.");
  }
  if (checkCrc && crc32(data) !== entry.crc) throw new Error("The section does not match its checksum.");
  return data;
}

/** The byte range of an entry's payload when it can be found, else of its directory record. */
export function rawSection(bytes: Uint8Array, entry: ZipEntry, type: string): SkippedSection {
  const at = entry.localOffset;
  if (at <= bytes.length - 30 && u32(bytes, at) === SIG_LOCAL) {
    const start = at + 30 + u16(bytes, at + 26) + u16(bytes, at + 28);
    if (start + entry.compressedSize <= entry.directoryOffset) return skippedSection(type, start, entry.compressedSize);
  }
  return skippedSection(type, entry.recordOffset, entry.recordSize);
}
