import { FontError } from "../core/errors";

/**
 * The sfnt container shared by the reader and the subsetter: the table
 * directory, table checksums and writing a file from tables.
 */

export interface TableRecord {
  readonly offset: number;
  readonly length: number;
}

/** Reads the table directory; a table that lies outside the file is a FontError. */
export function readTableDirectory(view: DataView): Map<string, TableRecord> {
  const tables = new Map<string, TableRecord>();
  const count = view.getUint16(4);
  for (let i = 0; i < count; i++) {
    const at = 12 + 16 * i;
    const tag = tagAt(view, at);
    const offset = view.getUint32(at + 8);
    const length = view.getUint32(at + 12);
    if (offset + length > view.byteLength) {
      throw new FontError(`Font table ${tag} lies outside the file.`);
    }
    tables.set(tag, { offset, length });
  }
  return tables;
}

export function tagAt(view: DataView, at: number): string {
  return String.fromCharCode(view.getUint8(at), view.getUint8(at + 1), view.getUint8(at + 2), view.getUint8(at + 3));
}

/** The sum modulo 2^32 of the data's big-endian 32-bit words, the last one padded with zeros. */
export function tableChecksum(data: Uint8Array): number {
  let sum = 0;
  const whole = data.length & ~3;
  for (let i = 0; i < whole; i += 4) {
    sum = (sum + ((data[i] << 24) | (data[i + 1] << 16) | (data[i + 2] << 8) | data[i + 3])) >>> 0;
  }
  if (whole < data.length) {
    let last = 0;
    for (let i = 0; i < 4; i++) last = (last << 8) | (whole + i < data.length ? data[whole + i] : 0);
    sum = (sum + (last >>> 0)) >>> 0;
  }
  return sum;
}

const HEAD_CHECKSUM_ADJUSTMENT = 8;

/**
 * Writes a TrueType file from (tag, bytes) pairs, in the given order. The
 * `head` table's checksum adjustment is computed last, so that the whole file
 * sums to 0xB1B0AFBA.
 */
export function encodeTrueTypeFile(tables: ReadonlyArray<readonly [string, Uint8Array]>): Uint8Array {
  const n = tables.length;
  let power = 1;
  while (power * 2 <= n) power *= 2;
  const searchRange = 16 * power;
  const directorySize = 12 + 16 * n;
  let size = directorySize;
  for (const [, data] of tables) size = align4(size) + data.length;
  const out = new Uint8Array(align4(size));
  const view = new DataView(out.buffer);
  view.setUint32(0, 0x00010000);
  view.setUint16(4, n);
  view.setUint16(6, searchRange);
  view.setUint16(8, Math.log2(power));
  view.setUint16(10, 16 * n - searchRange);
  let offset = directorySize;
  let headOffset = -1;
  tables.forEach(([tag, data], i) => {
    offset = align4(offset);
    out.set(data, offset);
    if (tag === "head") {
      headOffset = offset;
      view.setUint32(offset + HEAD_CHECKSUM_ADJUSTMENT, 0);
    }
    const record = 12 + 16 * i;
    for (let k = 0; k < 4; k++) out[record + k] = tag.charCodeAt(k);
    view.setUint32(record + 4, tableChecksum(out.subarray(offset, offset + data.length)));
    view.setUint32(record + 8, offset);
    view.setUint32(record + 12, data.length);
    offset += data.length;
  });
  if (headOffset >= 0) {
    view.setUint32(headOffset + HEAD_CHECKSUM_ADJUSTMENT, (0xb1b0afba - tableChecksum(out)) >>> 0);
  }
  return out;
}

export function align4(n: number): number {
  return (n + 3) & ~3;
}
