import { describe, expect, it } from "vitest";
import { rasterizeObject } from "../objects/rasterize";
import { libraryItemPicture } from "../objects/thumbnail";
import { picture } from "../testing/pictures";
import {
  BUILTIN_BORDERS,
  buildBorder,
  builtinBorder,
  repeatStarts,
  validateBorder,
  type BorderPattern,
} from "./borders";
import { BUILTIN_LIBRARY, matchSwatches, motifFromBlock, motifStamp, type LibraryItem, type MotifItem } from "./items";
import { mergeLibrary, newLibraryId, readLibraryFile, searchLibrary, uniqueName, writeLibraryFile } from "./library";
import type { BorderSpec, MotifSpec, ObjectContext } from "./specs";

const sawtooth = builtinBorder("vq.sawtooth")!;
const CHART: ObjectContext = { cols: 20, rows: 20, anchor: { col: 0, row: 0 }, selection: null };
const borderSpec = (fields: Partial<BorderSpec> = {}): BorderSpec => ({
  kind: "border",
  borderId: "vq.sawtooth",
  key: 1,
  accentKey: null,
  margin: 1,
  fit: "pad",
  target: "chart",
  ...fields,
});

describe("borders", () => {
  it("validates every built-in border", () => {
    expect(BUILTIN_BORDERS.map((b) => [b.id, validateBorder(b)])).toEqual(BUILTIN_BORDERS.map((b) => [b.id, []]));
  });

  it.each([
    ["no id", { id: "" }, ["border has no id"]],
    ["a zero period", { period: 0, side: ["", "", ""] }, ["x: period must be > 0"]],
    ["a short side", { side: ["..##..", ".####."] }, ["x: side has 2 rows, expected 3"]],
    [
      "a side row of the wrong width",
      { side: ["..##..", ".####", "######"] },
      ["x: side row 1 has 5 cells, expected 6"],
    ],
    [
      "a lopsided symmetric row",
      { side: ["..##..", "####..", "######"] },
      ["x: side row 1 is marked symmetric but is not a mirror of itself"],
    ],
    ["a corner row of the wrong width", { corner: ["###", ".#", "..#"] }, ["x: corner row 1 has 2 cells, expected 3"]],
  ])("reports %s", (_, change, messages) => {
    expect(validateBorder({ ...sawtooth, id: "x", ...change } as BorderPattern)).toEqual(messages);
  });

  it("takes two whole Sawtooth repeats each way from 0 around a 20 × 20 chart with margin 1", () => {
    const draft = rasterizeObject(borderSpec(), CHART);
    expect([draft.col, draft.row, draft.stamp.cols, draft.stamp.rows, draft.warning]).toEqual([
      1,
      1,
      18,
      18,
      undefined,
    ]);
    const built = buildBorder(sawtooth, 18, 18, { key: 1, margin: 1, fit: "pad" });
    expect(built.repeats).toEqual({ horizontal: 2, vertical: 2 });
    expect(repeatStarts(12, 6, "pad")).toEqual([0, 6]);
    expect(picture(built.stamp).slice(0, 3)).toEqual([
      "###..##....##....#",
      ".##.####..####..##",
      "..################",
    ]);
  });

  it("turns the sides and corners round the frame", () => {
    const built = buildBorder(builtinBorder("vq.picot-rule")!, 8, 6, { key: 1, accentKey: 2, margin: 0, fit: "crop" });
    expect(picture(built.stamp)).toEqual(["########", "#.a....#", "#.....a#", "#a.....#", "#....a.#", "########"]);
  });

  it.each([
    ["pad", 13, 6, [0, 6]],
    ["pad", 15, 6, [1, 7]],
    ["crop", 13, 6, [0, 6, 12]],
    ["pad", 5, 6, []],
    ["crop", 0, 6, []],
  ] as const)("puts %s repeats along %i cells of period %i at %j", (fit, length, period, starts) => {
    expect(repeatStarts(length, period, fit)).toEqual(starts);
  });

  it("cuts the last repeat of Fill the edge after one cell where the corner begins", () => {
    // 13 inner cells between the 3-cell corners
    const row = (fit: "pad" | "crop") => picture(buildBorder(sawtooth, 19, 6, { key: 1, margin: 0, fit }).stamp)[2];
    expect(row("crop")).toBe("..#" + "#".repeat(13) + "###");
    expect(row("pad")).toBe("..#" + "#".repeat(12) + "." + "###");
  });

  it.each([
    [
      "a chart of 7 × 7 with margin 1",
      { cols: 7, rows: 7 },
      {},
      { key: "objects.border.tooSmall", vars: { needed: 8 } },
    ],
    ["no colour", {}, { key: 0 }, { key: "objects.needColor" }],
    ["an unknown pattern", {}, { borderId: "nope" }, { key: "objects.border.none" }],
    ["a repeat too long for either side", { cols: 11, rows: 11 }, { margin: 0 }, { key: "objects.border.cornersOnly" }],
  ])("warns about %s", (_, ctx, spec, warning) => {
    expect(rasterizeObject(borderSpec(spec), { ...CHART, ...ctx }).warning).toEqual(warning);
  });

  it("frames the selection margin cells outside it", () => {
    const selection = { col: 5, row: 6, cols: 4, rows: 2 };
    const draft = rasterizeObject(borderSpec({ target: "selection", margin: 2 }), { ...CHART, selection });
    expect([draft.col, draft.row, draft.stamp.cols, draft.stamp.rows]).toEqual([0, 1, 14, 12]);
    // without a selection the border frames the chart
    expect(rasterizeObject(borderSpec({ target: "selection" }), CHART).col).toBe(1);
  });
});

const RED = { r: 200, g: 30, b: 40 };
const BLUE = { r: 20, g: 40, b: 200 };
const motifOf = (fields: Partial<MotifItem> = {}): MotifItem =>
  motifFromBlock(
    { cols: 3, rows: 2, cells: [0, 7, 4, 4, 9, 0] },
    (key) => (key === 7 ? { rgb: RED, name: "Red" } : key === 4 ? { rgb: BLUE, name: "" } : undefined),
    { id: "motif.a", name: "Motif", category: "", tags: [], now: "2026-01-01T00:00:00.000Z", ...fields },
  );

describe("motifs", () => {
  it("numbers swatches in the order their keys first appear, an unknown key grey", () => {
    const m = motifOf();
    expect(m.cells).toEqual([0, 1, 2, 2, 3, 0]);
    expect(m.swatches).toEqual([
      { rgb: RED, name: "Red" },
      { rgb: BLUE, name: "" },
      { rgb: { r: 158, g: 158, b: 158 }, name: "" },
    ]);
  });

  it("matches swatches by exact colour only: one unit of red off is missing", () => {
    const palette = [
      { key: 3, rgb: { ...RED, r: RED.r + 1 } },
      { key: 5, rgb: BLUE },
      { key: 6, rgb: { r: 158, g: 158, b: 158 } },
    ];
    expect(matchSwatches(motifOf(), palette)).toEqual({ keys: [0, 5, 6], missing: [0] });
    expect(Array.from(motifStamp(motifOf(), [3, 5, 6]).cells)).toEqual([0, 3, 5, 5, 6, 0]);
  });

  it("draws a motif clamped onto the chart, or warns of missing colours and a motif no longer there", () => {
    const m = motifOf();
    const spec: MotifSpec = { kind: "motif", itemId: m.id };
    const palette = [
      { key: 3, rgb: RED },
      { key: 5, rgb: BLUE },
    ];
    const ctx = { ...CHART, palette, motif: m, anchor: { col: 19, row: -4 } };
    expect(rasterizeObject(spec, ctx).warning).toEqual({ key: "objects.motif.needColors", vars: { count: 1 } });
    const full = [...palette, { key: 6, rgb: { r: 158, g: 158, b: 158 } }];
    const placed = rasterizeObject(spec, { ...ctx, palette: full });
    expect([placed.col, placed.row, placed.warning]).toEqual([17, 0, undefined]);
    expect(rasterizeObject({ kind: "motif", itemId: "gone" }, ctx).warning).toEqual({ key: "objects.motif.missing" });
  });

  it("pictures items: a motif in its colours, borders at their smallest square with a repeat", () => {
    const ink = { r: 0, g: 0, b: 0 };
    const heart = libraryItemPicture(BUILTIN_LIBRARY[0]!, ink);
    expect([heart.cols, heart.rows, heart.colors.length]).toEqual([7, 6, 2]);
    const border = BUILTIN_LIBRARY.find((i) => i.id === "builtin.border.vq.sawtooth")!;
    expect(libraryItemPicture(border, ink).cols).toBe(12);
    const alphabet = libraryItemPicture(BUILTIN_LIBRARY.find((i) => i.kind === "alphabet")!, ink);
    expect(alphabet.cols).toBeGreaterThan(alphabet.rows);
  });
});

const item = (id: string, fields: Partial<MotifItem> = {}): MotifItem => ({ ...motifOf({ id }), ...fields });

describe("the library file and list", () => {
  it("lists the built-in motifs, alphabets and borders in that order", () => {
    expect(BUILTIN_LIBRARY.map((i) => i.kind).join(",")).toBe(
      "motif,motif,motif,motif,motif,motif,motif,alphabet,alphabet,border,border,border,border,border,border",
    );
    expect(BUILTIN_LIBRARY.filter((i) => i.kind === "alphabet").map((i) => i.id)).toEqual([
      "builtin.alphabet.vq.sampler-block",
      "builtin.alphabet.vq.tiny-sans",
    ]);
  });

  const good = { id: "m1", kind: "motif", cols: 2, rows: 1, swatches: [{ rgb: { r: 1, g: 2, b: 3 } }], cells: [1, 0] };
  it.each([
    ["cols 0", { ...good, cols: 0, cells: [] }, undefined],
    ["cols 5,000", { ...good, cols: 5000, rows: 1, cells: [] }, undefined],
    ["a cell above the swatches", { ...good, cells: [1, 2] }, [1, 0]],
    ["a fractional cell", { ...good, cells: [0.5, 1] }, [0, 1]],
    ["too few cells", { ...good, cells: [1] }, undefined],
    ["one bad swatch", { ...good, swatches: [{ rgb: { r: 256, g: 0, b: 0 } }] }, undefined],
    ["no id", { ...good, id: "" }, undefined],
    ["an unknown kind", { ...good, kind: "sticker" }, undefined],
  ])("reads a motif with %s", (_, raw, cells) => {
    const read = readLibraryFile({ version: 1, items: [raw] });
    expect(read?.items[0] && (read.items[0] as MotifItem).cells).toEqual(cells);
  });

  it("fills defaults, keeps only string tags and reads borders and alphabets that validate", () => {
    const read = readLibraryFile({
      version: 1,
      items: [
        { ...good, name: 7, tags: ["a", 3, "b"] },
        { id: "b1", kind: "border", border: { ...sawtooth, id: "b" } },
        { id: "b2", kind: "border", border: { ...sawtooth, id: "b", width: 2 } },
        { id: "a1", kind: "alphabet", alphabet: { id: "x", name: "X", height: 3 } },
      ],
    })!;
    expect(read.items.map((i) => i.id)).toEqual(["m1", "b1"]);
    expect(read.items[0]).toMatchObject({
      name: "m1",
      category: "",
      tags: ["a", "b"],
      createdAt: "1970-01-01T00:00:00.000Z",
    });
  });

  it.each([
    ["an array", []],
    ["version 2", { version: 2, items: [] }],
    ["no items", { version: 1 }],
    ["null", null],
  ])("does not read %s as a library", (_, value) => {
    expect(readLibraryFile(value)).toBeUndefined();
  });

  it("writes the user's items only and reads them back", () => {
    const mine = item("motif.x", { name: "Mine" });
    const text = writeLibraryFile([BUILTIN_LIBRARY[0]!, mine]);
    expect(text.startsWith('{\n  "version": 1,')).toBe(true);
    expect(readLibraryFile(JSON.parse(text))?.items).toEqual([mine]);
  });

  it("merges: built-ins first, a user item with a built-in id in its place, then the user's newest first", () => {
    const older = item("u1", { updatedAt: "2026-01-01T00:00:00.000Z" });
    const newer = item("u2", { updatedAt: "2026-02-01T00:00:00.000Z" });
    const own = item("vq.motif.star", { name: "My star" });
    const merged = mergeLibrary(BUILTIN_LIBRARY, [older, own, newer]);
    expect(merged.slice(0, 2).map((i) => [i.name, i.builtIn])).toEqual([
      ["Heart", true],
      ["My star", false],
    ]);
    expect(merged.slice(-2).map((i) => i.id)).toEqual(["u2", "u1"]);
    expect(merged).toHaveLength(BUILTIN_LIBRARY.length + 2);
  });

  it("searches names, categories and tags; a kind shows only its items", () => {
    const items: LibraryItem[] = [...BUILTIN_LIBRARY, item("u", { name: "Winter Fox", category: "" })];
    expect(searchLibrary(items, { kind: "all", query: " WINTER " }).map((i) => i.name)).toEqual([
      "Snowflake",
      "Winter Fox",
    ]);
    expect(searchLibrary(items, { kind: "all", query: "nature" }).map((i) => i.name)).toEqual(["Leaf", "Tulip"]);
    const borders = searchLibrary(items, { kind: "border", query: "" });
    expect(borders.map((i) => i.kind)).toEqual(Array(6).fill("border"));
    expect(searchLibrary(items, { kind: "motif", category: "Fills", query: "" }).map((i) => i.name)).toEqual([
      "Checker square",
    ]);
  });

  it("makes names unique: a second Motif is Motif 2, motif in lower case counts as taken", () => {
    const names = (...n: string[]) => n.map((name) => ({ name }));
    expect(uniqueName(names("Motif"), "Motif")).toBe("Motif 2");
    expect(uniqueName(names("Motif", " motif 2 "), "motif")).toBe("motif 3");
    expect(uniqueName(names("Leaf"), "Motif")).toBe("Motif");
    const all = names("Motif", ...Array.from({ length: 998 }, (_, i) => `Motif ${i + 2}`));
    expect(uniqueName(all, "Motif")).toBe("Motif");
  });

  it("makes ids from the prefix, the time and a random number in base 36", () => {
    expect(newLibraryId("motif", 1_700_000_000_000, 0.5)).toBe(
      `motif.${(1_700_000_000_000).toString(36)}.${(500_000).toString(36)}`,
    );
    expect(newLibraryId("motif", 0, 0.9999999)).toBe(`motif.0.${(999_999).toString(36)}`);
  });
});
