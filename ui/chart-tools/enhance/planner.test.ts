import type { Rgb } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { deltaE2000, labToRgb, rgbToLab } from "../../document";
import { measureChart, workedLines } from "./metrics";
import { flagChange, groupPlaces, windowAreas } from "./places";
import { planEnhance } from "./planner";
import { ENHANCE_PRESETS, enhanceStrengthTable, normalizeEnhanceSettings, type EnhanceStrength } from "./settings";
import type { EnhanceInput, EnhancePaletteEntry } from "./types";

const BLUE: Rgb = { r: 30, g: 60, b: 200 };
const RED: Rgb = { r: 220, g: 30, b: 30 };
const WHITE: Rgb = { r: 250, g: 250, b: 250 };
const grey = (L: number): Rgb => labToRgb({ L, a: 0, b: 0 });

/** A grid from rows of digits (0 = empty). */
function grid(...rows: string[]) {
  return { cols: rows[0].length, rows: rows.length, cells: Uint16Array.from(rows.join(""), Number) };
}

const entries = (rgbs: Rgb[], extra: Partial<EnhancePaletteEntry>[] = []): EnhancePaletteEntry[] =>
  rgbs.map((rgb, i) => ({ key: i + 1, rgb, order: i, ...extra[i] }));

function plan(
  g: ReturnType<typeof grid>,
  rgbs: Rgb[],
  strength: EnhanceStrength = "gentle",
  extra: Partial<EnhanceInput> = {},
) {
  return planEnhance({
    grid: g,
    palette: entries(rgbs),
    settings: ENHANCE_PRESETS[strength],
    locked: null,
    scoped: false,
    ...extra,
  });
}

/** The cells after the plan, as rows of digits. */
function after(g: ReturnType<typeof grid>, p: ReturnType<typeof plan>): string[] {
  const cells = g.cells.slice();
  for (const c of p.changes) cells[c.index] = c.to;
  return Array.from({ length: g.rows }, (_, r) => Array.from(cells.subarray(r * g.cols, (r + 1) * g.cols)).join(""));
}

const BIG_BLUE = (inner: string[]) => ["1111111", ...inner.map((r) => `1${r}1`), "1111111"];

describe("islands pass", () => {
  it.each([
    ["a one-cell speck at gentle", ["11111", "12111", "11111"], "gentle", true],
    ["a two-cell speck at gentle", ["11111", "12211", "11111"], "gentle", false],
    ["a two-cell speck at medium", ["11111", "12211", "11111"], "medium", true],
  ] as const)("%s: taken into its surroundings %s", (_name, rows, strength, gone) => {
    const g = grid(...BIG_BLUE([...rows]));
    const out = after(g, plan(g, [BLUE, RED], strength));
    expect(out.join("").includes("2")).toBe(!gone);
  });

  it("gives a speck the colour bordering it most, then the nearer colour", () => {
    // Three blue sides and one white: blue.
    const most = grid("111", "121", "131");
    expect(after(most, plan(most, [BLUE, RED, WHITE]))[1]).toBe("111");
    // A two-cell speck with two blue and two white sides: the colour nearer red wins.
    const tie = grid("11233", "11233");
    const nearer = deltaE2000(rgbToLab(RED), rgbToLab(BLUE)) < deltaE2000(rgbToLab(RED), rgbToLab(WHITE)) ? "1" : "3";
    expect(after(tie, plan(tie, [BLUE, RED, WHITE], "medium"))[0][2]).toBe(nearer);
  });

  it("never recolours a background speck, and turns a speck inside the background into it", () => {
    const g = grid("11111", "11211", "11111", "22222", "22322", "22222");
    const out = after(g, plan(g, [BLUE, RED, WHITE], "gentle", { backgroundKey: 2 }));
    expect(out[1][2]).toBe("2");
    expect(out[4][2]).toBe("2");
  });
});

describe("row smoothing", () => {
  // The middle row reads A A B A A; B's own colour runs on above or below it.
  it.each([
    ["B with three B neighbours in one arc", ["12222", "11211", "11111"], "1"],
    ["a one-stitch vertical line of B", ["11211", "11211", "11211"], "2"],
  ])("%s becomes A only when its neighbours allow it", (_name, rows, middle) => {
    const g = grid(...rows, ...Array(20).fill("11111"));
    const p = plan(g, [BLUE, RED], "gentle", {});
    expect(after(g, p)[1][2]).toBe(middle);
  });

  it("has a budget of no cells on a 16-cell chart at gentle: nothing is smoothed and the safety limit is reported", () => {
    const g = grid("1111", "1121", "1122", "1111");
    const p = plan(g, [BLUE, RED]);
    expect(p.hitBudget).toBe(true);
    expect(p.cellsTidied).toBe(0);
  });

  it("works corner-to-corner charts along diagonals from the start corner", () => {
    const lines = workedLines(3, 2, "c2c", "bottomRight");
    expect(Array.from(lines.order)).toEqual([5, 4, 2, 3, 1, 0]);
    expect(Array.from(lines.starts)).toEqual([0, 1, 3, 5, 6]);
    expect(measureChart(grid("112", "122"), lines, "c2c").shape).toBe("diagonals");
  });
});

describe("colour passes", () => {
  // Colour 2 sits in a block too big for the islands pass at any strength.
  const chart = () =>
    grid(
      ...Array(6).fill("1111111111"),
      "1111122111",
      "1111122111",
      "1111122111",
      "1111122111",
      "1111122111",
      ...Array(9).fill("1111111111"),
    );
  const swatch = (near: number, extra: Partial<EnhanceInput> = {}, strength: EnhanceStrength = "gentle") =>
    planEnhance({
      grid: chart(),
      palette: entries([grey(50), grey(50 + near)], [{}, { yardsPerSkein: 100 }]),
      settings: ENHANCE_PRESETS[strength],
      yardsPerCell: 1,
      wastePercent: 0,
      locked: null,
      scoped: false,
      ...extra,
    });

  it.each(["gentle", "medium", "strong"] as const)(
    "retires a colour needing 10%% of a skein, 5 ΔE from a kept one, at %s",
    (strength) => {
      const p = swatch(5, {}, strength);
      expect(p.retirements).toEqual([expect.objectContaining({ key: 2, into: 1, cells: 10, skeinFraction: 0.1 })]);
      expect(p.cellsRecolored).toBe(10);
    },
  );

  it.each([
    ["9 ΔE away", 9, {}, null],
    ["a selection limits the run", 5, { scoped: true }, "scoped"],
    ["some cells are locked", 5, { locked: new Uint8Array(200) }, "scoped"],
    ["there is no swatch", 5, { yardsPerCell: undefined }, "noSwatch"],
  ] as const)("retires nothing when %s", (_name, near, extra, reason) => {
    const p = swatch(near, extra);
    expect(p.retirements).toEqual([]);
    expect(p.colorPassSkipped).toBe(reason);
  });

  it("says when no colour gives its skein size", () => {
    const p = planEnhance({
      grid: chart(),
      palette: entries([grey(50), grey(55)]),
      settings: ENHANCE_PRESETS.gentle,
      yardsPerCell: 1,
      locked: null,
      scoped: false,
    });
    expect(p.colorPassSkipped).toBe("noSkeinSizes");
  });

  it.each([
    ["medium", 1],
    ["gentle", 0],
  ] as const)("merges colours 2.5 ΔE apart at %s (the one with fewer cells goes)", (strength, merged) => {
    const p = planEnhance({
      grid: chart(),
      palette: entries([grey(50), grey(52.5)]),
      settings: ENHANCE_PRESETS[strength],
      locked: null,
      scoped: false,
    });
    expect(p.merges).toHaveLength(merged);
    if (merged) expect(p.merges[0]).toMatchObject({ key: 2, into: 1, cells: 10 });
  });

  it("keeps the colours other layers show", () => {
    const p = planEnhance({
      grid: chart(),
      palette: entries([grey(50), grey(52.5)]),
      settings: ENHANCE_PRESETS.medium,
      locked: null,
      scoped: false,
      keepColorKeys: [2],
    });
    expect(p.merges).toEqual([expect.objectContaining({ key: 1, into: 2 })]);
  });
});

describe("places to review", () => {
  it("flags filling the gap between two areas as a weld and cutting a bridge as a split", () => {
    const weld = grid("33333", "11211", "33333");
    const areas = windowAreas(5);
    expect(flagChange(areas, weld.cells, 5, 3, { index: 7, from: 2, to: 1 }, 5)).toBe("weld");
    const bridge = grid("111", "314", "111");
    expect(flagChange(areas, bridge.cells, 3, 3, { index: 4, from: 1, to: 3 }, 5)).toBe("split");
    expect(flagChange(areas, bridge.cells, 3, 3, { index: 0, from: 1, to: 3 }, 5)).toBeNull();
  });

  it("groups flagged cells up to the radius apart, and keeps cells four rows apart as two places", () => {
    const cols = 10;
    const places = groupPlaces(
      [
        { index: 0 * cols + 2, flag: "split" },
        { index: 3 * cols + 4, flag: "weld" },
        { index: 7 * cols + 4, flag: "split" },
      ],
      cols,
      3,
    );
    expect(places).toEqual([
      { cells: Uint32Array.from([2, 34]), col: 2, row: 0, cols: 3, rows: 4, kind: "weld" },
      { cells: Uint32Array.from([74]), col: 4, row: 7, cols: 1, rows: 1, kind: "split" },
    ]);
  });

  it("marks a tidy that welded two areas in the plan itself", () => {
    const g = grid(...Array(5).fill("3333333"), "1112111", ...Array(5).fill("3333333"));
    const p = plan(g, [BLUE, { r: 40, g: 70, b: 190 }, WHITE]);
    expect(p.changes).toEqual([{ index: 5 * 7 + 3, from: 2, to: 1 }]);
    expect(p.places).toEqual([expect.objectContaining({ kind: "weld", cells: Uint32Array.from([38]) })]);
  });
});

describe("settings and failures", () => {
  it("refuses a lock mask of the wrong length", () => {
    expect(() => plan(grid("12"), [BLUE, RED], "gentle", { locked: new Uint8Array(3) })).toThrow(
      "locked mask length 3 does not equal cols*rows (2).",
    );
  });

  it("takes only valid fields, and reads remote percentages", () => {
    expect(normalizeEnhanceSettings({ maxRun: 9, budget: 0.5, flagRadius: 2.5 })).toEqual({
      ...ENHANCE_PRESETS.gentle,
      budget: 0.5,
    });
    const table = enhanceStrengthTable({
      enhance: { budgetPercent: 10 },
      enhanceStrengths: { strong: { skeinPercent: 20, maxIslandSize: 0 } },
    });
    expect(table.gentle.budget).toBe(0.1);
    expect(table.strong).toEqual({ ...ENHANCE_PRESETS.strong, skeinFraction: 0.2 });
    expect(table.medium).toEqual(ENHANCE_PRESETS.medium);
  });
});
