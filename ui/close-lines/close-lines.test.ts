import { describe, expect, it } from "vitest";
import { enclosedGapCells, planCloseLines, type DiagonalRule } from "./index";

/** A one-colour drawing: "#" is the line (key 1), "." nothing. */
function drawing(rows: readonly string[]) {
  const cols = rows[0]!.length;
  return { cols, rows: rows.length, cells: Uint16Array.from(rows.join(""), (ch) => (ch === "#" ? 1 : 0)) };
}

const plan = (rows: readonly string[], options: { closeGaps: boolean; diagonal: DiagonalRule }) =>
  planCloseLines({
    ...drawing(rows),
    palette: [{ key: 1, rgb: { r: 0, g: 0, b: 0 } }],
    outlineKey: 1,
    mergeDarks: false,
    ...options,
  }).changes.map((c) => c.index);

describe("closing lines of a one-colour drawing", () => {
  const gap = ["..........", ".###.####.", ".........."];
  const step = ["......", ".##...", "...##.", "......"];

  it.each<[string, readonly string[], boolean, DiagonalRule, number[]]>([
    ["a gap, closed", gap, true, "corner", [14]],
    ["a gap, with gap closing off", gap, false, "corner", []],
    ["a corner-only step, joined through an edge", step, false, "connect", [9]],
    ["a corner-only step, kept as a corner join", step, true, "corner", []],
  ])("%s", (_name, rows, closeGaps, diagonal, changed) => {
    expect(plan(rows, { closeGaps, diagonal })).toEqual(changed);
  });
});

describe("enclosed gaps of an outline", () => {
  // "#" is the outline (key 1), "." another colour (key 2); answers the guarded cells as a picture.
  const guarded = (rows: readonly string[]) => {
    const cols = rows[0]!.length;
    const cells = Uint16Array.from(rows.join(""), (ch) => (ch === "#" ? 1 : 2));
    const flags = enclosedGapCells(cells, cols, rows.length, 1);
    return rows.map((_, r) => Array.from(flags.subarray(r * cols, (r + 1) * cols), (f) => (f ? "x" : "-")).join(""));
  };

  it.each<[string, readonly string[], readonly string[]]>([
    [
      "a letter's one-cell hole is guarded whole",
      [".....", ".###.", ".#.#.", ".###.", "....."],
      ["-----", "-----", "--x--", "-----", "-----"],
    ],
    [
      "a hole one cell wide and three long has no 2 × 2 block: guarded whole",
      ["#####", "#...#", "#####"],
      ["-----", "-xxx-", "-----"],
    ],
    [
      "in a bigger enclosed area only the cells squeezed between two outline cells",
      ["######", "#....#", "#....#", "##.###", "#....#", "######"],
      ["------", "------", "------", "--x---", "-x-xx-", "------"],
    ],
    ["an area that reaches the chart's border is never guarded", ["#.#", "#.#", "###"], ["---", "---", "---"]],
  ])("%s", (_name, rows, expected) => {
    expect(guarded(rows)).toEqual(expected);
  });
});
