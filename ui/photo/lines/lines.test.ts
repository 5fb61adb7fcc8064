import { describe, expect, it } from "vitest";
import { convertPicture } from "../convert/convert-picture";
import type { ConversionSettings } from "../convert/settings";
import { CLEAR, WHITE, drain, flagsOf, maskOf, paint, rowsOf, solid } from "../testing/pictures";
import { WHOLE_PICTURE } from "../picture/geometry";
import type { PictureMask } from "../types";
import { lineThresholds, linesFromEdges, stretchEdges } from "./line-cells";
import { thinLines } from "./thin";

const BLACK_RGB = { r: 0, g: 0, b: 0 };
/** Lines as drawn: no gaps closed, corner joins kept, nothing dropped. */
const PLAIN = { closeGaps: false, diagonals: "corner", cleanTiny: false } as const;

/** A mask whose pixels are given per character: "#" 255, "+" 60 (between the thresholds of detail 0.5), "." 0. */
const edgesOf = (rows: readonly string[]): PictureMask => ({
  width: rows[0].length,
  height: rows.length,
  data: Uint8Array.from(rows.join(""), (ch) => (ch === "#" ? 255 : ch === "+" ? 60 : 0)),
});

const lineSettings = (edges: PictureMask | null, more: Partial<ConversionSettings> = {}): ConversionSettings => ({
  craft: "crossStitch",
  cols: edges?.width ?? 4,
  rows: edges?.height ?? 4,
  mode: "lines",
  lines: { edges, color: BLACK_RGB, ...PLAIN },
  ...more,
});

describe("line thresholds and contrast", () => {
  it.each([
    [1, 0.35, 0.1925],
    [0, 0.8, 0.44],
    [0.5, 0.575, 0.31625],
    [Number.NaN, 0.575, 0.31625],
    [7, 0.35, 0.1925],
    [-1, 0.8, 0.44],
  ])("detail %s gives high %s and low %s", (detail, high, low) => {
    const t = lineThresholds(detail);
    expect(t.high).toBeCloseTo(high, 12);
    expect(t.low).toBeCloseTo(low, 12);
  });

  it("leaves a mask that already spans from a median of 0 to 255 as it is", () => {
    const mask = { width: 4, height: 1, data: Uint8Array.of(0, 0, 0, 255) };
    expect([...stretchEdges(mask)]).toEqual([0, 0, 0, 255]);
  });

  it("stretches a faint mask from its median to its top", () => {
    // median 10, 99.5 % reached at 60: 10 -> 0, 35 -> 128, 60 -> 255.
    const mask = { width: 4, height: 1, data: Uint8Array.of(10, 10, 35, 60) };
    expect([...stretchEdges(mask)]).toEqual([0, 0, 128, 255]);
  });
});

describe("line cells from an edge mask", () => {
  it("thins a three-cell-wide stroke to one cell and keeps its length", () => {
    const edges = edgesOf([
      "..........",
      "..........",
      ".########.",
      ".########.",
      ".########.",
      "..........",
      "..........",
    ]);
    const lines = linesFromEdges(edges, WHOLE_PICTURE, 10, 7, PLAIN);
    const rows = rowsOf(lines, 10);
    expect(rows.filter((row) => row.includes("1"))).toHaveLength(1);
    expect(rows[3]).toMatch(/^0+1{5,8}0+$/);
  });

  it("spreads from strong cells over weaker joined cells, and not over weak cells alone", () => {
    const edges = edgesOf(["#++....+", "........"]);
    const lines = linesFromEdges(edges, WHOLE_PICTURE, 8, 2, { ...PLAIN, detail: 0.5 });
    expect(rowsOf(lines, 8)).toEqual(["11100000", "00000000"]);
  });

  it.each([
    [false, ["1100000001"]],
    [true, ["0000000000"]],
  ])("clean-tiny %s drops pieces under three cells", (cleanTiny, expected) => {
    const edges = edgesOf(["##.......#"]);
    expect(rowsOf(linesFromEdges(edges, WHOLE_PICTURE, 10, 1, { ...PLAIN, cleanTiny }), 10)).toEqual(expected);
  });

  it.each([
    [1, [".....", ".#...", ".....", "....."]],
    [2, [".....", ".##..", ".##..", "....."]],
    [3, ["###..", "###..", "###..", "....."]],
  ] as const)("thickness %s", (thickness, expected) => {
    const lines = linesFromEdges(edgesOf([".....", ".#...", ".....", "....."]), WHOLE_PICTURE, 5, 4, {
      ...PLAIN,
      thickness,
    });
    expect(rowsOf(lines, 5)).toEqual(rowsOf(flagsOf(expected), 5));
  });

  it("keeps lines inside the subject and draws the subject's edge when asked", () => {
    const edges = edgesOf(["#.....", "#.....", "#.....", "#....."]);
    const subject = maskOf(["..###.", "..###.", "..###.", "......"]);
    expect(rowsOf(linesFromEdges(edges, WHOLE_PICTURE, 6, 4, { ...PLAIN, subject }), 6).join("")).not.toContain("1");
    const edge = linesFromEdges(edgesOf(["......", "......", "......", "......"]), WHOLE_PICTURE, 6, 4, {
      ...PLAIN,
      subject,
      subjectEdge: true,
    });
    expect(rowsOf(edge, 6)).toEqual(["001110", "001010", "001110", "000000"]);
  });
});

describe("thinning", () => {
  it("joins an L step at its corner instead of through the elbow cell", () => {
    const flags = flagsOf([".....", ".#...", ".#...", ".##..", "..#..", "..#..", "....."]);
    const joined = flagsOf([".....", ".#...", ".#...", "..#..", "..#..", "..#..", "....."]);
    expect(rowsOf(thinLines(flags, 5, 7, "corner"), 5)).toEqual(rowsOf(joined, 5));
  });

  it("keeps the corner of a shape whose sides go on", () => {
    const flags = flagsOf([".......", ".####..", ".#.....", ".#.....", "......."]);
    expect(rowsOf(thinLines(flags, 7, 5, "corner"), 7)).toEqual(rowsOf(flags, 7));
  });

  it("joins a corner-only step through an edge in connect mode", () => {
    const flags = flagsOf(["......", ".##...", "...##.", "......"]);
    expect(rowsOf(thinLines(flags, 6, 4, "connect"), 6)).toEqual(["000000", "011100", "000110", "000000"]);
  });
});

describe("the lines mode of the conversion", () => {
  it("gives no line cells for an all-zero edge mask, and every opaque cell the background key with a fill", () => {
    const picture = paint(solid(4, 4), 0, 0, 1, 4, CLEAR);
    const edges = edgesOf(["....", "....", "....", "...."]);
    const bare = drain(convertPicture(picture, lineSettings(edges))).value;
    expect(bare.colors).toEqual([]);
    expect(bare.stats).toEqual({
      transparentCells: 4,
      backgroundCells: 12,
      confettiCells: 0,
      exactColors: false,
      lineCells: 0,
    });
    expect([...bare.cells].every((k) => k === 0)).toBe(true);
    const filled = drain(
      convertPicture(picture, lineSettings(edges, { backgroundFill: { r: 250, g: 240, b: 230 } })),
    ).value;
    expect(filled.colors).toEqual([{ rgb: { r: 250, g: 240, b: 230 }, count: 12, background: true }]);
    expect(rowsOf(filled.cells, 4)).toEqual(["0111", "0111", "0111", "0111"]);
  });

  it("puts the line colour first and reports its stages in order", () => {
    const edges = edgesOf(["......", "######", "......", "......"]);
    const { yields, value } = drain(
      convertPicture(solid(6, 4, WHITE), lineSettings(edges, { backgroundFill: { r: 255, g: 255, b: 255 } })),
    );
    expect(rowsOf(value.cells, 6)).toEqual(["222222", "111111", "222222", "222222"]);
    expect(value.colors.map((c) => c.count)).toEqual([6, 18]);
    expect(value.stats.lineCells).toBe(6);
    expect(yields.map((y) => y.fraction)).toEqual([...yields.map((y) => y.fraction)].sort((a, b) => a - b));
    expect(yields.at(-1)).toEqual({ stage: "finish", fraction: 1 });
  });

  it("clears line cells outside a lasso but keeps those cells opaque", () => {
    const edges = edgesOf(["######", "......", "......", "......"]);
    const lasso = [
      [0, 0],
      [0.5, 0],
      [0.5, 1],
      [0, 1],
    ] as const;
    const { value } = drain(
      convertPicture(solid(6, 4), lineSettings(edges, { lasso: lasso.map((p) => [...p] as [number, number]) })),
    );
    expect(rowsOf(value.cells, 6)[0]).toBe("111000");
    expect(value.stats.backgroundCells).toBe(21);
  });

  it.each([
    ["a gap, closed by default", ["..........", ".###.####.", ".........."], {}, "crossStitch", ".########."],
    [
      "a gap, left with gap closing off",
      ["..........", ".###.####.", ".........."],
      { closeGaps: false },
      "crossStitch",
      ".###.####.",
    ],
    [
      "a corner-only step, joined by default",
      ["......", ".##...", "...##.", "......"],
      { closeGaps: false },
      "crossStitch",
      ".###..",
    ],
    [
      "a corner-only step on c2c, kept as a corner join",
      ["......", ".##...", "...##.", "......"],
      { closeGaps: false, diagonals: "connect" },
      "c2c",
      ".##...",
    ],
  ] as const)("%s", (_name, rows, options, craft, second) => {
    const edges = edgesOf(rows);
    const settings = lineSettings(edges, { craft, lines: { edges, color: BLACK_RGB, cleanTiny: false, ...options } });
    const { value } = drain(convertPicture(solid(edges.width, edges.height), settings));
    expect(rowsOf(value.cells, edges.width)[1]!.replaceAll("0", ".").replaceAll("1", "#")).toBe(second);
  });
});
