import { crc32 } from "../../document";
import { filterRows } from "./filter";
import { zlibStored } from "./zlib";

/** A picture: straight-alpha RGBA bytes, rows top to bottom. */
export interface RgbaPicture {
  readonly width: number;
  readonly height: number;
  readonly data: Uint8Array | Uint8ClampedArray;
}

/** Bytes to zlib-wrapped deflate bytes, such as the web view's "deflate" compression stream. */
export type PngDeflater = (data: Uint8Array) => Promise<Uint8Array>;

export interface PngOptions {
  readonly deflate?: PngDeflater;
}

const SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10];
/** Image sides and chunk lengths are 31-bit numbers. */
const MAX_LENGTH = 0x7fffffff;

/** One chunk: length, type letters, data, and the CRC-32 of type and data. */
function chunk(type: string, data: Uint8Array): Uint8Array {
  const out = new Uint8Array(12 + data.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, data.length);
  for (let i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
  out.set(data, 8);
  view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
  return out;
}

function checkPicture({ width, height, data }: RgbaPicture): void {
  const side = (v: number) => Number.isInteger(v) && v >= 1 && v <= MAX_LENGTH;
  if (!side(width) || !side(height))
    throw new RangeError(`png: a picture of ${width} × ${height} pixels cannot be written`);
  if (data.length !== width * height * 4) {
    throw new RangeError(`png: ${data.length} bytes do not make a ${width} × ${height} RGBA picture`);
  }
}

function isOpaque(data: RgbaPicture["data"]): boolean {
  for (let i = 3; i < data.length; i += 4) if (data[i] !== 255) return false;
  return true;
}

/**
 * The complete PNG file of a picture: RGB (colour type 2) when every pixel is
 * opaque, else RGBA (6), 8 bits per channel, each row with its best filter,
 * all image data in one IDAT chunk. Without a deflater the data is stored
 * uncompressed in a valid zlib stream.
 */
export async function encodePng(picture: RgbaPicture, options: PngOptions = {}): Promise<Uint8Array> {
  checkPicture(picture);
  const { width, height, data } = picture;
  const opaque = isOpaque(data);
  const bpp = opaque ? 3 : 4;
  const filtered = filterRows(height, width * bpp, bpp, (y, into) => {
    const start = y * width * 4;
    if (!opaque) {
      into.set(data.subarray(start, start + width * 4));
      return;
    }
    for (let x = 0, i = start, o = 0; x < width; x++, i += 4, o += 3) {
      into[o] = data[i];
      into[o + 1] = data[i + 1];
      into[o + 2] = data[i + 2];
    }
  });
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  header[8] = 8;
  header[9] = opaque ? 2 : 6;
  const zlib = options.deflate ? await options.deflate(filtered) : zlibStored(filtered);
  if (zlib.length > MAX_LENGTH) throw new RangeError(`png: ${zlib.length} bytes of image data do not fit one chunk`);
  const parts = [
    Uint8Array.from(SIGNATURE),
    chunk("IHDR", header),
    chunk("IDAT", zlib),
    chunk("IEND", new Uint8Array(0)),
  ];
  const file = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    file.set(p, at);
    at += p.length;
  }
  return file;
}
