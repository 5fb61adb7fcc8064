import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { cosDegrees, SINE_TABLE, sinDegrees } from "../../document";
import type { Mask } from "../cells/mask";
import { countShapes } from "../raster/shapes";
import { SQUARE_GEOMETRY } from "../raster/geometry";
import { defaultTextSpec, rasterizeObject } from "../objects/rasterize";
import { picture } from "../testing/pictures";
import { turnedCellMap } from "./caret-map";
import { shearTurn, turnPieces } from "./pieces";
import { splitAngle, turnQuarter } from "./quarter";

const mask = (rows: string[]): Mask => ({
  cols: rows[0]!.length,
  rows: rows.length,
  col: 0,
  row: 0,
  cells: Uint8Array.from(rows.join(""), (ch) => (ch === "." ? 0 : 1)),
});
const CHART = { cols: 200, rows: 200, anchor: { col: 0, row: 0 }, selection: null };

describe("turning lettering by any whole degree", () => {
  it("reads sines from the program's one fixed-point table", () => {
    expect([SINE_TABLE[30], SINE_TABLE[90], SINE_TABLE.length]).toEqual([536_870_912, 1_073_741_824, 360]);
    expect(sinDegrees(360)).toBe(sinDegrees(0));
    expect(sinDegrees(-30)).toBe(sinDegrees(330));
    expect(cosDegrees(60)).toBe(sinDegrees(150));
  });

  it.each([
    [45, 0, 45],
    [46, 1, -44],
    [-135, 3, -45],
    [180, 2, 0],
    [-44, 0, -44],
    [Number.NaN, 0, 0],
  ])("splits %s° into %s quarter turns and a rest of %s°", (degrees, quarterTurns, rest) => {
    expect(splitAngle(degrees)).toEqual({ quarterTurns, rest });
  });

  it("turns a mask clockwise by quarter turns", () => {
    expect(picture(turnQuarter(mask(["##.", "..."]), 1))).toEqual([".#", ".#", ".."]);
    expect(picture(turnQuarter(mask(["##.", "..."]), 3))).toEqual(["..", "#.", "#."]);
  });

  it("turns by 90° exactly as a quarter turn: no shears, no slides", () => {
    const word = mask(["#.#.##", "#.#.#.", "###.##"]);
    expect(turnPieces(word, 90, 1).mask).toEqual(turnQuarter(word, 1));
  });

  it("keeps every cell with the three shears (a permutation)", () => {
    fc.assert(
      fc.property(
        fc.integer({ min: -45, max: 45 }),
        fc.uniqueArray(fc.tuple(fc.integer({ min: -30, max: 30 }), fc.integer({ min: -30, max: 30 })), {
          selector: ([x, y]) => `${x},${y}`,
          maxLength: 200,
        }),
        (degrees, cells) => {
          const images = new Set(cells.map(([x, y]) => shearTurn(x, y, degrees).join(",")));
          expect(images.size).toBe(cells.length);
        },
      ),
    );
  });

  it("keeps the letter I of Sampler Block one piece without holes at 10°", () => {
    const draft = rasterizeObject(defaultTextSpec({ text: "I", key: 1, angle: 10, sizeRows: 21 }), CHART);
    const turned = { ...draft.stamp, col: 0, row: 0, cells: Uint8Array.from(draft.stamp.cells, (v) => (v ? 1 : 0)) };
    expect(countShapes(turned, SQUARE_GEOMETRY)).toEqual({ components: 1, holes: 0 });
    expect(draft.exact).toBe(false);
  });

  it.each([5, 17, 30, 45, -30, 200])("keeps letters one square apart as separate pieces at %s°", (angle) => {
    for (const alphabetId of ["vq.tiny-sans", "vq.sampler-block"]) {
      const draft = rasterizeObject(defaultTextSpec({ text: "MWAXZKV", alphabetId, key: 1, angle }), CHART);
      const cells = { ...draft.stamp, col: 0, row: 0, cells: Uint8Array.from(draft.stamp.cells, (v) => (v ? 1 : 0)) };
      expect(countShapes(cells, SQUARE_GEOMETRY).components).toBe(7);
    }
  });
});

describe("the caret mapping of turned text", () => {
  const word = mask(["###.###.#", ".#..#...#", ".#..###.#", ".#..#....", ".#..###.#"]);

  it.each([0, 1, 2, 3])("goes to the turned cells and back to the same point (%s quarter turns and 20°)", (q) => {
    const map = turnedCellMap(turnPieces(word, q * 90 + 20, 1));
    for (const [x, y] of [
      [0, 0],
      [4.5, 2.5],
      [9, 5],
      [1.25, 3],
    ] as const) {
      const cell = map.toCells(x, y);
      const back = map.fromCells(cell.x, cell.y);
      expect([back.x, back.y].map((v) => Math.round(v * 1e9) / 1e9)).toEqual([x, y]);
    }
  });

  it("puts a letter's centre on that letter's turned cells", () => {
    const turned = turnPieces(word, 25, 1);
    const map = turnedCellMap(turned);
    for (const centre of [
      [1.5, 2.5],
      [5.5, 2.5],
    ] as const) {
      const at = map.toCells(centre[0], centre[1]);
      const [col, row] = [Math.floor(at.x), Math.floor(at.y)];
      const near = [-1, 0, 1].some((dr) =>
        [-1, 0, 1].some((dc) => turned.mask.cells[(row + dr) * turned.mask.cols + col + dc] === 1),
      );
      expect(near).toBe(true);
    }
  });

  it("maps a quarter turn as the mask turns", () => {
    const map = turnedCellMap(turnPieces(word, 90, 1));
    expect(map.toCells(0, 0)).toEqual({ x: 5, y: 0 });
    expect(map.toCells(9, 5)).toEqual({ x: 0, y: 9 });
  });
});
