import { describe, expect, it } from "vitest";
import { createPattern, type Pattern } from "../../document";
import { chart, entry } from "../../document/testing/fixtures";
import { englishPack } from "../testing/language";
import { buildPrintInfo } from "./info";
import { renderChartPreview } from "./preview";

const infoOf = (pattern: Pattern) => buildPrintInfo(pattern, englishPack(pattern));

describe("document info", () => {
  it("states a cross-stitch chart's finished size and fabric, and counts only the cells worked", () => {
    const blank = createPattern({ craft: "crossStitch", cols: 140, rows: 100 });
    const cells = new Uint16Array(blank.cells.length);
    cells.fill(1, 0, 2697);
    const pattern = { ...blank, cells, fabric: { count: 14, color: { r: 255, g: 255, b: 255 } } };
    expect(infoOf(blank).totalText).toBe("");
    expect(infoOf(pattern)).toMatchObject({
      kicker: "Cross stitch pattern",
      finishedText: "About 10 × 7.1 in",
      gaugeText: "14-count",
      sizeText: "140 × 100 stitches",
      totalText: "2,697 stitches",
      countHeader: "Stitches",
      material: "thread",
      tool: "needle",
      instructionsTag: "",
    });
  });

  it.each([
    ["c2c", 30, 40, { rowsText: "69 diagonal rows", cellsPlural: "tiles", instructionsTag: "US terms" }],
    ["graphghan", 10, 10, { rowsText: "", cellsPlural: "blocks", material: "yarn", tool: "hook" }],
    ["beadPeyote", 10, 10, { cellNoun: "bead", material: "thread" }],
    ["diamondPainting", 81, 54, { sizeText: "81 × 54 drills", countHeader: "Drills", material: "cells" }],
    ["weaving", 20, 30, { sizeText: "20 × 30 squares", cellNoun: "square", countHeader: "Squares" }],
  ] as const)("%s of %i × %i", (craft, cols, rows, expected) => {
    expect(infoOf(createPattern({ craft, cols, rows }))).toMatchObject(expected);
  });

  it("words a diamond painting in drills everywhere it prints: gauge, total and the materials tag", () => {
    const blank = createPattern({ craft: "diamondPainting", cols: 81, rows: 54 });
    const pattern: Pattern = {
      ...blank,
      cells: new Uint16Array(blank.cells.length).fill(1),
      gauge: { stitchesPer4in: 40.8, rowsPer4in: 40.8, cellStitches: 1, cellRows: 1 },
    };
    const pack = englishPack(pattern);
    const info = buildPrintInfo(pattern, pack);
    expect(info).toMatchObject({ totalText: "4,374 drills", gaugeText: "10.2 × 10.2 drills = 1 in" });
    expect(pack.wording.materialsTag(info.material, "pen", true)).toBe("Drills · drill pen · gauge");
  });

  it("rounds a gauge's finished size to whole inches, swapping stitches and rows (to tenths) for a chart worked side to side", () => {
    const pattern: Pattern = {
      ...createPattern({ craft: "graphghan", cols: 40, rows: 60 }),
      gauge: { stitchesPer4in: 16, rowsPer4in: 21, cellStitches: 1, cellRows: 1 },
    };
    expect(infoOf(pattern)).toMatchObject({
      finishedText: "About 10 × 11 in",
      gaugeText: "16 sts × 21 rows = 4 in",
      sizeText: "40 × 60 blocks",
    });
    const sideways = { ...pattern, instructions: { ...pattern.instructions, workDirection: "sideToSide" as const } };
    expect(infoOf(sideways).finishedText).toBe("About 7.6 × 15 in");
    const bare: Pattern = { ...pattern, gauge: undefined };
    expect(infoOf(bare)).toMatchObject({ finishedText: "", gaugeText: "" });
  });

  it("takes the hook from the chart, else the first yarn that names one", () => {
    const base = chart({ colors: 2, craft: "graphghan" });
    const pattern: Pattern = {
      ...base,
      palette: [entry(1, { yarn: { hook: "  " } }), entry(2, { yarn: { hook: " 5 mm " } })],
    };
    expect(infoOf(pattern).hookText).toBe("5 mm");
    expect(infoOf({ ...pattern, meta: { ...pattern.meta, hook: "H-8" } }).hookText).toBe("H-8");
  });
});

describe("chart preview picture", () => {
  it.each([
    [2000, 1000, 600, 300, 1],
    [10, 10, 900, 900, 90],
  ])("a %i × %i chart gives %i × %i pixels in blocks of %i", (cols, rows, width, height, block) => {
    const picture = renderChartPreview(createPattern({ craft: "graphghan", cols, rows }));
    expect([picture.cols, picture.rows, picture.rgb.length]).toEqual([width, height, width * height * 3]);
    expect(picture.cols / block).toBe(Math.min(cols, 600));
  });

  it("gives an empty grid one white block", () => {
    const one = createPattern({ craft: "graphghan", cols: 1, rows: 1 });
    const picture = renderChartPreview({ ...one, grid: { ...one.grid, cols: 0, rows: 0 }, cells: new Uint16Array(0) });
    expect([picture.cols, picture.rows, picture.rgb.every((v) => v === 255)]).toEqual([900, 900, true]);
  });

  it("colours blank, unknown, palette and shaded no-stitch cells", () => {
    const pattern = chart({ cols: 4, rows: 1, colors: 1, craft: "graphghan", cells: "0191" });
    const mask = new Uint8Array([0, 0, 0, 1]);
    const picture = renderChartPreview(pattern, 600, { mask, style: "shaded" });
    const block = 225;
    const pixel = (x: number) => [...picture.rgb.subarray(x * block * 3, x * block * 3 + 3)];
    expect([pixel(0), pixel(1), pixel(2), pixel(3)]).toEqual([
      [255, 255, 255],
      [1, 40, 90],
      [158, 158, 158],
      [228, 228, 228],
    ]);
    expect([
      ...renderChartPreview(pattern, 600, { mask, style: "blank" }).rgb.subarray(3 * block * 3, 3 * block * 3 + 3),
    ]).toEqual([1, 40, 90]);
  });
});
