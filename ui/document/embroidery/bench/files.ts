// Designs of about two million stitches in each format, written straight
// into byte arrays: a zigzag fill in blocks of one colour each.
import { dstRecord } from "../testing/builders";
import { compressHusStream } from "../testing/hus-builders";

export const STITCHES = 1_998_000;
const BLOCKS = 4;
const perBlock = STITCHES / BLOCKS;

/** The move of stitch k: rows of 40 across, a thousand rows up, then a thousand down, so the design stays small. */
function move(k: number): [number, number] {
  const row = Math.floor(k / 40);
  if (k % 40 === 39) return [0, Math.floor(row / 1000) % 2 === 0 ? 3 : -3];
  return [row % 2 === 0 ? 4 : -4, 0];
}

class Writer {
  readonly bytes: Uint8Array;
  at = 0;
  constructor(size: number) {
    this.bytes = new Uint8Array(size);
  }
  u8(...v: number[]): void {
    for (const b of v) this.bytes[this.at++] = b & 255;
  }
  u32le(v: number): void {
    this.u8(v, v >> 8, v >> 16, v >>> 24);
  }
  u32be(v: number): void {
    this.u8(v >>> 24, v >> 16, v >> 8, v);
  }
}

export function bigDst(): Uint8Array {
  const w = new Writer(512 + 3 * (STITCHES + BLOCKS));
  const header = `LA:bench\rST:${STITCHES + BLOCKS}\rCO:${BLOCKS - 1}\r\x1a`;
  for (let i = 0; i < 512; i++) w.u8(i < header.length ? header.charCodeAt(i) : 0x20);
  const records = new Map<string, [number, number, number]>();
  for (let k = 0; k < STITCHES; k++) {
    if (k > 0 && k % perBlock === 0) w.u8(...dstRecord(0, 0, "colorChange"));
    const [dx, dy] = move(k);
    const key = `${dx},${dy}`;
    let r = records.get(key);
    if (!r) records.set(key, (r = dstRecord(dx, dy)));
    w.u8(...r);
  }
  w.u8(...dstRecord(0, 0, "end"));
  return w.bytes;
}

/** Two-byte stitches with a colour change between blocks: EXP's and JEF's shared layout. */
function twoByteStitches(w: Writer, colorChange: number[]): void {
  for (let k = 0; k < STITCHES; k++) {
    if (k > 0 && k % perBlock === 0) w.u8(...colorChange);
    const [dx, dy] = move(k);
    w.u8(dx, dy);
  }
}

export function bigExp(): Uint8Array {
  const w = new Writer(2 * STITCHES + 4 * (BLOCKS - 1));
  twoByteStitches(w, [0x80, 0x01, 0, 0]);
  return w.bytes;
}

export function bigJef(): Uint8Array {
  const stitchAt = 116 + 4 * BLOCKS;
  const w = new Writer(stitchAt + 2 * STITCHES + 4 * (BLOCKS - 1) + 2);
  w.u32le(stitchAt);
  w.at = 24;
  w.u32le(BLOCKS);
  w.at = 116;
  for (let b = 0; b < BLOCKS; b++) w.u32le(b + 1);
  twoByteStitches(w, [0x80, 0x01, 0, 0]);
  w.u8(0x80, 0x10);
  return w.bytes;
}

export function bigPes(): Uint8Array {
  const pec = 8;
  const stitchBytes = 2 * STITCHES + 3 * (BLOCKS - 1) + 2;
  const w = new Writer(pec + 528 + stitchBytes);
  w.u8(..."#PEC0001".split("").map((c) => c.charCodeAt(0)));
  w.at = pec + 48;
  w.u8(BLOCKS - 1);
  for (let b = 0; b < BLOCKS; b++) w.u8(b + 1);
  w.at = pec + 514;
  const length = 16 + stitchBytes;
  w.u8(length, length >> 8, length >> 16);
  w.at = pec + 528;
  for (let k = 0; k < STITCHES; k++) {
    if (k > 0 && k % perBlock === 0) w.u8(0xfe, 0xb0, 0x02);
    const [dx, dy] = move(k);
    w.u8(dx & 127, -dy & 127);
  }
  w.u8(0xff, 0x00);
  return w.bytes;
}

export function bigVp3(): Uint8Array {
  // Header: signature, producer string, 7, notes string, 32, centre, 27, two strings with 24 between, count.
  const headerBytes = 6 + 2 + 7 + 2 + 32 + 8 + 27 + 2 + 24 + 2 + 2;
  const threadBytes = 8 + 10 + 6 + 15 + 3;
  const blockBytes = 7 + threadBytes + 2 * perBlock;
  const w = new Writer(headerBytes + BLOCKS * blockBytes);
  w.u8(0x25, 0x76, 0x73, 0x6d, 0x25, 0);
  w.at = headerBytes - 2;
  w.u8(0, BLOCKS);
  for (let b = 0; b < BLOCKS; b++) {
    w.u8(0x00, 0x05, 0x00);
    w.u32be(blockBytes - 7);
    w.u32be(0);
    w.u32be(b * 1000);
    w.u8(1, 0, 40 * b, 80, 120, 0, 0, 0, 0, 0);
    w.at += 6 + 15;
    w.u8(0x0a, 0xf6, 0x00);
    for (let k = b * perBlock; k < (b + 1) * perBlock; k++) {
      const [dx, dy] = move(k);
      w.u8(dx, -dy);
    }
  }
  return w.bytes;
}

/** HUS: the three streams compressed, a colour change between blocks. */
export function bigHus(): Uint8Array {
  const records = STITCHES + BLOCKS;
  const commands = new Uint8Array(records);
  const xs = new Uint8Array(records);
  const ys = new Uint8Array(records);
  let e = 0;
  for (let k = 0; k < STITCHES; k++) {
    if (k > 0 && k % perBlock === 0) commands[e++] = 0x84;
    const [dx, dy] = move(k);
    commands[e] = 0x80;
    xs[e] = dx & 255;
    ys[e++] = dy & 255;
  }
  commands[e] = 0x90;
  const streams = [commands, xs, ys].map((s) => compressHusStream(s));
  const commandsAt = 42 + 2 * BLOCKS;
  const w = new Writer(commandsAt + streams.reduce((n, s) => n + s.length, 0));
  w.u8(0x5d, 0xfc, 0xc8, 0x00);
  w.u32le(records);
  w.u32le(BLOCKS);
  w.at = 20;
  w.u32le(commandsAt);
  w.u32le(commandsAt + streams[0].length);
  w.u32le(commandsAt + streams[0].length + streams[1].length);
  w.at = 42;
  for (let b = 0; b < BLOCKS; b++) w.u8(b + 1, 0);
  for (const s of streams) {
    w.bytes.set(s, w.at);
    w.at += s.length;
  }
  return w.bytes;
}
