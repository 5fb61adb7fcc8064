// Picture decoding in the web view (launch link "marrowlace:e2e-pictures"):
// each small picture file goes through `decodePicture`, which decodes with
// the web view's own decoder; each check answers the decoded size and the
// first pixel, or the refusal's kind.
import { decodePicture } from "../../ui/shell/intake/decode";
import { heifHeader, pngHeader, samplePicture, SAMPLE_NAMES } from "../../ui/photo/intake/testing/pictures";
import { runWhenAsked } from "./support/report";

const NAMES: Record<string, string> = {
  png: "a.png",
  jpeg: "a.jpg",
  jpegProgressive: "a.jpg",
  gif: "a.gif",
  bmp: "a.bmp",
  webpLossy: "a.webp",
  webpLossless: "a.webp",
  webpExtended: "a.webp",
  tiffLittle: "a.tif",
};

const decoded = async (bytes: Uint8Array, name: string) => {
  const picture = await decodePicture(bytes, name, { workMaxSide: 4, displayMaxSide: 2 });
  return {
    size: [picture.originalWidth, picture.originalHeight],
    work: [picture.image.width, picture.image.height],
    display: [picture.displayWidth, picture.displayHeight, picture.display !== null],
    big: picture.big,
  };
};

void runWhenAsked("pictures", async () => ({
  ...Object.fromEntries(SAMPLE_NAMES.map((name) => [name, () => decoded(samplePicture(name), NAMES[name])])),
  heic: () => decoded(heifHeader("heic", [[64, 48]]), "photo.heic"),
  avif: () => decoded(heifHeader("avif", [[64, 48]]), "photo.avif"),
  tooManyPixels: () => decoded(pngHeader(20000, 6000), "wide.png"),
}));
