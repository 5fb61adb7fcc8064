import { describe, expect, it } from "vitest";
import { createYarnCatalog } from "../../document/yarn-library";
import { FIXTURE_TABLE } from "../../document/yarn-library/testing/fixture-table";
import { assignShade, entryYarnCode, type YarnRecord } from "./yarn";

const { defaultLibrary: library, findYarnLine, findYarnShade } = createYarnCatalog(FIXTURE_TABLE);
const babyBee = findYarnLine("baby-bee-sweet-delight")!;
const alaska = findYarnLine("drops-alaska")!;
const licorice = findYarnShade(babyBee.id, 13)!;
const cream = findYarnShade(babyBee.id, 2)!;

// What the library itself writes for Soft Licorice.
const licoriceLink: YarnRecord = {
  brand: "Baby Bee",
  line: "Sweet Delight",
  colorName: "Soft Licorice",
  colorCode: "13",
  lineId: babyBee.id,
  weight: 3,
};

// A user's record of Soft Licorice, with everything they may have noted.
const linked: YarnRecord = {
  ...licoriceLink,
  hook: "5 mm",
  note: "for the border",
  fiber: "acrylic",
  yardsPerSkein: 400,
  gramsPerSkein: 120,
  skeinsNeeded: 4,
  skeinsNeededOverride: true,
  lots: ["A12"],
  shopUrl: "https://example.com/13",
};

describe("assignShade", () => {
  it("keeps everything when the same shade is assigned again, however its code was written", () => {
    expect(assignShade(linked, babyBee, licorice)).toEqual(linked);
    expect(assignShade({ ...linked, colorCode: "#13" }, babyBee, licorice)).toEqual({ ...linked, colorCode: "13" });
  });

  it("drops lots and the shop link for another shade of the same line", () => {
    const next = assignShade(linked, babyBee, cream);
    expect(next).toEqual({ ...linked, colorName: "Test Cream", colorCode: "2", lots: undefined, shopUrl: undefined });
    expect(next).not.toHaveProperty("lots");
    expect(next).not.toHaveProperty("shopUrl");
  });

  it("drops amounts, lots, fibre and skein size for another line, and the hook when the weight changes", () => {
    const blackB5200 = findYarnShade(alaska.id, "B5200")!;
    expect(assignShade(linked, alaska, blackB5200)).toEqual({
      brand: "DROPS",
      line: "Alaska",
      colorName: "Test Black",
      colorCode: "B5200",
      lineId: "drops-alaska",
      weight: 4,
      note: "for the border",
      yardsPerSkein: 77,
      gramsPerSkein: 50,
    });
  });

  it("keeps the hook when the weight stays, also when it was recorded as text", () => {
    const typed: YarnRecord = { brand: "Mine", weight: "4", hook: "5 mm" };
    expect(assignShade(typed, alaska, findYarnShade(alaska.id, 1)!)).toMatchObject({ hook: "5 mm", weight: 4 });
  });

  it("starts an entry without yarn from the line and shade alone", () => {
    const line = { ...babyBee, yards: undefined, grams: undefined };
    expect(assignShade(undefined, line, licorice)).toEqual(licoriceLink);
  });
});

describe("entryYarnCode", () => {
  it.each([
    [{ colorCode: "310" }, "#310"],
    [{ colorCode: " 310 " }, "#310"],
    [{ colorCode: 310 as unknown as string }, "#310"],
    [{ colorCode: "B5200" }, "B5200"],
    [{ colorCode: "   " }, ""],
    [{}, ""],
    [{ lineId: "bernat-blanket", colorCode: "16110100001" }, ""],
    [{ lineId: "bernat-blanket", colorCode: "10012" }, "#10012"],
  ])("of %j is %j", (yarn, code) => {
    expect(entryYarnCode({ yarn }, library)).toBe(code);
  });

  it("is empty for an entry without yarn", () => {
    expect(entryYarnCode({}, library)).toBe("");
  });
});
