import { describe, expect, test } from "vitest";
import { pngHeader, samplePicture } from "../../photo/intake/testing/pictures";
import { checkGraphicFile, checkGraphicHeader, svgFileText } from "./files";
import { GraphicImportError } from "./errors";

const kindOf = (run: () => unknown): string => {
  try {
    run();
    return "taken";
  } catch (error) {
    return error instanceof GraphicImportError ? error.kind : String(error);
  }
};

describe("graphic files before they are read", () => {
  test.each([
    ["flower.png", 1, "png"],
    ["flower.JPG", 10_485_760, "jpeg"],
    ["a.b.webp", 500, "webp"],
    ["drawing.Svg", 500, "svg"],
    ["an 11 MB picture.png", 11_000_000, "tooBig"],
    ["a huge file with another name.gif", 11_000_000, "tooBig"],
    ["notes.gif", 500, "format"],
    ["no extension", 500, "format"],
    ["empty.png", 0, "unreadable"],
    ["half a byte.png", 0.5, "unreadable"],
    ["unknown size.png", NaN, "unreadable"],
  ])("%s of %d bytes: %s", (name, size, expected) => {
    let answer: string;
    try {
      answer = checkGraphicFile(name, size);
    } catch (error) {
      answer = (error as GraphicImportError).kind;
    }
    expect(answer).toBe(expected);
  });
});

describe("raster headers", () => {
  const huge = (width: number, height: number) => {
    const bytes = new Uint8Array(64);
    bytes.set(pngHeader(width, height));
    return bytes;
  };
  test.each([
    ["a PNG named png", samplePicture("png"), "png", "taken"],
    ["picture.PNG holding JPEG", samplePicture("jpeg"), "png", "unreadable"],
    ["a JPEG cut short", samplePicture("jpeg").slice(0, -40), "jpeg", "unreadable"],
    ["a WebP named webp", samplePicture("webpLossless"), "webp", "taken"],
    ["a GIF named png", samplePicture("gif"), "png", "unreadable"],
    ["16,385 pixels wide", huge(16_385, 1), "png", "tooBig"],
    ["more than 16 million pixels", huge(4_001, 4_000), "png", "tooBig"],
    ["no height", huge(10, 0), "png", "unreadable"],
  ] as const)("%s: %s", (_, bytes, format, expected) => {
    expect(kindOf(() => checkGraphicHeader(bytes, format))).toBe(expected);
  });
});

test("an SVG's text is strict UTF-8", () => {
  expect(svgFileText(new TextEncoder().encode("<svg>é</svg>"))).toBe("<svg>é</svg>");
  expect(kindOf(() => svgFileText(new Uint8Array([0x3c, 0xff, 0x3e])))).toBe("unreadable");
});
