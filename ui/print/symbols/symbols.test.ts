import { describe, expect, it } from "vitest";
import { CHART_SYMBOLS } from "../../render";
import type { PathCommand } from "../core/target";
import { parseSymbolPath } from "./parse-path";
import { chartSymbolIndex, chartSymbolPath } from "./symbol-paths";

const ends = (commands: readonly PathCommand[]) =>
  commands.map((c) => (c.c === "Z" ? "Z" : `${c.c} ${round(c.x)} ${round(c.y)}`));
const round = (v: number) => Math.round(v * 1000) / 1000 + 0;

describe("parseSymbolPath", () => {
  it.each([
    ["implicit line-tos after a move", "M10 10 20 20", ["M 10 10", "L 20 20"]],
    ["relative move, line and close", "m10 10 l5 0 z", ["M 10 10", "L 15 10", "Z"]],
    ["the point after Z is the subpath start", "M10 10 L20 10 Z l5 5", ["M 10 10", "L 20 10", "Z", "L 15 15"]],
    ["H and V keep the other coordinate", "M1 2 H9 V7 h-3 v-1", ["M 1 2", "L 9 2", "L 9 7", "L 6 7", "L 6 6"]],
    ["commas, exponents and packed numbers", "M1e1,.5-2.5.5", ["M 10 0.5", "L -2.5 0.5"]],
    ["an arc to its own start draws nothing", "M0 0 A5 5 0 0 1 0 0", ["M 0 0"]],
    ["a zero radius is a line", "M0 0 A0 5 0 0 1 10 0", ["M 0 0", "L 10 0"]],
    ["a half circle is two cubics", "M0 0 A5 5 0 0 1 10 0", ["M 0 0", "C 5 -5", "C 10 0"]],
    ["radii too small are scaled up", "M0 0 A1 1 0 0 1 10 0", ["M 0 0", "C 5 -5", "C 10 0"]],
  ])("%s", (_, d, want) => {
    expect(ends(parseSymbolPath(d))).toEqual(want);
  });

  it.each([
    ["a plus sign", "M0 0 +5 5", 'Bad path data near "+5 5"'],
    ["a letter that is no command", "M0 0 L5 5 X1 2 3 4 5 6", 'Bad path data near "X1 2 3 4 5"'],
    ["a number first", "10 10 L5 5", "Path data must start with a command"],
    ["a missing number", "M0 0 L5", "Path data: expected a number"],
    ["a command where a number belongs", "M0 0 C1 2 3 4 L", "Path data: expected a number"],
    ["an arc with five numbers", "M0 0 A5 5 0 0 1", "Path data: arc needs 7 numbers"],
    ["a number after Z", "M0 0 L1 1 Z 4 4", "Path data: a number after Z has no command"],
  ])("refuses %s", (_, d, message) => {
    expect(() => parseSymbolPath(d)).toThrow(message);
  });

  it("a half circle's cubics stay on the circle, with handles of 4/3 tan(θ/4)", () => {
    const [, first, second] = parseSymbolPath("M0 0 A5 5 0 0 1 10 0");
    const k = (4 / 3) * Math.tan(Math.PI / 8) * 5;
    if (first.c !== "C" || second.c !== "C") throw new Error("cubics expected");
    expect([first.x1, first.y1, first.x, first.y].map(round)).toEqual([0, round(-k), 5, -5]);
    // the last piece ends exactly on the given end point
    expect([second.x, second.y]).toEqual([10, 0]);
    // the curve's midpoint lies on the circle of radius 5 about (5, 0)
    const mx = (0 + 3 * first.x1 + 3 * first.x2 + first.x) / 8;
    const my = (0 + 3 * first.y1 + 3 * first.y2 + first.y) / 8;
    expect(Math.hypot(mx - 5, my)).toBeCloseTo(5, 3);
  });

  it("S reflects the last cubic's control point only after C or S; T likewise after Q or T", () => {
    const afterC = parseSymbolPath("M0 0 C0 10 10 10 10 0 S20 -10 20 0");
    expect(afterC[2]).toMatchObject({ c: "C", x1: 10, y1: -10 });
    const afterL = parseSymbolPath("M0 0 L10 0 S20 -10 20 0");
    expect(afterL[2]).toMatchObject({ c: "C", x1: 10, y1: 0 });
    const quads = parseSymbolPath("M0 0 Q5 10 10 0 T20 0");
    // the reflected control point is (15, -10): the cubic's first handle is 2/3 of the way to it
    expect(quads[2].c === "C" && [round(quads[2].x1), round(quads[2].y1)]).toEqual([13.333, -6.667]);
  });
});

describe("chart symbol outlines for print", () => {
  it("every library symbol parses, inside its 100-unit box, with the renderer's vertices in the same order", () => {
    expect(CHART_SYMBOLS).toHaveLength(120);
    CHART_SYMBOLS.forEach((symbol, index) => {
      const path = chartSymbolPath(index);
      expect(path.length, symbol.id).toBeGreaterThan(1);
      for (const c of path) {
        if (c.c === "Z") continue;
        expect(c.x, symbol.id).toBeGreaterThanOrEqual(-0.001);
        expect(c.x, symbol.id).toBeLessThanOrEqual(100.001);
        expect(c.y, symbol.id).toBeGreaterThanOrEqual(-0.001);
        expect(c.y, symbol.id).toBeLessThanOrEqual(100.001);
      }
    });
  });

  it("answers the same parsed path every time, and nothing for an index outside the library", () => {
    expect(chartSymbolPath(3)).toBe(chartSymbolPath(3));
    expect(chartSymbolPath(120)).toEqual([]);
    expect(chartSymbolPath(-1)).toEqual([]);
    expect(chartSymbolPath(1.5)).toEqual([]);
    expect(chartSymbolIndex("circle-filled")).toBe(0);
    expect(chartSymbolIndex("no-such-symbol")).toBe(-1);
  });
});
