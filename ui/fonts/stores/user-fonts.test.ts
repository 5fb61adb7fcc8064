import { describe, expect, it } from "vitest";
import type { StorageScope } from "../../base/services/types";
import { convertWoff2, type FontLicenceRecord } from "../index";
import { builtinFileBytes } from "../testing/builtin-files";
import { box, makeTestFont, type TestFontSpec } from "../testing/make-font";
import { probeFontFile } from "../worker/probe";
import {
  DEFAULT_USER_FONT_MAX_BYTES,
  mayTravel,
  travelRule,
  UserFontLibrary,
  userFontFileName,
  type UserFontStorage,
} from "./user-fonts";
import { USER_FONT_INDEX_FILE } from "./user-index";

/** Local data in memory; writes of font files or of the index fail on demand. */
function memoryStorage() {
  const files = new Map<string, string | Uint8Array>();
  const faults = { writeBytes: false, writeText: false };
  const key = (scope: StorageScope, name: string) => `${scope}/${name}`;
  const storage: UserFontStorage = {
    async readText(scope, name) {
      const v = files.get(key(scope, name));
      return typeof v === "string" ? v : null;
    },
    async writeText(scope, name, text) {
      if (faults.writeText) throw new Error("disk full");
      files.set(key(scope, name), text);
    },
    async keepAside() {
      return null;
    },
    async readBytes(scope, name) {
      const v = files.get(key(scope, name));
      return v instanceof Uint8Array ? v : null;
    },
    async writeBytes(scope, name, bytes) {
      if (faults.writeBytes) throw new Error("disk full");
      files.set(key(scope, name), bytes);
    },
    async remove(scope, name) {
      files.delete(key(scope, name));
    },
  };
  const index = () => JSON.parse((files.get(`local/${USER_FONT_INDEX_FILE}`) as string | undefined) ?? "[]");
  return { storage, files, faults, index };
}

const A = { contours: [box(0, 0, 100, 700)] };
const font = (spec: Omit<TestFontSpec, "glyphs"> & { glyphs?: TestFontSpec["glyphs"] }) =>
  makeTestFont({ glyphs: { A }, ...spec });
const PLAIN = font({ names: { familyName: "Loop Script", styleName: "Bold" } });
const OFL = font({
  names: { familyName: "Open Hand", licenseDescription: "Licensed under the SIL Open Font License, Version 1.1." },
});
const NO_OS2 = font({ names: { familyName: "Old Mac" }, noOs2: true });
const SYMBOLS = makeTestFont({ glyphs: { "!": A } });
const TINY5_WOFF2 = builtinFileBytes("google:tiny5", "regular")!;

const library = (maxBytes = () => DEFAULT_USER_FONT_MAX_BYTES) => {
  const memory = memoryStorage();
  const fonts = new UserFontLibrary(memory.storage, probeFontFile, maxBytes, () => new Date("2026-03-01T10:00:00Z"));
  return { ...memory, fonts };
};

describe("adding a font file", () => {
  it("keeps the file and its record once, and answers the second add as already listed", async () => {
    const { fonts, files, index } = library();
    let changes = 0;
    fonts.subscribe(() => changes++);
    // Two quick adds of one file: whichever reaches the queue second finds the first's record.
    const both = await Promise.all([fonts.add("loop.ttf", PLAIN), fonts.add("loop.ttf", PLAIN)]);
    const first = both.find((o) => o.ok && !o.existed)!;
    const second = both.find((o) => o.ok && o.existed);
    expect(first).toMatchObject({
      ok: true,
      record: {
        family: "Loop Script",
        style: "Bold",
        fileName: "loop.ttf",
        format: "truetype",
        embedding: "installable",
        bytes: PLAIN.length,
        addedAt: "2026-03-01T10:00:00.000Z",
      },
    });
    expect(second).toEqual({ ok: true, existed: true, record: first.ok && first.record });
    expect(index()).toHaveLength(1);
    expect(files.get(`local/${userFontFileName(first.ok ? first.record.id : "")}`)).toEqual(PLAIN);
    expect([changes, fonts.revision]).toEqual([1, 1]);
    expect(await fonts.read(first.ok ? first.record.id : "")).toEqual({
      record: first.ok && first.record,
      bytes: PLAIN,
    });
  });

  it("lists a WOFF2 file's TrueType form as the same font", async () => {
    const { fonts } = library();
    const woff2 = await fonts.add("tiny5.woff2", TINY5_WOFF2);
    const plain = await fonts.add("tiny5.ttf", await convertWoff2(TINY5_WOFF2));
    expect(woff2).toMatchObject({ ok: true, existed: false, record: { format: "woff2", family: "Tiny5" } });
    expect(plain).toMatchObject({ ok: true, existed: true, record: { format: "woff2" } });
  });

  it("reads the size limit on every add", async () => {
    let max = DEFAULT_USER_FONT_MAX_BYTES;
    const { fonts } = library(() => max);
    const big = new Uint8Array(21_000_000);
    big.set(PLAIN);
    expect(await fonts.add("big.ttf", big)).toEqual({ ok: false, reason: "tooBig" });
    max = 32 << 20;
    expect(await fonts.add("big.ttf", big)).toMatchObject({ ok: true, record: { bytes: 21_000_000 } });
  });

  it.each([
    ["symbols only", SYMBOLS, "noLetters"],
    ["a collection", new TextEncoder().encode("ttcf".padEnd(64, "\0")), "collection"],
    ["not a font", new TextEncoder().encode("hello, this is text".padEnd(64)), "notAFont"],
  ])("refuses %s", async (_, bytes, reason) => {
    const { fonts, index } = library();
    expect(await fonts.add("x.ttf", bytes)).toEqual({ ok: false, reason });
    expect(index()).toEqual([]);
  });

  it.each([
    ["the font file", "writeBytes"],
    ["the index", "writeText"],
  ] as const)("answers saveFailed when %s cannot be written, and lists nothing", async (_, fault) => {
    const { fonts, faults } = library();
    faults[fault] = true;
    expect(await fonts.add("loop.ttf", PLAIN)).toEqual({ ok: false, reason: "saveFailed" });
    expect(await fonts.list()).toEqual([]);
    faults[fault] = false;
    expect(await fonts.add("loop.ttf", PLAIN)).toMatchObject({ ok: true, existed: false });
  });
});

describe("whether a font travels in charts", () => {
  it.each([
    ["an OFL font", OFL, "open", true, true],
    ["an unrecognised licence, installable", PLAIN, "optIn", false, true],
    ["no OS/2 table (restricted)", NO_OS2, "never", false, false],
    ["restricted embedding", font({ fsType: 2 }), "never", false, false],
  ])("%s", async (_, bytes, rule, before, afterOptIn) => {
    const { fonts } = library();
    const added = await fonts.add("f.ttf", bytes);
    if (!added.ok) throw new Error(added.reason);
    expect(travelRule(added.record)).toBe(rule);
    expect(mayTravel(added.record)).toBe(before);
    await fonts.setShareInCharts(added.record.id, true);
    expect(mayTravel((await fonts.list())[0])).toBe(afterOptIn);
  });
});

describe("the kept library", () => {
  it("reads the index once, drops broken entries, and keeps changes through a restart", async () => {
    const first = library();
    const added = await first.fonts.add("loop.ttf", PLAIN);
    if (!added.ok) throw new Error(added.reason);
    const { id } = added.record;
    const text = first.files.get(`local/${USER_FONT_INDEX_FILE}`) as string;
    expect(text).toBe(JSON.stringify([added.record], null, 1));
    first.files.set(
      `local/${USER_FONT_INDEX_FILE}`,
      JSON.stringify([...JSON.parse(text), { id: "user:xyz", family: "Bad" }, { id, family: 3 }]),
    );
    const again = new UserFontLibrary(first.storage, probeFontFile);
    expect(again.cached()).toEqual([]);
    expect(await again.list()).toEqual([added.record]);

    const licence: FontLicenceRecord = { copyright: "© Maker", id: "OFL-1.1" };
    await again.setLicenceIfMissing(id, licence);
    await again.setLicenceIfMissing(id, { copyright: "another" });
    expect((await again.list())[0].licence).toEqual(licence);

    await again.remove(id);
    expect(await again.list()).toEqual([]);
    expect(first.files.has(`local/${userFontFileName(id)}`)).toBe(false);
    expect(await again.read(id)).toBeNull();
  });
});
