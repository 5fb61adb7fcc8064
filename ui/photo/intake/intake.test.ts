import { describe, expect, it } from "vitest";
import {
  checkPicture,
  checkPictureSet,
  extensionForPictureType,
  firstImportableFile,
  isHeicPicture,
  isImportableFile,
  isPictureFile,
  MAX_PICTURE_FILE_BYTES,
  mimeTypeForName,
  pastedPictureName,
  PhotoDecodeError,
  pictureErrorText,
  sniffPicture,
  type PhotoDecodeErrorKind,
} from "./index";
import {
  ByteWriter,
  heifHeader,
  PNG_HEADER_BYTES,
  pngHeader,
  samplePicture,
  SAMPLE_NAMES,
  type SampleName,
} from "./testing/pictures";

const FORMAT_OF: Record<SampleName, string> = {
  png: "png",
  jpeg: "jpeg",
  jpegProgressive: "jpeg",
  gif: "gif",
  bmp: "bmp",
  webpLossy: "webp",
  webpLossless: "webp",
  webpExtended: "webp",
  tiffLittle: "tiff",
};

/** A big-endian TIFF whose first directory holds the sizes with the given entry types (3: 16-bit, 4: 32-bit). */
const bigEndianTiff = (width: number, height: number, type: 3 | 4) => {
  const value = (n: number) => (type === 3 ? (w: ByteWriter) => w.u16(n).u16(0) : (w: ByteWriter) => w.u32(n));
  const w = new ByteWriter().text("MM").u16(42).u32(8).u16(2);
  value(width)(w.u16(256).u16(type).u32(1));
  value(height)(w.u16(257).u16(type).u32(1));
  return w.u32(0).done();
};

/** A bitmap file header and info header of the given size (12: the old core header). */
const bmpHeader = (headerSize: 12 | 40, width: number, height: number) => {
  const w = new ByteWriter(true)
    .text("BM")
    .u32(0)
    .u32(0)
    .u32(14 + headerSize)
    .u32(headerSize);
  if (headerSize === 12) w.u16(width).u16(height).u16(1).u16(24);
  else
    w.u32(width >>> 0)
      .u32(height >>> 0)
      .u16(1)
      .u16(24)
      .zeros(24);
  return w.done();
};

describe("sniffPicture", () => {
  it.each(SAMPLE_NAMES)("reads the size of a real %s file", (name) => {
    expect(sniffPicture(samplePicture(name))).toEqual({ format: FORMAT_OF[name], width: 5, height: 3 });
  });

  it.each([
    ["a big-endian TIFF with 16-bit sizes", bigEndianTiff(640, 480, 3), { format: "tiff", width: 640, height: 480 }],
    ["a big-endian TIFF with 32-bit sizes", bigEndianTiff(70000, 3, 4), { format: "tiff", width: 70000, height: 3 }],
    [
      "a BMP with the 12-byte core header (16-bit sizes)",
      bmpHeader(12, 300, 200),
      { format: "bmp", width: 300, height: 200 },
    ],
    ["a top-down BMP (negative height)", bmpHeader(40, 300, -200), { format: "bmp", width: 300, height: 200 }],
    ["a PNG header of 20,000 × 6,000", pngHeader(20000, 6000), { format: "png", width: 20000, height: 6000 }],
    [
      "HEIF: the largest image-size box wins",
      heifHeader("heic", [
        [160, 120],
        [4032, 3024],
        [512, 512],
      ]),
      { format: "heif", width: 4032, height: 3024 },
    ],
    [
      "HEIF: the first of equal areas",
      heifHeader("mif1", [
        [200, 100],
        [100, 200],
      ]),
      { format: "heif", width: 200, height: 100 },
    ],
  ])("%s", (_, bytes, answer) => {
    expect(sniffPicture(bytes)).toEqual(answer);
  });

  const jpeg = samplePicture("jpeg");
  it.each([
    ["an empty file", new Uint8Array(0)],
    ['the 4 bytes "GIF8"', new TextEncoder().encode("GIF8")],
    ["a PNG cut inside its header", pngHeader(10, 10).slice(0, 20)],
    ["a JPEG cut before its frame", jpeg.slice(0, 30)],
    ["a JPEG whose scan starts before any frame", Uint8Array.of(0xff, 0xd8, 0xff, 0xda, 0, 8, 0, 0, 0, 0, 0, 0)],
    ["a JPEG segment with a length below 2", Uint8Array.of(0xff, 0xd8, 0xff, 0xe0, 0, 1, 0, 0, 0, 0, 0, 0)],
    ["a TIFF without sizes", new ByteWriter(true).text("II").u16(42).u32(8).u16(0).u32(0).done()],
    ["a TIFF whose directory lies past the end", new ByteWriter(true).text("II").u16(42).u32(4000).done()],
    [
      "a WebP whose VP8 frame lacks its start code",
      new ByteWriter(true).text("RIFF").u32(22).text("WEBPVP8 ").zeros(18).done(),
    ],
    ["an HEIF file without an image-size box", heifHeader("heic", [])],
    ["text", new TextEncoder().encode("just some text, long enough to pass every length check")],
  ])("gives no answer for %s", (_, bytes) => {
    expect(sniffPicture(bytes)).toBeUndefined();
  });

  it("skips JPEG fill bytes, restart markers and other segments to the frame", () => {
    const bytes = Uint8Array.of(
      0xff,
      0xd8,
      0x00,
      0xff,
      0xff,
      0xd0,
      0xff,
      0xe1,
      0,
      4,
      9,
      9,
      0xff,
      0xc4,
      0,
      2,
      0xff,
      0xc2,
      0,
      11,
      8,
      0,
      7,
      0,
      9,
      1,
      0,
      0,
      0,
    );
    expect(sniffPicture(bytes)).toEqual({ format: "jpeg", width: 9, height: 7 });
  });
});

const refusal = (run: () => unknown): { kind: PhotoDecodeErrorKind; megapixels?: number } => {
  try {
    run();
  } catch (error) {
    expect(error).toBeInstanceOf(PhotoDecodeError);
    const { kind, megapixels } = error as PhotoDecodeError;
    return megapixels === undefined ? { kind } : { kind, megapixels };
  }
  throw new Error("the picture was not refused");
};

describe("checkPicture", () => {
  it.each([
    ["a PNG of 20,000 × 6,000", pngHeader(20000, 6000), "big.png", { kind: "tooManyPixels", megapixels: 120 }],
    ['the 4-byte file "GIF8"', new TextEncoder().encode("GIF8"), "a.gif", { kind: "unreadable" }],
    ["photo.HEIC with a header that says nothing", new Uint8Array(40), "photo.HEIC", { kind: "heic" }],
    ["an HEIC by its brand, whatever its name", heifHeader("heix", []), "upload.bin", { kind: "heic" }],
    ["an AVIF the header reader cannot size", heifHeader("avif", []), "photo.avif", { kind: "unreadable" }],
    ["a JPEG cut inside its scan", samplePicture("jpeg").slice(0, -40), "cut.jpg", { kind: "jpegCutShort" }],
    [
      "a progressive JPEG cut inside a scan",
      samplePicture("jpegProgressive").slice(0, -3),
      "p.jpg",
      { kind: "jpegCutShort" },
    ],
    ["a JPEG with no scan at all", samplePicture("jpeg").slice(0, 200), "head.jpg", { kind: "jpegCutShort" }],
    ["a PNG cut after its header", pngHeader(64, 64).slice(0, PNG_HEADER_BYTES), "cut.png", { kind: "pngCutShort" }],
    ["a PNG cut inside its picture data", samplePicture("png").slice(0, -20), "cut.png", { kind: "pngCutShort" }],
  ])("refuses %s", (_, bytes, name, answer) => {
    expect(refusal(() => checkPicture(bytes, name))).toEqual(answer);
  });

  it("takes whole JPEGs, also with bytes after their end", () => {
    const whole = samplePicture("jpeg");
    const trailed = new Uint8Array(whole.length + 16);
    trailed.set(whole);
    for (const bytes of [whole, samplePicture("jpegProgressive"), trailed]) {
      expect(checkPicture(bytes, "whole.jpg").format).toBe("jpeg");
    }
  });

  it("refuses a file one byte over 100 MB before reading its header", () => {
    const bytes = new Uint8Array(MAX_PICTURE_FILE_BYTES + 1);
    bytes.set(pngHeader(10, 10));
    expect(refusal(() => checkPicture(bytes, "big.png"))).toEqual({ kind: "tooBigFile" });
  });

  it.each([
    ["exactly 100,000,000 pixels", 10000, 10000, true],
    ["one row more", 10000, 10001, false],
  ])("takes a picture of %s only up to the limit", (_, width, height, taken) => {
    const check = () => checkPicture(pngHeader(width, height), "p.png");
    if (taken) expect(check()).toEqual({ format: "png", width, height });
    else expect(refusal(check).kind).toBe("tooManyPixels");
  });

  it.each([
    ["a thirteenth picture", Array.from({ length: 12 }, () => ({ width: 10, height: 10 })), 10, 10, "tooManyPictures"],
    [
      "6,000 × 4,000 (counted as 2,000 × 1,333) beside 30,000,000 pixels",
      [{ width: 6000, height: 5000 }],
      6000,
      4000,
      "setTooBig",
    ],
  ])("refuses %s in a set", (_, set, width, height, kind) => {
    expect(refusal(() => checkPicture(pngHeader(width, height), "p.png", set)).kind).toBe(kind);
  });

  it("counts a new picture of a set at its size fitted to 2,000", () => {
    // 2,000 × 1,333 = 2,666,000 pixels: 29,334,000 held leaves room; one more pixel does not.
    expect(checkPictureSet([{ width: 29334000, height: 1 }], 6000, 4000)).toBeUndefined();
    expect(checkPictureSet([{ width: 29334001, height: 1 }], 6000, 4000)).toBe("setTooBig");
    expect(checkPictureSet([], 1, 50000)).toBeUndefined();
  });
});

describe("isHeicPicture", () => {
  it.each([
    ["heic", "x.bin", true],
    ["msf1", "x.bin", true],
    ["avif", "x.bin", false],
    ["avif", "x.HEIF", true],
    ["mp42", "clip.mp4", false],
  ])("brand %s named %s: %s", (brand, name, answer) => {
    expect(isHeicPicture(heifHeader(brand, []), name)).toBe(answer);
  });
});

describe("file names and types", () => {
  it.each([
    ["A.PNG", "image/png"],
    ["a.jpeg", "image/jpeg"],
    ["scan.TIF", "image/tiff"],
    ["x.heif", "image/heif"],
    ["chart.marrowlace", ""],
    ["png", ""],
  ])("mimeTypeForName(%s) = %j", (name, type) => {
    expect(mimeTypeForName(name)).toBe(type);
  });

  it.each([
    [{ name: "photo.JPG", type: "" }, true, true],
    [{ name: "noname", type: "image/avif" }, true, true],
    [{ name: "rose.PES", type: "" }, false, true],
    [{ name: "rose.pec", type: "application/octet-stream" }, false, true],
    [{ name: "chart.marrowlace", type: "application/zip" }, false, false],
    [{ name: "notes.pdf", type: "application/pdf" }, false, false],
    [{ name: "font.ttf", type: "font/ttf" }, false, false],
  ])("%j: picture %s, importable %s", (file, picture, importable) => {
    expect([isPictureFile(file), isImportableFile(file)]).toEqual([picture, importable]);
  });

  it("takes the first importable file of a drop", () => {
    const files = [
      { name: "a.marrowlace", type: "" },
      { name: "b.png", type: "image/png" },
      { name: "c.jpg", type: "image/jpeg" },
    ];
    expect(firstImportableFile(files)?.name).toBe("b.png");
    expect(firstImportableFile(files.slice(0, 1))).toBeUndefined();
  });

  it.each([
    ["image/jpeg", "jpg"],
    ["image/PJPEG", "jpg"],
    ["image/x-ms-bmp", "bmp"],
    ["image/x-png", "png"],
    ["image/svg+xml", "svg"],
    ["image/png; charset=binary", "png"],
    ["image/avif", "avif"],
    ["", "png"],
  ])("extensionForPictureType(%j) = %s", (type, extension) => {
    expect(extensionForPictureType(type)).toBe(extension);
  });

  it.each([
    ["image.png", "image/png", "Pasted picture.png"],
    ["IMAGE.JPEG", "image/jpeg", "Pasted picture.jpg"],
    ["", "", "Pasted picture.png"],
    ["image.tif", "image/tiff", "Pasted picture.tiff"],
    ["holiday.jpg", "image/jpeg", "holiday.jpg"],
    ["image.svg", "image/svg+xml", "image.svg"],
  ])("a pasted %j of type %j is named %j", (name, type, answer) => {
    expect(pastedPictureName(name, type, "Pasted picture")).toBe(answer);
  });
});

describe("pictureErrorText", () => {
  const t = (key: string, values?: Readonly<Record<string, string | number>>) =>
    `${key} ${JSON.stringify(values ?? {})}`;
  it.each([
    [new PhotoDecodeError("tooBigFile"), "linux", 'photo.tooBig.file {"max":100}'],
    [new PhotoDecodeError("tooManyPixels", 120), "linux", 'photo.tooBig.pixels {"mp":120,"max":100}'],
    [{ name: "PhotoDecodeError", kind: "tooManyPixels" }, "linux", 'photo.tooBig.pixels {"mp":0,"max":100}'],
    [new PhotoDecodeError("tooManyPictures"), "linux", 'photo.set.tooMany {"max":12}'],
    [new PhotoDecodeError("setTooBig"), "linux", 'photo.set.tooBig {"max":32}'],
    [new PhotoDecodeError("heic"), "windows", "error.heic {}"],
    [new PhotoDecodeError("heic"), "linux", "error.photoUnreadable {}"],
    [new Error("anything"), "windows", "error.photoUnreadable {}"],
    [null, "linux", "error.photoUnreadable {}"],
  ])("%o on %s", (error, platform, text) => {
    expect(pictureErrorText(t, error, platform)).toBe(text);
  });
});
