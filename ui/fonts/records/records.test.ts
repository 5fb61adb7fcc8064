import { describe, expect, it } from "vitest";
import {
  ChartDocument,
  createPattern,
  isCoreError,
  readChartArchive,
  writeChartArchive,
  type Pattern,
} from "../../document";
import { readStitchAlphabet, validateStitchAlphabet, type StitchAlphabet } from "./alphabet";
import { decodeBase64url, encodeBase64url } from "./base64url";
import {
  addEmbeddedFont,
  findEmbeddedFont,
  FONT_FILES_KEY,
  FONTS_KEY,
  listEmbeddedFonts,
  MAX_EMBEDDED_BYTES,
  MAX_EMBEDDED_DATA_CHARS,
  readEmbeddedFonts,
  readStitchAlphabets,
} from "./chart-records";
import { carryFontCommand, carryFontFileCommand } from "./commands";
import { fontPackageFileName, openFontPackage, saveFontPackage } from "./package";

const chart = (extensions: Record<string, unknown> = {}): Pattern => {
  const pattern = createPattern({ craft: "graphghan", cols: 2, rows: 2, id: "t", now: new Date(0) });
  Object.assign(pattern.extensions, extensions);
  return pattern;
};

const glyph = (rows: string[], width = rows[0]!.length) => ({ width, rows });
const stored = (extra: Record<string, unknown> = {}) => ({
  id: "tiny",
  name: "Tiny",
  height: 3,
  glyphs: { A: glyph([".#.", "###", "#.#"]), I: glyph(["#", "#", "#"]) },
  ...extra,
});
const alphabet = (extra: Record<string, unknown> = {}) => readStitchAlphabet(stored(extra))!;
const ID = `user:${"ab".repeat(16)}`;

describe("base64url", () => {
  it.each([
    [[0xfb, 0xff, 0xfe], "-__-"],
    [[], ""],
    [[0], "AA"],
    [[0, 0], "AAA"],
    [[1, 2, 3, 4], "AQIDBA"],
  ])("%j ⇄ %s", (bytes, text) => {
    expect(encodeBase64url(new Uint8Array(bytes))).toBe(text);
    expect([...decodeBase64url(text)]).toEqual(bytes);
  });

  it.each([
    ["AAAAA", "base64url: impossible length"],
    ["AA=A", "base64url: bad character"],
    ["AA+A", "base64url: bad character"],
    ["AAé", "base64url: bad character"],
  ])("refuses %s", (text, message) => {
    let error: unknown;
    try {
      decodeBase64url(text);
    } catch (e) {
      error = e;
    }
    expect(isCoreError(error, "INVALID_ARGUMENT")).toBe(true);
    expect((error as Error).message).toBe(message);
  });

  it("ignores leftover bits and round-trips every byte value", () => {
    expect([...decodeBase64url("AB")]).toEqual([0]);
    const all = Uint8Array.from({ length: 256 * 3 + 1 }, (_, i) => (i * 7) & 255);
    expect(decodeBase64url(encodeBase64url(all))).toEqual(all);
  });
});

describe("stitch alphabets are read by their rules", () => {
  it.each([
    ["height 2", { height: 2, glyphs: { I: glyph(["#", "#"]) } }],
    ["height 41", { height: 41, glyphs: {} }],
    ["no id", { id: "" }],
    ["no glyph object", { glyphs: [] }],
    ["a glyph of width 41", { glyphs: { W: glyph(["#", "#", "#"], 41) } }],
    ["a glyph with a number row", { glyphs: { W: { width: 1, rows: ["#", 1, "#"] } } }],
    ["a glyph with two rows", { glyphs: { W: glyph(["#", "#"]) } }],
  ])("rejects the whole alphabet for %s", (_, extra) => {
    expect(readStitchAlphabet(stored(extra))).toBeUndefined();
  });

  it("normalises rows, limits and defaults", () => {
    const font = readStitchAlphabet({
      id: "n",
      name: "x".repeat(70),
      height: 7,
      baseline: 9,
      tracking: 41,
      glyphs: {
        Q: glyph(["x.o ", "##", "", "#", "#", "#", "#"], 4),
        R: glyph(["##", "#", "#", "#", "#", "#", "#"], 3),
        "": glyph(["#"]),
      },
      fallback: "Z",
    })!;
    expect(font.glyphs.Q!.rows.slice(0, 3)).toEqual(["#.o.", "##..", "...."]);
    expect(font.glyphs.R!.rows[0]).toBe("##.");
    expect(Object.keys(font.glyphs)).toEqual(["Q", "R"]);
    expect(font).toMatchObject({
      name: "x".repeat(60),
      baseline: 6,
      tracking: 1,
      leading: 2,
      spaceWidth: 2,
      description: "",
      fallback: "",
    });
    expect(readStitchAlphabet({ ...stored(), name: undefined })!.name).toBe("tiny");
  });

  it("lists every problem of a hand-made alphabet", () => {
    const bad: StitchAlphabet = {
      ...alphabet(),
      name: " ",
      baseline: 3,
      fallback: "?",
      glyphs: { A: { width: 2, rows: ["##", "#", "##", "##"] }, B: { width: 0, rows: ["", "", ""] } },
    };
    expect(validateStitchAlphabet(bad)).toEqual([
      "tiny: baseline outside height",
      'tiny: fallback glyph "?" is missing',
      'tiny "A": 4 rows, expected 3',
      'tiny "A" row 1: 1 chars, expected 2',
      'tiny "B": width must be > 0',
      "tiny: a font needs a name",
    ]);
  });

  it("keeps the first of two alphabets with one id, skips invalid ones, and reads a damaged record as none", () => {
    const second = { ...stored(), name: "Second" };
    const pattern = chart({
      [FONTS_KEY]: {
        version: 1,
        fonts: [
          stored(),
          second,
          stored({ id: "blank", name: "" }),
          stored({ id: "x", height: 99 }),
          stored({ id: "ok" }),
        ],
      },
    });
    expect(readStitchAlphabets(pattern).map((f) => [f.id, f.name])).toEqual([
      ["tiny", "Tiny"],
      ["ok", "Tiny"],
    ]);
    for (const record of [null, [], { version: 2, fonts: [stored()] }, { version: 1, fonts: {} }]) {
      expect(readStitchAlphabets(chart({ [FONTS_KEY]: record }))).toEqual([]);
    }
  });
});

describe("carried font files", () => {
  const bytes = new Uint8Array([0xfb, 0xff, 0xfe, 1]);
  const entry = (extra: Record<string, unknown> = {}) => ({
    id: ID,
    family: "  Hand  ",
    data: encodeBase64url(bytes),
    ...extra,
  });

  it.each([
    ["an id of 31 digits", { id: `user:${"a".repeat(31)}` }],
    ["upper-case digits", { id: `user:${"AB".repeat(16)}` }],
    ["a system id", { id: "system:Arial" }],
    ["empty data", { data: "" }],
    ["data that is not text", { data: 5 }],
    ["data of 5 characters", { data: "AAAAA" }],
    ["data over the size cap", { data: "A".repeat(MAX_EMBEDDED_DATA_CHARS + 1) }],
  ])("ignores an entry with %s", (_, extra) => {
    expect(readEmbeddedFonts(chart({ [FONT_FILES_KEY]: { version: 1, fonts: [entry(extra)] } }))).toEqual([]);
  });

  it("reads family and licence by their rules, decodes once per id and lists without decoding", () => {
    const licence = { id: "OFL-1.1", url: "javascript:alert(1)", copyright: " (c) Someone\0 ", text: "Full" };
    const pattern = chart({
      [FONT_FILES_KEY]: {
        version: 1,
        fonts: [
          entry({ licence }),
          entry({ family: "Later" }),
          { id: `user:${"0".repeat(32)}`, family: " ", data: "A" },
        ],
      },
    });
    expect(readEmbeddedFonts(pattern)).toEqual([
      { id: ID, family: "Hand", bytes, licence: { copyright: "(c) Someone", id: "OFL-1.1", text: "Full" } },
    ]);
    expect(listEmbeddedFonts(pattern).map((f) => [f.id, f.family])).toEqual([
      [ID, "Hand"],
      [`user:${"0".repeat(32)}`, "Font"],
    ]);
    expect(findEmbeddedFont(pattern, ID)?.bytes).toEqual(bytes);
    expect(findEmbeddedFont(pattern, `user:${"0".repeat(32)}`)).toBeNull();
  });

  it("adds a file once, only under a user font id and only within the carrying cap", () => {
    const pattern = chart({
      [FONT_FILES_KEY]: { version: 1, fonts: [{ id: 7 }, entry({ id: `user:${"c".repeat(32)}` })] },
    });
    const record = addEmbeddedFont(pattern, { id: ID, family: "", bytes });
    expect(record?.fonts.map((f) => (f as { id: string }).id)).toEqual([`user:${"c".repeat(32)}`, ID]);
    expect(record?.fonts[1]).toEqual({ id: ID, family: "Font", data: "-__-AQ" });
    expect(addEmbeddedFont(chart({ [FONT_FILES_KEY]: record }), { id: ID, family: "x", bytes })).toBeNull();
    expect(addEmbeddedFont(pattern, { id: "user:probe", family: "x", bytes })).toBeNull();
    expect(addEmbeddedFont(pattern, { id: ID, family: "x", bytes: new Uint8Array(MAX_EMBEDDED_BYTES + 1) })).toBeNull();
  });
});

describe("font commands", () => {
  it("carries an alphabet once, and undo removes a record the chart did not have", () => {
    const doc = new ChartDocument(chart());
    expect(doc.execute(carryFontCommand(alphabet()))).toBe(true);
    expect(doc.execute(carryFontCommand(alphabet()))).toBe(false);
    expect(readStitchAlphabets(doc.pattern).map((f) => f.id)).toEqual(["tiny"]);
    expect(doc.execute(carryFontCommand(alphabet({ name: "Renamed" })))).toBe(true);
    expect(readStitchAlphabets(doc.pattern).map((f) => f.name)).toEqual(["Renamed"]);
    doc.undo();
    doc.undo();
    expect(Object.prototype.hasOwnProperty.call(doc.pattern.extensions, FONTS_KEY)).toBe(false);
  });

  it("carries a font file once and undo puts back the earlier record", () => {
    const before = { version: 1, fonts: [{ id: `user:${"d".repeat(32)}`, family: "Old", data: "AA" }] };
    const doc = new ChartDocument(chart({ [FONT_FILES_KEY]: before }));
    const file = { id: ID, family: "New", bytes: new Uint8Array([1, 2, 3]) };
    expect(doc.execute(carryFontFileCommand(file))).toBe(true);
    expect(doc.execute(carryFontFileCommand(file))).toBe(false);
    expect(listEmbeddedFonts(doc.pattern).map((f) => f.family)).toEqual(["Old", "New"]);
    doc.undo();
    expect(doc.pattern.extensions[FONT_FILES_KEY]).toEqual(before);
  });

  it("survive a save and open of the chart package", async () => {
    const doc = new ChartDocument(chart());
    doc.execute(carryFontCommand(alphabet()));
    doc.execute(
      carryFontFileCommand({
        id: ID,
        family: "Hand",
        bytes: new Uint8Array([0xfb, 0xff, 0xfe]),
        licence: { id: "OFL-1.1" },
      }),
    );
    const opened = readChartArchive(await writeChartArchive(doc.pattern, {})).pattern;
    expect(readStitchAlphabets(opened)).toEqual([alphabet()]);
    expect(readEmbeddedFonts(opened)).toEqual([
      { id: ID, family: "Hand", bytes: new Uint8Array([0xfb, 0xff, 0xfe]), licence: { id: "OFL-1.1" } },
    ]);
  });
});

describe("font packages", () => {
  it("round-trip with the keys in order, two-space indentation and a final line break", () => {
    const text = saveFontPackage(alphabet(), new Date(Date.UTC(2026, 0, 2)));
    expect(
      text.startsWith(
        '{\n  "format": "marrowlace-font",\n  "version": 1,\n  "savedAt": "2026-01-02T00:00:00.000Z",\n  "font": {',
      ),
    ).toBe(true);
    expect(text.endsWith("}\n")).toBe(true);
    expect(openFontPackage(text)).toEqual({ ok: true, font: alphabet() });
    expect(openFontPackage(JSON.parse(text))).toEqual({ ok: true, font: alphabet() });
  });

  it.each([
    ["text that is not JSON", "{", "notAFont", []],
    ["a list", "[]", "notAFont", []],
    ["another format", { format: "other", version: 1, font: stored() }, "notAFont", []],
    ["no version", { format: "marrowlace-font", font: stored() }, "newerVersion", []],
    ["version 2", { format: "marrowlace-font", version: 2, font: stored() }, "newerVersion", []],
    ["no font", { format: "marrowlace-font", version: 1 }, "damaged", ["the font is missing or unreadable"]],
    [
      "a font without a name",
      { format: "marrowlace-font", version: 1, font: stored({ name: "" }) },
      "damaged",
      ["tiny: a font needs a name"],
    ],
  ])("reports %s", (_, input, reason, problems) => {
    expect(openFontPackage(input)).toEqual({ ok: false, reason, problems });
  });

  it.each([
    ['My: "Best" / Font', "My Best Font.marrowlace-font"],
    ["  a\t\tb  ", "a b.marrowlace-font"],
    ["???", "tiny.marrowlace-font"],
    ["../x", "x.marrowlace-font"],
    ["..", "tiny.marrowlace-font"],
    [" CON ", "CON_.marrowlace-font"],
    ["", "tiny.marrowlace-font"],
    ["é".repeat(150), `${"é".repeat(112)}.marrowlace-font`],
    [`${"a".repeat(223)}.b`, `${"a".repeat(223)}.marrowlace-font`],
  ])("proposes the file name for %j as %j", (name, file) => {
    const proposed = fontPackageFileName({ ...alphabet(), name });
    expect(proposed).toBe(file);
    expect(new TextEncoder().encode(proposed).length).toBeLessThanOrEqual(240);
  });

  it("names a font without a usable name or id by the word font", () => {
    expect(fontPackageFileName({ ...alphabet(), name: "..", id: "../.." })).toBe("font.marrowlace-font");
  });
});
