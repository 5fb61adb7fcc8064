import { describe, expect, it } from "vitest";
import {
  createYarnCatalog,
  defaultLibrary,
  findShade,
  normalizeShadeCode,
  readYarnTable,
  shadeMatchesQuery,
  type YarnLine,
} from "./index";
import { YARN_TABLE } from "./table";
import { FIXTURE_TABLE } from "./testing/fixture-table";

const catalog = createYarnCatalog(FIXTURE_TABLE);
const line = (id: string): YarnLine => catalog.findYarnLine(id)!;

describe("shade codes", () => {
  it.each([
    ["0123", "123"],
    ["01234", "01234"],
    ["0311", "311"],
    [" # 0311 ", "311"],
    ["##13", "13"],
    [13, "13"],
    ["B5200", "B5200"],
    ["1234", "1234"],
    [Number.NaN, ""],
    [null, ""],
    [{ code: 13 }, ""],
  ])("normalizeShadeCode(%j) is %j", (code, expected) => {
    expect(normalizeShadeCode(code)).toBe(expected);
  });

  it.each([13, "13", "#13", " # 13 "])("findShade with %j finds Soft Licorice", (code) => {
    expect(findShade(line("baby-bee-sweet-delight"), code)?.name).toBe("Soft Licorice");
    expect(catalog.defaultLibrary.findShade("baby-bee-sweet-delight", code)?.name).toBe("Soft Licorice");
  });

  it("finds a four-digit code written with its leading zero, and nothing without a line or a code", () => {
    expect(findShade(line("yarn-bee-eternal-bliss"), "0123")?.name).toBe("Test Cloud");
    expect(findShade(undefined, "13")).toBeUndefined();
    expect(findShade(line("baby-bee-sweet-delight"), "  ")).toBeUndefined();
    expect(findShade(line("baby-bee-sweet-delight"), "#")).toBeUndefined();
    expect(catalog.findYarnShade("no-such-line", "13")).toBeUndefined();
  });

  it.each([
    ["licorice", true],
    ["  SOFT ", true],
    ["#13", true],
    ["1", false],
    ["", false],
    ["   ", false],
  ])("shadeMatchesQuery(Soft Licorice 13, %j) is %s", (query, expected) => {
    const shade = findShade(line("baby-bee-sweet-delight"), 13)!;
    expect(shadeMatchesQuery(shade, query)).toBe(expected);
  });
});

describe("reading the table", () => {
  it("reads the fields of a line and of its shades", () => {
    const alaska = line("drops-alaska");
    expect(alaska).toMatchObject({
      fullName: "DROPS Alaska",
      weight: 4,
      yards: 77,
      grams: 50,
      checkedOn: "2024-02-29",
    });
    expect(alaska.source).toEqual({ kind: "official-store", store: "Test Store" });
    expect(line("baby-bee-sweet-delight").source).toEqual({ kind: "maker" });
    expect(findShade(line("bernat-blanket"), "16110100001")).toMatchObject({ codeKind: "item", discontinued: false });
    const licorice = findShade(line("baby-bee-sweet-delight"), 13)!;
    expect(licorice).toMatchObject({ hex: "#2B2B2B", rgb: { r: 43, g: 43, b: 43 }, codeKind: "shade" });
    expect(licorice.lab!.L).toBeCloseTo(17.4, 0);
  });

  it("keeps a colour only when it is # and six upper-case hex digits, and a date only when the day exists", () => {
    const [read] = readYarnTable([
      {
        id: "x",
        brand: "B",
        line: "L",
        weight: 0,
        yards: 0,
        grams: -5,
        checkedOn: "2023-02-29",
        source: { kind: "official-store", store: "   " },
        shades: [
          ["Lower", "1", "#2b2b2b", ""],
          ["Short", "2", "#FFF", ""],
          ["Empty", "3", "", ""],
        ],
      },
    ]);
    expect(read.shades.map((shade) => shade.hex)).toEqual([undefined, undefined, undefined]);
    expect(read.shades.every((shade) => shade.rgb === undefined && shade.lab === undefined)).toBe(true);
    expect(read.matchable).toEqual([]);
    expect(read).not.toHaveProperty("yards");
    expect(read).not.toHaveProperty("grams");
    expect(read).not.toHaveProperty("checkedOn");
    expect(read.source).toEqual({ kind: "maker" });
  });

  it("skips bad lines and shades one by one and keeps the rest", () => {
    const good = (id: string, shades: unknown[] = [["A", "1", "#000000", ""]]) => ({
      id,
      brand: "B",
      line: "L",
      weight: 4,
      shades,
    });
    const throwing = {
      ...good("throws"),
      get weight(): number {
        throw new Error("broken record");
      },
    };
    const lines = readYarnTable([
      good("first"),
      null,
      "text",
      { ...good("no-brand"), brand: undefined },
      { ...good("weight-8"), weight: 8 },
      { ...good("weight-half"), weight: 2.5 },
      { ...good("no-shades"), shades: "A,1" },
      throwing,
      good("all-bad", [["A", "1", "#000000"], ["  ", "2", "", ""], ["C", " ", "", ""], ["D", "4", "", null], "E"]),
      good("first", [["Later duplicate", "9", "", ""]]),
      good("mixed", [
        ["A", "1", "", ""],
        ["Same code", "1", "", ""],
        ["Bad", "", "", ""],
        ["B", "2", "", "d"],
      ]),
    ]);
    expect(lines.map((l) => l.id)).toEqual(["first", "mixed"]);
    expect(lines[0].shades.map((shade) => shade.name)).toEqual(["A"]);
    expect(lines[1].shades.map((shade) => shade.name)).toEqual(["A", "B"]);
    expect(readYarnTable({ not: "a list" })).toEqual([]);
  });

  it("counts current and matchable shades; matchable never holds a retired, not-solid or colourless shade", () => {
    const counts = catalog.defaultLibrary.lines.map((l) => [l.id, l.shades.length, l.currentCount, l.matchable.length]);
    expect(counts).toEqual([
      ["baby-bee-sweet-delight", 3, 3, 2],
      ["bernat-blanket", 5, 3, 2],
      ["drops-alaska", 2, 2, 2],
      ["hobby-lobby-i-love-this-yarn-print", 2, 2, 0],
      ["yarn-bee-eternal-bliss", 1, 1, 1],
    ]);
    for (const l of catalog.defaultLibrary.lines) {
      for (const shade of l.matchable) expect(shade.rgb && !shade.discontinued && !shade.notSolid).toBeTruthy();
    }
    expect(catalog.defaultLibrary.stats).toEqual({ lines: 5, currentShades: 11 });
  });

  it("freezes the library and everything in it", () => {
    const l = line("bernat-blanket");
    for (const value of [
      catalog.defaultLibrary,
      catalog.defaultLibrary.lines,
      l,
      l.shades,
      l.matchable,
      l.source,
      l.shades[0],
    ]) {
      expect(Object.isFrozen(value)).toBe(true);
    }
  });
});

describe("libraryWithout", () => {
  it("ignores ids that name no line and answers the default library when nothing is left", () => {
    expect(catalog.libraryWithout([])).toBe(catalog.defaultLibrary);
    expect(catalog.libraryWithout(["no-such-line"])).toBe(catalog.defaultLibrary);
  });

  it("returns the same object for the same set in any order, with repeats or unknown ids", () => {
    const a = catalog.libraryWithout(["drops-alaska", "bernat-blanket"]);
    expect(catalog.libraryWithout(["bernat-blanket", "drops-alaska"])).toBe(a);
    expect(catalog.libraryWithout(["bernat-blanket", "no-such-line", "drops-alaska", "bernat-blanket"])).toBe(a);
    expect(a.lines.map((l) => l.id)).toEqual([
      "baby-bee-sweet-delight",
      "hobby-lobby-i-love-this-yarn-print",
      "yarn-bee-eternal-bliss",
    ]);
    expect(a.findLine("drops-alaska")).toBeUndefined();
    expect(a.stats).toEqual({ lines: 3, currentShades: 6 });
    expect(catalog.libraryWithout(["drops-alaska"])).not.toBe(a);
  });

  it("leaves hidden lines in the whole-table lookups", () => {
    catalog.libraryWithout(["baby-bee-sweet-delight"]);
    expect(catalog.findYarnShade("baby-bee-sweet-delight", "#13")?.name).toBe("Soft Licorice");
  });
});

describe("the built-in table", () => {
  it("loads every record it holds, with codes written as lookups compare them", () => {
    const lines = readYarnTable(YARN_TABLE);
    expect(lines.map((l) => l.id)).toEqual(YARN_TABLE.map((raw) => raw.id));
    lines.forEach((l, i) => expect(l.shades.length).toBe(YARN_TABLE[i].shades.length));
    for (const raw of YARN_TABLE) for (const [, code] of raw.shades) expect(normalizeShadeCode(code)).toBe(code);
    expect(defaultLibrary.stats.lines).toBe(YARN_TABLE.length);
  });
});
