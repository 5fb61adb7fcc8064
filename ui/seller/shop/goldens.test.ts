// Every kind of shop picture on every background, drawn at the square size
// (2000 × 2000) and kept a quarter across as PNGs in testing/goldens to look
// at; a drawing that strays from its golden past a small tolerance fails.
// UPDATE_SHOP_GOLDENS=1 writes them again (then review the pictures).
// The same pictures go through ImageMagick's JPEG encoder under a tight cap.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";
import { describe, expect, it } from "vitest";
import { downsampleHalf, newRgbaImage, type RgbaPicture } from "../../render";
import { encodePng } from "../png/encode";
import { decodeWithImageMagick, missingChecker, onPath, runBinary, writeTemp } from "../png/testing";
import { run } from "../../print/testing/tools";
import {
  DEFAULT_SHOP_PICTURE_CONFIG,
  DEFAULT_SHOP_SIZES,
  encodeShopPicture,
  renderShopPicture,
  SHOP_BACKGROUNDS,
  SHOP_PICTURE_KINDS,
  type ShopEncoders,
} from "./index";
import { NAME_ONLY_BRAND, ringChart, testListing } from "./testing";

const GOLDENS = join(import.meta.dirname, "testing", "goldens");
const UPDATE = process.env.UPDATE_SHOP_GOLDENS === "1";
const SQUARE = DEFAULT_SHOP_SIZES[0];
const magick = missingChecker(
  onPath("convert") && onPath("pngcheck"),
  "ImageMagick or pngcheck",
  "imagemagick, pngcheck",
);

const quarter = (picture: RgbaPicture): RgbaPicture => {
  const half = newRgbaImage(picture.width / 2, picture.height / 2);
  downsampleHalf(picture, half);
  const out = newRgbaImage(half.width / 2, half.height / 2);
  downsampleHalf(half, out);
  return out;
};

const png = (picture: RgbaPicture) => encodePng(picture, { deflate: async (data) => deflateSync(data) });

/** ImageMagick's JPEG encoder over the same pixels, as the web view's stands in the program. */
const magickEncoders: ShopEncoders = {
  png,
  jpeg: async (picture, quality) => {
    const raw = writeTemp(
      "shop.rgba",
      new Uint8Array(picture.data.buffer, picture.data.byteOffset, picture.data.length),
    );
    return new Uint8Array(
      runBinary("convert", [
        "-size",
        `${picture.width}x${picture.height}`,
        "-depth",
        "8",
        `rgba:${raw}`,
        "-quality",
        String(Math.round(quality * 100)),
        "jpg:-",
      ]),
    );
  },
};

describe.skipIf(magick !== null)("shop picture goldens", () => {
  const listing = testListing(ringChart(64, 52, 14), NAME_ONLY_BRAND, true);
  for (const kind of SHOP_PICTURE_KINDS)
    for (const background of SHOP_BACKGROUNDS)
      it(`${kind} on ${background}`, async () => {
        const drawn = renderShopPicture(listing, kind, SQUARE, { background, config: DEFAULT_SHOP_PICTURE_CONFIG });
        expect([drawn.width, drawn.height]).toEqual([2000, 2000]);
        const small = quarter(drawn.picture);
        const file = join(GOLDENS, `${kind}-${background}.png`);
        if (UPDATE || !existsSync(file)) {
          mkdirSync(GOLDENS, { recursive: true });
          writeFileSync(file, await png(small));
        }
        run("pngcheck", ["-q", file]);
        const golden = decodeWithImageMagick(file);
        expect(golden.length).toBe(small.data.length);
        let total = 0;
        let far = 0;
        for (let i = 0; i < golden.length; i++) {
          const d = Math.abs(golden[i] - small.data[i]);
          total += d;
          if (d > 24) far++;
        }
        expect(total / golden.length, "mean difference per channel").toBeLessThan(0.5);
        expect(far / golden.length, "share of channels far off").toBeLessThan(0.001);

        // Through a real JPEG encoder under a cap of a quarter of the default: at most the cap,
        // unless it already reached the lowest quality.
        const cap = 256 * 1024;
        const jpeg = await encodeShopPicture(drawn.picture, "jpeg", 0.92, cap, magickEncoders);
        expect(jpeg.bytes.length <= cap || jpeg.quality === 0.5).toBe(true);
        expect(readFileSync(writeTemp(`shop-${kind}-${background}.jpg`, jpeg.bytes)).subarray(0, 3)).toEqual(
          Buffer.from([0xff, 0xd8, 0xff]),
        );
      }, 60_000);
});
