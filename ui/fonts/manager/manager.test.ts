import { describe, expect, it, vi } from "vitest";
import { builtinFont } from "../builtin/registry";
import { box, makeTestFont } from "../testing/make-font";
import { builtinFileBytes } from "../testing/builtin-files";
import { isFontFileName, isOutlineFontId, userFontIdOf, webFontId } from "./ids";
import { FontLoader, type FontSources } from "./loader";
import { checkTextSize, maySaveAsAlphabet, readableRows, stepTextSize, DEFAULT_READABLE_ROWS } from "./sizes";
import { DEFAULT_LETTERING_SETTINGS, normalizeLetteringSettings } from "./settings";
import { builtinSource, userSource } from "./sources";
import { chooseSystemFace, hasItalicPair, SystemFontLibrary, type SystemFontFace } from "./system-library";

const fontBytes = (family: string) =>
  makeTestFont({ names: { familyName: family }, glyphs: { H: { contours: [box(0, 0, 100, 700)] } } });
const REGULAR = fontBytes("Plain");
const settle = () => new Promise((r) => setTimeout(r, 0));

const loaderWith = (sources: FontSources) => {
  const changed = vi.fn();
  return { loader: new FontLoader(sources, changed), changed };
};

describe("font ids", () => {
  it.each([
    ["google:archivoblack", true],
    ["google:", false],
    ["system:Noto Sans", true],
    ["system:", false],
    [`user:${"0a".repeat(16)}`, true],
    [`user:${"0A".repeat(16)}`, false],
    ["block", false],
  ])("%s is an outline font id: %s", (id, outline) => {
    expect(isOutlineFontId(id)).toBe(outline);
  });

  it("derives web-font, user-font and file-name facts", async () => {
    expect(webFontId("archivo-black")).toBe("google:archivoblack");
    expect(await userFontIdOf(new Uint8Array())).toBe("user:e3b0c44298fc1c149afbf4c8996fb924");
    expect(["a.TTF", "b.woff2", "c.otf.zip", "woff"].map(isFontFileName)).toEqual([true, true, false, false]);
  });
});

describe("the font loader", () => {
  const builtinFiles = async () => ({ regular: builtinFileBytes("google:archivoblack", "regular")!, bold: null });

  it("opens a built-in font with the registry's cap height and a downloaded one only once it is downloaded", async () => {
    let downloaded = false;
    const { loader, changed } = loaderWith({
      builtinFont,
      builtin: builtinFiles,
      downloaded: async (family) =>
        downloaded && family === "opensans"
          ? { regular: REGULAR, bold: null, italic: null, boldItalic: null, name: "Open Sans" }
          : null,
    });
    expect(loader.get("google:archivoblack")).toBeNull();
    expect(loader.status("google:archivoblack")).toBe("loading");
    const font = await loader.load("google:archivoblack");
    expect(font).toMatchObject({ family: "Archivo Black", capHeight: 688, grid: null });
    expect(loader.get("google:archivoblack")).toBe(font);
    expect(await loader.load("google:opensans")).toBeNull();
    expect(loader.status("google:opensans")).toBe("missing");
    downloaded = true;
    expect(loader.get("google:opensans")).toBeNull();
    loader.forget("google:opensans");
    expect((await loader.load("google:opensans"))?.family).toBe("Open Sans");
    expect(changed.mock.calls.map((c) => c[0])).toEqual(["google:archivoblack", "google:opensans", "google:opensans"]);
  });

  it("shares one fetch between concurrent requests and keeps a failure until forgotten", async () => {
    const user = vi.fn(async () => {
      throw new Error("disk");
    });
    const { loader } = loaderWith({ user });
    const id = `user:${"1".repeat(32)}`;
    const [a, b] = [loader.load(id), loader.load(id)];
    expect(await a).toBeNull();
    expect(await b).toBeNull();
    expect(user).toHaveBeenCalledTimes(1);
    expect(loader.status(id)).toBe("failed");
    loader.get(id);
    await settle();
    expect(user).toHaveBeenCalledTimes(1);
    loader.forget(id);
    loader.get(id);
    await settle();
    expect(user).toHaveBeenCalledTimes(2);
  });

  it("opens a font the chart carries only when its digest gives the id", async () => {
    const id = await userFontIdOf(REGULAR);
    const wrong = `user:${"f".repeat(32)}`;
    const source = userSource(
      async () => null,
      (asked) => (asked === id || asked === wrong ? { bytes: REGULAR, family: "Carried" } : null),
    );
    const { loader } = loaderWith({ user: source });
    expect((await loader.load(id))?.family).toBe("Carried");
    expect(await loader.load(wrong)).toBeNull();
    expect(loader.status(wrong)).toBe("missing");
  });

  it("asks for the italic files first and falls back to the upright ones", async () => {
    const system = vi.fn(async (_family: string, italic: boolean) =>
      italic ? null : { regular: REGULAR, bold: null, name: "Sys" },
    );
    const { loader } = loaderWith({ system });
    expect((await loader.load("system:Sys", true))?.family).toBe("Sys");
    expect(system.mock.calls).toEqual([
      ["Sys", true],
      ["Sys", false],
    ]);
    expect(loader.status("system:Sys")).toBe("loading");
    expect(loader.status("system:Sys", true)).toBe("ready");
  });

  it("names the asset that could not be fetched", async () => {
    const source = builtinSource(async () => ({ ok: false, status: 404, arrayBuffer: async () => new ArrayBuffer(0) }));
    await expect(source(builtinFont("google:silkscreen")!)).rejects.toThrow("font google:silkscreen: HTTP 404");
  });
});

describe("installed fonts", () => {
  const face = (key: string, style: SystemFontFace["style"], weight: number, stretch = 5): SystemFontFace => ({
    key,
    style,
    weight,
    stretch,
  });

  it.each([
    [
      "upright from an all-italic family",
      [face("i4", "italic", 400), face("i7", "italic", 700)],
      "regular",
      false,
      "i4",
    ],
    ["bold from faces 400 and 500", [face("n4", "normal", 400), face("n5", "normal", 500)], "bold", false, null],
    ["italic from an upright family", [face("n4", "normal", 400)], "regular", true, null],
    [
      "regular nearest normal width, then the first listed",
      [face("c", "normal", 400, 3), face("a", "normal", 400, 5), face("b", "normal", 400, 5)],
      "regular",
      false,
      "a",
    ],
    ["oblique loses a tie with italic", [face("o", "oblique", 700), face("i", "italic", 700)], "bold", true, "i"],
  ] as const)("%s", (_, faces, weight, italic, key) => {
    expect(chooseSystemFace(faces, weight, italic)?.key ?? null).toBe(key);
  });

  it("tells an italic pair", () => {
    expect(hasItalicPair({ family: "x", faces: [face("a", "normal", 400), face("b", "oblique", 400)] })).toBe(true);
    expect(hasItalicPair({ family: "x", faces: [face("a", "italic", 400)] })).toBe(false);
  });

  it("holds 24 faces: the 25th key pushes out the first, which is fetched again later", async () => {
    const bytes = vi.fn(async (key: string) => new Uint8Array([key.length]));
    const library = new SystemFontLibrary(
      { list: async () => [], bytes },
      () => true,
      () => {},
    );
    for (let i = 0; i < 25; i++) await library.bytes(`k${i}`);
    await library.bytes("k1");
    expect(bytes).toHaveBeenCalledTimes(25);
    await library.bytes("k0");
    expect(bytes).toHaveBeenCalledTimes(26);
    await library.bytes("k1");
    expect(bytes).toHaveBeenCalledTimes(26);
  });

  it("opens the list once, reports a failure and is off when disabled", async () => {
    const list = vi.fn(async () => [{ family: "Sys", faces: [face("a", "normal", 400), face("b", "normal", 700)] }]);
    const library = new SystemFontLibrary(
      { list, bytes: async (key) => new Uint8Array([key.charCodeAt(0)]) },
      () => true,
      () => {},
    );
    expect(await library.files("Sys", false)).toEqual({
      regular: new Uint8Array([97]),
      bold: new Uint8Array([98]),
      name: "Sys",
    });
    await library.open();
    expect(list).toHaveBeenCalledTimes(1);
    const errors: unknown[] = [];
    const failing = new SystemFontLibrary(
      { list: async () => Promise.reject(new Error("scan")), bytes: async () => new Uint8Array() },
      () => true,
      (e) => errors.push(e),
    );
    await failing.open();
    expect([failing.getState().status, errors.length]).toEqual(["failed", 1]);
    const off = new SystemFontLibrary(
      { list, bytes: async () => new Uint8Array() },
      () => false,
      () => {},
    );
    expect([off.getState().status, await off.files("Sys", false), off.family("Sys")]).toEqual(["off", null, null]);
  });
});

describe("readable sizes", () => {
  it.each([
    ["a stitch alphabet", "block", undefined, 7],
    ["a built-in font: its registry minimum", "google:jacquard24", undefined, 25],
    ["a measured font", "system:Sys", { minRows: 9 }, 9],
    ["a font readable at no size", "system:Sys", { minRows: null }, 24],
    ["an unmeasured font", "google:opensans", undefined, 12],
  ])("%s", (_, id, measured, rows) => {
    expect(readableRows(id, 7, DEFAULT_READABLE_ROWS, measured)).toBe(rows);
  });

  it.each([
    [8, 10, null, { kind: "too small", minimum: 10 }],
    [12, 10, 5, { kind: "in between", below: 10, above: 15 }],
    [4, null, 5, { kind: "in between", below: null, above: 5 }],
    [15, 10, 5, { kind: "ok" }],
    [13, null, 1, { kind: "ok" }],
  ])("size %i with minimum %s and cap cells %s", (size, minimum, capCells, check) => {
    expect(checkTextSize(size, minimum, capCells)).toEqual(check);
  });

  it.each([
    [12, null, 1, 13],
    [1, null, -1, 1],
    [12, 5, 1, 15],
    [15, 5, 1, 20],
    [12, 5, -1, 10],
    [15, 5, -1, 10],
    [5, 5, -1, 5],
  ] as const)("steps %i with cap cells %s by %i to %i", (size, capCells, direction, next) => {
    expect(stepTextSize(size, capCells, direction)).toBe(next);
  });

  it.each([
    ["block", undefined, true],
    ["google:anton", undefined, true],
    ["system:Arial", undefined, false],
    [`user:${"a".repeat(32)}`, { licence: { id: "OFL-1.1" as const }, embedding: "installable" as const }, true],
    [`user:${"a".repeat(32)}`, { licence: { id: "OFL-1.1" as const }, embedding: "editable" as const }, false],
    [`user:${"a".repeat(32)}`, { licence: {}, embedding: "installable" as const }, false],
  ])("%s may be saved as a stitch alphabet: %s", (id, user, may) => {
    expect(maySaveAsAlphabet(id, user)).toBe(may);
  });
});

describe("the lettering settings group", () => {
  it("gives the defaults for anything that is not a valid group", () => {
    for (const value of [undefined, null, [], "x"])
      expect(normalizeLetteringSettings(value)).toEqual(DEFAULT_LETTERING_SETTINGS);
  });

  it.each([
    [{ userFontMaxBytes: 33_554_432 }, { userFontMaxBytes: 33_554_432 }],
    [{ userFontMaxBytes: 65_535 }, { userFontMaxBytes: 20_971_520 }],
    [{ userFontEmbedMaxBytes: 33_554_433 }, { userFontEmbedMaxBytes: 2_097_152 }],
    [{ largeDownloadBytes: 1.5 }, { largeDownloadBytes: 3_145_728 }],
    [
      { moreFonts: "yes", fontsource: false },
      { moreFonts: false, fontsource: false },
    ],
    [
      { readableRowsByCategory: { SERIF: 2, HANDWRITING: 30 } },
      { readableRowsByCategory: { ...DEFAULT_READABLE_ROWS, HANDWRITING: 30 } },
    ],
    [
      { stitchScore: { heavyAxis: -100, DISPLAY: 101 } },
      { stitchScore: { ...DEFAULT_LETTERING_SETTINGS.stitchScore, heavyAxis: -100 } },
    ],
    [
      { fontFeelSource: "own-tags", recentFonts: 21 },
      { fontFeelSource: "own-tags", recentFonts: 5 },
    ],
  ])("reads %j", (value, changed) => {
    expect(normalizeLetteringSettings(value)).toEqual({ ...DEFAULT_LETTERING_SETTINGS, ...changed });
  });
});
