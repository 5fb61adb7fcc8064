import { sniffPicture, type PictureHeader } from "./sniff";

/** Largest picture file taken in: 100 MB. */
export const MAX_PICTURE_FILE_BYTES = 104_857_600;
export const MAX_PICTURE_FILE_MB = 100;
/** Most pixels in one picture: 100 megapixels. */
export const MAX_PICTURE_PIXELS = 100_000_000;
export const MAX_PICTURE_MEGAPIXELS = 100;
/** Most pictures in one picture set. */
export const MAX_SET_PICTURES = 12;
/** Pixels of a whole set (32 megapixels), a new picture counted at its size fitted to SET_FIT_SIDE. */
export const MAX_SET_PIXELS = 32_000_000;
export const MAX_SET_MEGAPIXELS = 32;
export const SET_FIT_SIDE = 2000;
/** Default long sides of the decoded working and display copies. */
export const WORK_MAX_SIDE = 3000;
export const DISPLAY_MAX_SIDE = 1600;
/** A picture whose long side is above this is "big". */
export const BIG_PICTURE_SIDE = 4000;

export type PhotoDecodeErrorKind =
  | "tooBigFile"
  | "heic"
  | "unreadable"
  | "jpegCutShort"
  | "pngCutShort"
  | "tooManyPixels"
  | "tooManyPictures"
  | "setTooBig";

/** Why a picture cannot be taken in; `megapixels` only for "tooManyPixels". */
export class PhotoDecodeError extends Error {
  override readonly name = "PhotoDecodeError";

  constructor(
    readonly kind: PhotoDecodeErrorKind,
    readonly megapixels?: number,
  ) {
    super(
      megapixels === undefined ? `picture refused: ${kind}` : `picture refused: ${kind} (${megapixels} megapixels)`,
    );
  }
}

const PNG_SIGNATURE_BYTES = 8;

/**
 * Whether a PNG holds its image data to the end: a walk of its chunks from
 * the signature finds picture data (IDAT) and the end chunk (IEND), each
 * chunk wholly inside the file. A file cut after its header has neither,
 * and a decoder would show it as a blank picture of the header's size.
 */
export function hasPngData(bytes: Uint8Array): boolean {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let at = PNG_SIGNATURE_BYTES;
  let data = false;
  while (at + 12 <= bytes.length) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(bytes[at + 4]!, bytes[at + 5]!, bytes[at + 6]!, bytes[at + 7]!);
    // Length, type, data and checksum; a chunk that runs past the end is a file cut short.
    const next = at + 12 + length;
    if (next > bytes.length) return false;
    if (type === "IDAT") data = true;
    if (type === "IEND") return data;
    at = next;
  }
  return false;
}

/**
 * Whether a JPEG holds its image data to the end: a scan, and the end
 * marker after it. Browsers decode a cut-off JPEG without complaint and
 * paint the missing part blank, so it is refused before it gets there.
 * Inside the scan data 0xFF is always followed by 0 or a restart marker,
 * so an 0xFF 0xD9 after the first scan can only be the end.
 */
export function hasJpegEnd(bytes: Uint8Array): boolean {
  let at = 2;
  while (at + 4 <= bytes.length) {
    if (bytes[at] !== 0xff) return false;
    const marker = bytes[at + 1]!;
    if (marker === 0xff) at += 1;
    else if (marker === 0xda) break;
    else if (marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) at += 2;
    else at += 2 + ((bytes[at + 2]! << 8) | bytes[at + 3]!);
  }
  if (at + 4 > bytes.length) return false;
  for (let end = bytes.length - 2; end > at; end--) if (bytes[end] === 0xff && bytes[end + 1] === 0xd9) return true;
  return false;
}

/** A size fitted inside a long side: never enlarged, sides rounded and at least 1. */
export function fitInside(width: number, height: number, maxSide: number): { width: number; height: number } {
  const scale = Math.min(1, maxSide / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

export interface PictureSize {
  readonly width: number;
  readonly height: number;
}

/** Whether a picture of this size may join a set holding these pictures. */
export function checkPictureSet(
  pictures: readonly PictureSize[],
  width: number,
  height: number,
): "tooMany" | "setTooBig" | undefined {
  if (pictures.length >= MAX_SET_PICTURES) return "tooMany";
  const fitted = fitInside(width, height, SET_FIT_SIDE);
  const held = pictures.reduce((sum, p) => sum + p.width * p.height, 0);
  return held + fitted.width * fitted.height > MAX_SET_PIXELS ? "setTooBig" : undefined;
}

const HEIC_BRANDS = new Set(["heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs", "mif1", "msf1"]);

const text4 = (b: Uint8Array, at: number): string => String.fromCharCode(b[at], b[at + 1], b[at + 2], b[at + 3]);

/**
 * Whether a file is an HEIC/HEIF picture: by its brand when the header has
 * one (AVIF's own brands are not HEIC), else by its name.
 */
export function isHeicPicture(bytes: Uint8Array, name: string): boolean {
  if (bytes.length >= 12 && text4(bytes, 4) === "ftyp" && HEIC_BRANDS.has(text4(bytes, 8))) return true;
  return /\.hei[cf]$/i.test(name);
}

/**
 * The limits every picture passes before it is decoded: the file size, a
 * readable header, the pixel count and, for a picture joining a set, the
 * set's count and size. Answers the header; throws `PhotoDecodeError`.
 */
export function checkPicture(bytes: Uint8Array, name: string, set?: readonly PictureSize[]): PictureHeader {
  if (bytes.length > MAX_PICTURE_FILE_BYTES) throw new PhotoDecodeError("tooBigFile");
  const header = sniffPicture(bytes);
  if (!header) throw new PhotoDecodeError(isHeicPicture(bytes, name) ? "heic" : "unreadable");
  const pixels = header.width * header.height;
  if (pixels > MAX_PICTURE_PIXELS) throw new PhotoDecodeError("tooManyPixels", Math.round(pixels / 1_000_000));
  if (header.format === "jpeg" && !hasJpegEnd(bytes)) throw new PhotoDecodeError("jpegCutShort");
  if (header.format === "png" && !hasPngData(bytes)) throw new PhotoDecodeError("pngCutShort");
  if (set) {
    const problem = checkPictureSet(set, header.width, header.height);
    if (problem === "tooMany") throw new PhotoDecodeError("tooManyPictures");
    if (problem === "setTooBig") throw new PhotoDecodeError("setTooBig");
  }
  return header;
}
