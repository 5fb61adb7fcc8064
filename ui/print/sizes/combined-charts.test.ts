import { describe, expect, it } from "vitest";
import { NoStitchMask, noStitchOf, paletteKey, writeNoStitch, type PaletteEntry, type Pattern } from "../../document";
import type { Rgb } from "../../base/vocabulary";
import { chart, cellsText } from "../../document/testing/fixtures";
import { generateInstructions } from "../../instructions";
import { materialIdentity } from "../garment/materials";
import {
  combineSizeCharts,
  groupSampleStrips,
  placeSizes,
  sampleStrip,
  sizeChartKind,
  sizeSpans,
  stripSignature,
  type SizedChart,
} from "./combined-charts";

const RED: Rgb = { r: 200, g: 30, b: 30 };
const BLUE: Rgb = { r: 30, g: 30, b: 200 };
const GREEN: Rgb = { r: 30, g: 160, b: 60 };
const GOLD: Rgb = { r: 220, g: 170, b: 40 };
const colour = (key: number, rgb: Rgb, name = `C${key}`): PaletteEntry => ({
  key: paletteKey(key),
  name,
  abbrev: name,
  rgb,
  symbolId: "",
  order: key,
});

/** A chart from rows of digits (palette keys) with "." for no-stitch cells, top row first. */
function grid(
  rows: readonly string[],
  palette?: readonly PaletteEntry[],
  craft: Pattern["craft"] = "graphghan",
): Pattern {
  const text = rows.join("");
  const pattern = chart({ cols: rows[0].length, rows: rows.length, colors: 3, craft, cells: text.replace(/\./g, "0") });
  const out = palette ? { ...pattern, palette: [...palette] } : pattern;
  if (text.includes(".")) {
    const mask = new NoStitchMask(
      out.grid.cols,
      out.grid.rows,
      Uint8Array.from(text, (ch) => (ch === "." ? 1 : 0)),
    );
    writeNoStitch(out, mask);
  }
  return out;
}

const filled = (cols: number, rows: number, key = 1, palette?: readonly PaletteEntry[]) =>
  grid(
    Array.from({ length: rows }, () => String(key).repeat(cols)),
    palette,
  );

/** The merged chart as text, "." for no-stitch cells. */
function mergedText(pattern: Pattern): string {
  const marks = noStitchOf(pattern);
  return cellsText(pattern)
    .split("")
    .map((ch, i, all) => {
      const cell = all.slice(0, i).filter((c) => c !== " ").length;
      return ch !== " " && marks?.mask[cell] ? "." : ch;
    })
    .join("");
}

const snapshot = (sizes: readonly SizedChart[]) =>
  sizes.map(({ pattern }) => [cellsText(pattern), JSON.stringify(pattern.palette), JSON.stringify(pattern.extensions)]);

describe("combined size charts", () => {
  it("nests three sizes that agree where they overlap into one chart with three lines", () => {
    const sizes: SizedChart[] = [
      { label: "S", pattern: grid(["121"]) },
      { label: "M", pattern: grid(["11111", "11211"]) },
      { label: "L", pattern: grid(["1111111", "1111111", "1112111"]) },
    ];
    const before = snapshot(sizes);
    const [combined, ...rest] = combineSizeCharts(sizes);
    expect(rest).toEqual([]);
    expect(mergedText(combined.pattern)).toBe("1111111 1111111 1112111");
    expect(noStitchOf(combined.pattern)).toBeUndefined();
    expect(combined.lines).toEqual([
      { label: "S", spans: [{ row: 0, lo: 0, hi: 2 }], offsetX: 2, offsetY: 2 },
      {
        label: "M",
        spans: [
          { row: 0, lo: 0, hi: 4 },
          { row: 1, lo: 0, hi: 4 },
        ],
        offsetX: 1,
        offsetY: 1,
      },
      {
        label: "L",
        spans: [0, 1, 2].map((row) => ({ row, lo: 0, hi: 6 })),
        offsetX: 0,
        offsetY: 0,
      },
    ]);
    expect(combined.graphic).toBeUndefined();
    expect(snapshot(sizes)).toEqual(before);
  });

  it("reads a stored no-stitch record without moving the chart's colours under its marks", () => {
    const live = grid(["11", "1."]);
    const stored = JSON.parse(JSON.stringify(live.extensions["marrowlace.noStitch"])) as unknown;
    const chart = { ...live, cells: Uint16Array.from([1, 1, 1, 2]), extensions: { "marrowlace.noStitch": stored } };
    const [combined] = combineSizeCharts([{ label: "S", pattern: chart }]);
    expect(mergedText(combined.pattern)).toBe("11 1.");
    expect(Array.from(chart.cells)).toEqual([1, 1, 1, 2]);
    expect(chart.extensions["marrowlace.noStitch"]).toBe(stored);
    expect(sizeChartKind([{ pattern: chart, result: generateInstructions(grid(["11", "11"])) }])).toBe("plain");
    expect(Array.from(chart.cells)).toEqual([1, 1, 1, 2]);
  });

  it("splits A from B and C when A conflicts with both and B and C agree", () => {
    const sizes: SizedChart[] = [
      { label: "A", pattern: grid(["2"]) },
      { label: "B", pattern: grid(["111"]) },
      { label: "C", pattern: grid(["11111"]) },
    ];
    const charts = combineSizeCharts(sizes);
    expect(charts.map((c) => c.lines.map((l) => l.label))).toEqual([["A"], ["B", "C"]]);
    expect(mergedText(charts[0].pattern)).toBe("2");
    expect(mergedText(charts[1].pattern)).toBe("11111");
  });

  it("places sizes without placements centred across and bottom-aligned, with artwork placements on the artwork", () => {
    const small = filled(40, 60);
    const large = filled(50, 70);
    expect(
      placeSizes([
        { label: "S", pattern: small },
        { label: "L", pattern: large },
      ]).map((p) => [p.x, p.y]),
    ).toEqual([
      [5, 10],
      [0, 0],
    ]);
    const placed = placeSizes([
      { label: "S", pattern: small, placement: { targetX: 10, targetY: 20, width: 7, height: 6 } },
      { label: "L", pattern: large, placement: { targetX: 12, targetY: 31, width: 7, height: 6 } },
    ]);
    expect(placed.map((p) => [p.x, p.y])).toEqual([
      [2, 11],
      [0, 0],
    ]);
    expect(() => placeSizes([])).toThrow(new Error("combined chart needs a size"));
  });

  it("keeps the larger size's keys 1 and 2 and gives the smaller size's own colours 3 and 4", () => {
    const largePalette = [colour(1, RED), colour(2, BLUE)];
    const smallPalette = [colour(1, GREEN), colour(2, GOLD)];
    const sizes: SizedChart[] = [
      { label: "S", pattern: grid(["1", "2"], smallPalette) },
      { label: "L", pattern: grid(["11..", "2...", "2..."], largePalette) },
    ];
    // S sits at x 1, y 1, over no-stitch cells of L, so they agree.
    const [combined, ...rest] = combineSizeCharts(sizes);
    expect(rest).toEqual([]);
    expect(combined.pattern.palette.map((e) => [e.key, e.rgb])).toEqual([
      [1, RED],
      [2, BLUE],
      [3, GREEN],
      [4, GOLD],
    ]);
    expect(mergedText(combined.pattern)).toBe("11.. 23.. 24..");
  });

  it("refuses a merged palette past the chart's limit", () => {
    const many = Array.from({ length: 65534 }, (_, i) => colour(i + 1, { r: (i + 1) & 255, g: (i + 1) >> 8, b: 7 }));
    const sizes: SizedChart[] = [
      { label: "S", pattern: grid(["1"], [colour(1, GOLD)]) },
      { label: "L", pattern: grid([".1"], many) },
    ];
    expect(() => combineSizeCharts(sizes)).toThrow(new Error("combined chart palette is full"));
  });

  it("outlines the largest size's artwork as the graphic", () => {
    const sizes: SizedChart[] = [
      { label: "S", pattern: filled(4, 4), placement: { targetX: 1, targetY: 1, width: 2, height: 2 } },
      { label: "L", pattern: filled(6, 6), placement: { targetX: 2, targetY: 3, width: 2, height: 2 } },
    ];
    const [combined] = combineSizeCharts(sizes);
    expect(combined.graphic).toEqual({ x: 2, y: 3, width: 2, height: 2 });
    expect(combined.lines.map((l) => [l.offsetX, l.offsetY])).toEqual([
      [1, 2],
      [0, 0],
    ]);
  });

  it("reads no-stitch cells as ending a run, and a chart key without a palette entry as an error", () => {
    expect(sizeSpans(grid(["11.1", "...."]))).toEqual([
      { row: 0, lo: 0, hi: 1 },
      { row: 0, lo: 3, hi: 3 },
    ]);
    const broken = grid(["19"]);
    expect(() => combineSizeCharts([{ label: "S", pattern: broken }])).toThrow(
      new Error("chart colour has no palette entry"),
    );
  });
});

describe("kinds of size charts and sample strips", () => {
  /** A flat band of rows that all repeat one colour sequence. */
  const band = (rows: number, sequence = "1122") => grid(Array.from({ length: rows }, () => sequence));
  const withResult = (pattern: Pattern) => ({ pattern, result: generateInstructions(pattern) });

  it.each([
    ["a band of 30 repeating rows", "strip", [band(30)]],
    ["bands of 30 and 40 rows", "strip", [band(30), band(40)]],
    ["such a band of only 10 rows", "design", [band(10)]],
    ["a one-colour piece of varying widths", "plain", [filled(4, 20), filled(7, 24)]],
    ["a one-colour piece with no-stitch cells around it", "plain", [grid(["1..", "111"])]],
    ["a band whose rows differ", "design", [grid([...Array<string>(12).fill("1122"), "2211"])]],
    ["a band with a no-stitch cell", "design", [grid([...Array<string>(12).fill("1122"), "112."])]],
  ])("%s is %s", (_name, kind, patterns) => {
    expect(sizeChartKind(patterns.map(withResult))).toBe(kind);
  });

  it("prints a 10-row sample of the rows worked first, shared by sizes with the same sequence", () => {
    const bottomUp = band(30);
    bottomUp.cells.fill(2, 0, 4); // the top storage row, worked last when rows count from the bottom
    const strip = sampleStrip(bottomUp);
    expect(strip.grid.rows).toBe(10);
    expect(cellsText(strip).split(" ")).toEqual(Array(10).fill("1122"));
    const topDown = { ...bottomUp, instructions: { ...bottomUp.instructions, rowNumbering: "topDown" as const } };
    expect(cellsText(sampleStrip(topDown)).split(" ")[0]).toBe("2222");

    const groups = groupSampleStrips([
      { label: "S", pattern: band(30) },
      { label: "M", pattern: band(36, "1212") },
      { label: "L", pattern: band(40) },
    ]);
    expect(groups.map((g) => [g.labels, g.pattern.grid.rows, cellsText(g.pattern).split(" ")[0]])).toEqual([
      [["S", "L"], 10, "1122"],
      [["M"], 10, "1212"],
    ]);
  });

  it.each([
    ["no-stitch cells", grid(["11", "1."]), "sample strip contains unworked cells"],
    ["rows that differ", grid(["12", "21"]), "sample strip colour round-trip failed: rows do not repeat"],
  ])("a strip signature refuses %s", (_name, pattern, message) => {
    expect(() => stripSignature(pattern)).toThrow(new Error(message));
  });

  it("a signature carries the colours by material, the reading directions and the start corner", () => {
    const a = band(12);
    const renamed = { ...a, palette: a.palette.map((e) => ({ ...e, key: paletteKey(e.key), name: e.name })) };
    expect(stripSignature(renamed)).toBe(stripSignature(a));
    const other = { ...a, instructions: { ...a.instructions, startCorner: "topLeft" as const } };
    expect(stripSignature(other)).not.toBe(stripSignature(a));
    expect(JSON.parse(stripSignature(a))[0][0]).toBe(materialIdentity(a.palette[0]));
  });
});
