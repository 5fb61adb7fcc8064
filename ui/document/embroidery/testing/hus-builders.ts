// HUS and VIP files made in code: a bit writer for hand-made streams, a
// compressor that writes what the stream decoder reads, and the container.
import { Bytes } from "./builders";

/** Bits most significant first, padded with zero bits to whole bytes. */
export class BitWriter {
  private readonly bitsOut: number[] = [];
  put(value: number, count: number): this {
    for (let k = count - 1; k >= 0; k--) this.bitsOut.push(Math.floor(value / 2 ** k) & 1);
    return this;
  }
  /** A variable-length number: 3 bits, and past 6 a run of ones ended by a zero. */
  varLength(v: number): this {
    if (v < 7) return this.put(v, 3);
    this.put(7, 3);
    for (let k = 7; k < v; k++) this.put(1, 1);
    return v - 7 < 13 ? this.put(0, 1) : this;
  }
  get bitLength(): number {
    return this.bitsOut.length;
  }
  build(): Uint8Array {
    const out = new Uint8Array(Math.ceil(this.bitsOut.length / 8));
    this.bitsOut.forEach((b, i) => (out[i >> 3] |= b << (7 - (i & 7))));
    return out;
  }
}

/** A literal byte, a match (length 3..256, distance ≥ 1) or the end mark. */
export type Token = { readonly literal: number } | { readonly length: number; readonly distance: number } | "end";

/** The distance code symbol of a distance and its extra bits. */
function distanceCode(distance: number): { u: number; extra: number } {
  const d = distance - 1;
  if (d === 0) return { u: 0, extra: 0 };
  const u = Math.floor(Math.log2(d)) + 1;
  return { u, extra: d - 2 ** (u - 1) };
}

/**
 * One block whose codes are the plainest the decoder accepts: a code-length
 * code of 12 symbols where only 11 has a code (one bit), so every character
 * has length 9 and character c is written as c in 9 bits; distance symbols
 * 0..30 have length 5. The skip at position 3 is used.
 */
export function writeBlock(w: BitWriter, tokens: readonly Token[]): void {
  w.put(tokens.length, 16);
  // Code-length code: 12 lengths, positions 0..2 zero, skip 3, 6..10 zero, 11 of length 1.
  w.put(12, 5);
  w.varLength(0).varLength(0).varLength(0).put(3, 2);
  for (let i = 6; i < 11; i++) w.varLength(0);
  w.varLength(1);
  // Character code: 511 positions, each the code-length symbol 11 (one 0 bit), so length 9.
  w.put(511, 9);
  for (let i = 0; i < 511; i++) w.put(0, 1);
  // Distance code: 31 lengths of 5.
  w.put(31, 5);
  for (let i = 0; i < 31; i++) w.varLength(5);
  for (const t of tokens) {
    if (t === "end") w.put(510, 9);
    else if ("literal" in t) w.put(t.literal, 9);
    else {
      const { u, extra } = distanceCode(t.distance);
      w.put(t.length + 253, 9).put(u, 5);
      if (u > 1) w.put(extra, u - 1);
    }
  }
}

/** Greedy LZ77 over the whole input (no window limit, short search), in blocks of at most 65,535 tokens. */
export function lzTokens(data: ArrayLike<number>): Token[] {
  const tokens: Token[] = [];
  let i = 0;
  while (i < data.length) {
    let best = 0;
    let bestDistance = 0;
    for (let from = Math.max(0, i - 512); from < i; from++) {
      let len = 0;
      while (len < 256 && i + len < data.length && data[from + len] === data[i + len]) len++;
      if (len > best) {
        best = len;
        bestDistance = i - from;
        if (best === 256) break;
      }
    }
    if (best >= 3) {
      tokens.push({ length: best, distance: bestDistance });
      i += best;
    } else {
      tokens.push({ literal: data[i++] });
    }
  }
  return tokens;
}

/** Compresses `data` as the HUS streams are: LZ tokens in blocks, optionally closed by the end mark. */
export function compressHusStream(data: ArrayLike<number>, options: { endMark?: boolean } = {}): Uint8Array {
  const tokens: Token[] = lzTokens(data);
  if (options.endMark) tokens.push("end");
  const w = new BitWriter();
  for (let at = 0; at < tokens.length; at += 65_535) writeBlock(w, tokens.slice(at, at + 65_535));
  return w.build();
}

export type HusCommand = "stitch" | "jump" | "colorChange" | "trim" | "end" | number;

const COMMAND_BYTES: Record<Exclude<HusCommand, number>, number> = {
  stitch: 0x80,
  jump: 0x81,
  colorChange: 0x84,
  trim: 0x88,
  end: 0x90,
};

export interface HusOptions {
  readonly format?: "HUS" | "VIP";
  /** [command, dx, dy] per record. */
  readonly records: readonly (readonly [HusCommand, number, number])[];
  /** Colour-list positions (HUS); the header's colour count follows them unless set. */
  readonly colors?: readonly number[];
  readonly colorCount?: number;
  readonly recordCount?: number;
  /** Bytes between the colour list (or offset 42) and the command stream. */
  readonly extension?: number;
  /** Replaces a compressed stream. */
  readonly streams?: { readonly commands?: Uint8Array; readonly x?: Uint8Array; readonly y?: Uint8Array };
  /** Bytes after each compressed stream. */
  readonly trailing?: number;
}

export function husFile(o: HusOptions): Uint8Array {
  const colors = o.colors ?? [];
  const commands = o.records.map(([c]) => (typeof c === "number" ? c : COMMAND_BYTES[c]));
  const pad = new Array<number>(o.trailing ?? 0).fill(0xee);
  const streams = [
    o.streams?.commands ?? compressHusStream(commands),
    o.streams?.x ?? compressHusStream(o.records.map(([, dx]) => dx & 255)),
    o.streams?.y ?? compressHusStream(o.records.map(([, , dy]) => dy & 255)),
  ].map((s) => [...s, ...pad]);
  const commandsAt = 42 + (o.format === "VIP" ? 0 : 2 * colors.length) + (o.extension ?? 0);
  const xAt = commandsAt + streams[0].length;
  const yAt = xAt + streams[1].length;
  const b = new Bytes()
    .u32le(o.format === "VIP" ? 0x0190fc5d : 0x00c8fc5d)
    .u32le(o.recordCount ?? o.records.length)
    .u32le(o.colorCount ?? colors.length)
    .zeros(8)
    .u32le(commandsAt)
    .u32le(xAt)
    .u32le(yAt)
    .zeros(10);
  if (o.format !== "VIP") for (const c of colors) b.u16le(c);
  return b
    .zeros(o.extension ?? 0)
    .bytes(streams[0])
    .bytes(streams[1])
    .bytes(streams[2])
    .build();
}
