import { CoreError } from "../../document";
import { penaltyOf } from "./penalty";
import { reedSolomonRemainder } from "./reed-solomon";
import { applyMask, drawFormatBits, functionPatterns, placeCodewords, type QrSymbol } from "./symbol";
import { blockLayout, countBits, MAX_VERSION, MIN_VERSION, type BlockLayout, type QrLevel } from "./tables";

/** A QR symbol's modules, [row][column], true for dark, without a quiet zone. */
export type QrMatrix = boolean[][];

function fits(bytes: number, version: number, level: QrLevel): boolean {
  return 4 + countBits(version) + 8 * bytes <= 8 * blockLayout(version, level).dataCodewords;
}

function chooseVersion(bytes: number, level: QrLevel): number {
  for (let v = MIN_VERSION; v <= MAX_VERSION; v++) if (fits(bytes, v, level)) return v;
  throw new CoreError("LIMIT_EXCEEDED", "qr: text too long for a version 1–10 code", { bytes, level });
}

/** Byte mode, count, bytes, terminator, byte alignment and the 0xEC 0x11 pad bytes. */
function dataCodewords(bytes: Uint8Array, version: number, capacity: number): Uint8Array {
  const out = new Uint8Array(capacity);
  let bit = 0;
  const put = (value: number, length: number) => {
    for (let i = length - 1; i >= 0; i--, bit++) if ((value >>> i) & 1) out[bit >>> 3] |= 0x80 >>> (bit & 7);
  };
  put(0b0100, 4);
  put(bytes.length, countBits(version));
  for (const b of bytes) put(b, 8);
  bit += Math.min(4, capacity * 8 - bit);
  bit = (bit + 7) & ~7;
  for (let pad = 0xec; bit < capacity * 8; pad ^= 0xec ^ 0x11) put(pad, 8);
  return out;
}

/** Splits the data into blocks (short ones first), adds each block's error correction and interleaves. */
function interleave(data: Uint8Array, layout: BlockLayout): Uint8Array {
  const { blocks, ecPerBlock, dataCodewords: total } = layout;
  const shortLength = Math.floor(total / blocks);
  const longBlocks = total % blocks;
  const dataBlocks: Uint8Array[] = [];
  const ecBlocks: Uint8Array[] = [];
  for (let b = 0, at = 0; b < blocks; b++) {
    const length = shortLength + (b >= blocks - longBlocks ? 1 : 0);
    const block = data.subarray(at, at + length);
    at += length;
    dataBlocks.push(block);
    ecBlocks.push(reedSolomonRemainder(block, ecPerBlock));
  }
  const out = new Uint8Array(total + blocks * ecPerBlock);
  let n = 0;
  for (let col = 0; col <= shortLength; col++)
    for (const block of dataBlocks) if (col < block.length) out[n++] = block[col];
  for (let col = 0; col < ecPerBlock; col++) for (const block of ecBlocks) out[n++] = block[col];
  return out;
}

function unmaskedSymbol(text: string, level: QrLevel): QrSymbol {
  const bytes = new TextEncoder().encode(text);
  const version = chooseVersion(bytes.length, level);
  const layout = blockLayout(version, level);
  const symbol = functionPatterns(version);
  placeCodewords(symbol, interleave(dataCodewords(bytes, version, layout.dataCodewords), layout));
  return symbol;
}

function toMatrix(s: QrSymbol): QrMatrix {
  return Array.from({ length: s.size }, (_, r) =>
    Array.from(s.dark.subarray(r * s.size, (r + 1) * s.size), (v) => v === 1),
  );
}

/**
 * The module matrix of `text` (as UTF-8, byte mode) in the smallest version
 * from 1 to 10 that holds it at `level`, with the mask of lowest penalty (the
 * lower number on ties). Throws `LIMIT_EXCEEDED` when version 10 is too small.
 */
export function encodeQrCode(text: string, level: QrLevel = "M"): QrMatrix {
  const symbol = unmaskedSymbol(text, level);
  let best = 0;
  let bestPenalty = Infinity;
  for (let mask = 0; mask < 8; mask++) {
    applyMask(symbol, mask);
    drawFormatBits(symbol, level, mask);
    const penalty = penaltyOf(symbol.dark, symbol.size, symbol.size);
    if (penalty < bestPenalty) [best, bestPenalty] = [mask, penalty];
    applyMask(symbol, mask);
  }
  applyMask(symbol, best);
  drawFormatBits(symbol, level, best);
  return toMatrix(symbol);
}

/** The same symbol with the given mask (0 to 7) instead of the chosen one. */
export function encodeQrCodeWithMask(text: string, level: QrLevel, mask: number): QrMatrix {
  if (!Number.isInteger(mask) || mask < 0 || mask > 7)
    throw new CoreError("INVALID_ARGUMENT", `qr: no mask ${mask}`, { mask });
  const symbol = unmaskedSymbol(text, level);
  applyMask(symbol, mask);
  drawFormatBits(symbol, level, mask);
  return toMatrix(symbol);
}
