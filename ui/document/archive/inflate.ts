import { checkCount } from "../format/import-safety";

const LENGTH_BASE = [
  3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258,
];
const LENGTH_EXTRA = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
const DIST_BASE = [
  1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145,
  8193, 12289, 16385, 24577,
];
const DIST_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13];
const CODE_LENGTH_ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

/**
 * A decoding table indexed by the next input bits: (symbol << 4) | code
 * length, 0 for no code. It has 1 << bits entries for codes of up to `bits`
 * bits, so its length says how many bits it reads: a plain typed array,
 * which the engine's optimised code needs no object shape to read. The
 * largest entry (symbol 287) takes 13 bits, so two bytes hold each: half
 * the memory of the up to 32768 entries filled for every block's codes.
 */
type CodeTable = Uint16Array;

const tableBits = (table: CodeTable) => 31 - Math.clz32(table.length);

function buildTable(lengths: ArrayLike<number>): CodeTable {
  const count = new Int32Array(16);
  let maxLength = 0;
  for (let i = 0; i < lengths.length; i++) {
    const len = lengths[i];
    if (!(len >= 0 && len <= 15)) throw new Error("Invalid compressed code length.");
    count[len]++;
    if (len > maxLength) maxLength = len;
  }
  count[0] = 0;
  let left = 1;
  const next = new Int32Array(16);
  for (let len = 1, code = 0; len <= 15; len++) {
    left = (left << 1) - count[len];
    if (left < 0) throw new Error("Invalid compressed code table.");
    code = (code + count[len - 1]) << 1;
    next[len] = code;
  }
  const bits = Math.max(1, maxLength);
  const entries = new Uint16Array(1 << bits);
  for (let symbol = 0; symbol < lengths.length; symbol++) {
    const len = lengths[symbol];
    if (len === 0) continue;
    let code = next[len]++;
    let reversed = 0;
    for (let k = 0; k < len; k++) {
      reversed = (reversed << 1) | (code & 1);
      code >>>= 1;
    }
    const entry = (symbol << 4) | len;
    for (let i = reversed; i < entries.length; i += 1 << len) entries[i] = entry;
  }
  return entries;
}

const FIXED_LITERALS = buildTable(Array.from({ length: 288 }, (_, i) => (i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8)));
const FIXED_DISTANCES = buildTable(new Array<number>(30).fill(5));

/**
 * Proves the exact expanded size of a raw deflate stream without producing
 * any output, so that a stream that would expand past `limit` is refused
 * before memory is committed. Walks the whole structure: a stream the codec
 * would reject, or one with trailing bytes, is refused here too.
 */
export function measureDeflate(data: Uint8Array, limit: number): number {
  return walkDeflate(data, limit, null);
}

/**
 * Inflates a raw deflate stream that must expand to exactly `size` bytes,
 * in one pass into a buffer of that size: the same walk and the same
 * refusals as `measureDeflate`, so a stream that would expand further is
 * refused at the byte where it would pass the end, before anything beyond
 * the declared size is written or allocated.
 */
export function inflateExact(data: Uint8Array, size: number): Uint8Array {
  const out = new Uint8Array(size);
  if (walkDeflate(data, size, out) !== size) {
    throw new Error("The compressed section expands to a different length than its header.");
  }
  return out;
}

const TOO_LONG = "The compressed section expands beyond its safe size limit.";

const INCOMPLETE = "The compressed section is incomplete.";

const EMPTY: Uint8Array = new Uint8Array(0);

/** The input of a deflate stream, read from its least significant bit up. */
class BitReader {
  data = EMPTY;
  size = 0;
  at = 0;
  buffer = 0;
  held = 0;

  /** Reads `data` from its first bit; an empty array lets the last stream go. */
  start(data: Uint8Array): void {
    this.data = data;
    this.size = data.length;
    this.at = 0;
    this.buffer = 0;
    this.held = 0;
  }

  bits(n: number): number {
    if (n === 0) return 0;
    while (this.held < n && this.at < this.size) {
      this.buffer |= this.data[this.at++] << this.held;
      this.held += 8;
    }
    if (this.held < n) throw new Error(INCOMPLETE);
    const value = this.buffer & ((1 << n) - 1);
    this.buffer >>>= n;
    this.held -= n;
    return value;
  }

  decode(table: CodeTable): number {
    const bits = tableBits(table);
    while (this.held < bits && this.at < this.size) {
      this.buffer |= this.data[this.at++] << this.held;
      this.held += 8;
    }
    const entry = table[this.buffer & ((1 << bits) - 1)];
    const len = entry & 15;
    if (entry === 0 || len > this.held) {
      if (this.held < bits) throw new Error(INCOMPLETE);
      throw new Error("Invalid compressed symbol.");
    }
    this.buffer >>>= len;
    this.held -= len;
    return entry >> 4;
  }
}

/**
 * The one reader of every stream: a walk runs to its end before the next
 * starts. Objects of a shape that no live object has any more may be
 * collected with that shape, and the engine then throws away the optimised
 * code that reads them; a reader made for each stream would leave the next
 * open to read its block headers unoptimised.
 */
const reader = new BitReader();

/**
 * Walks a raw deflate stream, counting its output and writing it into
 * `out` when given (which then holds at least `limit` bytes).
 */
function walkDeflate(data: Uint8Array, limit: number, out: Uint8Array | null): number {
  reader.start(data);
  try {
    return walkBlocks(reader, limit, out);
  } finally {
    reader.start(EMPTY);
  }
}

/** `walkDeflate` over the stream `input` has just started to read. */
function walkBlocks(input: BitReader, limit: number, out: Uint8Array | null): number {
  const { data, size } = input;
  let pos = 0;
  let final = 0;
  for (let block = 1; !final; block++) {
    checkCount(block, 65_536, "compressed block count");
    final = input.bits(1);
    const type = input.bits(2);
    if (type === 0) {
      // Whole bytes still held go back to the input before the stored block.
      let at = input.at - Math.floor(input.held / 8);
      input.buffer = 0;
      input.held = 0;
      if (at + 4 > size) throw new Error(INCOMPLETE);
      const len = data[at] | (data[at + 1] << 8);
      const nlen = data[at + 2] | (data[at + 3] << 8);
      at += 4;
      if ((len ^ nlen) !== 0xffff || len > size - at) throw new Error("Invalid stored compressed block.");
      if (pos + len > limit) throw new Error(TOO_LONG);
      if (out) out.set(data.subarray(at, at + len), pos);
      input.at = at + len;
      pos += len;
      continue;
    }
    if (type === 3) throw new Error("Invalid compressed block type.");
    const [literals, distances] = type === 2 ? readDynamicTables(input) : [FIXED_LITERALS, FIXED_DISTANCES];
    pos = inflateBlock(data, input.at, input.buffer, input.held, literals, distances, out, pos, limit);
    input.at = blockEndAt;
    input.buffer = blockEndBuffer;
    input.held = blockEndHeld;
  }
  const consumed = input.at - Math.floor(input.held / 8);
  if (consumed !== size) throw new Error("The compressed section contains trailing data.");
  return pos;
}

/**
 * The bit reader's state where the last block decoded by `inflateBlock`
 * ended. The block's loop holds that state in locals and leaves it here, in
 * plain variables, rather than in the reader's fields: the first block runs
 * long enough for its loop to be optimised before the block's end has ever
 * run, and a field store there that had never run would throw the optimised
 * loop away again at the end of every later block.
 */
let blockEndAt = 0;
let blockEndBuffer = 0;
let blockEndHeld = 0;

/**
 * The symbols of one compressed block, up to its end marker: the hot path
 * of every open. It takes the bit reader's state (`at`, `buffer`, `held`)
 * as plain numbers, holds it in locals with every read inline, and leaves
 * it in `blockEndAt`, `blockEndBuffer` and `blockEndHeld` at the block's
 * end. Every step it takes at the end of the input is one it takes all
 * along: optimised code meeting a step it has never seen run is thrown
 * away, and the next open would run this loop unoptimised again.
 */
function inflateBlock(
  data: Uint8Array,
  at: number,
  buffer: number,
  held: number,
  literals: CodeTable,
  distances: CodeTable,
  out: Uint8Array | null,
  pos: number,
  limit: number,
): number {
  const size = data.length;
  const literalBits = tableBits(literals);
  const literalMask = (1 << literalBits) - 1;
  const distanceBits = tableBits(distances);
  const distanceMask = (1 << distanceBits) - 1;
  const words = out && new DataView(out.buffer, out.byteOffset, out.length);
  for (;;) {
    if (held < 16) {
      // Two bytes while the input lasts: at most 31 bits are then held.
      if (at < size) {
        buffer |= data[at++] << held;
        held += 8;
      }
      if (at < size) {
        buffer |= data[at++] << held;
        held += 8;
      }
    }
    const entry = literals[buffer & literalMask];
    const len = entry & 15;
    if (entry === 0 || len > held) {
      if (held < literalBits) throw new Error(INCOMPLETE);
      throw new Error("Invalid compressed symbol.");
    }
    buffer >>>= len;
    held -= len;
    const symbol = entry >> 4;
    if (symbol < 256) {
      if (pos >= limit) throw new Error(TOO_LONG);
      if (out) out[pos] = symbol;
      pos++;
      continue;
    }
    if (symbol === 256) break;
    const li = symbol - 257;
    if (li >= 29) throw new Error("Invalid compressed length.");
    const lengthBits = LENGTH_EXTRA[li];
    while (held < lengthBits + distanceBits && at < size) {
      buffer |= data[at++] << held;
      held += 8;
    }
    if (held < lengthBits) throw new Error(INCOMPLETE);
    const length = LENGTH_BASE[li] + (buffer & ((1 << lengthBits) - 1));
    buffer >>>= lengthBits;
    held -= lengthBits;
    const distanceEntry = distances[buffer & distanceMask];
    const distanceLength = distanceEntry & 15;
    if (distanceEntry === 0 || distanceLength > held) {
      if (held < distanceBits) throw new Error(INCOMPLETE);
      throw new Error("Invalid compressed symbol.");
    }
    buffer >>>= distanceLength;
    held -= distanceLength;
    const di = distanceEntry >> 4;
    if (di >= 30) throw new Error("Invalid compressed distance.");
    const extra = DIST_EXTRA[di];
    while (held < extra && at < size) {
      buffer |= data[at++] << held;
      held += 8;
    }
    if (held < extra) throw new Error(INCOMPLETE);
    const distance = DIST_BASE[di] + (buffer & ((1 << extra) - 1));
    buffer >>>= extra;
    held -= extra;
    if (distance > pos) throw new Error("The compressed block refers to missing data.");
    if (pos + length > limit) throw new Error(TOO_LONG);
    if (!out) pos += length;
    else {
      // In order, as a match may overlap the bytes it copies: four at a time
      // where each four it reads lie wholly before the four it writes.
      let from = pos - distance;
      const end = pos + length;
      if (distance >= 4) {
        for (const end4 = end - 3; pos < end4; pos += 4, from += 4) words!.setInt32(pos, words!.getInt32(from));
      }
      while (pos < end) out[pos++] = out[from++];
    }
  }
  blockEndAt = at;
  blockEndBuffer = buffer;
  blockEndHeld = held;
  return pos;
}

function readDynamicTables(input: BitReader): [CodeTable, CodeTable] {
  const literalCount = input.bits(5) + 257;
  const distanceCount = input.bits(5) + 1;
  const codeLengthCount = input.bits(4) + 4;
  if (literalCount > 286) throw new Error("Invalid compressed literal table.");
  const codeLengths = new Uint8Array(19);
  for (let i = 0; i < codeLengthCount; i++) codeLengths[CODE_LENGTH_ORDER[i]] = input.bits(3);
  const codeLengthTable = buildTable(codeLengths);
  const total = literalCount + distanceCount;
  const lengths = new Uint8Array(total);
  for (let i = 0; i < total; ) {
    const symbol = input.decode(codeLengthTable);
    if (symbol < 16) {
      lengths[i++] = symbol;
      continue;
    }
    let value = 0;
    let repeat: number;
    if (symbol === 16) {
      if (i === 0) throw new Error("Invalid compressed repeat.");
      value = lengths[i - 1];
      repeat = 3 + input.bits(2);
    } else if (symbol === 17) repeat = 3 + input.bits(3);
    else repeat = 11 + input.bits(7);
    if (i + repeat > total) throw new Error("Invalid compressed repeat length.");
    lengths.fill(value, i, i + repeat);
    i += repeat;
  }
  if (lengths[256] === 0) throw new Error("The compressed block has no end marker.");
  return [buildTable(lengths.subarray(0, literalCount)), buildTable(lengths.subarray(literalCount))];
}
