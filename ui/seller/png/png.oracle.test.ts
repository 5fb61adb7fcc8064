import { describe, expect, it } from "vitest";
import { encodePng, type RgbaPicture } from "./index";
import {
  chunks,
  decodeWithImageMagick,
  layout,
  missingChecker,
  onPath,
  pictureOf,
  runBinary,
  streamDeflate,
  writeTemp,
} from "./testing";

/** A repeatable noise in 0..255. */
const noise = (x: number, y: number, k: number) => ((x * 7919 + y * 104729 + k * 31337) ^ (x * y * 2654435761)) >>> 24;

/** Ramps with noise: rows that favour different filters, so every filter type is written. */
const photoLike = (alpha: (x: number, y: number) => number) => (x: number, y: number) => [
  (x * 3 + (noise(x, y, 1) & 15)) & 255,
  (y * 4 + (noise(x, y, 2) & 7)) & 255,
  (((x + y) * 2) ^ (y % 9 === 0 ? noise(x, y, 3) : 0)) & 255,
  alpha(x, y),
];

const PICTURES: [string, RgbaPicture][] = [
  ["one opaque pixel", pictureOf(1, 1, () => [12, 34, 56, 255])],
  ["one transparent pixel", pictureOf(1, 1, () => [12, 34, 56, 0])],
  ["transparent black", pictureOf(5, 4, () => [0, 0, 0, 0])],
  ["one pixel with alpha 254", pictureOf(7, 3, (x, y) => [200, 100, 50, x === 6 && y === 2 ? 254 : 255])],
  [
    "an opaque photo-like picture",
    pictureOf(
      96,
      64,
      photoLike(() => 255),
    ),
  ],
  [
    "a photo-like picture with soft alpha",
    pictureOf(
      64,
      48,
      photoLike((x, y) => (x * 4 + y) & 255),
    ),
  ],
  ["a wide strip", pictureOf(300, 1, (x) => [x & 255, 255 - (x & 255), 7, 255])],
  ["a tall strip", pictureOf(1, 300, (_, y) => [y & 255, 3, 255 - (y & 255), (y * 5) & 255])],
  // 4 rows of 1 + 3 × 5461 bytes: exactly 65,536 bytes of filtered data.
  [
    "65,536 bytes of filtered data",
    pictureOf(5461, 4, (x, y) => [noise(x, y, 1), noise(x, y, 2), noise(x, y, 3), 255]),
  ],
];

const DEFLATERS = [
  ["stored", undefined],
  ["deflated", streamDeflate],
] as const;

const cases = PICTURES.flatMap(([name, picture]) =>
  DEFLATERS.map(([how, deflate]) => ({ name, picture, how, deflate })),
);

/** How many bytes of the decoded pixels differ from the picture's (a diff of megabytes would drown the report). */
function differingBytes(a: Uint8Array, b: RgbaPicture["data"]): number {
  if (a.length !== b.length) return Math.max(a.length, b.length);
  let n = 0;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) n++;
  return n;
}

describe.skipIf(missingChecker(onPath("pngcheck"), "pngcheck", "pngcheck"))("PNG files checked by pngcheck", () => {
  it.each(cases)("$name ($how) passes", async ({ name, picture, how, deflate }) => {
    const path = writeTemp(`${name}-${how}.png`.replace(/\W+/g, "-"), await encodePng(picture, { deflate }));
    expect(runBinary("pngcheck", [path]).toString()).toMatch(/^OK: /);
  });
});

describe.skipIf(missingChecker(onPath("convert"), "convert", "imagemagick"))("PNG files decoded by ImageMagick", () => {
  it.each(cases)("$name ($how) decodes to the input pixels", async ({ name, picture, how, deflate }) => {
    const path = writeTemp(`${name}-${how}-decode.png`.replace(/\W+/g, "-"), await encodePng(picture, { deflate }));
    expect(differingBytes(decodeWithImageMagick(path), picture.data)).toBe(0);
  });
});

describe("the checked pictures", () => {
  it("use every filter type between them, so the checkers see each one", async () => {
    const used = new Set<number>();
    for (const [, picture] of PICTURES) for (const f of layout(await encodePng(picture)).filters) used.add(f);
    expect([...used].sort()).toEqual([0, 1, 2, 3, 4]);
  });

  it("include stored data cut into blocks of 65,535 and 1 bytes", async () => {
    const [, picture] = PICTURES[PICTURES.length - 1];
    const idat = chunks(await encodePng(picture))[1].data;
    // zlib header, a block of 65,535 bytes, a last block of 1 byte, Adler-32.
    expect(idat.length).toBe(2 + 5 + 65535 + 5 + 1 + 4);
    expect([idat[2], idat[2 + 5 + 65535]]).toEqual([0, 1]);
  });
});
