import { describe, expect, it } from "vitest";
import { InstructionError } from "../errors";
import { entry, gridOf } from "../testing/fixtures";
import { printedRows, settingsFor } from "../testing/render";
import { filetFoundation, generateFilet } from "./filet";
import { generateGranny } from "./granny";
import { foundationChain, generateRows } from "./rows";
import { generateSideToSide } from "./side-to-side";
import { generateTunisian, tunisianFoundation } from "./tunisian";

const palette = [
  entry(1, { name: "Navy" }),
  entry(2, { name: "Cream" }),
  entry(3, { name: "Red" }),
  entry(4, { name: "Gold" }),
];

describe("crochet rows", () => {
  it("writes a 4 x 3 graphghan chart in sc from the bottom, back and forth, right-handed", () => {
    const result = generateRows(gridOf("1122 1221 2211"), palette, settingsFor("graphghan"));
    expect(printedRows(result)).toEqual([
      "Row 1 (RS, right to left): 2 A, 2 B (4 sc)",
      "Row 2 (WS, left to right): 1 A, 2 B, 1 A (4 sc)",
      "Row 3 (RS, right to left): 2 B, 2 A (4 sc)",
    ]);
    expect(result.header.foundation).toEqual({
      chains: 5,
      stitches: 4,
      turningChain: 1,
      firstStitchInChFromHook: 2,
      stitch: "sc",
    });
    expect(result.rows[0]).toMatchObject({
      side: "RS",
      startEdge: "right",
      first: { row: 2, col: 3 },
      last: { row: 2, col: 0 },
      chartRow: 2,
      pass: 1,
    });
    expect(result.header.settings).toMatchObject({ startCorner: "bottomRight", c2cTile: "dc" });
  });

  it("writes UK terms, names, two stitches a cell and rows numbered from the top", () => {
    const settings = settingsFor("tapestry", {
      terms: "UK",
      colorNaming: "names",
      rowNumbering: "topDown",
      rowOrder: "leftToRight",
    });
    const result = generateRows(gridOf("12 21"), palette, settings, {
      craft: "tapestry",
      stitch: "dc",
      cellStitches: 2,
    });
    expect(printedRows(result)).toEqual([
      "Row 1 (left to right): 2 Navy, 2 Cream (4 tr)",
      "Row 2 (left to right): 2 Cream, 2 Navy (4 tr)",
    ]);
    expect(result.header.foundation).toEqual(foundationChain(4, "dc"));
    expect(foundationChain(4, "dc")).toMatchObject({ chains: 7, firstStitchInChFromHook: 4 });
  });

  it("doubles the rows with two rows a cell, counting a blank once but listing both rows", () => {
    const result = generateRows(gridOf("11 10"), palette, settingsFor("graphghan"), { cellRows: 2 });
    expect(result.rows.map((row) => [row.number, row.chartRow, row.pass])).toEqual([
      [1, 1, 1],
      [2, 1, 2],
      [3, 0, 1],
      [4, 0, 2],
    ]);
    expect(result.warnings.map((w) => [w.code, w.rows])).toEqual([["emptyCells", [1, 2]]]);
    expect(result.warnings[0].message).toMatch(/^1 cell has no color/);
  });

  it("lists tapestry rows carrying more than three colours; graphghan only with a maximum", () => {
    const grid = gridOf("1234 1122");
    const tapestry = generateRows(grid, palette, settingsFor("tapestry"), { craft: "tapestry" });
    expect(tapestry.warnings.map((w) => [w.code, w.rows])).toEqual([["tooManyCarriedColors", [2]]]);
    expect(generateRows(grid, palette, settingsFor("graphghan")).warnings).toEqual([]);
    expect(generateRows(grid, palette, settingsFor("graphghan"), { maxCarriedColors: 1 }).warnings[0].rows).toEqual([
      1, 2,
    ]);
  });

  it.each([
    [{ stitch: "trtr" }, 'Unsupported row stitch "trtr".'],
    [{ cellStitches: 0 }, "cellStitches must be a positive integer (got 0)."],
    [{ cellRows: 1.5 }, "cellRows must be a positive integer (got 1.5)."],
  ])("refuses %j", (options, message) => {
    expect(() => generateRows(gridOf("1"), palette, settingsFor("graphghan"), options as never)).toThrow(
      new InstructionError("invalidOption", message),
    );
  });

  it("refuses a foundation of no stitches", () => {
    expect(() => foundationChain(0, "sc")).toThrow(
      "foundationChain: stitchesPerRow must be a positive integer (got 0).",
    );
  });
});

describe("side to side", () => {
  it("works every column top to bottom from the top left when rows are not alternating", () => {
    const settings = settingsFor("graphghan", {
      startCorner: "topLeft",
      rowOrder: "leftToRight",
      workDirection: "sideToSide",
    });
    const result = generateSideToSide(gridOf("12 32 33"), palette, settings);
    expect(printedRows(result)).toEqual([
      "Row 1 (column 1, top to bottom): 1 A, 2 C (3 sc)",
      "Row 2 (column 2, top to bottom): 2 B, 1 C (3 sc)",
    ]);
    expect(result.header).toMatchObject({ sideToSide: { startEdge: "left", from: "top" }, foundation: { chains: 4 } });
    expect(result.header.settings).toMatchObject({ workDirection: "sideToSide" });
  });

  it("starts at the right for a right corner and alternates from the bottom", () => {
    const result = generateSideToSide(
      gridOf("12 32 33"),
      palette,
      settingsFor("graphghan", { workDirection: "sideToSide" }),
    );
    expect(printedRows(result)).toEqual([
      "Row 1 (RS, column 2, bottom to top): 1 C, 2 B (3 sc)",
      "Row 2 (WS, column 1, top to bottom): 1 A, 2 C (3 sc)",
    ]);
  });
});

describe("filet", () => {
  it("writes blocks and spaces with a foundation that Row 1 ends on", () => {
    const result = generateFilet(gridOf("1101 1011"), palette, settingsFor("filet"));
    expect(printedRows(result)).toEqual([
      "Row 1 (RS, right to left): 2 blocks, 1 space, 1 block (4 squares)",
      "Row 2 (WS, left to right): 2 blocks, 1 space, 1 block (4 squares)",
    ]);
    expect(printedRows(result, { runStyle: "countFirstCompact" })[0]).toBe(
      "Row 1 (RS, right to left): 2blk, 1sp, 1blk (4 squares)",
    );
    expect(result.header.colorKey.map((e) => [e.key, e.label, e.cells])).toEqual([
      [-1, "block", 6],
      [0, "space", 2],
    ]);
    expect(result.rows.map((row) => row.total)).toEqual([13, 13]);
    expect(result.warnings).toEqual([]);
  });

  it("gives a 10-square row 31 stitches and a foundation of 33 chains, or 35 with a first space", () => {
    const blockFirst = generateFilet(gridOf("1111111111"), palette, settingsFor("filet"));
    expect([blockFirst.rows[0].total, blockFirst.header.foundation]).toEqual([
      31,
      { chains: 33, stitches: 31, turningChain: 3, firstStitchInChFromHook: 4, stitch: "dc" },
    ]);
    expect(filetFoundation(10, false, 2)).toMatchObject({ chains: 35, firstStitchInChFromHook: 8 });
    expect(() => filetFoundation(0, true, 2)).toThrow("filetFoundation: squares must be ≥ 1 (got 0).");
    expect(() => filetFoundation(3, true, 0)).toThrow("filetFoundation: meshWidth must be ≥ 1 (got 0).");
  });
});

describe("Tunisian", () => {
  it("never turns: every forward pass right to left even when left-handed with that order, each with its return pass", () => {
    const result = generateTunisian(
      gridOf("12 22"),
      palette,
      settingsFor("tunisian", { rowOrder: "rightToLeft", leftHanded: true }),
    );
    expect(printedRows(result)).toEqual([
      "Row 1 (right to left): 2 B (2 Tss)",
      "Return pass, left to right: 2 B",
      "Row 2 (right to left): 1 B, 1 A (2 Tss)",
      "Return pass, left to right: 1 A, 1 B",
    ]);
    expect(result.header.tunisian).toEqual({ foundationChains: 2, stitches: 2, plainStitches: 0 });
    expect(result.header.settings.rowOrder).toBe("rightToLeft");
    expect(() => tunisianFoundation(-1)).toThrow("tunisianFoundation: stitches must be a positive integer (got -1).");
  });
});

describe("granny squares", () => {
  it("lays out one square a cell and counts every blank", () => {
    const result = generateGranny(gridOf("120 211"), palette, settingsFor("grannyPixel"), { cellStitches: 3 });
    expect(printedRows(result)).toEqual([
      "Row 1 (right to left): 2 A, 1 B (3 squares)",
      "Row 2 (left to right): 1 A, 1 B, 1 blank (3 squares)",
    ]);
    expect(result.header.granny).toEqual({ squares: 6, squaresPerRow: 3, squaresPerColumn: 2, blanks: 1 });
    expect(result.warnings[0].message).toContain("No square goes on a blank");
  });
});
