import { describe, expect, it } from "vitest";
import { decompressHusStream, HUS_STREAM_MAX_BYTES } from "./hus-stream";
import { BitWriter, compressHusStream, writeBlock, type Token } from "./testing/hus-builders";
import { FUZZ_SEED, random } from "../testing/random";

const stream = (tokens: readonly Token[]) => {
  const w = new BitWriter();
  writeBlock(w, tokens);
  return w;
};

/** A block header with fixed codes: every character is `character`, every distance symbol `distance`. */
const fixedBlock = (elements: number, character: number, distance = 0) =>
  new BitWriter().put(elements, 16).put(0, 5).put(0, 5).put(0, 9).put(character, 9).put(0, 5).put(distance, 5);

describe("the HUS stream decompressor", () => {
  it("gives back what the compressor was given, across blocks and long overlapping matches", () => {
    // 66,000 bytes of noise (all literals, so a second block), then runs that compress to long matches.
    const rnd = random(7);
    const data = Array.from({ length: 70_000 }, (_, i) =>
      i < 66_000 ? Math.floor(rnd() * 256) : (i >> 9) % 3 === 0 ? i % 7 : 0x41,
    );
    const packed = compressHusStream(data);
    const out = decompressHusStream(packed, data.length);
    expect(out.complete).toBe(true);
    expect(out.consumedBytes).toBe(packed.length);
    expect([...out.bytes]).toEqual(data);
  });

  it("turns a block with a fixed character code into that many bytes without reading further bits", () => {
    const w = fixedBlock(12, 65);
    const bits = w.bitLength;
    w.put(0xffff, 16); // bits the block never reads
    const out = decompressHusStream(w.build(), 12);
    expect(out).toEqual({ bytes: new Uint8Array(12).fill(0x41), complete: true, consumedBytes: Math.ceil(bits / 8) });
  });

  it("repeats the one byte before a match of length 10 at distance 1 ten more times", () => {
    const out = decompressHusStream(
      stream([{ literal: 7 }, { length: 10, distance: 1 }])
        .put(0, 16)
        .build(),
      11,
    );
    expect(out.complete).toBe(true);
    expect([...out.bytes]).toEqual(new Array(11).fill(7));
  });

  it("reads code lengths past 6 as a run of ones and refuses lengths past 16", () => {
    // Distance code of two symbols of length 7 and 9: a valid code that uses the long form.
    const long = new BitWriter()
      .put(1, 16)
      .put(0, 5)
      .put(0, 5)
      .put(0, 9)
      .put(65, 9)
      .put(2, 5)
      .varLength(7)
      .varLength(9)
      .put(0, 16);
    expect(decompressHusStream(long.build(), 1)).toMatchObject({ complete: true, bytes: Uint8Array.of(65) });
    const tooLong = new BitWriter()
      .put(1, 16)
      .put(0, 5)
      .put(0, 5)
      .put(0, 9)
      .put(65, 9)
      .put(1, 5)
      .varLength(17)
      .put(0, 16);
    expect(decompressHusStream(tooLong.build(), 1)).toMatchObject({ complete: false, bytes: new Uint8Array(0) });
  });

  it.each<[string, Uint8Array, number]>([
    ["a block whose element count is 0", new BitWriter().put(0, 16).put(0xffff, 16).build(), 4],
    [
      "a match at the very start of a stream",
      stream([{ length: 3, distance: 1 }])
        .put(0, 16)
        .build(),
      3,
    ],
    [
      "a match reaching before the first byte",
      stream([{ literal: 1 }, { length: 3, distance: 2 }])
        .put(0, 16)
        .build(),
      4,
    ],
    [
      "a match longer than the bytes still expected",
      stream([{ literal: 1 }, { length: 5, distance: 1 }])
        .put(0, 16)
        .build(),
      4,
    ],
    [
      "the end mark before the expected length",
      stream([{ literal: 1 }, "end", { literal: 2 }])
        .put(0, 16)
        .build(),
      2,
    ],
    ["a character above the end mark", fixedBlock(3, 511).put(0, 16).build(), 3],
    ["a stream cut short", compressHusStream([1, 2, 3, 4, 5, 6]).subarray(0, 60), 6],
    [
      "a character whose slot has no symbol",
      new BitWriter().put(1, 16).put(0, 5).put(4, 5).put(1, 9).put(0, 5).put(0, 5).put(0xffff, 16).build(),
      1,
    ],
    [
      "character lengths all zero",
      new BitWriter().put(1, 16).put(0, 5).put(0, 5).put(2, 9).put(0, 5).put(0, 5).put(0, 16).build(),
      1,
    ],
    [
      "code lengths that overflow their table",
      new BitWriter().put(1, 16).put(3, 5).varLength(1).varLength(1).varLength(1).put(0, 2).put(0, 32).build(),
      1,
    ],
    ["no input", new Uint8Array(0), 4],
  ])("stops at %s and reports the stream incomplete", (_name, input, expected) => {
    const out = decompressHusStream(input, expected);
    expect(out.complete).toBe(false);
    expect(out.bytes.length).toBeLessThan(expected);
    expect(out.consumedBytes).toBeLessThanOrEqual(input.length);
  });

  it.each([
    [0, 0],
    [-5, 0],
    [Number.NaN, 0],
    [3.9, 3],
    [HUS_STREAM_MAX_BYTES * 4, HUS_STREAM_MAX_BYTES],
  ])("clamps the expected length %s to %s", (asked, used) => {
    const out = decompressHusStream(fixedBlock(0xffff, 9).build(), asked);
    expect(out.bytes.length).toBeLessThanOrEqual(used);
    if (used > 0 && used <= 0xffff) expect(out).toMatchObject({ complete: true, bytes: new Uint8Array(used).fill(9) });
    if (used === 0) expect(out.complete).toBe(false);
  });

  it("never hangs or writes past its bound on random input", () => {
    const rnd = random(FUZZ_SEED);
    const valid = compressHusStream(Array.from({ length: 400 }, (_, i) => (i * i) % 97));
    for (let run = 0; run < 2000; run++) {
      const expected = Math.floor(rnd() * 3000);
      // Half noise, half a valid stream with a few bits flipped.
      const input =
        rnd() < 0.5
          ? Uint8Array.from({ length: Math.floor(rnd() * 300) }, () => Math.floor(rnd() * 256))
          : Uint8Array.from(valid);
      for (let k = 0; k < 3 && input.length > 0; k++)
        input[Math.floor(rnd() * input.length)] ^= 1 << Math.floor(rnd() * 8);
      const out = decompressHusStream(input, expected);
      expect(out.bytes.length).toBeLessThanOrEqual(expected);
      if (out.complete) expect(out.bytes.length).toBe(expected);
      expect(out.consumedBytes).toBeLessThanOrEqual(input.length);
    }
  });
});
