import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { describe, expect, it } from "vitest";
import { run, writeTemp } from "../testing/tools";
import { SYSTEM_PYTHON } from "../testing/make-font";
import { convertWoff2 } from "./brotli";
import { parseFontFile } from "./parse";
import { woff2ToSfnt, type Decompress } from "./woff2/woff2";
import { Woff2Error } from "./woff2/bytes";

const require = createRequire(import.meta.url);
const packageFile = (path: string) => require.resolve(path);
const COMPARE = new URL("../testing/compare_woff2.py", import.meta.url).pathname;

describe("WOFF2 files from font packages convert to the font fontTools unpacks", () => {
  it.each([
    ["a pixel font (transformed glyphs)", "@fontsource/jersey-10/files/jersey-10-latin-400-normal.woff2"],
    ["a variable font with glyph variations", "@fontsource-variable/rubik/files/rubik-latin-wght-normal.woff2"],
    ["a script font", "@fontsource/pacifico/files/pacifico-latin-400-normal.woff2"],
    ["a font with a bold file", "@fontsource/silkscreen/files/silkscreen-latin-700-normal.woff2"],
  ])("%s", async (_, path) => {
    const file = packageFile(path);
    const converted = await convertWoff2(new Uint8Array(readFileSync(file)));
    const report = JSON.parse(run(SYSTEM_PYTHON, [COMPARE, file, writeTemp("converted.ttf", converted)])) as {
      tables: string[];
      different: string[];
      fileSum: boolean;
    };
    expect(report.tables).toEqual(expect.arrayContaining(["glyf", "loca", "hmtx", "head", "cmap"]));
    expect(report.different).toEqual([]);
    expect(report.fileSum).toBe(true);
    expect(parseFontFile(converted).unitsPerEm).toBeGreaterThan(0);
  });
});

/** A WOFF2 header and directory around one plain table with the given stream length. */
function woff2With(
  options: { flavor?: string; numTables?: number; directory?: number[]; compressed?: number; extra?: number } = {},
): Uint8Array {
  const dir = options.directory ?? [0x00 /* cmap, plain */, 4];
  const header = new Uint8Array(48 + dir.length + (options.extra ?? 0));
  const view = new DataView(header.buffer);
  header.set([..."wOF2"].map((c) => c.charCodeAt(0)));
  header.set(
    [...(options.flavor ?? "\0\x01\0\0")].map((c) => c.charCodeAt(0)),
    4,
  );
  view.setUint16(12, options.numTables ?? 1);
  view.setUint32(20, options.compressed ?? 0);
  header.set(dir, 48);
  return header;
}

const refusal = (bytes: Uint8Array, decompress: Decompress): string => {
  try {
    woff2ToSfnt(bytes, decompress);
  } catch (e) {
    expect(e).toBeInstanceOf(Woff2Error);
    return (e as Error).message;
  }
  return "converted";
};

describe("WOFF2 refusals", () => {
  const base128 = (n: number): number[] => {
    const out = [n & 0x7f];
    for (n = Math.floor(n / 128); n > 0; n = Math.floor(n / 128)) out.unshift(0x80 | (n & 0x7f));
    return out;
  };
  it.each([
    ["a TrueType file", new Uint8Array([0, 1, 0, 0, 0, 0]), "not a WOFF2 file"],
    ["a header cut short", woff2With().subarray(0, 20), "the WOFF2 header ends too early"],
    ["a collection", woff2With({ flavor: "ttcf" }), "this WOFF2 file holds a collection of fonts, not one font"],
    ["no tables", woff2With({ numTables: 0 }), "the WOFF2 table directory is empty or damaged"],
    ["1,001 tables", woff2With({ numTables: 1001 }), "the WOFF2 table directory is empty or damaged"],
    ["a directory cut short", woff2With({ numTables: 2 }), "the WOFF2 table directory ends too early"],
    [
      "a number with a leading zero byte",
      woff2With({ directory: [0x00, 0x80, 0x01] }),
      "bad number in the table directory",
    ],
    [
      "a number of six bytes",
      woff2With({ directory: [0x00, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01] }),
      "number too long in the table directory",
    ],
    [
      "a number past 32 bits",
      woff2With({ directory: [0x00, 0x9f, 0xff, 0xff, 0xff, 0x7f] }),
      "number too large in the table directory",
    ],
    [
      "a transformed cmap",
      woff2With({ directory: [0x40, 4, 4] }),
      "table cmap uses a transform this reader does not know",
    ],
    [
      "a glyf transform 1",
      woff2With({ directory: [0x4a, 4, 4] }),
      "table glyf uses a transform this reader does not know",
    ],
    ["a transformed loca with data", woff2With({ directory: [0x0b, 4, 4] }), "the loca table is damaged"],
    [
      "tables of 64 MiB and one byte",
      woff2With({ numTables: 2, directory: [0x00, ...base128(33_554_432), 0x05, ...base128(33_554_433)] }),
      "the font is too large",
    ],
    ["compressed data beyond the file", woff2With({ compressed: 10 }), "the WOFF2 file is cut short"],
  ])("%s", (_, bytes, message) => {
    let unpacked = false;
    expect(
      refusal(bytes, (_d, n) => {
        unpacked = true;
        return new Uint8Array(n);
      }),
    ).toBe(message);
    expect(unpacked).toBe(false);
  });

  it.each([
    [
      "the decoder fails",
      () => {
        throw new Error("bad stream");
      },
      "the font data could not be unpacked (bad stream)",
    ],
    ["the decoder gives less", () => new Uint8Array(2), "the font data unpacked to less than it should"],
  ])("%s", (_, decompress, message) => {
    expect(refusal(woff2With({ compressed: 2, extra: 2 }), decompress)).toBe(message);
  });
});
