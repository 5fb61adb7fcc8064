import { describe, expect, it } from "vitest";
import type { RenderSource } from "../source/types";
import { carriedColour } from "./paint";
import { makeScene } from "./scene";
import { FINISHED_TEST_PALETTE } from "../testing/block-chart";

const RED = FINISHED_TEST_PALETTE[0].rgb;
const BLUE = FINISHED_TEST_PALETTE[1].rgb;

const row = (keys: number[], turned?: "left"): ReturnType<typeof makeScene> => {
  const source: RenderSource = {
    grid: turned ? { cols: 1, rows: keys.length, cellAspect: 1 } : { cols: keys.length, rows: 1, cellAspect: 1 },
    cells: Uint16Array.from(keys),
    palette: FINISHED_TEST_PALETTE,
    craft: "tapestry",
  };
  return makeScene(source, { turned });
};

describe("carried strands of tapestry crochet", () => {
  it.each<[string, number[], number, unknown]>([
    ["only its own colour within 6 cells: nothing", [1, 1, 1, 1, 1, 1, 1, 2], 0, null],
    ["another colour 6 cells on", [1, 1, 1, 1, 1, 1, 1, 2], 1, BLUE],
    ["empty cells are not carried", [1, 0, 0, 1, 1], 0, null],
    ["right before left at equal distance", [3, 1, 2], 1, BLUE],
    ["the nearer cell first", [0, 3, 1, 1, 2, 1, 1], 3, BLUE],
    ["a key without a colour carries nothing", [1, 9], 0, null],
    ["the other cell's own colour", [2, 1], 0, RED],
  ])("%s", (_, keys, col, carried) => {
    expect(carriedColour(row(keys), col, 0)).toEqual(carried);
  });

  it("a piece worked side to side carries along the column", () => {
    expect(carriedColour(row([1, 1, 2], "left"), 0, 0)).toEqual(BLUE);
    expect(carriedColour(row([1, 1, 2]), 0, 0)).toEqual(BLUE);
    expect(makeScene(row([1, 1, 2], "left").source, { turned: "left" }).carries).toBe(true);
  });
});
