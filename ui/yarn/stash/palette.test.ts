import { describe, expect, it } from "vitest";
import { rgbToLab, type PaletteEntry, type PaletteKey } from "../../document";
import { createYarnLibrary, readYarnTable, type YarnLine } from "../../document/yarn-library";
import { FIXTURE_TABLE } from "../../document/yarn-library/testing/fixture-table";
import {
  checkStashEntry,
  lineSourceText,
  libraryDateText,
  nearestLibraryShades,
  searchPickerShades,
  searchYarn,
  stashEntriesFromChart,
  stashEntryFor,
  stashItemKindOf,
  stashShades,
  visibleStash,
  yarnCatalogOf,
  yarnLinesByWeight,
  type StashEntry,
} from "..";

const library = createYarnLibrary(readYarnTable(FIXTURE_TABLE));
const withoutAlaska = createYarnLibrary(library.lines.filter((line) => line.id !== "drops-alaska"));
const entry = (value: unknown) => checkStashEntry(value) as StashEntry;
const colour = (key: number, name: string, yarn?: PaletteEntry["yarn"]) => ({
  key: key as PaletteKey,
  name,
  rgb: { r: key * 10, g: 20, b: 30 },
  ...(yarn ? { yarn } : {}),
});

const licorice = entry({ kind: "library", lineId: "baby-bee-sweet-delight", code: "13", count: "bitLeft" });
const offWhite = entry({ kind: "library", lineId: "drops-alaska", code: "1", count: 3 });
const ownRed = entry({
  id: "own:red",
  kind: "own",
  name: "Cherry",
  brand: "Acme",
  rgb: { r: 1, g: 2, b: 3 },
  count: 2,
});
const ownFloss = entry({
  id: "own:floss",
  kind: "own",
  name: "Cherry",
  itemKind: "thread",
  rgb: { r: 1, g: 2, b: 3 },
  count: 1,
});

describe("stash and palette", () => {
  it.each([
    [
      "a linked library shade, code written another way",
      colour(1, "x", { lineId: "baby-bee-sweet-delight", colorCode: " # 13" }),
      undefined,
      "lib:baby-bee-sweet-delight:13",
    ],
    [
      "the yarn's colour name, any case and spacing",
      colour(2, "Red", { colorName: "  cherry " }),
      undefined,
      "own:red",
    ],
    ["the colour's name when the yarn has none", colour(3, "CHERRY"), undefined, "own:red"],
    ["a brand that differs", colour(4, "Cherry", { brand: "Other" }), undefined, undefined],
    ["the same brand", colour(5, "Cherry", { brand: " acme" }), undefined, "own:red"],
    ["thread by strands", colour(6, "Cherry", { strands: 2 }), undefined, "own:floss"],
    ["thread as the chart's kind", colour(7, "Cherry"), "thread" as const, "own:floss"],
    [
      "a shade the library lacks",
      colour(8, "x", { lineId: "baby-bee-sweet-delight", colorCode: "999" }),
      undefined,
      undefined,
    ],
  ])("finds the entry of %s", (_, paletteEntry, kind, id) => {
    expect(stashEntryFor([licorice, ownRed, ownFloss], paletteEntry, library, kind)?.id).toBe(id);
  });

  it("adds one skein of each used colour the stash lacks, once per shade or name, of the chart's item kind", () => {
    const palette = [
      colour(1, "Licorice", { lineId: "baby-bee-sweet-delight", colorCode: "13" }),
      colour(2, "Teal", { lineId: "bernat-blanket", colorCode: "10012", brand: "Bernat" }),
      colour(3, "Teal again", { lineId: "bernat-blanket", colorCode: "10012" }),
      colour(4, "Moss", { brand: "  Farm ", weight: "5", yardsPerSkein: 180, strands: 2 }),
      colour(5, "moss"),
      colour(6, "Unused"),
    ];
    const made = stashEntriesFromChart([licorice], palette, (key) => key !== 6, library, "yarn", {
      now: () => 0,
      random: () => 0,
    });
    expect(made).toEqual([
      { id: "lib:bernat-blanket:10012", kind: "library", lineId: "bernat-blanket", code: "10012", count: 1 },
      {
        id: expect.stringMatching(/^own:/),
        kind: "own",
        name: "Moss",
        rgb: palette[3].rgb,
        brand: "Farm",
        weight: 5,
        yardsPerSkein: 180,
        count: 1,
      },
    ]);
    const beads = stashEntriesFromChart(
      [],
      [colour(1, "Seed", { beadSize: "11/0", strands: 2 })],
      () => true,
      library,
      "beads",
    );
    expect(beads[0]).toMatchObject({ kind: "own", itemKind: "beads", beadSize: "11/0" });
    expect(beads[0]).not.toHaveProperty("strands");
  });

  it.each([
    ["crossStitch", "thread"],
    ["diamondPainting", "thread"],
    ["beadPeyote", "beads"],
    ["graphghan", "yarn"],
    ["knitStranded", "yarn"],
  ] as const)("works a %s chart in %s", (craft, kind) => {
    expect(stashItemKindOf(craft)).toBe(kind);
  });

  it("shows and matches only entries of lines the library knows, with the line's facts and the owned skeins", () => {
    const entries = [licorice, offWhite, ownRed];
    expect(visibleStash(entries, withoutAlaska)).toEqual([licorice, ownRed]);
    expect(stashShades(entries, { bitLeftPercent: 33 }, withoutAlaska)).toEqual([
      {
        id: "lib:baby-bee-sweet-delight:13",
        rgb: { r: 0x2b, g: 0x2b, b: 0x2b },
        lab: rgbToLab({ r: 0x2b, g: 0x2b, b: 0x2b }),
        name: "Soft Licorice",
        brand: "Baby Bee",
        line: "Sweet Delight",
        lineId: "baby-bee-sweet-delight",
        code: "13",
        weight: 3,
        yardsPerSkein: 377,
        gramsPerSkein: 113.4,
        itemKind: "yarn",
        skeinsOwned: 0.33,
      },
      {
        id: "own:red",
        rgb: { r: 1, g: 2, b: 3 },
        lab: rgbToLab({ r: 1, g: 2, b: 3 }),
        name: "Cherry",
        brand: "Acme",
        itemKind: "yarn",
        skeinsOwned: 2,
      },
    ]);
  });
});

describe("library search", () => {
  const line = (id: string) => library.findLine(id) as YarnLine;

  it("finds lines by full name and shades by name or code, current before discontinued, nothing for an empty query", () => {
    const found = searchYarn("  TEST r", library.lines);
    expect(found.lines).toEqual([]);
    expect(found.shades.map(({ shade }) => shade.name)).toEqual(["Test Retired", "Test Retired Print"]);
    expect(searchYarn("bernat", library.lines).lines).toEqual([line("bernat-blanket")]);
    expect(searchYarn("# 13", library.lines).shades.map(({ shade }) => shade.code)).toEqual(["13"]);
    expect(searchYarn("   ", library.lines)).toEqual({ lines: [], shades: [] });
    expect(
      searchPickerShades("test", library.lines)
        .map(({ shade }) => shade.name)
        .slice(0, 3),
    ).toEqual(["Test Black", "Test Camo", "Test Cloud"]);
  });

  it("lists at most 40 shades in the stash search and 60 in the picker's", () => {
    const many = createYarnLibrary(
      readYarnTable([
        {
          ...FIXTURE_TABLE[0],
          shades: Array.from(
            { length: 70 },
            (_, i) => [`Blue ${i}`, String(i + 1), "#0000FF", i < 5 ? "d" : ""] as const,
          ),
        },
      ]),
    );
    const stash = searchYarn("blue", many.lines).shades;
    expect(stash).toHaveLength(40);
    expect(stash[0].shade.name).toBe("Blue 5");
    expect(stash.at(-1)!.shade.name).toBe("Blue 44");
    const picker = searchPickerShades("blue", many.lines);
    expect(picker).toHaveLength(60);
    expect(picker.at(-1)!.shade.discontinued).toBe(false);
  });

  it("groups lines by weight: the weight's by full name, then the heaviest first", () => {
    const { mine, other } = yarnLinesByWeight(4, library);
    expect(mine.map((l) => l.id)).toEqual(["drops-alaska", "hobby-lobby-i-love-this-yarn-print"]);
    expect(other.map((l) => l.weight)).toEqual([7, 6, 3]);
  });

  it("offers the nearest shades of the weight's lines first, and only one line's when asked", () => {
    const nearest = nearestLibraryShades({ r: 0x10, g: 0x10, b: 0x10 }, library, { weight: 3, count: 2 });
    expect(nearest.map(({ item }) => item.shade.name)).toEqual(["Test Black", "Soft Licorice"]);
    const tie = nearestLibraryShades(
      { r: 0x2b, g: 0x2b, b: 0x2b },
      createYarnLibrary([line("drops-alaska"), line("baby-bee-sweet-delight")]),
      { weight: 3, count: 1 },
    );
    expect(tie[0].item.line.id).toBe("baby-bee-sweet-delight");
    const one = nearestLibraryShades({ r: 0x10, g: 0x10, b: 0x10 }, library, {
      weight: 3,
      lineId: "bernat-blanket",
      count: 9,
    });
    expect(one.map(({ item }) => item.shade.code)).toEqual(["16110100001", "10012"]);
  });
});

describe("line texts and the catalogue", () => {
  it.each([
    ["2024-02-29", "en-US", "Feb 29, 2024"],
    ["2024-02-29", "de", "29.02.2024"],
    ["2024-02-29", "zz-not-a-language", "Feb 29, 2024"],
    ["2024-02-30", "en-US", "2024-02-30"],
    ["spring 2024", "en-US", "spring 2024"],
  ])("shows %s in %s as %s", (date, language, text) => {
    expect(libraryDateText(date, language)).toBe(text);
  });

  it("names the checked date and the store, else the brand", () => {
    expect(lineSourceText(library.findLine("drops-alaska")!, "en-US")).toBe("Checked Feb 29, 2024 · from Test Store");
    expect(lineSourceText(library.findLine("bernat-blanket")!, "en-US")).toBe("From Bernat");
  });

  it("makes the catalogue of the known lines' matchable shades, or nothing without any", () => {
    const catalog = yarnCatalogOf(["drops-alaska", "no-such-line", "baby-bee-sweet-delight"], library)!;
    expect(catalog.id).toBe("yarn:drops-alaska+baby-bee-sweet-delight");
    expect(catalog).toMatchObject({ brand: "", kind: "yarn" });
    expect(catalog.colors.map((c) => c.code)).toEqual(["1", "B5200", "13", "2"]);
    expect(catalog.colors[0]).toEqual({
      code: "1",
      name: "Test Off White",
      rgb: { r: 0xef, g: 0xeb, b: 0xe0 },
      source: { catalogId: "drops-alaska", brand: "DROPS", line: "Alaska" },
    });
    expect(yarnCatalogOf(["hobby-lobby-i-love-this-yarn-print"], library)).toBeNull();
  });
});
