import { deflateSync } from "fflate";
import { crc32 } from "./crc32";
import { deflateBytes } from "./deflate";
import type { DosTime } from "./dos-time";
import { FLAG_UTF8, SIG_CENTRAL, SIG_END, SIG_LOCAL } from "./zip-directory";

/** An entry to write: stored, or deflated at the given level (level 1 is fflate's, always). */
export interface ZipInput {
  readonly name: string;
  readonly data: Uint8Array;
  readonly level: 0 | 1 | 6;
}

interface Laid {
  readonly name: Uint8Array;
  readonly flags: number;
  readonly method: number;
  readonly crc: number;
  readonly payload: Uint8Array;
  readonly size: number;
  offset: number;
}

const utf8 = new TextEncoder();

/** The fast level keeps fflate's encoder, as the engine's stream offers no level. */
function compress(input: ZipInput): Promise<Uint8Array> | Uint8Array {
  if (input.level === 0) return input.data;
  if (input.level === 1) return deflateSync(input.data, { level: 1 });
  return deflateBytes(input.data, "raw");
}

const isAscii = (name: string) => /^[\x00-\x7f]*$/.test(name);

/**
 * A classic ZIP of the given entries in order, every entry with the same DOS
 * time: no data descriptors, extra fields, comments or ZIP64 records, so the
 * same entries always give the same bytes and every ZIP tool reads them.
 */
export async function layoutZip(inputs: readonly ZipInput[], when: DosTime): Promise<Uint8Array> {
  const laid: Laid[] = [];
  for (const input of inputs) {
    const payload = await compress(input);
    laid.push({
      name: utf8.encode(input.name),
      flags: isAscii(input.name) ? 0 : FLAG_UTF8,
      method: input.level === 0 ? 0 : 8,
      crc: crc32(input.data),
      payload,
      size: input.data.length,
      offset: 0,
    });
  }
  let localSize = 0;
  let directorySize = 0;
  for (const entry of laid) {
    entry.offset = localSize;
    localSize += 30 + entry.name.length + entry.payload.length;
    directorySize += 46 + entry.name.length;
  }
  if (localSize > 0xfffffffe || laid.length > 0xfffe) throw new Error("archive too large for a classic ZIP");
  const out = new Uint8Array(localSize + directorySize + 22);
  const view = new DataView(out.buffer);
  let at = 0;
  const header = (entry: Laid, central: boolean) => {
    view.setUint32(at, central ? SIG_CENTRAL : SIG_LOCAL, true);
    at += 4;
    if (central) {
      view.setUint16(at, 20, true);
      at += 2;
    }
    view.setUint16(at, 20, true);
    view.setUint16(at + 2, entry.flags, true);
    view.setUint16(at + 4, entry.method, true);
    view.setUint16(at + 6, when.time, true);
    view.setUint16(at + 8, when.date, true);
    view.setUint32(at + 10, entry.crc, true);
    view.setUint32(at + 14, entry.payload.length, true);
    view.setUint32(at + 18, entry.size, true);
    view.setUint16(at + 22, entry.name.length, true);
    view.setUint16(at + 24, 0, true);
    at += 26;
    if (central) {
      // comment length, disk, internal and external attributes stay 0
      view.setUint32(at + 10, entry.offset, true);
      at += 14;
    }
    out.set(entry.name, at);
    at += entry.name.length;
  };
  for (const entry of laid) {
    header(entry, false);
    out.set(entry.payload, at);
    at += entry.payload.length;
  }
  for (const entry of laid) header(entry, true);
  view.setUint32(at, SIG_END, true);
  view.setUint16(at + 8, laid.length, true);
  view.setUint16(at + 10, laid.length, true);
  view.setUint32(at + 12, directorySize, true);
  view.setUint32(at + 16, localSize, true);
  return out;
}
