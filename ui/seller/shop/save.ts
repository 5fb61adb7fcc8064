// Saving shop pictures: each picture's file name, its PNG or JPEG bytes (a
// JPEG lowered in quality until it fits the byte cap), and the batch that
// writes them all into one folder the seller picks.
import type { FilesGroup } from "../../base/services/types";
import { nextMacrotask } from "../../base/macrotask";
import { deflateBytes } from "../../document";
import {
  clampJpegQuality,
  defaultCanvasFactory,
  encodePicture,
  getContext2d,
  PICTURE_EXTENSIONS,
  type PictureFormat,
  type RgbaPicture,
} from "../../render";
import { encodePng } from "../png/encode";
import type { ShopPictureKind, ShopPictureSize } from "./config";
import { renderShopPicture, type ShopBackground, type ShopListing, type ShopPictureOptions } from "./render";

/** Each lowering takes this much off the JPEG quality. */
export const JPEG_STEP_DOWN = 0.06;
/** The most times one picture is encoded to meet the cap. */
export const MAX_JPEG_ENCODINGS = 9;
const SLUG_MAX = 60;

/**
 * A picture's file name: the title as a slug of a–z, 0–9 and "-" (accents
 * dropped, apostrophes removed, at most 60 characters; "pattern" when
 * nothing is left), the kind, the size id and the extension.
 */
export function shopPictureFileName(title: string, kind: ShopPictureKind, sizeId: string, extension: string): string {
  const slug =
    title
      .normalize("NFKD")
      .replace(/[\u0300-\u036f]/g, "")
      .toLowerCase()
      .replace(/['\u2019]/g, "")
      .replace(/[^a-z0-9]+/g, "-")
      .slice(0, SLUG_MAX)
      .replace(/^-+|-+$/g, "") || "pattern";
  return `${slug}-${kind}-${sizeId}.${extension}`;
}

/** The two encoders a picture may go through; the program's own unless a caller brings others. */
export interface ShopEncoders {
  png(picture: RgbaPicture): Promise<Uint8Array>;
  jpeg(picture: RgbaPicture, quality: number): Promise<Uint8Array>;
}

/** A picture on a canvas of the platform, encoded by it. */
async function canvasJpeg(picture: RgbaPicture, quality: number): Promise<Uint8Array> {
  const canvas = defaultCanvasFactory.create(picture.width, picture.height);
  getContext2d(canvas).putImageData(
    new ImageData(picture.data as Uint8ClampedArray<ArrayBuffer>, picture.width, picture.height),
    0,
    0,
  );
  return new Uint8Array(await (await encodePicture(canvas, "jpeg", quality)).arrayBuffer());
}

export const PLATFORM_SHOP_ENCODERS: ShopEncoders = {
  png: (picture) => encodePng(picture, { deflate: (data) => deflateBytes(data, "zlib") }),
  jpeg: canvasJpeg,
};

export interface EncodedShopPicture {
  readonly bytes: Uint8Array;
  /** More than one JPEG encoding was made to meet the cap. */
  readonly lowered: boolean;
  /** The quality of the kept JPEG; undefined for a PNG. */
  readonly quality?: number;
}

/**
 * A PNG, or a JPEG at the quality (held to 0.5 … 0.98, 0.92 when not a
 * number) lowered by 0.06 a time while it stays above the cap; the ninth
 * encoding, or one at the lowest quality, is kept whatever its size.
 */
export async function encodeShopPicture(
  picture: RgbaPicture,
  format: PictureFormat,
  quality: number,
  cap: number,
  encoders: ShopEncoders = PLATFORM_SHOP_ENCODERS,
): Promise<EncodedShopPicture> {
  if (format === "png") return { bytes: await encoders.png(picture), lowered: false };
  let q = clampJpegQuality(quality);
  for (let encodings = 1; ; encodings++) {
    const bytes = await encoders.jpeg(picture, q);
    const next = clampJpegQuality(q - JPEG_STEP_DOWN);
    if (bytes.length <= cap || next === q || encodings === MAX_JPEG_ENCODINGS)
      return { bytes, lowered: encodings > 1, quality: q };
    q = next;
  }
}

/** One picture of the batch. */
export interface ShopPicturePlan {
  readonly kind: ShopPictureKind;
  readonly size: ShopPictureSize;
}

/** A drawn and encoded picture, whoever made it. */
export interface MadeShopPicture extends EncodedShopPicture {
  readonly downscaled: boolean;
}

/** Draws and encodes one picture of the batch at its full size. */
export type ShopPictureMaker = (plan: ShopPicturePlan) => Promise<MadeShopPicture>;

export interface SaveShopPicturesOptions {
  readonly files: Pick<FilesGroup, "writeExportInFolder" | "releaseExportFolder"> &
    Partial<Pick<FilesGroup, "pickExportFolder" | "existingInExportFolder">>;
  readonly folderTitle: string;
  readonly defaultFolder?: string;
  readonly format: PictureFormat;
  readonly quality: number;
  readonly jpegMaxBytes: number;
  readonly background: ShopBackground;
  readonly pictureOptions: Omit<ShopPictureOptions, "background">;
  /** Asked with the number of pictures already in the folder; false writes nothing. */
  readonly confirmReplace: (count: number) => Promise<boolean>;
  readonly onProgress?: (done: number, total: number) => void;
  /** Draws and encodes a picture elsewhere (a worker); default here. */
  readonly make?: ShopPictureMaker;
  readonly encoders?: ShopEncoders;
}

export interface SavedShopPictures {
  readonly folder: string;
  readonly count: number;
  readonly lowered: number;
  readonly downscaled: boolean;
}

/** The maker that draws and encodes on this thread. */
export function shopPictureMaker(
  listing: ShopListing,
  options: Pick<
    SaveShopPicturesOptions,
    "format" | "quality" | "jpegMaxBytes" | "background" | "pictureOptions" | "encoders"
  >,
): ShopPictureMaker {
  return async ({ kind, size }) => {
    const drawn = renderShopPicture(listing, kind, size, { ...options.pictureOptions, background: options.background });
    const encoded = await encodeShopPicture(
      drawn.picture,
      options.format,
      options.quality,
      options.jpegMaxBytes,
      options.encoders,
    );
    return { ...encoded, downscaled: drawn.downscaled };
  };
}

/**
 * Saves every picture of the list into a folder the seller picks; null when
 * the choice was cancelled or replacing was refused. Pictures written before
 * a failure stay; the folder grant is released whatever happens.
 */
export async function saveShopPictures(
  listing: ShopListing,
  pictures: readonly ShopPicturePlan[],
  options: SaveShopPicturesOptions,
): Promise<SavedShopPictures | null> {
  const { files } = options;
  if (!files.pickExportFolder || !files.writeExportInFolder)
    throw new Error("shop pictures: this build cannot save to a folder");
  const folder = await files.pickExportFolder({
    title: options.folderTitle,
    maxWrites: pictures.length,
    ...(options.defaultFolder ? { defaultFolder: options.defaultFolder } : {}),
  });
  if (!folder) return null;
  try {
    const extension = PICTURE_EXTENSIONS[options.format];
    const title = listing.source.meta.title;
    const names = pictures.map((p) => shopPictureFileName(title, p.kind, p.size.id, extension));
    const existing = new Set(files.existingInExportFolder ? await files.existingInExportFolder(folder, names) : []);
    if (existing.size > 0 && !(await options.confirmReplace(existing.size))) return null;
    const make = options.make ?? shopPictureMaker(listing, options);
    let lowered = 0;
    let downscaled = false;
    for (let i = 0; i < pictures.length; i++) {
      const made = await make(pictures[i]);
      if (made.lowered) lowered++;
      downscaled ||= made.downscaled;
      await files.writeExportInFolder(folder, names[i], made.bytes, { replace: existing.has(names[i]) });
      options.onProgress?.(i + 1, pictures.length);
      await nextMacrotask();
    }
    return { folder, count: pictures.length, lowered, downscaled };
  } finally {
    await files.releaseExportFolder().catch(() => undefined);
  }
}
