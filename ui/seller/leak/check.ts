// The leak check: a file from anywhere (a PDF, a scan, a screenshot) read
// for the buyer mark and looked up in the copies log. Files come from
// strangers, so every size is bounded before anything is decoded.
import type { BuyerCopyLogEntry } from "../buyers/log";
import { readPictureGrid, toGrayPicture } from "../grid-mark/index";
import { byteText, makeInflater } from "./pdf-streams";
import { combineBuyerMarkFindings, readBuyerMark, type BuyerMarkReading } from "./read-mark";

/** The largest file checked: the PDF tab's limit. */
export const MAX_CHECK_FILE = 256 * 1024 * 1024;
const MAX_STREAM_OUTPUT = 32 * 1024 * 1024;
const MAX_INFLATED = 256 * 1024 * 1024;
/** Pictures with more pixels are not decoded at all. */
export const MAX_CHECK_PIXELS = 100_000_000;
/** The longer side the grid decoder sees. */
const CHECK_SIDE = 4200;

export interface CheckedCopy extends BuyerMarkReading {
  readonly source: "pdf" | "picture";
  readonly logged: BuyerCopyLogEntry | null;
}

export interface RgbaPicture {
  readonly width: number;
  readonly height: number;
  readonly data: Uint8Array | Uint8ClampedArray;
}

/** Turns a picture file into pixels no larger than the given sides; null when it does not decode. */
export type PictureDecoder = (
  bytes: Uint8Array,
  fit: (width: number, height: number) => { width: number; height: number },
) => Promise<RgbaPicture | null>;

const u16be = (b: Uint8Array, i: number) => (b[i] << 8) | b[i + 1];
const u16le = (b: Uint8Array, i: number) => b[i] | (b[i + 1] << 8);
const u32be = (b: Uint8Array, i: number) => u16be(b, i) * 65536 + u16be(b, i + 2);
const u24le = (b: Uint8Array, i: number) => b[i] | (b[i + 1] << 8) | (b[i + 2] << 16);
const i32le = (b: Uint8Array, i: number) => b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (b[i + 3] << 24);

/** A picture file's sides read from its header (PNG, JPEG, WebP, BMP, GIF); null for anything else. */
export function pictureSize(b: Uint8Array): { width: number; height: number } | null {
  const text = byteText(b.subarray(0, 16));
  if (text.startsWith("\x89PNG\r\n\x1a\n") && b.length >= 24) return { width: u32be(b, 16), height: u32be(b, 20) };
  if (text.startsWith("GIF8") && b.length >= 10) return { width: u16le(b, 6), height: u16le(b, 8) };
  if (text.startsWith("BM") && b.length >= 26) return { width: Math.abs(i32le(b, 18)), height: Math.abs(i32le(b, 22)) };
  if (text.startsWith("RIFF") && text.slice(8, 12) === "WEBP" && b.length >= 30) {
    const chunk = text.slice(12, 16);
    if (chunk === "VP8X") return { width: u24le(b, 24) + 1, height: u24le(b, 27) + 1 };
    if (chunk === "VP8L") {
      const bits = b[21] | (b[22] << 8) | (b[23] << 16) | (b[24] << 24);
      return { width: (bits & 0x3fff) + 1, height: ((bits >>> 14) & 0x3fff) + 1 };
    }
    if (chunk === "VP8 ") return { width: u16le(b, 26) & 0x3fff, height: u16le(b, 28) & 0x3fff };
    return null;
  }
  if (b[0] === 0xff && b[1] === 0xd8) {
    // Walk the markers to the first start-of-frame.
    let i = 2;
    while (i + 9 < b.length) {
      if (b[i] !== 0xff) return null;
      const marker = b[i + 1];
      if (marker === 0xff) {
        i++;
        continue;
      }
      const isFrame = marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
      if (isFrame) return { width: u16be(b, i + 7), height: u16be(b, i + 5) };
      i += 2 + u16be(b, i + 2);
    }
  }
  return null;
}

/** Sides scaled so the longer is at most 4,200 pixels, each at least 1. */
export function checkSides(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, CHECK_SIDE / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** The web view's picture decoder, drawing onto an offscreen canvas at the checked size. */
export const webPictureDecoder: PictureDecoder = async (bytes, fit) => {
  if (typeof createImageBitmap === "undefined" || typeof OffscreenCanvas === "undefined") return null;
  let bitmap: ImageBitmap;
  try {
    bitmap = await createImageBitmap(new Blob([bytes as BlobPart]));
  } catch {
    return null;
  }
  try {
    const { width, height } = fit(bitmap.width, bitmap.height);
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext("2d");
    if (!context) return null;
    context.drawImage(bitmap, 0, 0, width, height);
    return { width, height, data: context.getImageData(0, 0, width, height).data };
  } finally {
    bitmap.close();
  }
};

/** The picture's pixels at the checked size, or null when it is too large, unknown or does not decode. */
export async function loadCheckPicture(
  bytes: Uint8Array,
  decode: PictureDecoder = webPictureDecoder,
): Promise<RgbaPicture | null> {
  const size = pictureSize(bytes);
  if (!size || size.width < 1 || size.height < 1 || size.width * size.height > MAX_CHECK_PIXELS) return null;
  return decode(bytes, checkSides);
}

export interface CheckOptions {
  readonly decodePicture?: PictureDecoder;
}

/** The answer for a file that could not be read (or checked) at all. */
export const unreadableCheck = (source: CheckedCopy["source"]): CheckedCopy => ({
  ...combineBuyerMarkFindings([]),
  status: "unreadable",
  source,
  logged: null,
});

/** A PDF file names itself in its first 1,024 bytes. */
export const isPdfFile = (bytes: Uint8Array): boolean => byteText(bytes.subarray(0, 1024)).includes("%PDF-");

/** Reads the file as a PDF or a picture and finds its copy in the log. */
export async function checkLeakedCopy(
  bytes: Uint8Array,
  log: readonly BuyerCopyLogEntry[],
  options: CheckOptions = {},
): Promise<CheckedCopy> {
  const isPdf = isPdfFile(bytes);
  const withLog = (reading: BuyerMarkReading, source: CheckedCopy["source"]): CheckedCopy => ({
    ...reading,
    source,
    logged: (reading.copyId && log.find((e) => e.copyId === reading.copyId)) || null,
  });
  if (bytes.length > MAX_CHECK_FILE) return unreadableCheck(isPdf ? "pdf" : "picture");
  if (isPdf) {
    const inflate = makeInflater({ perStream: MAX_STREAM_OUTPUT, budget: { left: MAX_INFLATED } });
    return withLog(await readBuyerMark(bytes, inflate), "pdf");
  }
  const picture = await loadCheckPicture(bytes, options.decodePicture);
  if (!picture) return unreadableCheck("picture");
  const grid = readPictureGrid([toGrayPicture(picture.data, picture.width, picture.height)]);
  return withLog(
    combineBuyerMarkFindings(grid ? [{ carrier: "grid", mark: null, copyId: grid.copyId }] : [], grid ?? null),
    "picture",
  );
}
