import { describe, expect, it } from "vitest";
import { BLACK, paint, rowsOf, solid } from "../testing/pictures";
import { runSteps, type RgbaPicture } from "../types";
import { convertPicture } from "./convert-picture";
import { closeOutline, findPhotoOutline, type OutlineCells } from "./outline-pass";

/**
 * A thin (2 px) black square drawn on a 40 × 40 picture (white unless
 * given) through the cells of a 10 × 10 chart: its sides run through
 * columns and rows `from` to `to`; `gapCol` leaves the top side open at
 * that column.
 */
function drawnSquare(from: number, to: number, gapCol?: number, picture: RgbaPicture = solid(40, 40)): RgbaPicture {
  const a = from * 4 + 2;
  const b = to * 4;
  const length = b - a + 2;
  paint(picture, a, a, 2, length, BLACK);
  paint(picture, b, a, 2, length, BLACK);
  paint(picture, a, b, length, 2, BLACK);
  for (let x = a; x < b + 2; x++)
    if (gapCol === undefined || Math.floor(x / 4) !== gapCol) paint(picture, x, a, 1, 2, BLACK);
  return picture;
}

const convert = (picture: RgbaPicture) =>
  runSteps(convertPicture(picture, { craft: "graphghan", cols: 10, rows: 10, maxColors: 4 }));
const isBlack = (result: ReturnType<typeof convert>, col: number, row: number) => {
  const key = result.cells[row * 10 + col]!;
  return key > 0 && result.colors[key - 1]!.rgb.r < 60;
};

describe("the outline passes of a photo conversion", () => {
  it("keeps a letter's hole that the confetti clean-up would otherwise fill", () => {
    // A small "o" (its hole one cell) inside a frame: the frame makes the black a line colour.
    const result = convert(drawnSquare(3, 5, undefined, drawnSquare(1, 8)));
    expect(isBlack(result, 3, 3) && isBlack(result, 5, 5)).toBe(true);
    expect(isBlack(result, 4, 4)).toBe(false);
  });

  it("closes a one-cell gap in the outline", () => {
    const result = convert(drawnSquare(1, 8, 4));
    expect(isBlack(result, 4, 1)).toBe(true);
  });
});

describe("finding and closing the outline", () => {
  const BLACK_RGB = { r: 0, g: 0, b: 0 };
  const GREY_RGB = { r: 160, g: 160, b: 160 };
  const WHITE_RGB = { r: 255, g: 255, b: 255 };
  /** "#" key 1, "." key 2; every "#" cell drawn as a line. */
  const chart = (rows: readonly string[]) => {
    const cols = rows[0]!.length;
    const keys = Uint16Array.from(rows.join(""), (ch) => (ch === "#" ? 1 : 2));
    const n = keys.length;
    const work: OutlineCells = {
      cols,
      rows: rows.length,
      opaque: new Uint8Array(n).fill(1),
      protectedCells: new Uint8Array(n),
      lineForced: Uint8Array.from(keys, (k) => (k === 1 ? 1 : 0)),
      band: new Uint8Array(n),
    };
    return { keys, work, cols, n: rows.length };
  };
  const broken = [".........", ".###.###.", ".#.....#.", ".#######.", "........."];

  it.each([
    ["a dark line colour is the outline", BLACK_RGB, 1],
    ["a light line colour is no outline", GREY_RGB, null],
  ])("%s", (_name, rgb, key) => {
    const { keys, work } = chart(broken);
    expect(findPhotoOutline(keys, [rgb, WHITE_RGB], work)?.key ?? null).toBe(key);
  });

  it.each([
    ["before the clean-up, with gaps left open", false, ".###.###."],
    ["after it, with gaps closed", true, ".#######."],
  ])("closes the outline %s", (_name, closeGaps, top) => {
    const { keys, work, cols, n } = chart(broken);
    const palette = [BLACK_RGB, WHITE_RGB];
    const outline = findPhotoOutline(keys, palette, work)!;
    closeOutline(keys, palette, outline, cols, n, { diagonal: "corner", closeGaps });
    expect(rowsOf(keys, cols)[1]!.replaceAll("1", "#").replaceAll("2", ".")).toBe(top);
  });
});
