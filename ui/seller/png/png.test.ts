import { inflateSync } from "node:zlib";
import { describe, expect, it } from "vitest";
import { encodePng, zlibStored } from "./index";
import { chunks, layout, pictureOf } from "./testing";

const opaqueGrey = pictureOf(3, 2, () => [128, 128, 128, 255]);

describe("encodePng", () => {
  it("writes signature, header, one data chunk and the end chunk in that order", async () => {
    const file = await encodePng(opaqueGrey);
    expect(Array.from(file.subarray(0, 8))).toEqual([137, 80, 78, 71, 13, 10, 26, 10]);
    expect(chunks(file).map((c) => c.type)).toEqual(["IHDR", "IDAT", "IEND"]);
    expect(Array.from(chunks(file)[0].data)).toEqual([0, 0, 0, 3, 0, 0, 0, 2, 8, 2, 0, 0, 0]);
    expect(Array.from(file.subarray(file.length - 12))).toEqual([
      0, 0, 0, 0, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
    ]);
  });

  it.each([
    ["every pixel opaque", 2, opaqueGrey],
    ["one pixel with alpha 254", 6, pictureOf(3, 2, (x, y) => [128, 128, 128, x === 2 && y === 1 ? 254 : 255])],
    ["transparent black", 6, pictureOf(3, 2, () => [0, 0, 0, 0])],
  ])("%s gives colour type %i", async (_, colorType, picture) => {
    expect(layout(await encodePng(picture)).colorType).toBe(colorType);
  });

  it.each([
    // Every filter of a zero row costs 0: the lowest type wins.
    ["all-zero rows take None", pictureOf(4, 3, () => [0, 0, 0, 0]), [0, 0, 0]],
    // A ramp along the row: Sub leaves small steps (Paeth equals Sub on the
    // first row and loses the tie); the same row below: Up leaves zeros.
    ["a ramp takes Sub, the same row below it Up", pictureOf(8, 2, (x) => [40 * x, 40 * x, 40 * x, 255]), [1, 2]],
    // Grey 127 then black: None costs 3 × 127, Sub 6 × 127, Average 3 × 127 + 3 × 63.
    [
      "a grey pixel before a black one takes None",
      pictureOf(2, 1, (x) => (x ? [0, 0, 0, 255] : [127, 127, 127, 255])),
      [0],
    ],
  ])("%s", async (_, picture, filters) => {
    expect(layout(await encodePng(picture)).filters).toEqual(filters);
  });

  it("passes the filtered rows to the caller's deflater and stores what it answers", async () => {
    let given: Uint8Array | undefined;
    const file = await encodePng(opaqueGrey, {
      deflate: async (data) => {
        given = data;
        return zlibStored(data);
      },
    });
    expect(given).toHaveLength(2 * (1 + 3 * 3));
    expect(chunks(file)[1].data).toEqual(zlibStored(given!));
  });

  it("writes canvas pixels (clamped bytes) the same as plain bytes", async () => {
    const picture = pictureOf(4, 3, (x, y) => [x * 60, y * 90, 200, 128 + x]);
    const clamped = { ...picture, data: new Uint8ClampedArray(picture.data) };
    expect(await encodePng(clamped)).toEqual(await encodePng(picture));
  });

  it.each([
    ["no pixels", { width: 0, height: 4, data: new Uint8Array(0) }, /0 × 4 pixels/],
    ["a fractional side", { width: 1.5, height: 2, data: new Uint8Array(12) }, /1.5 × 2 pixels/],
    ["too few bytes", { width: 2, height: 2, data: new Uint8Array(15) }, /15 bytes do not make a 2 × 2/],
  ])("refuses %s", async (_, picture, message) => {
    await expect(encodePng(picture)).rejects.toThrow(message);
  });
});

/** Byte equality without a deep diff, which is slow on large arrays. */
function sameBytes(a: Uint8Array, b: Uint8Array): boolean {
  return Buffer.compare(a, b) === 0;
}

describe("zlibStored", () => {
  it.each([
    [0, [0]],
    [1, [1]],
    [65535, [65535]],
    [65536, [65535, 1]],
    [2 * 65535 + 7, [65535, 65535, 7]],
  ])("cuts %i bytes into stored blocks of %j, the last one marked", (length, sizes) => {
    const data = Uint8Array.from({ length }, (_, i) => (i * 7 + (i >> 9)) & 0xff);
    const stream = zlibStored(data);
    expect([stream[0], stream[1]]).toEqual([0x78, 0x01]);
    const view = new DataView(stream.buffer);
    let at = 2;
    sizes.forEach((size, k) => {
      expect(stream[at]).toBe(k === sizes.length - 1 ? 1 : 0);
      expect([view.getUint16(at + 1, true), view.getUint16(at + 3, true)]).toEqual([size, ~size & 0xffff]);
      at += 5 + size;
    });
    expect(at + 4).toBe(stream.length);
    // node's inflater checks the Adler-32 at the end.
    expect(sameBytes(inflateSync(stream), data)).toBe(true);
  });

  it("keeps the checksum right across many reductions of its sums (300,000 bytes of 0xff)", () => {
    const data = new Uint8Array(300_000).fill(0xff);
    expect(sameBytes(inflateSync(zlibStored(data)), data)).toBe(true);
  });
});
