// The shop pictures worker's messages, and the answer it gives: one listing
// is sent when it changes (its fonts parsed once), then each picture is asked
// for by id and comes back as pixels (the preview) or as a file's bytes. The
// same answer runs on the interface thread where there are no workers.
import { deflateBytes, type Pattern } from "../../document";
import { printFontSetFromBytes, type PictureWatermark } from "../../print";
import type { LoadedPrintFonts } from "../../print/fonts/load";
import type { PictureFormat, RgbaPicture } from "../../render";
import { encodePng } from "../png/encode";
import type { ShopPictureKind, ShopPictureSize } from "./config";
import { renderShopPicture, type ShopBrand, type ShopListing, type ShopPictureOptions } from "./render";
import { encodeShopPicture, type ShopEncoders } from "./save";
import type { ShopWording } from "./wording";

/** The wording's texts, with the locale its numbers are written for. */
export type ShopWordingText = Omit<ShopWording, "formatNumber"> & { readonly locale: string };

/** A listing as plain data. */
export interface ShopListingData {
  readonly source: Pattern;
  readonly title: string;
  readonly fontBytes: LoadedPrintFonts["bytes"];
  readonly brand: ShopBrand | null;
  readonly watermark: PictureWatermark | null;
  readonly symbols: Readonly<Record<string, string>>;
  readonly wording: ShopWordingText;
}

export interface ShopEncoding {
  readonly format: PictureFormat;
  readonly quality: number;
  readonly cap: number;
}

export type ShopWorkerRequest =
  | { readonly type: "listing"; readonly listing: ShopListingData }
  | {
      readonly type: "draw";
      readonly id: number;
      readonly kind: ShopPictureKind;
      readonly size: ShopPictureSize;
      readonly options: ShopPictureOptions;
      /** Absent: the pixels come back. */
      readonly encode?: ShopEncoding;
    };

export type ShopWorkerReply =
  | {
      readonly id: number;
      readonly ok: true;
      readonly width: number;
      readonly height: number;
      readonly downscaled: boolean;
      /** The pixels, when no file was asked for or this side cannot encode the file. */
      readonly picture: RgbaPicture | null;
      readonly bytes: Uint8Array | null;
      readonly lowered: boolean;
    }
  | { readonly id: number; readonly ok: false; readonly message: string };

/** Numbers as the locale writes them; a locale the engine does not know writes them as en-US does. */
function numberFormat(locale: string): Intl.NumberFormat {
  try {
    return new Intl.NumberFormat(locale || "en-US");
  } catch {
    return new Intl.NumberFormat("en-US");
  }
}

/** A listing to draw with, from its plain data. */
export function listingOf(data: ShopListingData): ShopListing {
  const format = numberFormat(data.wording.locale);
  return {
    source: data.source,
    title: data.title,
    fonts: printFontSetFromBytes(data.fontBytes),
    brand: data.brand,
    watermark: data.watermark,
    symbols: data.symbols,
    wording: { ...data.wording, formatNumber: (n) => format.format(n) },
  };
}

/**
 * The JPEG encoder of this thread when it has one: an offscreen canvas that
 * really writes JPEG (an engine without the format hands back a PNG).
 */
async function offscreenJpeg(picture: RgbaPicture, quality: number): Promise<Uint8Array> {
  const canvas = new OffscreenCanvas(picture.width, picture.height);
  const context = canvas.getContext("2d");
  if (!context) throw new Error("no 2D context on an offscreen canvas");
  context.putImageData(
    new ImageData(picture.data as Uint8ClampedArray<ArrayBuffer>, picture.width, picture.height),
    0,
    0,
  );
  const blob = await canvas.convertToBlob({ type: "image/jpeg", quality });
  if (blob.type !== "image/jpeg") throw new Error(`an offscreen canvas wrote ${blob.type || "nothing"}, not JPEG`);
  return new Uint8Array(await blob.arrayBuffer());
}

let jpegHere: boolean | undefined;

/** Whether this thread encodes JPEG: tried once on a small picture. */
async function canEncodeJpegHere(): Promise<boolean> {
  if (jpegHere === undefined) {
    try {
      if (typeof OffscreenCanvas !== "function") throw new Error("no offscreen canvas");
      await offscreenJpeg({ width: 8, height: 8, data: new Uint8ClampedArray(256).fill(255) }, 0.9);
      jpegHere = true;
    } catch {
      jpegHere = false;
    }
  }
  return jpegHere;
}

export const WORKER_ENCODERS: ShopEncoders = {
  png: (picture) => encodePng(picture, { deflate: (data) => deflateBytes(data, "zlib") }),
  jpeg: offscreenJpeg,
};

/** Keeps the listing between messages and answers each picture. */
export class ShopPictureAnswerer {
  private listing: ShopListing | Error | null = null;

  async answer(request: ShopWorkerRequest, encoders = WORKER_ENCODERS): Promise<ShopWorkerReply | null> {
    if (request.type === "listing") {
      try {
        this.listing = listingOf(request.listing);
      } catch (error) {
        // told with the next picture asked for
        this.listing = new Error(`shop pictures: the listing could not be read: ${String(error)}`);
      }
      return null;
    }
    const { id } = request;
    try {
      if (!this.listing) throw new Error("shop pictures: no listing to draw");
      if (this.listing instanceof Error) throw this.listing;
      const drawn = renderShopPicture(this.listing, request.kind, request.size, request.options);
      const base = { id, ok: true as const, width: drawn.width, height: drawn.height, downscaled: drawn.downscaled };
      const { encode } = request;
      if (!encode || (encode.format === "jpeg" && encoders === WORKER_ENCODERS && !(await canEncodeJpegHere())))
        return { ...base, picture: drawn.picture, bytes: null, lowered: false };
      const file = await encodeShopPicture(drawn.picture, encode.format, encode.quality, encode.cap, encoders);
      return { ...base, picture: null, bytes: file.bytes, lowered: file.lowered };
    } catch (error) {
      return { id, ok: false, message: error instanceof Error ? error.message : String(error) };
    }
  }
}
