import { describe, expect, it } from "vitest";
import {
  ChartDocument,
  createPattern,
  NO_STITCH_KEY,
  noStitchOf,
  readPatternJson,
  writePatternJson,
  type PaletteEntry,
  type Pattern,
} from "../../document";
import type { Craft, Rgb } from "../../base/vocabulary";
import { ranSettings, type ConvertedColor, type EngineRunSettings, type PhotoImportSettings } from "../index";
import {
  basicColorNames,
  COLOR_NAME_TEXT_EN,
  IMPORT_SETTINGS_KEY,
  importPhotoCommand,
  isAutoColorName,
  nameColor,
  paletteFromConversion,
  starterColors,
} from "./index";

const t = (key: string) => COLOR_NAME_TEXT_EN[key] ?? key;
const rgb = (r: number, g: number, b: number): Rgb => ({ r, g, b });
const RED = rgb(200, 30, 35);
const NEAR_RED = rgb(205, 35, 30);

describe("colour names", () => {
  it("lists 34 names, 20 of them offered first", () => {
    expect(basicColorNames).toHaveLength(34);
    expect(starterColors.map((c) => c.id)).toEqual([
      "black",
      "gray",
      "white",
      "cream",
      "tan",
      "brown",
      "red",
      "burgundy",
      "pink",
      "orange",
      "mustard",
      "yellow",
      "sage",
      "green",
      "teal",
      "skyBlue",
      "blue",
      "navy",
      "lavender",
      "purple",
    ]);
    expect(basicColorNames.every((c) => t(`colorName.${c.id}`) !== `colorName.${c.id}`)).toBe(true);
  });

  it.each([
    [RED, [], "Red"],
    [NEAR_RED, ["Red"], "Red 2"],
    [NEAR_RED, [" red ", "RED 2"], "Red 3"],
    [rgb(200, 140, 145), [], "Rose"],
    [rgb(135, 190, 235), ["Rose"], "Sky"],
    [rgb(0, 0, 0), ["Gray"], "Black"],
  ])("%o against %j is %j", (color, taken, name) => {
    expect(nameColor(t, color, taken)).toBe(name);
  });

  const entry = (key: number, name: string, color: Rgb, nameAuto?: boolean): PaletteEntry =>
    ({
      key,
      name,
      abbrev: "",
      rgb: color,
      symbolId: "",
      order: key,
      ...(nameAuto === undefined ? {} : { nameAuto }),
    }) as PaletteEntry;
  it.each([
    ["its own flag when set", entry(1, "Cherry", RED, true), [], true],
    ["its own flag, false", entry(1, "Red", RED, false), [], false],
    ["the name its colour gives", entry(1, "Red", RED), [], true],
    ["the numbered name beside another Red", entry(2, "Red 2", NEAR_RED), [entry(1, "Red", RED)], true],
    ["a name the user typed", entry(1, "Cherry", RED), [], false],
  ])("an entry is judged by %s", (_, subject, others, answer) => {
    expect(isAutoColorName(t, subject, [...others, subject])).toBe(answer);
  });
});

const converted = (color: Rgb, count: number, catalog?: ConvertedColor["catalog"]): ConvertedColor => ({
  rgb: color,
  count,
  ...(catalog ? { catalog } : {}),
});
const ecru = (brand: string, code: string, line?: string): ConvertedColor["catalog"] => ({
  catalogId: `${brand}-cat`,
  brand,
  code,
  name: "Ecru",
  ...(line ? { line } : {}),
});

describe("paletteFromConversion", () => {
  it("names two unmatched colours nearest to Red as Red and Red 2", () => {
    const palette = paletteFromConversion([converted(RED, 10), converted(NEAR_RED, 5)], t, "yarn");
    expect(palette.map((e) => [e.key, e.name, e.nameAuto, e.abbrev, e.order])).toEqual([
      [1, "Red", true, "A", 0],
      [2, "Red 2", true, "B", 1],
    ]);
  });

  it("tells catalogue names apart by brand, then line, then code", () => {
    const colors = [
      converted(RED, 3, ecru("A", "1")),
      converted(RED, 2, ecru("B", "2")),
      converted(RED, 1, ecru("A", "123")),
    ];
    expect(paletteFromConversion(colors, t, "thread").map((e) => e.name)).toEqual(["Ecru", "Ecru · B", "Ecru · 123"]);
    const lined = [
      converted(RED, 3, ecru("A", "1", "Soft")),
      converted(RED, 2, ecru("A", "2", "Soft")),
      converted(RED, 1, ecru("A", "2", "Soft")),
    ];
    expect(paletteFromConversion(lined, t, "yarn").map((e) => e.name)).toEqual(["Ecru", "Ecru · Soft", "Ecru · 2"]);
    const clash = [...lined, converted(RED, 1, ecru("A", "2", "Soft"))];
    expect(paletteFromConversion(clash, t, "yarn").map((e) => e.name)[3]).toBe("Ecru · A Soft 2");
  });

  it("gives thread records for cross stitch and yarn records otherwise, flagging only automatic names", () => {
    const colors = [converted(RED, 4, ecru("A", "1", "Soft")), converted(rgb(20, 20, 20), 1)];
    const [thread, plain] = paletteFromConversion(colors, t, "thread");
    expect(thread).toMatchObject({ name: "Ecru", thread: { brand: "A", code: "1", name: "Ecru" } });
    expect(thread.yarn).toBeUndefined();
    expect(thread.nameAuto).toBeUndefined();
    expect(plain).toMatchObject({ name: "Black", nameAuto: true });
    expect(plain.thread).toBeUndefined();
    const [yarn] = paletteFromConversion(colors, t, "yarn");
    expect(yarn.yarn).toEqual({ brand: "A", line: "Soft", colorName: "Ecru", colorCode: "1" });
    expect(yarn.thread).toBeUndefined();
  });

  it("gives every colour a distinct symbol and copies the colours", () => {
    const colors = Array.from({ length: 12 }, (_, i) => converted(rgb(i * 20, 255 - i * 20, 100), 100 - i));
    const palette = paletteFromConversion(colors, t, "yarn");
    const symbols = palette.map((e) => e.symbolId);
    expect(symbols.every((s) => s !== "")).toBe(true);
    expect(new Set(symbols).size).toBe(12);
    expect(palette[0].rgb).not.toBe(colors[0].rgb);
  });
});

const chartOf = (craft: Craft): Pattern =>
  createPattern({
    craft,
    cols: 3,
    rows: 2,
    id: "c",
    now: new Date(0),
    palette: [{ key: 1, name: "Old", abbrev: "A", rgb: RED, symbolId: "", order: 0 } as PaletteEntry],
  });

const importResult = (cells: number[], settings?: PhotoImportSettings) => ({
  cols: 2,
  rows: 2,
  cells,
  palette: paletteFromConversion([converted(RED, 2), converted(rgb(40, 90, 200), 1)], t, "yarn"),
  settings,
});

/** What the engine answers for a 2 × 2 run with these settings. */
const ran = (run: Partial<EngineRunSettings> = {}): PhotoImportSettings =>
  ranSettings({ craft: "c2c", cols: 2, rows: 2, ...run });
const REMOVED = ran({ removeBackground: true });
const OUTLINE = [
  [0.1, 0.1],
  [0.9, 0.1],
  [0.5, 0.9],
] as const;
const marks = (pattern: Pattern) => (noStitchOf(pattern) ? Array.from(noStitchOf(pattern)!.mask) : null);

describe("importPhotoCommand", () => {
  it("writes the grid, cells, palette and settings as one structural step", () => {
    const doc = new ChartDocument(chartOf("crossStitch"));
    expect(doc.execute(importPhotoCommand(importResult([1, 2, 1, 0], REMOVED), "Made chart from photo"))).toBe(true);
    const p = doc.pattern;
    expect([p.grid.cols, p.grid.rows, Array.from(p.cells)]).toEqual([2, 2, [1, 2, 1, 0]]);
    expect(p.palette.map((e) => e.name)).toEqual(["Red", "Blue"]);
    expect(p.extensions[IMPORT_SETTINGS_KEY]).toEqual(REMOVED);
  });

  it.each([
    ["crochet, background removed and not filled", "c2c", REMOVED, [0, 0, 0, 1]],
    ["crochet, background cut out by a lasso", "c2c", ran({ lasso: OUTLINE }), [0, 0, 0, 1]],
    [
      "crochet with a background fill colour",
      "c2c",
      ran({ removeBackground: true, backgroundFill: { r: 1, g: 2, b: 3 } }),
      null,
    ],
    ["crochet whose background was kept", "c2c", ran(), null],
    ["crochet in line mode", "c2c", ran({ removeBackground: true, mode: "lines" }), null],
    ["cross stitch", "crossStitch", REMOVED, null],
    ["diamond painting", "diamondPainting", REMOVED, null],
  ] as const)("no-stitch marks: %s", (_, craft, settings, expected) => {
    const doc = new ChartDocument(chartOf(craft));
    doc.execute(importPhotoCommand(importResult([1, 2, 1, 0], settings), "photo"));
    expect(marks(doc.pattern)).toEqual(expected);
  });

  it("stores no marks when every cell is empty", () => {
    const doc = new ChartDocument(chartOf("c2c"));
    doc.execute(importPhotoCommand(importResult([0, 0, 0, 0], REMOVED), "photo"));
    expect(doc.pattern.extensions[NO_STITCH_KEY]).toBeUndefined();
  });

  it("undoes to the chart as it was, absent records included, and redoes exactly", () => {
    const doc = new ChartDocument(chartOf("c2c"));
    const before = structuredClone(doc.pattern);
    doc.execute(importPhotoCommand(importResult([1, 2, 1, 0], REMOVED), "photo"));
    const after = structuredClone(doc.pattern);
    doc.undo();
    expect(structuredClone(doc.pattern)).toEqual(before);
    expect(IMPORT_SETTINGS_KEY in doc.pattern.extensions).toBe(false);
    expect(NO_STITCH_KEY in doc.pattern.extensions).toBe(false);
    doc.redo();
    expect(structuredClone(doc.pattern)).toEqual(after);
  });

  it("puts back earlier import settings and marks when a second import is undone", () => {
    const doc = new ChartDocument(chartOf("c2c"));
    doc.execute(importPhotoCommand(importResult([1, 0, 0, 2], REMOVED), "photo"));
    const first = structuredClone(doc.pattern);
    doc.execute(
      importPhotoCommand({ ...importResult([1, 1, 1, 2], ran({ cols: 4, rows: 1 })), cols: 4, rows: 1 }, "photo"),
    );
    expect(doc.pattern.extensions[NO_STITCH_KEY]).toBeUndefined();
    doc.undo();
    expect(structuredClone(doc.pattern)).toEqual(first);
    expect(marks(doc.pattern)).toEqual([0, 1, 1, 0]);
  });

  it.each([
    [
      "cells that do not fill the grid",
      { cells: [1, 2, 1] },
      "importPhotoCommand: cells length does not match the grid.",
    ],
    ["a key the palette lacks", { cells: [1, 2, 9, 0] }, "importPhotoCommand: cell key 9 is not in the palette."],
    ["a grid of no columns", { cols: 0, cells: [] }, /outside 1 × 1/],
  ])("refuses %s and leaves the chart alone", (_, change, message) => {
    const doc = new ChartDocument(chartOf("c2c"));
    const before = structuredClone(doc.pattern);
    expect(() => doc.execute(importPhotoCommand({ ...importResult([1, 2, 1, 0]), ...change }, "photo"))).toThrow(
      message,
    );
    expect(structuredClone(doc.pattern)).toEqual(before);
  });

  it("keeps what the caller changes afterwards out of the command", () => {
    const result = importResult([1, 2, 1, 0], REMOVED);
    const command = importPhotoCommand(result, "photo");
    result.cells[0] = 2;
    const doc = new ChartDocument(chartOf("c2c"));
    doc.execute(command);
    expect(doc.pattern.cells[0]).toBe(1);
  });
});

describe("import settings in a chart file", () => {
  // As a chart made from a turned, letterboxed photo cut out by an outline was saved before the engine answered its record.
  const SAVED = {
    version: 1,
    brightness: 10,
    contrast: -5,
    rotation: 1,
    crop: { x: 0.1235, y: 0.2, width: 0.5, height: 0.6 },
    place: { col: 2, row: 0, cols: 4, rows: 6 },
    fit: "keep",
    cols: 8,
    rows: 6,
    maxColors: 12,
    mode: "photo",
    dither: true,
    ditherStrength: 0.4,
    removeBackground: false,
    backgroundTolerance: 10,
    cleanup: 0,
    lasso: [
      [0.2, 0.2],
      [0.6, 0.2],
      [0.4, 0.8],
    ],
  } as const satisfies PhotoImportSettings;

  it("reads an older file's record as it was saved, and a new import over it undoes back to it", () => {
    const saved = writePatternJson({
      ...chartOf("c2c"),
      extensions: { [IMPORT_SETTINGS_KEY]: structuredClone(SAVED) },
    });
    const { pattern } = readPatternJson(saved);
    expect(pattern.extensions[IMPORT_SETTINGS_KEY]).toEqual(SAVED);
    const doc = new ChartDocument(pattern);
    doc.execute(importPhotoCommand(importResult([1, 2, 1, 0], REMOVED), "photo"));
    expect(doc.pattern.extensions[IMPORT_SETTINGS_KEY]).toEqual(REMOVED);
    doc.undo();
    expect(doc.pattern.extensions[IMPORT_SETTINGS_KEY]).toEqual(SAVED);
  });

  it("records the run that made it with the same fields, in the same order", () => {
    const run: EngineRunSettings = {
      craft: "c2c",
      cols: 8,
      rows: 6,
      rotation: 1,
      crop: { x: 0.12345, y: 0.2, width: 0.5, height: 0.6 },
      lasso: [
        [0.2, 0.2],
        [0.6, 0.2],
        [0.4, 0.8],
      ],
      brightness: 10,
      contrast: -5,
      maxColors: 12,
      mode: "photo",
      dither: true,
      ditherStrength: 0.4,
      removeBackground: false,
      backgroundTolerance: 10,
      cleanup: 0,
      preEnlarge: true,
      fit: "keep",
      place: { col: 2, row: 0, cols: 4, rows: 6 },
    };
    const record = ranSettings(run);
    expect(record).toEqual(SAVED);
    expect(Object.keys(record)).toEqual(Object.keys(SAVED));
  });
});
