import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { deflateSync } from "fflate";
import { describe, expect, it } from "vitest";
import { formatError } from "../format/testing";
import { writePatternJson } from "../format/write";
import { chart } from "../testing/fixtures";
import type { Pattern } from "../pattern/types";
import { crc32 } from "./crc32";
import { clampZipTime } from "./dos-time";
import { inflateExact, measureDeflate } from "./inflate";
import { isSafeEntryName } from "./names";
import { readArchiveThumbnail } from "./open";
import { readChartArchive } from "./read";
import { writeChartArchive } from "./write";
import { layoutZip, type ZipInput } from "./zip-write";

const utf8 = new TextEncoder();
const folder = mkdtempSync(join(tmpdir(), "marrowlace-archive-"));
const run = (command: string, args: string[], cwd = folder) =>
  execFileSync(command, args, { cwd, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });

function saved(name: string, bytes: Uint8Array): string {
  const path = join(folder, name);
  writeFileSync(path, bytes);
  return path;
}

function sample(updatedAt = "2024-03-05T23:59:59.000Z"): Pattern {
  const pattern = chart({ cols: 5, rows: 2, cells: "00055 12345", colors: 5 });
  return { ...pattern, meta: { ...pattern.meta, title: "Größe", updatedAt } };
}
const parts = {
  thumbnail: Uint8Array.of(0x89, 0x50, 0x4e, 0x47),
  assets: new Map([["photo é.jpg", Uint8Array.of(1, 2, 3)]]),
  extraEntries: new Map([["timelapse/journal.json", utf8.encode('{"steps": []}\n')]]),
};

/** A chart archive with crafted entries after a sound `pattern.json`. */
const craft = (extra: ZipInput[], chartText = writePatternJson(sample())) =>
  layoutZip([{ name: "pattern.json", data: utf8.encode(chartText), level: 6 }, ...extra], clampZipTime(undefined));

describe("writing", () => {
  it("writes a ZIP that unzip and 7z test clean, with the entry time of the chart in every entry", async () => {
    const path = saved("sound.marrowlace", await writeChartArchive(sample(), parts));
    expect(run("unzip", ["-t", path])).toContain("No errors detected");
    expect(run("7z", ["t", path])).toContain("Everything is Ok");
    const listing = run("unzip", ["-Z", "-T", path]);
    expect(listing.match(/20240305\.235958/g)).toHaveLength(4);
    expect(run("7z", ["l", path])).toContain("assets/photo é.jpg");
  });

  it.each([
    ["1975-06-01T12:00:00Z", "19800101.000000"],
    ["2150-06-01T12:00:00Z", "19800101.000000"],
    ["not a date", "19800101.000000"],
    ["2099-12-31T23:59:59Z", "20991231.235958"],
  ])("writes the updated time %s as %s", async (updatedAt, shown) => {
    const path = saved("time.marrowlace", await writeChartArchive(sample(updatedAt)));
    expect(run("unzip", ["-Z", "-T", path])).toContain(shown);
  });

  it("gives identical bytes for the same chart", async () => {
    expect(await writeChartArchive(sample(), parts)).toEqual(await writeChartArchive(sample(), parts));
  });

  it.each([
    [
      "an extra entry",
      { extraEntries: new Map([["Thumbnail.png", new Uint8Array(0)]]) },
      'Unsafe or reserved archive entry "Thumbnail.png".',
    ],
    [
      "an extra entry",
      { extraEntries: new Map([["assets/a.png", new Uint8Array(0)]]) },
      'Unsafe or reserved archive entry "assets/a.png".',
    ],
    [
      "an extra entry",
      { extraEntries: new Map([["PATTERN.json", new Uint8Array(0)]]) },
      'Unsafe or reserved archive entry "PATTERN.json".',
    ],
    ["an asset", { assets: new Map([["../x.png", new Uint8Array(0)]]) }, 'Unsafe asset name "../x.png".'],
    ["an asset", { assets: new Map([["con.txt", new Uint8Array(0)]]) }, 'Unsafe asset name "con.txt".'],
  ])("refuses %s named unsafely: %s", async (_kind, given, message) => {
    await expect(writeChartArchive(sample(), given)).rejects.toMatchObject({ code: "INVALID_ENTRY_NAME", message });
  });
});

describe("reading", () => {
  it("reads back what it wrote, extra entries carried through", async () => {
    const written = await writeChartArchive(sample(), parts);
    const read = readChartArchive(written);
    expect(read).toMatchObject({ readOnly: false, hasDroppedEntries: false, fileFormatVersion: 1, garment: null });
    expect(read.pattern.meta.title).toBe("Größe");
    expect([...read.pattern.cells]).toEqual([0, 0, 0, 5, 5, 1, 2, 3, 4, 5]);
    expect(read.thumbnail).toEqual(parts.thumbnail);
    expect(read.assets).toEqual(parts.assets);
    expect(read.extraEntries).toEqual(parts.extraEntries);
    // the time-lapse journal is the program's own: carried, and not called unknown
    expect(read.warnings.some((w) => w.includes("unknown"))).toBe(false);
    expect(read.skippedSections).toEqual([]);
    expect(await writeChartArchive(read.pattern, read)).toEqual(written);
    expect(readArchiveThumbnail(written)).toEqual(parts.thumbnail);
  });

  it.each([["-0"], ["-9"]])("reads an archive made by zip %s", (level) => {
    const dir = mkdtempSync(join(folder, "zip"));
    mkdirSync(join(dir, "assets"));
    writeFileSync(join(dir, "pattern.json"), writePatternJson(sample()));
    writeFileSync(join(dir, "assets", "a.bin"), new Uint8Array(3000).fill(7));
    writeFileSync(join(dir, "notes.txt"), "hello ".repeat(500));
    run("zip", ["-q", level, "-r", "chart.zip", "pattern.json", "assets", "notes.txt"], dir);
    const read = readChartArchive(readFileSync(join(dir, "chart.zip")));
    expect(read.readOnly).toBe(false);
    expect(read.pattern.meta.title).toBe("Größe");
    expect(read.assets.get("a.bin")).toEqual(new Uint8Array(3000).fill(7));
    expect(new TextDecoder().decode(read.extraEntries.get("notes.txt"))).toBe("hello ".repeat(500));
    expect(read.warnings).toContain("Preserved 1 unknown archive entry.");
  });

  it("refuses an encrypted archive made by zip", () => {
    const dir = mkdtempSync(join(folder, "enc"));
    writeFileSync(join(dir, "pattern.json"), writePatternJson(sample()));
    run("zip", ["-q", "-P", "secret", "chart.zip", "pattern.json"], dir);
    const error = formatError(() => readChartArchive(readFileSync(join(dir, "chart.zip"))));
    expect({ code: error.code, message: error.message }).toEqual({
      code: "CORRUPT_ARCHIVE",
      message:
        "The file is damaged or unsupported: archive: This file is encrypted. Encrypted files cannot be imported.",
    });
  });

  it.each<[string, () => Uint8Array | Promise<Uint8Array>, string, string]>([
    [
      "4,097 entries",
      () =>
        craft(Array.from({ length: 4096 }, (_, i) => ({ name: `e${i}`, data: new Uint8Array(0), level: 0 as const }))),
      "TOO_LARGE",
      "Archive rejected: archive exceeds the safe import limits.",
    ],
    [
      "an empty archive",
      () => layoutZip([], clampZipTime(undefined)),
      "MISSING_PATTERN_JSON",
      "The archive has no pattern.json.",
    ],
    [
      "a PDF file",
      () => utf8.encode("%PDF-1.7\n"),
      "NOT_A_ZIP",
      "Not a Marrowlace file (missing or unexpected ZIP signature).",
    ],
    [
      "two chart texts",
      () => craft([{ name: "Pattern.JSON", data: new Uint8Array(0), level: 0 }]),
      "CORRUPT_ARCHIVE",
      "The archive contains more than one pattern.json; the chart cannot be verified.",
    ],
    [
      "a chart text that is not UTF-8",
      () => layoutZip([{ name: "pattern.json", data: Uint8Array.of(0xff), level: 0 }], clampZipTime(undefined)),
      "INVALID_JSON",
      "pattern.json is not valid UTF-8.",
    ],
    [
      "a deflate bomb as the chart text",
      async () => withDeclaredSize(await craft([]), "pattern.json", 1000),
      "CORRUPT_ARCHIVE",
      "The file is damaged or unsupported: pattern.json: The compressed section expands beyond its safe size limit.",
    ],
    [
      "a damaged checksum of the chart text",
      async () => withCrc(await craft([]), "pattern.json", 1),
      "CORRUPT_ARCHIVE",
      "The file is damaged or unsupported: pattern.json: The archive entry lengths or checksums disagree.",
    ],
  ])("refuses %s", async (_name, make, code, message) => {
    const bytes = await make();
    const error = formatError(() => readChartArchive(bytes));
    expect({ code: error.code, message: error.message }).toEqual({ code, message });
  });

  it.each<[string, (bytes: Uint8Array, view: DataView, end: number) => void, string, string]>([
    [
      "a split archive",
      (_b, view, end) => view.setUint16(end + 4, 1, true),
      "UNSUPPORTED_ARCHIVE",
      "Split archives are not supported.",
    ],
    [
      "a ZIP64 archive",
      (_b, view, end) => view.setUint32(end + 16, 0xffffffff, true),
      "UNSUPPORTED_ARCHIVE",
      "ZIP64 archives are not supported.",
    ],
    [
      "a ZIP64 archive of more entries than its count holds",
      (_b, view, end) => {
        view.setUint16(end + 8, 0xffff, true);
        view.setUint16(end + 10, 0xffff, true);
      },
      "UNSUPPORTED_ARCHIVE",
      "ZIP64 archives are not supported.",
    ],
    [
      "an AES entry",
      (_b, view) => view.setUint16(centralOf(view) + 10, 99, true),
      "CORRUPT_ARCHIVE",
      "This file is encrypted (AES). Encrypted files cannot be imported.",
    ],
    [
      "a directory that points past its end",
      (_b, view, end) => view.setUint32(end + 12, 9999, true),
      "CORRUPT_ARCHIVE",
      "The file is incomplete: archive directory at offset {directory} needs 9999 bytes.",
    ],
  ])("refuses %s", async (_name, patch, code, text) => {
    const bytes = await writeChartArchive(sample());
    const view = new DataView(bytes.buffer);
    patch(bytes, view, bytes.length - 22);
    const error = formatError(() => readChartArchive(bytes));
    expect({ code: error.code, message: error.message }).toEqual({
      code,
      message: `The file is damaged or unsupported: archive: ${text.replace("{directory}", String(centralOf(view)))}`,
    });
  });

  it("reports bytes after the archive's end without dropping anything", async () => {
    const bytes = Uint8Array.of(...(await writeChartArchive(sample())), 1, 2, 3);
    const read = readChartArchive(bytes);
    expect(read.readOnly).toBe(false);
    expect(read.skippedSections).toEqual([
      { type: "unknown section after archive end", offset: bytes.length - 3, size: 3 },
    ]);
  });

  it.each<[string, () => Uint8Array | Promise<Uint8Array>, string]>([
    [
      "an unsafe name",
      () => craft([{ name: "assets/../x.png", data: Uint8Array.of(1), level: 0 }]),
      "unsafe archive entry name: assets/../x.png",
    ],
    [
      "a deflate bomb",
      async () =>
        withDeclaredSize(
          await craft([{ name: "assets/big.bin", data: new Uint8Array(4 << 20), level: 6 }]),
          "assets/big.bin",
          1000,
        ),
      "unreadable optional archive section (The compressed section expands beyond its safe size limit.): assets/big.bin",
    ],
    [
      "a second thumbnail",
      () =>
        craft([
          { name: "thumbnail.png", data: Uint8Array.of(1), level: 0 },
          { name: "THUMBNAIL.png", data: Uint8Array.of(2), level: 0 },
        ]),
      "duplicate optional archive entry: THUMBNAIL.png",
    ],
    [
      "a second thumbnail after an unreadable first",
      async () =>
        withCrc(
          await craft([
            { name: "thumbnail.png", data: Uint8Array.of(1), level: 0 },
            { name: "Thumbnail.png", data: Uint8Array.of(2), level: 0 },
          ]),
          "thumbnail.png",
          0,
        ),
      "duplicate optional archive entry: Thumbnail.png",
    ],
    [
      "a directory record with data",
      () => craft([{ name: "assets/", data: Uint8Array.of(1), level: 0 }]),
      "unreadable or non-empty directory record: assets/",
    ],
  ])("drops %s and opens read-only", async (_name, make, section) => {
    const read = readChartArchive(await make());
    expect(read).toMatchObject({ readOnly: true, hasDroppedEntries: true });
    expect(read.skippedSections.map((s) => s.type)).toContain(section);
    expect(read.warnings.some((w) => w.startsWith(`skipped: ${section} at offset `))).toBe(true);
  });
});

/** The offset of the first central directory record. */
const centralOf = (view: DataView) => view.getUint32(view.byteLength - 6, true);

/** Patches a named entry's declared size in both headers, with the checksum of that many zero bytes. */
function withDeclaredSize(bytes: Uint8Array, name: string, size: number): Uint8Array {
  return patchEntry(bytes, name, (view, at, local) => {
    view.setUint32(at + (local ? 22 : 24), size, true);
    view.setUint32(at + (local ? 14 : 16), crc32(new Uint8Array(size)), true);
  });
}

function withCrc(bytes: Uint8Array, name: string, crc: number): Uint8Array {
  return patchEntry(bytes, name, (view, at, local) => {
    if (local) view.setUint32(at + 14, crc, true);
  });
}

function patchEntry(
  bytes: Uint8Array,
  name: string,
  patch: (view: DataView, at: number, local: boolean) => void,
): Uint8Array {
  const out = bytes.slice();
  const view = new DataView(out.buffer);
  const encoded = utf8.encode(name);
  for (let at = 0; at + 46 < out.length; at++) {
    const signature = view.getUint32(at, true);
    const local = signature === 0x04034b50;
    if (!local && signature !== 0x02014b50) continue;
    const nameAt = at + (local ? 30 : 46);
    const length = view.getUint16(at + (local ? 26 : 28), true);
    if (length === encoded.length && encoded.every((b, i) => out[nameAt + i] === b)) patch(view, at, local);
  }
  return out;
}

describe("pieces", () => {
  it("computes ZIP's CRC-32", () => {
    expect(crc32(utf8.encode("123456789"))).toBe(0xcbf43926);
    expect(crc32(new Uint8Array(0))).toBe(0);
  });

  it("computes the same CRC-32 as a bit-by-bit one at every length up to three steps of eight bytes", () => {
    const bitwise = (bytes: Uint8Array) => {
      let c = 0xffffffff;
      for (const byte of bytes) {
        c ^= byte;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      }
      return (c ^ 0xffffffff) >>> 0;
    };
    const bytes = Uint8Array.from({ length: 24 }, (_, i) => (i * 151 + 7) & 255);
    for (let n = 0; n <= bytes.length; n++) expect(crc32(bytes.subarray(0, n))).toBe(bitwise(bytes.subarray(0, n)));
  });

  it.each([0, 1, 6, 9] as const)("measures and inflates deflate streams of level %i exactly", (level) => {
    const data = new Uint8Array(200_000);
    let seed = 7;
    for (let i = 0; i < data.length; i++) {
      seed = (seed * 1103515245 + 12345) >>> 0;
      data[i] = i % 3 === 0 ? seed >>> 24 : 65 + (i % 7);
    }
    const stream = deflateSync(data, { level });
    expect(measureDeflate(stream, data.length)).toBe(data.length);
    expect(Buffer.compare(inflateExact(stream, data.length), data)).toBe(0);
    expect(() => inflateExact(stream, data.length - 1)).toThrow("expands beyond its safe size limit");
    expect(() => inflateExact(stream, data.length + 1)).toThrow("expands to a different length than its header");
  });

  it.each([1, 6, 9] as const)("refuses a level-%i stream cut at any byte as incomplete", (level) => {
    // Matches and their lengths and distances everywhere, so some cut falls inside each of their fields.
    const data = Uint8Array.from({ length: 3000 }, (_, i) => (i % 5 === 0 ? (i * 7919) & 255 : 65 + (i % 11)));
    const stream = deflateSync(data, { level });
    for (let cut = 0; cut < stream.length; cut++) {
      expect(() => inflateExact(stream.subarray(0, cut), data.length)).toThrow("The compressed section is incomplete.");
    }
  });

  it.each<[string, Uint8Array, string]>([
    [
      "a truncated stream",
      deflateSync(new Uint8Array(1000).fill(3)).subarray(0, 3),
      "The compressed section is incomplete.",
    ],
    [
      "trailing data",
      Uint8Array.of(...deflateSync(Uint8Array.of(1, 2)), 0),
      "The compressed section contains trailing data.",
    ],
    ["block type 3", Uint8Array.of(0x07), "Invalid compressed block type."],
    ["a bad stored block", Uint8Array.of(0x01, 0x05, 0x00, 0x00, 0x00), "Invalid stored compressed block."],
    ["a distance before the start", Uint8Array.of(0x03, 0x02, 0x00), "The compressed block refers to missing data."],
  ])("refuses %s", (_name, data, message) => {
    expect(() => measureDeflate(data, 1 << 20)).toThrow(message);
    expect(() => inflateExact(data, 1 << 20)).toThrow(message);
  });

  it.each([
    ["assets/photo.png", true],
    ["timelapse/journal.json", true],
    ["assets/../x.png", false],
    ["/abs", false],
    ["dir/", false],
    ["a//b", false],
    ["a\\b", false],
    ["x:y", false],
    ["trail.", false],
    ["LPT1.txt", false],
    ["com10", true],
    ["__proto__", false],
    ["a".repeat(256), false],
  ])("%j is a safe entry name: %s", (name, safe) => {
    expect(isSafeEntryName(name)).toBe(safe);
  });
});
