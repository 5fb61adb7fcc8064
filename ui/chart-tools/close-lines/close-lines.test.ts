import type { BackstitchLine, Craft, Rgb } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { deltaE2000, rgbToLab } from "../../document";
import { answerCloseLinesRequest } from "./answer";
import type { CloseLinesPaletteEntry, CloseLinesRequest } from "./types";

const BLACK = 1;
const WHITE = 2;
const RED = 3;
const GREY = 4;

const RGB: Record<number, Rgb> = {
  [BLACK]: { r: 0, g: 0, b: 0 },
  [WHITE]: { r: 255, g: 255, b: 255 },
  [RED]: { r: 220, g: 30, b: 40 },
  [GREY]: { r: 48, g: 48, b: 48 },
};
const CHAR: Record<string, number> = { "#": BLACK, ".": WHITE, r: RED, g: GREY, " ": 0 };
const palette = (...keys: number[]): CloseLinesPaletteEntry[] => keys.map((key) => ({ key, rgb: RGB[key]! }));

/** A chart from rows of characters: # black, . white, r red, g dark grey, blank empty. */
function chart(...rows: string[]) {
  return {
    cols: rows[0]!.length,
    rows: rows.length,
    cells: Uint16Array.from([...rows.join("")].map((ch) => CHAR[ch]!)),
  };
}

function run(rows: string[], extra: Partial<CloseLinesRequest> = {}) {
  const c = chart(...rows);
  return answerCloseLinesRequest({
    id: 1,
    ...c,
    palette: palette(BLACK, WHITE, RED, GREY),
    craft: "tapestry" as Craft,
    outlineKey: BLACK,
    mode: "cells",
    mergeDarks: false,
    existingLines: [],
    frozen: new Uint8Array(c.cells.length),
    ...extra,
  });
}

/** The rows of a plan's cells, in the fixture's characters. */
const picture = (cells: Uint16Array, cols: number) => {
  const back = Object.fromEntries(Object.entries(CHAR).map(([ch, k]) => [k, ch]));
  return Array.from({ length: cells.length / cols }, (_, r) =>
    [...cells.subarray(r * cols, r * cols + cols)].map((k) => back[k]).join(""),
  );
};

describe("close lines: gaps between line ends", () => {
  it.each([
    ["a one-cell gap between ends facing each other", ["...........", ".###.###...", "..........."], 1],
    ["a two-cell gap", ["............", ".###..###...", "............"], 1],
    ["a three-cell gap (four apart)", [".............", ".###...###...", "............."], 0],
  ])("%s", (_name, rows, bridged) => {
    const reply = run(rows);
    expect(reply.report.gapsBridged).toBe(bridged);
    if (bridged) expect(picture(reply.cells, rows[0]!.length)[1]).toMatch(/^\.#+\.+$/);
    else expect(reply.changes).toEqual([]);
  });

  it("joins a one-cell gap with exactly that cell", () => {
    const reply = run(["...........", ".###.###...", "..........."]);
    expect(reply.changes).toEqual([{ index: 11 + 4, from: WHITE, to: BLACK }]);
    expect(reply.report).toMatchObject({
      gapsBridged: 1,
      gapCells: 1,
      outlineKey: BLACK,
      confidence: 1,
      ambiguous: false,
    });
  });

  it("leaves ends that point past each other (cosine below 0.7)", () => {
    const reply = run(["..........", ".###......", "..........", "..........", ".....###..", ".........."]);
    expect(reply.changes).toEqual([]);
  });

  it("closes the gap in a long line bending back on itself (12 cells or more)", () => {
    // The two ends (rows 3 and 5 of column 4) face each other across one cell.
    const rows = [
      "...#.....",
      "..#.#....",
      "..#.#....",
      "..#.#....",
      "..#......",
      "..#.#....",
      "..#.#....",
      "..#.#....",
      "...#.....",
    ];
    const reply = run(rows);
    expect(reply.report.gapsBridged).toBe(1);
    expect(picture(reply.cells, 9)[4]).toBe("..#.#....");
  });

  it("neither extends nor bridges through a 2 × 2 dot", () => {
    const reply = run(["..........", ".###.##...", ".....##...", ".........."]);
    expect(reply.changes).toEqual([]);
  });

  it("never writes a frozen cell or a cell outside the selection", () => {
    const rows = ["...........", ".###.###...", "..........."];
    const frozen = new Uint8Array(33);
    frozen[15] = 1;
    expect(run(rows, { frozen }).changes).toEqual([]);
    const mask = new Uint8Array(33).fill(1);
    mask[15] = 0;
    expect(run(rows, { mask }).changes).toEqual([]);
  });
});

describe("close lines: corner steps and holes", () => {
  // A ring of corner-only steps around a one-cell hole.
  const DIAMOND = [".....", ".##..", ".#.#.", "..##.", "....."];

  it("fills corner-only steps but keeps the enclosed one-cell hole", () => {
    const reply = run(DIAMOND);
    expect(picture(reply.cells, 5)).toEqual([".....", ".###.", ".#.#.", ".###.", "....."]);
    expect(reply.report.diagClosed).toBe(2);
  });

  it("keeps corner joins in a corner-to-corner chart", () => {
    expect(run(DIAMOND, { craft: "c2c" }).changes).toEqual([]);
  });

  it("fills the step with the cell whose colour is least connected", () => {
    // Beside the step is red joined to more red; below is a lone red: the lone one gives way.
    const reply = run(["rrrr...", "r#rr...", ".r#....", "...#...", "......."]);
    expect(reply.changes).toContainEqual({ index: 7 * 2 + 1, from: RED, to: BLACK });
    expect(reply.changes.map((c) => c.index)).not.toContain(7 + 2);
  });
});

describe("close lines: finding the outline colour", () => {
  it("finds the darkest colour whose cells lie mostly on edges", () => {
    const reply = run([".........", ".#######.", ".#rrrrr#.", ".#rrrrr#.", ".#######.", "........."], {
      outlineKey: 0,
    });
    expect(reply.outlineKey).toBe(BLACK);
    expect(reply.report.ambiguous).toBe(false);
  });

  it("finds nothing (and plans nothing) when no colour is used enough", () => {
    // Five black cells on a wide white ground: black is too rare, white mostly inside its area.
    const rows = Array.from({ length: 12 }, (_, r) => (r === 5 ? "....###.##.........." : "...................."));
    const reply = run(rows, { outlineKey: 0 });
    expect(reply).toMatchObject({ outlineKey: 0, confidence: 0, changes: [] });
  });

  it("plans nothing for an outline key the palette lacks", () => {
    expect(run(["...........", ".###.###...", "..........."], { outlineKey: 9 }).changes).toEqual([]);
  });
});

describe("close lines: nearby dark colours", () => {
  const ROWS = ["..........", ".########.", ".gggggggg.", "..........", ".rrrrrrrr.", ".........."];

  it("uses a grey within 24 of black", () => {
    expect(deltaE2000(rgbToLab(RGB[GREY]!), rgbToLab(RGB[BLACK]!))).toBeLessThanOrEqual(24);
  });

  it.each([
    [false, 0],
    [true, 8],
  ])("merges a line-like dark grey touching the outline only when asked (%s)", (mergeDarks, merged) => {
    const reply = run(ROWS, { mergeDarks });
    expect(reply.report.merged).toBe(merged);
    expect(picture(reply.cells, 10)[4]).toBe(".rrrrrrrr.");
  });
});

describe("close lines with backstitch", () => {
  const SQUARE = ["........", ".#####..", ".#...#..", ".#####..", "........"];

  it("traces a straight five-cell edge as one line in the darkest contrasting colour (the grey, not the red)", () => {
    const reply = run(SQUARE, { mode: "backstitch", craft: "crossStitch" });
    expect(reply.backstitchContrast).toBe(true);
    // Around the enclosed hole: its top, bottom, left and right edges.
    expect(reply.lines).toEqual<BackstitchLine[]>([
      { x0: 4, y0: 4, x1: 10, y1: 4, key: GREY },
      { x0: 4, y0: 6, x1: 10, y1: 6, key: GREY },
      { x0: 4, y0: 4, x1: 4, y1: 6, key: GREY },
      { x0: 10, y0: 4, x1: 10, y1: 6, key: GREY },
    ]);
  });

  it("outlines an open line on every side facing another colour", () => {
    const reply = run(["........", ".#####..", "........"], { mode: "backstitch", craft: "crossStitch" });
    expect(reply.lines).toContainEqual({ x0: 2, y0: 2, x1: 12, y1: 2, key: GREY });
    expect(reply.lines).toHaveLength(4);
  });

  it("does not propose lines the chart already has (ends either way round)", () => {
    const existingLines = [{ x0: 10, y0: 4, x1: 4, y1: 4, key: GREY }];
    const reply = run(SQUARE, { mode: "backstitch", craft: "crossStitch", existingLines });
    expect(reply.lines).toHaveLength(3);
    expect(reply.lines).not.toContainEqual({ x0: 4, y0: 4, x1: 10, y1: 4, key: GREY });
  });

  it("has no contrast with a palette of black and a colour within 24 of it in every channel", () => {
    RGB[9] = { r: 20, g: 10, b: 23 };
    const reply = run(SQUARE, { mode: "backstitch", craft: "crossStitch", palette: palette(BLACK, 9) });
    expect(reply.backstitchContrast).toBe(false);
    expect(reply.lines.every((l) => l.key === BLACK)).toBe(true);
  });

  it("draws no lines in mode cells", () => {
    expect(run(SQUARE, { craft: "crossStitch" }).lines).toEqual([]);
  });
});
