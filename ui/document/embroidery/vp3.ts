// Husqvarna Viking / Pfaff VP3: a header with the design's notes and
// centre, then colour blocks, each with its own thread record and stitch
// bytes. Big-endian; coordinates in 1/1000 mm.
import { checkCount, ensureRange } from "../format/import-safety";
import { i16be, latin1, s8 } from "./bytes";
import { StitchPath } from "./path";
import { richTextToPlain } from "./rich-text";
import type { EmbroideryThread, ReadDesign } from "./types";
import { CMD, EMBROIDERY_LIMITS } from "./types";

const { maxRecords, maxColorChanges, coordinateWindow } = EMBROIDERY_LIMITS;

/**
 * Reads within a limit. A read past the limit clears `ok`, and from then on
 * every read yields 0 or nothing, so a header can be walked to its end and
 * judged once.
 */
class Cursor {
  ok = true;
  pos = 0;
  constructor(
    readonly bytes: Uint8Array,
    public limit: number,
  ) {}

  private take(n: number): number {
    if (!this.ok || this.pos + n > this.limit) {
      this.ok = false;
      return -1;
    }
    const at = this.pos;
    this.pos += n;
    return at;
  }
  skip(n: number): void {
    this.take(n);
  }
  u8(): number {
    const at = this.take(1);
    return at < 0 ? 0 : this.bytes[at];
  }
  u16(): number {
    const at = this.take(2);
    return at < 0 ? 0 : (this.bytes[at] << 8) | this.bytes[at + 1];
  }
  i32(): number {
    const at = this.take(4);
    const b = this.bytes;
    return at < 0 ? 0 : (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
  }
  /** A string: a 16-bit byte length and the bytes. */
  string(): Uint8Array {
    const length = this.u16();
    const at = this.take(length);
    return at < 0 ? new Uint8Array(0) : this.bytes.subarray(at, at + length);
  }
  /** Whether the next bytes are these, consuming them. */
  expect(...expected: number[]): boolean {
    const at = this.take(expected.length);
    return at >= 0 && expected.every((v, k) => this.bytes[at + k] === v);
  }
}

function utf16be(bytes: Uint8Array): string {
  const units: string[] = [];
  for (let i = 0; i + 1 < bytes.length; i += 2) units.push(String.fromCharCode((bytes[i] << 8) | bytes[i + 1]));
  return units.join("");
}

const utf8 = new TextDecoder("utf-8");

function readThread(c: Cursor): EmbroideryThread {
  const colours = c.u8();
  if (c.ok && colours !== 1)
    throw new Error("This VP3 colour block uses a thread colour transition that cannot be represented faithfully.");
  c.skip(1);
  const r = c.u8();
  const g = c.u8();
  const b = c.u8();
  c.skip(1 + 2 + 2);
  const [code, name, brand] = [c.string(), c.string(), c.string()].map((s) => utf8.decode(s));
  return { rgb: { r, g, b }, ...(code ? { code } : {}), ...(name ? { name } : {}), ...(brand ? { brand } : {}) };
}

/** The stitch bytes [from, end) of one block; answers where reading stopped. */
function readStitches(bytes: Uint8Array, from: number, end: number, path: StitchPath): number {
  let i = from;
  const stitch = (dx: number, dy: number) => {
    if (path.length >= maxRecords) throw new Error("The VP3 stitch path exceeds the safe record limit.");
    path.moveAndPush(dx, -dy, CMD.stitch);
  };
  while (end - i >= 2 && !path.stopped) {
    if (bytes[i] !== 0x80) {
      stitch(s8(bytes[i]), s8(bytes[i + 1]));
      i += 2;
      continue;
    }
    const c = bytes[i + 1];
    if (c === 0x01) {
      if (end - i < 8) break;
      if (bytes[i + 6] !== 0x80 || bytes[i + 7] !== 0x02)
        throw new Error("A VP3 long stitch has an unrecognised terminator.");
      stitch(i16be(bytes, i + 2), i16be(bytes, i + 4));
      i += 8;
    } else if (c === 0x03) {
      path.push(CMD.trim);
      i += 2;
    } else if (c === 0x02) {
      throw new Error("A VP3 long-stitch terminator has no preceding long stitch; the stitch path cannot be verified.");
    } else {
      break;
    }
  }
  return i;
}

export function readVp3(bytes: Uint8Array): ReadDesign {
  const path = new StitchPath();
  const n = bytes.length;
  const fail = (detail: string) => {
    path.truncated(detail);
    path.end();
    return path.design("VP3");
  };
  if (n < 8) return fail("The file is too short to hold a VP3 header.");
  if (latin1(bytes, 0, 6) !== "%vsm%\0") return fail("The file does not start with the VP3 signature.");

  const c = new Cursor(bytes, n);
  c.skip(6);
  c.string();
  c.skip(7);
  const notes = richTextToPlain(utf16be(c.string()));
  c.skip(32);
  const centreX = c.i32() / 100;
  const centreY = -c.i32() / 100;
  c.skip(27);
  c.string();
  c.skip(24);
  c.string();
  const declared = c.u16();
  if (!c.ok) return fail("The VP3 header ended before the colour blocks.");
  if (declared === 0) return fail("The file declares no colour blocks.");
  checkCount(declared, maxColorChanges, "VP3 colour-block count");

  const threads: EmbroideryThread[] = [];
  while (threads.length < declared && c.ok && c.pos < n && !path.stopped) {
    if (!c.expect(0x00, 0x05, 0x00))
      throw new Error("An unrecognised VP3 colour-block record prevents verification of the stitch path.");
    const length = c.i32();
    if (!c.ok || length === 0) break;
    ensureRange(bytes, c.pos, length, "VP3 colour block");
    const blockEnd = c.pos + length;
    c.limit = blockEnd;
    const startX = c.i32() / 100 + centreX;
    const startY = -c.i32() / 100 + centreY;
    const thread = readThread(c);
    c.skip(15);
    if (!c.ok) throw new Error("A VP3 thread record extends beyond its colour block.");
    if (!c.expect(0x0a, 0xf6, 0x00)) {
      if (!c.ok) throw new Error("A VP3 thread record extends beyond its colour block.");
      throw new Error("An unrecognised VP3 stitch-block record prevents verification of the stitch path.");
    }
    if (
      !Number.isFinite(startX) ||
      !Number.isFinite(startY) ||
      Math.abs(startX) > coordinateWindow ||
      Math.abs(startY) > coordinateWindow
    ) {
      throw new Error("A VP3 colour-block origin is outside the safe coordinate range.");
    }
    path.place(Math.round(startX) + 0, 0 - Math.round(startY));
    if (threads.length > 0 && !path.push(CMD.colorChange)) break;

    let at = readStitches(bytes, c.pos, blockEnd, path);
    if (path.stopped) break;
    if (blockEnd - at === 1 && bytes[at] === 0) {
      path.skip("VP3 block padding", at, blockEnd);
      at = blockEnd;
    }
    if (at !== blockEnd) throw new Error("A VP3 stitch record is incomplete or unrecognised.");
    threads.push(thread);
    c.pos = blockEnd;
    c.limit = n;
  }
  if (path.stopped) {
    path.end();
    return path.design("VP3");
  }
  if (threads.length < declared) throw new Error("The VP3 file ended before all its colour blocks were read.");
  path.skip("VP3 trailing section", c.pos, n);
  path.end();
  return path.design("VP3", threads, notes);
}
