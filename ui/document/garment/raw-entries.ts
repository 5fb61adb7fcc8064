import { entryName, FLAG_UTF8, SIG_CENTRAL, SIG_END, SIG_LOCAL, u16, u32 } from "../archive/index";

/** An entry as stored in a ZIP file, still compressed, for an exact copy into another archive. */
export interface RawEntry {
  readonly method: number;
  readonly flags: number;
  readonly crc: number;
  readonly compressedSize: number;
  readonly uncompressedSize: number;
  /** DOS time and date fields. */
  readonly time: number;
  readonly date: number;
  /** The stored payload. */
  readonly data: Uint8Array;
}

const FLAG_DESCRIPTOR = 0x0008;
const MAX_LOCAL_OFFSET = 4_294_967_280;
const MAX_ENTRIES = 65_534;
const encoder = new TextEncoder();

/** The end record whose directory ends at or before it, searched from the end. */
function endRecord(bytes: Uint8Array): { at: number; count: number; size: number; offset: number } | null {
  for (let at = bytes.length - 22; at >= 0 && at >= bytes.length - 22 - 65_535; at--) {
    if (u32(bytes, at) !== SIG_END) continue;
    const count = u16(bytes, at + 10);
    const size = u32(bytes, at + 12);
    const offset = u32(bytes, at + 16);
    if (offset + size <= at) return { at, count, size, offset };
  }
  return null;
}

/**
 * The wanted entries as stored, or null when any of them cannot be taken
 * exactly (not listed, no local header, payload outside the file, ZIP64).
 */
export function readRawEntries(bytes: Uint8Array, names: Iterable<string>): Map<string, RawEntry> | null {
  const end = endRecord(bytes);
  if (!end || end.count === 0xffff || end.size === 0xffffffff || end.offset === 0xffffffff) return null;
  const listed = new Map<
    string,
    { localOffset: number; crc: number; compressedSize: number; uncompressedSize: number }
  >();
  let at = end.offset;
  for (let i = 0; i < end.count; i++) {
    if (at + 46 > end.offset + end.size || u32(bytes, at) !== SIG_CENTRAL) return null;
    const nameLength = u16(bytes, at + 28);
    const flags = u16(bytes, at + 8);
    const name = entryName(bytes.subarray(at + 46, at + 46 + nameLength), flags);
    if (!listed.has(name)) {
      listed.set(name, {
        localOffset: u32(bytes, at + 42),
        crc: u32(bytes, at + 16),
        compressedSize: u32(bytes, at + 20),
        uncompressedSize: u32(bytes, at + 24),
      });
    }
    at += 46 + nameLength + u16(bytes, at + 30) + u16(bytes, at + 32);
  }
  const found = new Map<string, RawEntry>();
  for (const name of names) {
    const record = listed.get(name);
    if (!record) return null;
    const local = record.localOffset;
    if (local + 30 > bytes.length || u32(bytes, local) !== SIG_LOCAL) return null;
    const start = local + 30 + u16(bytes, local + 26) + u16(bytes, local + 28);
    // Sizes and CRC come from the directory, which is complete even when the local header defers them.
    const central = record;
    if (start + central.compressedSize > bytes.length) return null;
    found.set(name, {
      method: u16(bytes, local + 8),
      flags: u16(bytes, local + 6),
      crc: central.crc,
      compressedSize: central.compressedSize,
      uncompressedSize: central.uncompressedSize,
      time: u16(bytes, local + 10),
      date: u16(bytes, local + 12),
      data: bytes.slice(start, start + central.compressedSize),
    });
  }
  return found;
}

/**
 * Adds raw entries to an archive this writer made (an end record without a
 * comment as its last 22 bytes): their local records go before the
 * directory, their directory records after the existing ones.
 */
export function appendRawEntries(
  archive: Uint8Array,
  list: readonly { readonly name: string; readonly raw: RawEntry }[],
): Uint8Array {
  if (list.length === 0) return archive;
  const end = archive.length - 22;
  if (end < 0 || u32(archive, end) !== SIG_END || u16(archive, end + 20) !== 0)
    throw new Error("not an archive this writer made");
  const oldCount = u16(archive, end + 10);
  const directorySize = u32(archive, end + 12);
  const directoryOffset = u32(archive, end + 16);
  if (directoryOffset + directorySize !== end) throw new Error("not an archive this writer made");
  if (oldCount + list.length > MAX_ENTRIES) throw new Error("too many entries for a classic ZIP");

  const laid = list.map(({ name, raw }) => {
    const ascii = [...name].every((c) => c.charCodeAt(0) <= 0x7e);
    const nameBytes = ascii ? Uint8Array.from(name, (c) => c.charCodeAt(0)) : encoder.encode(name);
    const flags = (raw.flags & ~(FLAG_DESCRIPTOR | FLAG_UTF8)) | (ascii ? 0 : FLAG_UTF8);
    return { nameBytes, flags, raw, offset: 0 };
  });
  let localEnd = directoryOffset;
  for (const entry of laid) {
    entry.offset = localEnd;
    if (entry.offset > MAX_LOCAL_OFFSET) throw new Error("archive too large for a classic ZIP");
    localEnd += 30 + entry.nameBytes.length + entry.raw.data.length;
  }
  const newDirectory = laid.reduce((sum, e) => sum + 46 + e.nameBytes.length, 0);
  const out = new Uint8Array(localEnd + directorySize + newDirectory + 22);
  const view = new DataView(out.buffer);
  out.set(archive.subarray(0, directoryOffset), 0);
  let at = directoryOffset;
  const fields = (entry: (typeof laid)[number]) => {
    view.setUint16(at, 20, true);
    view.setUint16(at + 2, entry.flags, true);
    view.setUint16(at + 4, entry.raw.method, true);
    view.setUint16(at + 6, entry.raw.time, true);
    view.setUint16(at + 8, entry.raw.date, true);
    view.setUint32(at + 10, entry.raw.crc, true);
    view.setUint32(at + 14, entry.raw.data.length, true);
    view.setUint32(at + 18, entry.raw.uncompressedSize, true);
    view.setUint16(at + 22, entry.nameBytes.length, true);
    view.setUint16(at + 24, 0, true);
    at += 26;
  };
  for (const entry of laid) {
    view.setUint32(at, SIG_LOCAL, true);
    at += 4;
    fields(entry);
    out.set(entry.nameBytes, at);
    at += entry.nameBytes.length;
    out.set(entry.raw.data, at);
    at += entry.raw.data.length;
  }
  out.set(archive.subarray(directoryOffset, end), at);
  at += directorySize;
  for (const entry of laid) {
    view.setUint32(at, SIG_CENTRAL, true);
    view.setUint16(at + 4, 20, true);
    at += 6;
    fields(entry);
    // comment length, disk, internal and external attributes stay 0
    view.setUint32(at + 10, entry.offset, true);
    at += 14;
    out.set(entry.nameBytes, at);
    at += entry.nameBytes.length;
  }
  view.setUint32(at, SIG_END, true);
  view.setUint16(at + 8, oldCount + laid.length, true);
  view.setUint16(at + 10, oldCount + laid.length, true);
  view.setUint32(at + 12, directorySize + newDirectory, true);
  view.setUint32(at + 16, localEnd, true);
  return out;
}
