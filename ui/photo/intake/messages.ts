import {
  MAX_PICTURE_FILE_MB,
  MAX_PICTURE_MEGAPIXELS,
  MAX_SET_MEGAPIXELS,
  MAX_SET_PICTURES,
  PhotoDecodeError,
} from "./limits";

export type Translate = (key: string, values?: Readonly<Record<string, string | number>>) => string;

/** The user's text for a picture that could not be taken in; `platform` is the operating system. */
export function pictureErrorText(translate: Translate, error: unknown, platform: string): string {
  const kind =
    error instanceof PhotoDecodeError || (error as { name?: unknown } | null)?.name === "PhotoDecodeError"
      ? (error as PhotoDecodeError).kind
      : undefined;
  switch (kind) {
    case "tooBigFile":
      return translate("photo.tooBig.file", { max: MAX_PICTURE_FILE_MB });
    case "tooManyPixels":
      return translate("photo.tooBig.pixels", {
        mp: (error as PhotoDecodeError).megapixels ?? 0,
        max: MAX_PICTURE_MEGAPIXELS,
      });
    case "tooManyPictures":
      return translate("photo.set.tooMany", { max: MAX_SET_PICTURES });
    case "setTooBig":
      return translate("photo.set.tooBig", { max: MAX_SET_MEGAPIXELS });
    case "jpegCutShort":
      return translate("error.photoCutShort.jpeg");
    case "pngCutShort":
      return translate("error.photoCutShort.png");
    case "heic":
      // Only Windows has an add-on to offer; elsewhere HEIC is one more unreadable picture.
      if (platform === "windows") return translate("error.heic");
  }
  return translate("error.photoUnreadable");
}
