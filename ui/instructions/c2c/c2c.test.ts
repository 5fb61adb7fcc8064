import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { defaultInstructions, type InstructionSettings, type StartCorner } from "../../document";
import { InstructionError, InstructionVerificationError } from "../errors";
import { buildRuns, verifyRuns } from "../model/runs";
import type { InstructionResult } from "../model/types";
import { entry, gridOf, paletteOf } from "../testing/fixtures";
import { generateC2C, keysAlongDiagonal } from "./generate";
import { c2cCornerMarkers, diagonalLength } from "./geometry";

const settings = (changes: Partial<InstructionSettings> = {}): InstructionSettings => ({
  ...defaultInstructions("c2c"),
  ...changes,
});
const lengths = (result: InstructionResult) => result.rows.map((row) => row.total);
const CORNERS: readonly StartCorner[] = ["bottomRight", "bottomLeft", "topRight", "topLeft"];

describe("corner-to-corner rows", () => {
  it("writes a 1 x 1 chart as one first-phase tile without a corner marker", () => {
    const result = generateC2C(gridOf("1"), paletteOf(1), settings());
    expect(result.rows).toHaveLength(1);
    expect(result.rows[0]).toMatchObject({
      number: 1,
      phase: "first",
      first: { row: 0, col: 0 },
      runs: [{ key: 1, count: 1 }],
      verified: true,
    });
    expect(result.rows[0].cornerMarker).toBeUndefined();
    expect(result.header.c2c).toEqual({ tile: "dc", rowTwoStartEdge: "bottom" });
  });

  it("writes a 3 x 3 chart from the bottom right, right-handed", () => {
    const result = generateC2C(gridOf("123 456 789"), paletteOf(9), settings());
    expect(lengths(result)).toEqual([1, 2, 3, 2, 1]);
    expect(result.rows.map((row) => row.runs.map((run) => run.key))).toEqual([[9], [8, 6], [3, 5, 7], [4, 2], [1]]);
    expect(result.rows[1]).toMatchObject({
      direction: "upRight",
      startEdge: "bottom",
      phase: "increase",
      first: { row: 2, col: 1 },
      last: { row: 1, col: 2 },
    });
    expect(result.rows[2].cornerMarker).toEqual({
      corners: ["bottomLeft", "topRight"],
      increaseEdges: [],
      decreaseEdges: ["left", "top"],
    });
    expect(result.rows.filter((row) => row.cornerMarker).map((row) => row.number)).toEqual([3]);
    expect(result.rows.map((row) => row.phase)).toEqual(["first", "increase", "increase", "decrease", "decrease"]);
  });

  it("keeps a 2-wide, 4-tall chart's length between its corners", () => {
    const result = generateC2C(gridOf("11 11 11 11"), paletteOf(1), settings());
    expect(lengths(result)).toEqual([1, 2, 2, 2, 1]);
    expect(result.rows.map((row) => row.phase)).toEqual(["first", "increase", "incDec", "decInc", "decrease"]);
    expect(result.rows.map((row) => row.cornerMarker)).toEqual([
      undefined,
      { corners: ["bottomLeft"], increaseEdges: ["right"], decreaseEdges: ["left"] },
      undefined,
      { corners: ["topRight"], increaseEdges: [], decreaseEdges: ["left", "top"] },
      undefined,
    ]);
  });

  it("mirrors every row's direction and start edge when left-handed, but not Row 1's tile", () => {
    const grid = gridOf("1234 5678 9123");
    const right = generateC2C(grid, paletteOf(9), settings());
    const left = generateC2C(grid, paletteOf(9), settings({ leftHanded: true }));
    expect(left.rows[0].first).toEqual(right.rows[0].first);
    for (let i = 1; i < right.rows.length; i++) {
      expect([left.rows[i].first, left.rows[i].last]).toEqual([right.rows[i].last, right.rows[i].first]);
      expect(left.rows[i].direction).not.toBe(right.rows[i].direction);
      expect(left.rows[i].startEdge).not.toBe(right.rows[i].startEdge);
      expect(left.rows[i].runs).toEqual([...right.rows[i].runs].reverse());
    }
    expect([right.header.c2c?.rowTwoStartEdge, left.header.c2c?.rowTwoStartEdge]).toEqual(["bottom", "right"]);
  });

  it("covers every cell exactly once from any corner, each row verified and reading from first to last", () => {
    const chart = fc.record({
      cols: fc.integer({ min: 1, max: 7 }),
      rows: fc.integer({ min: 1, max: 7 }),
      corner: fc.constantFrom(...CORNERS),
      leftHanded: fc.boolean(),
      seed: fc.integer({ min: 0, max: 1000 }),
    });
    fc.assert(
      fc.property(chart, ({ cols, rows, corner, leftHanded, seed }) => {
        const grid = {
          cols,
          rows,
          cells: Uint16Array.from({ length: cols * rows }, (_, i) => ((i * 7 + seed) % 4) + 1),
        };
        const result = generateC2C(grid, paletteOf(4), settings({ startCorner: corner, leftHanded }));
        const seen = new Uint8Array(cols * rows);
        expect(result.rows).toHaveLength(rows + cols - 1);
        for (const row of result.rows) {
          const keys = keysAlongDiagonal(grid, row.first, row.direction);
          expect(keys).toHaveLength(diagonalLength(rows, cols, row.number - 1));
          expect(row.runs).toEqual(buildRuns(keys, keys.length, 1));
          const step = row.total - 1;
          const dr = Math.sign(row.last.row - row.first.row);
          const dc = Math.sign(row.last.col - row.first.col);
          expect([row.first.row + dr * step, row.first.col + dc * step]).toEqual([row.last.row, row.last.col]);
          for (let k = 0; k < row.total; k++) seen[(row.first.row + dr * k) * cols + row.first.col + dc * k]++;
        }
        expect(seen.every((count) => count === 1)).toBe(true);
        expect(result.rows.filter((row) => row.cornerMarker).map((row) => [row.number, row.cornerMarker])).toEqual(
          c2cCornerMarkers(rows, cols, corner).map(({ row, marker }) => [row, marker]),
        );
      }),
    );
  });

  it("refuses any change to the order of tiles inside a diagonal", () => {
    const grid = gridOf("123 456 789");
    const row = generateC2C(grid, paletteOf(9), settings()).rows[2];
    const keys = keysAlongDiagonal(grid, row.first, row.direction);
    const reversed = () => verifyRuns(row.number, [...row.runs].reverse(), keys, keys.length, 1, row.expectedTotal);
    expect(reversed).toThrow(InstructionVerificationError);
    expect(reversed).toThrow(
      "Row 3 failed verification (contentMismatch): cell 1 of the row is 3 but the instructions say 7",
    );
    fc.assert(
      fc.property(
        fc.shuffledSubarray(
          keys.map((_, i) => i),
          { minLength: keys.length, maxLength: keys.length },
        ),
        (order) => {
          const reordered = order.map((i) => keys[i]);
          fc.pre(reordered.some((key, i) => key !== keys[i]));
          const attempt = () =>
            verifyRuns(row.number, buildRuns(reordered, reordered.length, 1), keys, keys.length, 1, row.expectedTotal);
          expect(attempt).toThrow(
            /^Row 3 failed verification \(contentMismatch\): cell \d+ of the row is \d but the instructions say \d$/,
          );
        },
      ),
    );
  });

  it("fills in the header and warns about blanks after the colour key's warnings", () => {
    const format = { preset: "braced" };
    const result = generateC2C(gridOf("10 09"), [entry(1)], settings({ c2cTile: "hdc", format }), { title: "Rose" });
    expect(result.header).toMatchObject({
      kind: "c2c",
      craft: "c2c",
      title: "Rose",
      unit: "tiles",
      stitch: "hdc",
      rowCount: 3,
      chartCols: 2,
      chartRows: 2,
      cellStitches: 1,
      cellRows: 1,
      c2c: { tile: "hdc", rowTwoStartEdge: "bottom", rowThreeStartEdge: "top" },
    });
    expect(result.header.settings).toMatchObject({ rowOrder: "alternating", rowNumbering: "bottomUp", format });
    expect(result.warnings.map((w) => [w.code, w.rows])).toEqual([
      ["unknownKey", undefined],
      ["emptyCells", [2]],
    ]);
    expect(result.warnings[1].message).toContain("2 cells have no color");
  });

  it("refuses a bad grid or setting", () => {
    expect(() => generateC2C({ cols: 0, rows: 2, cells: new Uint16Array(0) }, [], settings())).toThrow(
      new RangeError("Grid must be at least 1x1 with integer dimensions (got 0x2)."),
    );
    expect(() => generateC2C({ cols: 2, rows: 2, cells: new Uint16Array(3) }, [], settings())).toThrow(RangeError);
    const bad = (changes: object) => ({ ...settings(), ...changes }) as unknown as InstructionSettings;
    expect(() => generateC2C(gridOf("1"), [], bad({ startCorner: "middle" }))).toThrow(
      new InstructionError(
        "invalidOption",
        'startCorner must be one of bottomRight, bottomLeft, topRight, topLeft (got "middle").',
      ),
    );
    expect(() => generateC2C(gridOf("1"), [], bad({ leftHanded: "yes" }))).toThrow(InstructionError);
  });
});

describe("corner-to-corner geometry", () => {
  it.each([
    [3, 3, [1, 2, 3, 2, 1]],
    [4, 2, [1, 2, 2, 2, 1]],
    [1, 5, [1, 1, 1, 1, 1]],
  ])("gives %i rows by %i columns diagonals of %j", (rows, cols, expected) => {
    expect(expected.map((_, d) => diagonalLength(rows, cols, d))).toEqual(expected);
    expect([diagonalLength(rows, cols, -1), diagonalLength(rows, cols, rows + cols - 1)]).toEqual([0, 0]);
  });

  it("lists the corner markers of a rectangle once each, never on the last row", () => {
    expect(c2cCornerMarkers(5, 3, "bottomRight").map((m) => m.row)).toEqual([3, 5]);
    expect(c2cCornerMarkers(3, 3, "topLeft")).toEqual([
      {
        row: 3,
        marker: { corners: ["topRight", "bottomLeft"], increaseEdges: [], decreaseEdges: ["right", "bottom"] },
      },
    ]);
    expect(c2cCornerMarkers(1, 1, "bottomRight")).toEqual([]);
  });
});
