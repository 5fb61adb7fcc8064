import { describe, expect, it } from "vitest";
import { GARMENT_PIECE_KEY, LETTERING_RECORDS_KEY, NO_STITCH_KEY, type Pattern } from "../../document";
import { BLANK_SIZE_RECIPE_KEY, SIZE_SHEETS, type Template } from "../../templates";
import { BLANKET_SHEET, blanketChart } from "../testing/own-design-chart";
import { GradingBudgetError } from "./grading";
import {
  artworkBox,
  buildOwnDesignSizes,
  cellSizeInches,
  finishedInches,
  ownDesignSizes,
  type OwnDesignSizes,
} from "./own-design";

const BLANKETS = BLANKET_SHEET;
const blanket = blanketChart;

const standIn = (sizes: Template["sizes"]): Template => ({ ...BLANKETS, id: "stand-in", sizes });
const sizeOf = (id: string, cols: number, rows: number) => ({ ...BLANKETS.sizes[0], id, label: id, cols, rows });

describe("ownDesignSizes", () => {
  const withRecipe = (edit: (recipe: Record<string, unknown>) => void) => {
    const chart = blanket();
    const recipe = structuredClone(chart.extensions[BLANK_SIZE_RECIPE_KEY]) as Record<string, unknown>;
    edit(recipe);
    return { ...chart, extensions: { ...chart.extensions, [BLANK_SIZE_RECIPE_KEY]: recipe } };
  };
  const emptyCell = () => {
    const chart = blanket();
    const cells = chart.cells.slice();
    cells[7] = 0;
    return { ...chart, cells };
  };
  it.each<[string, Pattern, readonly Template[], string]>([
    ["an hdc chart made from the medium crib size", blanket(), [], "available"],
    ["an sc tapestry chart", blanket({ stitch: "sc", tapestry: true }), [], "available"],
    ["a chart matching the medium crib size by its counts", blanket({ recipe: false }), SIZE_SHEETS, "available"],
    [
      "a chart matching sizes of two definitions",
      blanket({ recipe: false }),
      [...SIZE_SHEETS, standIn([sizeOf("square", 130, 130)])],
      "ambiguousDefinition",
    ],
    [
      "a chart no definition size matches",
      blanket({ recipe: false }),
      [standIn([sizeOf("s", 131, 130)])],
      "missingDefinition",
    ],
    ["a chart with one empty cell", emptyCell(), [], "unsupportedChart"],
    [
      "a garment piece",
      { ...blanket(), extensions: { ...blanket().extensions, [GARMENT_PIECE_KEY]: {} } },
      [],
      "unsupportedChart",
    ],
    ["a cross-stitch chart", { ...blanket(), craft: "crossStitch" }, [], "unsupportedChart"],
    ["an offset grid", { ...blanket(), grid: { ...blanket().grid, offset: "rows" } }, [], "unsupportedChart"],
    ["two stitches a cell", { ...blanket(), gauge: { ...blanket().gauge!, cellStitches: 2 } }, [], "unsupportedChart"],
    [
      "a dc chart",
      { ...blanket(), instructions: { ...blanket().instructions, rowStitch: "dc" } },
      [],
      "unsupportedChart",
    ],
    ["a cell list of the wrong length", { ...blanket(), cells: blanket().cells.subarray(1) }, [], "unsupportedChart"],
    ["a recipe of another version", withRecipe((r) => (r.version = 2)), SIZE_SHEETS, "missingDefinition"],
    [
      "a recipe whose size is not the chart's grid",
      withRecipe((r) => (r.sizeId = "crib-120x120")),
      [],
      "missingDefinition",
    ],
    [
      "a recipe whose definition lacks the chart's stitch",
      withRecipe((r) => ((r.definition as { stitches: string[] }).stitches = ["sc"])),
      SIZE_SHEETS,
      "missingDefinition",
    ],
  ])("%s", (_name, chart, definitions, expected) => {
    const found = ownDesignSizes(chart, definitions);
    expect(found.available ? "available" : found.reason.code).toBe(expected);
    if (found.available) {
      expect(found.currentSize).toBe("crib-130x130");
      expect(found.sizes.map((s) => s.id)).toEqual(BLANKETS.sizes.map((s) => s.id));
      expect(found.source).not.toBe(chart);
    }
  });
});

describe("buildOwnDesignSizes", () => {
  const build = (chart: Pattern, ids: readonly string[]) => buildOwnDesignSizes(ownDesignSizes(chart, []), ids);

  it("centres the artwork across a queen size and keeps it from the top", () => {
    const chart = blanket();
    const { sizes, excluded } = build(chart, ["queen-200x200"]);
    expect(excluded).toEqual([]);
    const [queen] = sizes;
    const width = 20;
    expect(queen.placement).toEqual({
      sourceX: 55,
      sourceY: 60,
      targetX: Math.floor((200 - width) / 2),
      targetY: 60,
      width,
      height: 10,
      anchor: "top",
    });
    expect(queen.pattern.grid).toMatchObject({ cols: 200, rows: 200 });
    expect(queen.instructions.rows).toHaveLength(200);
    expect(artworkBox(queen.pattern)).toMatchObject({ col: 90, row: 60, width: 20, height: 10 });
  });

  it("keeps artwork near the last rows at its distance from the last row in every size", () => {
    const chart = blanket({ motif: { col: 10, row: 112, width: 30, height: 8 } });
    const ids = ["crib-120x120", "afghan-150x200", "king-300x250"];
    const { sizes, excluded } = build(chart, ids);
    expect(excluded).toEqual([]);
    for (const made of sizes) {
      const { cols, rows } = made.pattern.grid;
      expect(made.placement?.anchor).toBe("hem");
      const box = artworkBox(made.pattern)!;
      expect([box.col, rows - (box.row + box.height)]).toEqual([Math.floor((cols - 30) / 2), 130 - 120]);
      // The artwork is copied cell for cell, its background cell included.
      for (let r = 0; r < 8; r++)
        for (let c = 0; c < 30; c++)
          expect(made.pattern.cells[(box.row + r) * cols + box.col + c]).toBe(chart.cells[(112 + r) * 130 + 10 + c]);
    }
  });

  it("keeps the designed size as it is and takes the source-only records off the others", () => {
    const chart = blanket();
    const records = { [LETTERING_RECORDS_KEY]: { version: 1 }, "marrowlace.progress": { row: 3 }, [NO_STITCH_KEY]: {} };
    const found = ownDesignSizes(chart, []) as Extract<OwnDesignSizes, { available: true }>;
    const source = { ...found.source, extensions: { ...found.source.extensions, ...records } };
    const { sizes } = buildOwnDesignSizes({ ...found, source }, ["crib-120x120", "crib-130x130"]);
    const [small, own] = sizes;
    expect([small.current, own.current]).toEqual([false, true]);
    expect(own.pattern).toBe(source);
    for (const key of Object.keys(records)) expect(Object.hasOwn(small.pattern.extensions, key)).toBe(false);
    expect(small.pattern.palette.map((e) => e.yarn)).toEqual([{ name: "Yarn 1" }, { name: "Yarn 2" }]);
    expect(source.palette[0].yarn?.skeinsNeeded).toBe(3);
  });

  it("leaves out a size the artwork is wider than and prints the others", () => {
    const chart = blanket({ motif: { col: 2, row: 20, width: 125, height: 10 } });
    const { sizes, excluded } = build(chart, ["crib-120x120", "crib-130x130", "crib-140x140"]);
    expect(excluded.map((issue) => [issue.code, issue.size])).toEqual([["artworkTooLarge", BLANKETS.sizes[0].label]]);
    expect(sizes.map((s) => s.size)).toEqual(["crib-130x130", "crib-140x140"]);
    expect(sizes[1].placement?.targetX).toBe(7);
  });

  it("leaves out sizes that are not whole counts within the chart limits", () => {
    const found = ownDesignSizes(blanket(), []) as Extract<OwnDesignSizes, { available: true }>;
    const sizes = [...found.sizes, sizeOf("huge", 2001, 10), sizeOf("half", 40.5, 40), sizeOf("none", 0, 40)];
    const { excluded } = buildOwnDesignSizes({ ...found, sizes }, ["huge", "half", "none"]);
    expect(excluded.map((issue) => [issue.code, issue.size])).toEqual([
      ["invalidSize", "huge"],
      ["invalidSize", "half"],
      ["invalidSize", "none"],
    ]);
  });

  it("checks a chart worked sideways column by column", () => {
    const chart = blanket();
    const sideways = { ...chart, instructions: { ...chart.instructions, workDirection: "sideToSide" as const } };
    const { sizes, excluded } = build(sideways, ["afghan-150x200"]);
    expect(excluded).toEqual([]);
    expect(sizes[0].instructions.rows.map((row) => row.total)).toEqual(new Array(150).fill(200));
  });

  it("gives the unavailability as the only exclusion", () => {
    expect(build({ ...blanket(), craft: "crossStitch" }, ["crib-120x120"])).toEqual({
      sizes: [],
      excluded: [expect.objectContaining({ code: "unsupportedChart" })],
    });
  });

  it("refuses sizes that together pass the budget, before making any", () => {
    const found = ownDesignSizes(blanket(), []) as Extract<OwnDesignSizes, { available: true }>;
    const sizes = [sizeOf("a", 2000, 2000)];
    expect(() => buildOwnDesignSizes({ ...found, sizes }, ["a"])).toThrow(GradingBudgetError);
    expect(() => buildOwnDesignSizes({ ...found, sizes: [sizeOf("a", 2000, 200)] }, ["a"])).not.toThrow();
  });
});

describe("cellSizeInches and finishedInches", () => {
  const gauge = { stitchesPer4in: 16, rowsPer4in: 10, cellStitches: 1, cellRows: 1 };
  const chart = (edit: Partial<typeof gauge>, workDirection: "rows" | "sideToSide" = "rows") => ({
    ...blanket(),
    gauge: { ...gauge, ...edit },
    instructions: { ...blanket().instructions, workDirection },
  });
  it.each<[string, Pattern, { width: number; length: number } | undefined]>([
    ["rows", chart({}), { width: 130 * 0.25, length: 130 * 0.4 }],
    ["sideways", chart({}, "sideToSide"), { width: 130 * 0.4, length: 130 * 0.25 }],
    ["no stitches", chart({ stitchesPer4in: 0 }), undefined],
    ["too many rows", chart({ rowsPer4in: 10_001 }), undefined],
    ["no number", chart({ cellRows: Number.NaN }), undefined],
  ])("%s", (_name, pattern, expected) => {
    const inches = finishedInches(pattern);
    if (expected) {
      expect(inches?.width).toBeCloseTo(expected.width, 9);
      expect(inches?.length).toBeCloseTo(expected.length, 9);
    } else expect([inches, cellSizeInches(pattern)]).toEqual([undefined, undefined]);
  });

  it("takes the size asked for", () => {
    expect(finishedInches(chart({}), 200, 100)).toEqual({ width: 50, length: 40 });
  });
});
