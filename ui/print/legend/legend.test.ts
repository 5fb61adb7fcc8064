import { describe, expect, it } from "vitest";
import { BackstitchLines, FractionalStitches, type PaletteEntry, type Pattern } from "../../document";
import { chart, entry } from "../../document/testing/fixtures";
import { DEFAULT_PRINT_WORDING as wording } from "../wording/default-wording";
import { expandColorways } from "./colorways";
import { buildPrintLegend } from "./legend";
import type { ChartEstimate } from "./types";

const withPalette = (pattern: Pattern, palette: PaletteEntry[], over: Partial<Pattern> = {}): Pattern => ({
  ...pattern,
  palette,
  ...over,
});
const estimate = (lines: [key: number, yards: number, skeins?: number][]): ChartEstimate => ({
  perColor: lines.map(([key, yards, skeins]) => ({
    key,
    cells: 1,
    yards,
    meters: yards * 0.9144,
    ...(skeins ? { skeins } : {}),
  })),
  wastePercent: 10,
});

describe("colour key rows", () => {
  it("lists a backstitch-only colour with no cells, and keys missing from the palette last as unknown", () => {
    const base = chart({ cols: 4, rows: 2, colors: 3, craft: "crossStitch", cells: "1190 0011" });
    const backstitch = new BackstitchLines();
    backstitch.add({ x0: 0, y0: 0, x1: 6, y1: 0, key: 3 });
    const fractional = new FractionalStitches();
    fractional.set(3, { quarters: [0, 2, 0, 0], halves: [0, 0] });
    const legend = buildPrintLegend(base, wording, { objects: { backstitch, fractional } });
    expect(legend.rows.map((r) => [r.key, r.name, r.count, r.fractionalQuarters, r.backstitchLength])).toEqual([
      [1, "Colour 1", 4, 0, 0],
      [2, "Colour 2", 0, 1, 0],
      [3, "Colour 3", 0, 0, 3],
      [9, "Unknown color", 1, 0, 0],
    ]);
    expect(legend.rows[3]).toMatchObject({ label: "?", rgb: { r: 158, g: 158, b: 158 }, symbolIndex: -1 });
    expect([
      legend.emptyCells,
      legend.hasBackstitch,
      legend.hasFractional,
      legend.fractionalStitches,
      legend.backstitchTotal,
    ]).toEqual([3, true, true, 0.25, 3]);
  });

  it("counts masked cells as no-stitch and only unmasked blanks as empty; a mask of the wrong length is ignored", () => {
    const base = chart({ cols: 3, rows: 1, colors: 1, cells: "100" });
    expect(buildPrintLegend(base, wording, { noStitchMask: new Uint8Array([0, 1, 0]) })).toMatchObject({
      emptyCells: 1,
      noStitchCells: 1,
    });
    expect(buildPrintLegend(base, wording, { noStitchMask: new Uint8Array([1, 1]) })).toMatchObject({
      emptyCells: 2,
      noStitchCells: 0,
    });
  });

  it.each([
    ["metric", 0.4 / 0.9144, "less than 1 m"],
    ["imperial", 0.4, "less than 1 yd"],
    ["metric", 2.2 / 0.9144, "3 m"],
  ] as const)("a cross-stitch amount in %s units of %f yd reads %s", (units, yards, text) => {
    const base = withPalette(chart({ cols: 1, rows: 1, colors: 1, craft: "crossStitch", cells: "1" }), [entry(1)], {
      units,
    });
    expect(buildPrintLegend(base, wording, { estimate: estimate([[1, yards]]) }).rows[0].yardage).toBe(text);
  });

  it("prints amounts on a filet chart only on the filet yarn's row, and totals that row", () => {
    const base = chart({ cols: 2, rows: 1, colors: 2, craft: "filet", cells: "12" });
    const legend = buildPrintLegend(base, wording, {
      estimate: estimate([
        [1, 50],
        [2, 30],
      ]),
      essentials: true,
    });
    expect(legend.rows.map((r) => [r.material, r.yardage])).toEqual([
      ["Filet yarn (whole project)", "50 yd"],
      ["", ""],
    ]);
    expect(legend.totalAmount).toBe("50 yd");
  });

  it("shows a typed skein count whatever the estimate says, and names one yards-per-skein value only when all agree", () => {
    const base = chart({ cols: 2, rows: 1, colors: 2, cells: "12" });
    const typed = withPalette(base, [
      entry(1, { yarn: { yardsPerSkein: 200, skeinsNeeded: 3, skeinsNeededOverride: true } }),
      entry(2, { yarn: { yardsPerSkein: 200 } }),
    ]);
    const legend = buildPrintLegend(typed, wording, {
      estimate: estimate([
        [1, 90, 1],
        [2, 90, 1],
      ]),
      essentials: true,
    });
    expect(legend.rows.map((r) => r.estimate)).toEqual(["3 skeins · 90 yd", "1 skein · 90 yd"]);
    expect([legend.hasSkeinOverride, legend.yardsPerSkein, legend.totalAmount]).toEqual([
      true,
      "200 yd",
      "180 yd · 4 skeins",
    ]);
    const mixed = withPalette(base, [
      entry(1, { yarn: { yardsPerSkein: 200 } }),
      entry(2, { yarn: { yardsPerSkein: 220 } }),
    ]);
    const other = buildPrintLegend(mixed, wording, {
      estimate: estimate([
        [1, 90, 1],
        [2, 90, 1],
      ]),
    });
    expect([other.yardsPerSkein, other.hasSkeinOverride]).toEqual([null, false]);
  });

  it("takes materials and codes from the thread or yarn, and letters from the written instructions with essentials", () => {
    const base = chart({ cols: 2, rows: 1, colors: 2, craft: "crossStitch", cells: "12" });
    const pattern = withPalette(base, [
      entry(1, { name: "Rose", abbrev: " rs ", thread: { brand: "Stitchco", code: "# 321", name: "Rose" } }),
      entry(2, {
        name: "Moss",
        symbolId: "no-such-symbol",
        yarn: { brand: "Woolly", line: "Soft", colorName: "Fern", colorCode: "#77" },
      }),
    ]);
    const legend = buildPrintLegend(pattern, wording, { essentials: true, letters: new Map([[1, "A"]]) });
    expect(legend.rows.map((r) => [r.label, r.letter, r.material, r.code, r.strands])).toEqual([
      ["rs", "A", "Stitchco", "321", 2],
      ["no-", "", "Woolly · Soft · Fern", "77", 2],
    ]);
  });

  it("shows no amounts or totals without an estimate or with amounts printed elsewhere", () => {
    const base = chart({ cols: 2, rows: 1, colors: 1, cells: "11" });
    for (const legend of [
      buildPrintLegend(base, wording),
      buildPrintLegend(base, wording, { estimate: estimate([[1, 9]]), withAmounts: false }),
    ]) {
      expect([legend.rows[0].estimate, legend.wastePercent, legend.totalAmount, legend.hasEstimate]).toEqual([
        "",
        null,
        undefined,
        false,
      ]);
    }
  });
});

describe("colourways", () => {
  const base = chart({ cols: 2, rows: 1, colors: 2, cells: "12" });
  const record = {
    activeId: "warm",
    colorways: [
      { id: "warm", name: "Warm", colors: {} },
      { id: "cool", name: "Cool", colors: { "1": { name: "Ice", abbrev: "I", rgb: { r: 200, g: 220, b: 255 } } } },
    ],
  };
  const withRecord: Pattern = { ...base, extensions: { ...base.extensions, "marrowlace.colorways": record } };

  it("gives a chart without colourways one, the chart itself", () => {
    const [only, ...rest] = expandColorways(base, "all");
    expect(rest).toEqual([]);
    expect(only.pattern).toBe(base);
    expect(only.colorway).toMatchObject({ id: "original", name: "Original" });
  });

  it.each([
    ["all", ["warm", "cool"]],
    ["cool", ["cool"]],
    ["warm", ["warm"]],
    ["gone", ["warm"]],
  ])("%s expands to %j, the active one unchanged", (id, ids) => {
    const ways = expandColorways(withRecord, id);
    expect(ways.map((w) => w.colorway.id)).toEqual(ids);
    for (const w of ways) if (w.colorway.id === "warm") expect(w.pattern).toBe(withRecord);
  });

  it("replaces a listed entry's colour fields, dropping those the colourway lacks", () => {
    const richer: Pattern = {
      ...withRecord,
      palette: [entry(1, { printSymbolColor: { r: 1, g: 2, b: 3 } }), entry(2)],
    };
    const cool = expandColorways(richer, "cool")[0].pattern;
    expect(cool.palette[0]).toMatchObject({
      key: 1,
      name: "Ice",
      abbrev: "I",
      rgb: { r: 200, g: 220, b: 255 },
      order: 1,
    });
    expect(cool.palette[0].printSymbolColor).toBeUndefined();
    expect(cool.palette[1]).toBe(richer.palette[1]);
    expect(richer.palette[0].name).toBe("Colour 1");
  });
});
