// The leak check: a file from anywhere (a PDF, a scan, a screenshot) read
// for the buyer mark and looked up in the copies log. Files come from
// strangers, so every size is bounded before anything is decoded.
import type { BuyerCopyLogEntry } from "../buyers/log";
import { readPictureGrid, toGrayPicture } from "../grid-mark/index";
import { byteText, makeInflater } from "./pdf-streams";
import { pictureSize } from "./picture-size";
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
