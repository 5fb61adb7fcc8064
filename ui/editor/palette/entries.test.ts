import { describe, expect, it } from "vitest";
import { DEFAULT_CLOSENESS } from "../../document";
import { createYarnCatalog } from "../../document/yarn-library";
import { FIXTURE_TABLE } from "../../document/yarn-library/testing/fixture-table";
import { dropPosition, validAbbrev, yardsToMetres, metresToYards, yarnWithField } from "./entries";
import { closestShades, searchShades } from "./shades";
import { dropSlot } from "./strip";

const { defaultLibrary: library } = createYarnCatalog(FIXTURE_TABLE);

describe("letters", () => {
  it.each([
    ["A", true],
    [" ab1 ", true],
    ["Ж9", true],
    ["٣", true],
    ["", false],
    ["ABCD", false],
    ["A-", false],
    ["#", false],
  ])("%j is a letter: %s", (text, ok) => expect(validAbbrev(text)).toBe(ok));
});

describe("skein lengths", () => {
  it.each([
    [200, 183],
    [377, 345],
    [0, 0],
  ])("%i yd shows as %i m", (yards, metres) => expect(yardsToMetres(yards)).toBe(metres));

  it("keeps a length typed in metres when it is shown again", () => {
    expect(yardsToMetres(metresToYards(183))).toBe(183);
  });
});

describe("dragging a swatch", () => {
  const middles = [10, 30, 50, 70];
  it.each([
    ["the third to just before the first", 2, 5, 0],
    ["the first past the last", 0, 90, 3],
    ["the second onto its own slot", 1, 25, 1],
    ["the second onto the slot after it", 1, 45, 1],
  ])("moves %s", (_name, from, x, to) => expect(dropPosition(from, dropSlot(middles, x))).toBe(to));
});

describe("yarn details", () => {
  const linked = {
    brand: "Baby Bee",
    line: "Sweet Delight",
    colorName: "Soft Licorice",
    colorCode: "13",
    lineId: "baby-bee-sweet-delight",
    yardsPerSkein: 377,
  };

  it.each([
    ["a new colour number drops the library link", "colorCode", "14", { colorCode: "14" }, ["lineId"]],
    ["the same code written with # keeps it", "colorCode", "#13", { lineId: "baby-bee-sweet-delight" }, []],
    ["a skein size keeps it", "gramsPerSkein", 100, { lineId: "baby-bee-sweet-delight", gramsPerSkein: 100 }, []],
    ["0 yards means none", "yardsPerSkein", 0, { lineId: "baby-bee-sweet-delight" }, ["yardsPerSkein"]],
  ] as const)("%s", (_name, field, value, kept, gone) => {
    const next = yarnWithField(linked, field, value)!;
    expect(next).toMatchObject(kept);
    expect(gone.filter((name) => name in next)).toEqual([]);
  });

  it("removes a record left empty", () => {
    expect(yarnWithField({ brand: "Bernat" }, "brand", "  ")).toBeUndefined();
  });
});

describe("searching shades", () => {
  it("finds a code typed with a leading #", () => {
    expect(searchShades(library, null, "#13").map((r) => r.shade.name)).toEqual(["Soft Licorice"]);
  });

  it("finds shades by part of the name, current ones first, within a line when one is chosen", () => {
    expect(searchShades(library, null, "retired").map((r) => r.shade.name)).toEqual([
      "Test Retired",
      "Test Retired Print",
    ]);
    expect(searchShades(library, "drops-alaska", "test").map((r) => r.shade.name)).toEqual([
      "Test Black",
      "Test Off White",
    ]);
  });
});

describe("the closest shades", () => {
  const sweet = library.findLine("baby-bee-sweet-delight")!;

  it("lists the nearest matchable shades of a line with their closeness, never a print or a shade without colour", () => {
    const near = closestShades([sweet], { r: 45, g: 45, b: 45 }, DEFAULT_CLOSENESS);
    expect(near.map((n) => [n.shade.name, n.closeness])).toEqual([
      ["Soft Licorice", "veryClose"],
      ["Test Cream", "notClose"],
    ]);
  });

  it("still lists the three nearest when nothing is close", () => {
    const near = closestShades(library.lines, { r: 255, g: 0, b: 255 }, DEFAULT_CLOSENESS);
    expect(near.length).toBe(3);
    expect(near.every((n) => n.closeness === "notClose")).toBe(true);
  });
});
