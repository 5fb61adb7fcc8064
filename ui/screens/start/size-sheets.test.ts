import { describe, expect, it } from "vitest";
import { readBlankSizeRecipe, SIZE_SHEETS } from "../../templates";
import { chosenSize, firstSheetChoice, sheetChart, withSheet, type SheetChoice } from "./size-sheets";

const [blankets, scarves] = SIZE_SHEETS;
const scOnly = { ...scarves!, id: "sc-only", stitches: ["sc"] as const };
const sheets = [...SIZE_SHEETS, scOnly];
const hdc: SheetChoice = { sheetId: "blanket-sizes", sizeId: "king-300x250", stitch: "hdc", tapestry: true };

describe("choosing a size sheet", () => {
  it.each<[string, SheetChoice, string, Partial<SheetChoice>]>([
    ["a sheet offering the stitch keeps it", hdc, "scarf-sizes", { sizeId: "child-150x25", stitch: "hdc" }],
    ["a sheet without it takes its first", hdc, "sc-only", { sizeId: "child-150x25", stitch: "sc" }],
    ["an unknown sheet is the first", hdc, "gone", { sheetId: "blanket-sizes", sizeId: "crib-120x120" }],
  ])("%s, and starts at its first size", (_, from, sheetId, expected) => {
    expect(withSheet(from, sheetId, sheets)).toEqual({ ...from, sheetId, ...expected });
  });

  it("starts at the first sheet's first size in sc, and stands the first size in for one the sheet lacks", () => {
    expect(firstSheetChoice()).toEqual({
      sheetId: "blanket-sizes",
      sizeId: "crib-120x120",
      stitch: "sc",
      tapestry: false,
    });
    expect(chosenSize({ ...hdc, sizeId: "child-150x25" }).size).toBe(blankets!.sizes[0]);
  });

  it("makes the chart in the user's terms and units, sized by the stitch's gauge, with a recipe that reads back", () => {
    const choice = { sheetId: "pillow-panel-sizes", sizeId: "medium-80x100", stitch: "hdc", tapestry: false } as const;
    const { pattern, finished } = sheetChart(choice, { units: "metric", terms: "UK" });
    expect([pattern.meta.title, pattern.craft, pattern.grid.cols, pattern.grid.rows]).toEqual([
      "Medium 80×100 htr",
      "graphghan",
      80,
      100,
    ]);
    expect([pattern.instructions.terms, pattern.units]).toEqual(["UK", "metric"]);
    // Half double crochet on graphghan: 13 stitches and 10 rows to 4 inches.
    expect([finished.widthIn, finished.heightIn]).toEqual([(80 * 4) / 13, 40]);
    expect(readBlankSizeRecipe(pattern.extensions?.["marrowlace.blankSizeRecipe"])?.sizeId).toBe("medium-80x100");
  });
});
