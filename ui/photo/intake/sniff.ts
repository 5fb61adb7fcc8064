/**
 * Picture sizes read from file headers, without decoding. Each reader looks
 * at the fewest bytes that fix the size; a short or damaged header is no
 * answer, never an exception.
 */

export type PictureFormat = "png" | "jpeg" | "gif" | "bmp" | "webp" | "tiff" | "heif";

export interface PictureHeader {
  readonly format: PictureFormat;
  readonly width: number;
  readonly height: number;
}

type Reader = (b: Uint8Array, v: DataView) => PictureHeader | undefined;

const ascii = (b: Uint8Array, at: number, text: string): boolean => {
  for (let i = 0; i < text.length; i++) if (b[at + i] !== text.charCodeAt(i)) return false;
  return true;
};

const png: Reader = (b, v) => {
  if (b.length < 24 || b[0] !== 137 || !ascii(b, 1, "PNG") || !ascii(b, 12, "IHDR")) return undefined;
  return { format: "png", width: v.getUint32(16), height: v.getUint32(20) };
};

/** Markers without a length: TEM and the restart markers; SOI too, for files that repeat it. */
const standalone = (m: number): boolean => m === 0x01 || (m >= 0xd0 && m <= 0xd8);
/** Start-of-frame markers; C4 (Huffman tables), C8 (reserved) and CC (arithmetic tables) are not frames. */
const isFrame = (m: number): boolean => m >= 0xc0 && m <= 0xcf && m !== 0xc4 && m !== 0xc8 && m !== 0xcc;

const jpeg: Reader = (b, v) => {
  if (b[0] !== 0xff || b[1] !== 0xd8) return undefined;
  let i = 2;
  while (i < b.length) {
    if (b[i] !== 0xff) {
      i++;
      continue;
    }
    const marker = v.getUint8(i + 1);
    if (marker === 0xff) {
      i++;
      continue;
    }
    if (standalone(marker)) {
      i += 2;
      continue;
    }
    // End of image or start of scan before any frame: no size to be had.
    if (marker === 0xd9 || marker === 0xda) return undefined;
    const length = v.getUint16(i + 2);
    if (length < 2) return undefined;
    if (isFrame(marker)) return { format: "jpeg", height: v.getUint16(i + 5), width: v.getUint16(i + 7) };
    i += 2 + length;
  }
  return undefined;
};

const gif: Reader = (b, v) => {
  if (b.length < 10 || !(ascii(b, 0, "GIF87a") || ascii(b, 0, "GIF89a"))) return undefined;
  return { format: "gif", width: v.getUint16(6, true), height: v.getUint16(8, true) };
};

const bmp: Reader = (b, v) => {
  if (b.length < 26 || !ascii(b, 0, "BM")) return undefined;
  // The old 12-byte core header has 16-bit sizes; later headers signed
  // 32-bit ones, negative for pictures stored top-down.
  if (v.getUint32(14, true) === 12)
    return { format: "bmp", width: v.getUint16(18, true), height: v.getUint16(20, true) };
  return { format: "bmp", width: Math.abs(v.getInt32(18, true)), height: Math.abs(v.getInt32(22, true)) };
};

const webp: Reader = (b, v) => {
  if (b.length < 30 || !ascii(b, 0, "RIFF") || !ascii(b, 8, "WEBP")) return undefined;
  if (ascii(b, 12, "VP8 ")) {
    if (b[23] !== 0x9d || b[24] !== 0x01 || b[25] !== 0x2a) return undefined;
    return { format: "webp", width: v.getUint16(26, true) & 0x3fff, height: v.getUint16(28, true) & 0x3fff };
  }
  if (ascii(b, 12, "VP8L")) {
    if (b[20] !== 0x2f) return undefined;
    const width = 1 + (b[21] + (b[22] & 63) * 256);
    const height = 1 + ((b[22] >> 6) | (b[23] << 2) | ((b[24] & 15) << 10));
    return { format: "webp", width, height };
  }
  if (ascii(b, 12, "VP8X")) {
    const u24 = (at: number) => b[at] | (b[at + 1] << 8) | (b[at + 2] << 16);
    return { format: "webp", width: 1 + u24(24), height: 1 + u24(27) };
  }
  return undefined;
};

const tiff: Reader = (b, v) => {
  if (b.length < 8) return undefined;
  const little = ascii(b, 0, "II");
  if (!little && !ascii(b, 0, "MM")) return undefined;
  if (v.getUint16(2, little) !== 42) return undefined;
  const directory = v.getUint32(4, little);
  const entries = v.getUint16(directory, little);
  let width = 0;
  let height = 0;
  for (let e = 0; e < entries; e++) {
    const at = directory + 2 + e * 12;
    const tag = v.getUint16(at, little);
    const type = v.getUint16(at + 2, little);
    const value = type === 3 ? v.getUint16(at + 8, little) : type === 4 ? v.getUint32(at + 8, little) : 0;
    if (tag === 256) width = value;
    else if (tag === 257) height = value;
  }
  return width !== 0 && height !== 0 ? { format: "tiff", width, height } : undefined;
};

/** How far into a HEIF file the image-size boxes are looked for. */
const HEIF_SCAN_BYTES = 1_048_576;

const heif: Reader = (b, v) => {
  if (b.length < 12 || !ascii(b, 4, "ftyp")) return undefined;
  // A HEIF file holds an image-size box per picture (thumbnails, tiles, the
  // primary picture); the largest is the picture itself.
  let best: PictureHeader | undefined;
  const end = Math.min(b.length - 16, HEIF_SCAN_BYTES);
  for (let i = 8; i <= end; i++) {
    if (b[i] !== 0x69 || !ascii(b, i, "ispe")) continue;
    const width = v.getUint32(i + 8);
    const height = v.getUint32(i + 12);
    if (!best || width * height > best.width * best.height) best = { format: "heif", width, height };
  }
  return best;
};

const READERS: readonly Reader[] = [png, jpeg, gif, bmp, webp, tiff, heif];

/** The format and size a picture file states in its header, or undefined; never throws. */
export function sniffPicture(bytes: Uint8Array): PictureHeader | undefined {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  for (const read of READERS) {
    try {
      const answer = read(bytes, view);
      if (answer) return answer;
    } catch {
      // A header cut short reads past the end: no answer from this format.
    }
  }
  return undefined;
}
