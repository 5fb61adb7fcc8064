import { describe, expect, it } from "vitest";
import { isCoreError } from "../../document";
import { encodeQrCode, encodeQrCodeWithMask, qrMaskPenalty, qrSvgPath, type QrLevel, type QrMatrix } from "./index";
import { reedSolomonRemainder } from "./reed-solomon";
import { functionPatterns } from "./symbol";
import { alignmentPositions, rawDataModules } from "./tables";

/** The most bytes each version 1–10 holds in byte mode, from the standard's capacity table. */
const CAPACITY: Record<QrLevel, number[]> = {
  L: [17, 32, 53, 78, 106, 134, 154, 192, 230, 271],
  M: [14, 26, 42, 62, 84, 106, 122, 152, 180, 213],
};

const versionOf = (matrix: QrMatrix) => (matrix.length - 17) / 4;
const bytes = (n: number) => "x".repeat(n);

function limitError(run: () => unknown): unknown {
  try {
    run();
  } catch (error) {
    return error;
  }
  return undefined;
}

describe("encodeQrCode: version", () => {
  const boundaries = (["L", "M"] as const).flatMap((level) =>
    CAPACITY[level].flatMap((most, i) => [
      { level, length: most, version: i + 1 },
      ...(i < 9 ? [{ level, length: most + 1, version: i + 2 }] : []),
    ]),
  );

  it.each(boundaries)("$length bytes at level $level take version $version", ({ level, length, version }) => {
    expect(versionOf(encodeQrCode(bytes(length), level))).toBe(version);
  });

  it.each([
    ["the empty text", "", 1],
    ["27 bytes", bytes(27), 3],
    ["100 one-byte letters", "e".repeat(100), 6],
    ["100 two-byte letters (200 bytes of UTF-8)", "é".repeat(100), 10],
  ])("%s at level M take version %i", (_, text, version) => {
    expect(versionOf(encodeQrCode(text))).toBe(version);
  });

  it.each([
    ["M", "214 bytes", bytes(214)],
    ["L", "272 bytes", bytes(272)],
    ["M", "107 two-byte letters (214 bytes)", "é".repeat(107)],
  ] as const)("refuses more than version 10 holds at level %s: %s", (level, _, text) => {
    const error = limitError(() => encodeQrCode(text, level));
    expect(isCoreError(error, "LIMIT_EXCEEDED")).toBe(true);
    expect((error as Error).message).toBe("qr: text too long for a version 1–10 code");
  });

  it("uses level M when none is given", () => {
    expect(encodeQrCode("https://example.com/s/abc")).toEqual(encodeQrCode("https://example.com/s/abc", "M"));
  });
});

describe("encodeQrCode: symbol structure", () => {
  // The standard's format information words, by mask 0 to 7.
  const FORMAT: Record<QrLevel, number[]> = {
    L: [0x77c4, 0x72f3, 0x7daa, 0x789d, 0x662f, 0x6318, 0x6c41, 0x6976],
    M: [0x5412, 0x5125, 0x5e7c, 0x5b4b, 0x45f9, 0x40ce, 0x4f97, 0x4aa0],
  };

  /** Both copies of the 15 format bits, read as [column, row] places bit by bit (bit 0 first). */
  function formatCopies(m: QrMatrix): [number, number] {
    const n = m.length;
    const first: [number, number][] = [
      ...[0, 1, 2, 3, 4, 5].map((i): [number, number] => [8, i]),
      [8, 7],
      [8, 8],
      [7, 8],
      ...[9, 10, 11, 12, 13, 14].map((i): [number, number] => [14 - i, 8]),
    ];
    const second = Array.from({ length: 15 }, (_, i): [number, number] => (i < 8 ? [n - 1 - i, 8] : [8, n - 15 + i]));
    const read = (places: [number, number][]) => places.reduce((word, [c, r], i) => word | (Number(m[r][c]) << i), 0);
    return [read(first), read(second)];
  }

  const cases = (["L", "M"] as const).flatMap((level) => [0, 1, 2, 3, 4, 5, 6, 7].map((mask) => ({ level, mask })));

  it.each(cases)(
    "level $level with mask $mask carries its format word twice and the dark module",
    ({ level, mask }) => {
      const m = encodeQrCodeWithMask("https://example.com/s/abc", level, mask);
      expect(formatCopies(m)).toEqual([FORMAT[level][mask], FORMAT[level][mask]]);
      expect(m[m.length - 8][8]).toBe(true);
    },
  );

  // The standard's version information words.
  it.each([
    [7, 0x07c94],
    [8, 0x085bc],
    [9, 0x09a99],
    [10, 0x0a4d3],
  ])("version %i carries its version word in both blocks", (version, word) => {
    const m = encodeQrCode(bytes(CAPACITY.M[version - 1]));
    const n = m.length;
    let upperRight = 0;
    let lowerLeft = 0;
    for (let i = 0; i < 18; i++) {
      upperRight |= Number(m[Math.floor(i / 3)][n - 11 + (i % 3)]) << i;
      lowerLeft |= Number(m[n - 11 + (i % 3)][Math.floor(i / 3)]) << i;
    }
    expect([upperRight, lowerLeft]).toEqual([word, word]);
  });

  it("places alignment patterns at the standard's positions", () => {
    expect([2, 3, 4, 5, 6, 7, 8, 9, 10].map(alignmentPositions)).toEqual([
      [6, 18],
      [6, 22],
      [6, 26],
      [6, 30],
      [6, 34],
      [6, 22, 38],
      [6, 24, 42],
      [6, 26, 46],
      [6, 28, 50],
    ]);
    expect(alignmentPositions(1)).toEqual([]);
  });

  it.each([1, 2, 6, 7, 10])("version %i leaves exactly its raw data modules free of function patterns", (version) => {
    const free = functionPatterns(version).fixed.reduce((n, fixed) => n + (fixed ? 0 : 1), 0);
    expect(free).toBe(rawDataModules(version));
  });

  it('computes the standard\'s worked example of error correction (version 1-M, "01234567")', () => {
    const data = Uint8Array.from([
      0x10, 0x20, 0x0c, 0x56, 0x61, 0x80, 0xec, 0x11, 0xec, 0x11, 0xec, 0x11, 0xec, 0x11, 0xec, 0x11,
    ]);
    expect(Array.from(reedSolomonRemainder(data, 10))).toEqual([
      0xa5, 0x24, 0xd4, 0xc1, 0xed, 0x36, 0xc7, 0x87, 0x2c, 0x55,
    ]);
  });
});

describe("mask choice", () => {
  it.each([
    "",
    "https://example.com/s/abc",
    "Ärmel für Oma",
    bytes(150),
    "https://marrowlace.example/follow/" + "Zq7".repeat(40),
  ])("takes the mask of lowest penalty, the lower number on ties (%s)", (text) => {
    const penalties = [0, 1, 2, 3, 4, 5, 6, 7].map((mask) => qrMaskPenalty(encodeQrCodeWithMask(text, "M", mask)));
    const best = penalties.indexOf(Math.min(...penalties));
    expect(encodeQrCode(text)).toEqual(encodeQrCodeWithMask(text, "M", best));
  });

  it("refuses a mask outside 0 to 7", () => {
    expect(
      isCoreError(
        limitError(() => encodeQrCodeWithMask("a", "M", 8)),
        "INVALID_ARGUMENT",
      ),
    ).toBe(true);
  });
});

describe("qrMaskPenalty", () => {
  const grid = (...rows: string[]) => rows.map((row) => [...row].map((c) => c === "1"));

  it.each([
    // 5 rows and 5 columns of one run (3 each), 16 blocks (3 each), all dark: k = 10 − 1.
    ["all dark 5 × 5", grid("11111", "11111", "11111", "11111", "11111"), 30 + 48 + 90],
    ["a 4 × 4 checkerboard", grid("1010", "0101", "1010", "0101"), 0],
    // A run of 7 scores 3 + 2; balance |140 − 70| / 7 = 10, ceil − 1 = 9.
    ["a run of seven dark", grid("1111111"), 5 + 90],
    ["a finder-like row after four light", grid("00001011101"), 40],
    ["a finder-like row before four light", grid("10111010000"), 40],
    // Both sides qualify: 40 once; 5 dark of 15: ceil(50 / 15) − 1 = 3.
    ["a finder-like row between four light on each side", grid("000010111010000"), 40 + 30],
    // Only three light before it, and nothing after: the edge is not light.
    ["a finder-like row at the edge with three light before", grid("0001011101"), 0],
    ["a finder-like column", grid("0", "0", "0", "0", "1", "0", "1", "1", "1", "0", "1"), 40],
  ])("%s scores %i", (_, matrix, score) => {
    expect(qrMaskPenalty(matrix)).toBe(score);
  });
});

describe("qrSvgPath", () => {
  it("draws each dark module as a unit square inside a four-module quiet zone, row by row", () => {
    expect(
      qrSvgPath([
        [false, true],
        [true, true],
      ]),
    ).toEqual({
      path: "M5 4h1v1h-1zM4 5h1v1h-1zM5 5h1v1h-1z",
      size: 10,
    });
    expect(qrSvgPath(encodeQrCode("")).size).toBe(29);
  });
});
