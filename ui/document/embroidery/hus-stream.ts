// The decompressor of the three HUS/VIP streams: static-Huffman LZSS in
// blocks, each block with its own code-length code, character-and-length
// code and distance code, a character 510 that ends the stream and no
// window limit. It never throws: any damage ends the stream early, and the
// caller sees "not complete".

/** No stream decompresses to more than this many bytes. */
export const HUS_STREAM_MAX_BYTES = 8_388_608;

const END_OF_STREAM = 510;
const MAX_CODE_LENGTH = 16;

export interface HusStream {
  readonly bytes: Uint8Array;
  /** True when the expected length was reached without reading past the input. */
  readonly complete: boolean;
  /** The bits read, rounded up to whole bytes and capped at the input's length. */
  readonly consumedBytes: number;
}

/** Bits most significant first; past the end every bit is 0. */
class BitReader {
  pos = 0;
  readonly total: number;

  constructor(private readonly data: Uint8Array) {
    this.total = data.length * 8;
  }

  /** True once every bit of the input was read. */
  get exhausted(): boolean {
    return this.pos >= this.total;
  }

  /** True once a read went past the input. */
  get overread(): boolean {
    return this.pos > this.total;
  }

  /** The next 16 bits, not consumed. */
  peek16(): number {
    const d = this.data;
    const at = this.pos >>> 3;
    const window = ((d[at] ?? 0) << 16) | ((d[at + 1] ?? 0) << 8) | (d[at + 2] ?? 0);
    return (window >>> (8 - (this.pos & 7))) & 0xffff;
  }

  bits(n: number): number {
    if (n > 16) return this.bits(n - 16) * 65536 + this.bits(16);
    if (n === 0) return 0;
    const v = this.peek16() >>> (16 - n);
    this.pos += n;
    return v;
  }

  /** 3 bits; a 7 is followed by up to 13 single bits, each 1 adding one, ended by the first 0. */
  varLength(): number {
    let v = this.bits(3);
    if (v !== 7) return v;
    for (let k = 0; k < 13; k++) {
      if (this.bits(1) === 0) break;
      v++;
    }
    return v;
  }
}

/**
 * A canonical code, or a fixed value decoded without reading bits. Codes
 * are found by searching the (at most 16) length ranges rather than through
 * a table of 2^w slots: building costs the symbol count, so a stream that
 * puts a new 16-bit code in front of every byte cannot make the work
 * explode.
 */
interface Code {
  readonly fixed?: number;
  readonly w: number;
  /** Per used length, ascending: the length, its first slot, the slot after its last, its first index in `symbols`. */
  readonly ranges: readonly {
    readonly len: number;
    readonly start: number;
    readonly end: number;
    readonly first: number;
  }[];
  readonly symbols: Uint16Array;
}

const fixedCode = (value: number): Code => ({ fixed: value, w: 0, ranges: [], symbols: new Uint16Array(0) });

/** Builds the code of these lengths, or nothing when they do not make one. */
function buildCode(lengths: Uint8Array): Code | undefined {
  let w = 0;
  for (const len of lengths) {
    if (len > MAX_CODE_LENGTH) return undefined;
    if (len > w) w = len;
  }
  if (w === 0) return undefined;
  const size = 2 ** w;
  const symbols: number[] = [];
  const ranges: Code["ranges"][number][] = [];
  let next = 0;
  for (let len = 1; len <= w; len++) {
    const start = next;
    const first = symbols.length;
    for (let s = 0; s < lengths.length; s++) {
      if (lengths[s] !== len) continue;
      next += 2 ** (w - len);
      if (next > size) return undefined;
      symbols.push(s);
    }
    if (next > start) ranges.push({ len, start, end: next, first });
  }
  return { w, ranges, symbols: Uint16Array.from(symbols) };
}

/** The next symbol, or -1 when its slot has none. */
function decode(reader: BitReader, code: Code): number {
  if (code.fixed !== undefined) return code.fixed;
  const slot = reader.peek16() >>> (16 - code.w);
  for (const r of code.ranges) {
    if (slot < r.end) {
      reader.pos += r.len;
      return code.symbols[r.first + ((slot - r.start) >>> (code.w - r.len))];
    }
  }
  return -1;
}

/** A code: a count of `countBits`; 0 means a fixed value of as many bits, else `fill` sets the count's lengths (false: malformed). */
function readCode(reader: BitReader, countBits: number, fill: (lengths: Uint8Array) => boolean): Code | undefined {
  const count = reader.bits(countBits);
  if (count === 0) return fixedCode(reader.bits(countBits));
  const lengths = new Uint8Array(count);
  return fill(lengths) ? buildCode(lengths) : undefined;
}

/** The code-length code or the distance code: lengths as variable-length numbers (with the skip at position 3 when asked). */
function readLengthCode(reader: BitReader, withSkip: boolean): Code | undefined {
  return readCode(reader, 5, (lengths) => {
    let i = 0;
    while (i < lengths.length && !reader.exhausted) {
      lengths[i++] = reader.varLength();
      if (withSkip && i === 3) i += reader.bits(2);
    }
    return true;
  });
}

/** The character code: lengths decoded with the code-length code, with runs of zeros. */
function readCharacterCode(reader: BitReader, lengthCode: Code): Code | undefined {
  return readCode(reader, 9, (lengths) => {
    let i = 0;
    while (i < lengths.length && !reader.exhausted) {
      const v = decode(reader, lengthCode);
      if (v < 0) return false;
      if (v === 0) i += 1;
      else if (v === 1) i += 3 + reader.bits(4);
      else if (v === 2) i += 20 + reader.bits(9);
      else lengths[i++] = v - 2;
    }
    return true;
  });
}

interface Block {
  readonly elements: number;
  readonly characters: Code;
  readonly distances: Code;
}

function readBlock(reader: BitReader): Block | undefined {
  const elements = reader.bits(16);
  if (elements === 0) return undefined;
  const lengthCode = readLengthCode(reader, true);
  const characters = lengthCode && readCharacterCode(reader, lengthCode);
  const distances = characters && readLengthCode(reader, false);
  return distances && { elements, characters, distances };
}

/**
 * Decompresses one stream to at most `expectedLength` bytes (truncated to an
 * integer and clamped to 0..8,388,608). The output is allocated once at that
 * length and matches are copied in place, overlapping their own output.
 */
export function decompressHusStream(input: Uint8Array, expectedLength: number): HusStream {
  const expected = Math.min(HUS_STREAM_MAX_BYTES, Math.max(0, Math.trunc(expectedLength) || 0));
  if (expected === 0 || input.length === 0) return { bytes: new Uint8Array(0), complete: false, consumedBytes: 0 };
  const out = new Uint8Array(expected);
  const reader = new BitReader(input);
  let produced = 0;
  let left = 0;
  let block: Block | undefined;
  while (produced < expected && !reader.exhausted) {
    if (left === 0) {
      block = readBlock(reader);
      if (!block) break;
      left = block.elements;
    }
    left--;
    if (reader.overread) break;
    const c = decode(reader, block!.characters);
    if (c < 0 || c > END_OF_STREAM || reader.overread) break;
    if (c === END_OF_STREAM) break;
    if (c < 256) {
      out[produced++] = c;
      continue;
    }
    const length = c - 253;
    if (length > expected - produced) break;
    const u = decode(reader, block!.distances);
    if (u < 0) break;
    const distance = u === 0 ? 1 : 2 ** (u - 1) + reader.bits(u - 1) + 1;
    if (reader.overread || distance > produced) break;
    for (let k = 0; k < length; k++, produced++) out[produced] = out[produced - distance];
  }
  return {
    bytes: produced === expected ? out : out.slice(0, produced),
    complete: produced === expected && !reader.overread,
    consumedBytes: Math.min(input.length, Math.ceil(reader.pos / 8)),
  };
}
