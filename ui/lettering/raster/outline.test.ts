import { describe, expect, it } from "vitest";
import type { OutlineCommand } from "../../base/outline";
import type { OutlineFont } from "../../fonts";
import { defaultTextSpec, rasterizeObject } from "../objects/rasterize";
import { builtinOutline, picture } from "../testing/pictures";
import type { RasterContext, TextSpec } from "./types";

const CHART: RasterContext = { cols: 400, rows: 200, anchor: { col: 2, row: 2 }, selection: null };
const draw = (font: OutlineFont, fields: Partial<TextSpec>, ctx: Partial<RasterContext> = {}) =>
  rasterizeObject(defaultTextSpec({ key: 1, ...fields }), { ...CHART, outline: font, ...ctx });

/** A font whose every line is the given outline, in rows when the size equals `capHeight`. */
const fakeFont = (commands: OutlineCommand[], capHeight: number): OutlineFont => ({
  id: "fake",
  family: "Fake",
  unitsPerEm: capHeight,
  capHeight,
  descenderDepth: 0,
  grid: null,
  hasRealBold: false,
  hasChar: () => true,
  layoutLine: () => ({ commands, advance: 1, carets: [0, 1] }),
});

const square = (x0: number, y0: number, x1: number, y1: number, clockwise: boolean): OutlineCommand[] => {
  const corners = clockwise
    ? [
        [x0, y0],
        [x1, y0],
        [x1, y1],
        [x0, y1],
      ]
    : [
        [x0, y0],
        [x0, y1],
        [x1, y1],
        [x1, y0],
      ];
  return [...corners.map(([x, y], i) => ({ c: i === 0 ? "M" : "L", x: x!, y: y! }) as OutlineCommand), { c: "Z" }];
};

describe("outline fonts in cells", () => {
  const tiny5 = builtinOutline("google:tiny5");
  const archivo = builtinOutline("google:archivoblack");

  it("draws a pixel font's own squares at its cap height and its multiples", () => {
    const five = draw(tiny5, { text: "Hi 5", sizeRows: 5 });
    expect([five.exact, five.threshold]).toEqual([true, 0.5]);
    expect(picture(five.stamp)).toEqual([
      ".....#......",
      "#..#.....###",
      "#..#.#...#..",
      "####.#...##.",
      "#..#.#.....#",
      "#..#.#...##.",
    ]);
    const ten = draw(tiny5, { text: "Hi", sizeRows: 10 });
    expect(picture(ten.stamp)).toEqual([
      "..........##",
      "..........##",
      "##....##....",
      "##....##....",
      "##....##..##",
      "##....##..##",
      "########..##",
      "########..##",
      "##....##..##",
      "##....##..##",
      "##....##..##",
      "##....##..##",
    ]);
  });

  it.each([
    ["off its size multiple", { sizeRows: 7 }, {}],
    ["on staggered rows", { sizeRows: 10 }, { offset: "rows" as const }],
    ["on wide cells", { sizeRows: 10 }, { cellAspect: 1.5 }],
  ])("draws a pixel font by coverage, not exact, %s", (_, fields, ctx) => {
    expect(draw(tiny5, { text: "Hi", ...fields }, ctx).exact).toBe(false);
  });

  it("draws Archivo Black at 12 rows with the automatic threshold", () => {
    const draft = draw(archivo, { text: "Rag 8", sizeRows: 12 });
    expect([draft.exact, draft.threshold]).toEqual([false, 0.55]);
    expect(picture(draft.stamp)).toEqual([
      "##########...................................######..",
      "###########......................###........########.",
      "###########.....................###........####..###.",
      "####....####..########....########.........###...###.",
      "####....####..#########...###..###.........####..###.",
      "###########...##...####..####..####.........#######..",
      "##########.......######...###..####.........########.",
      "##########....#########...########.........###...####",
      "####..####...####...###...###..............###...####",
      "####...####..####..####..####..............####..####",
      "####...####..###########.##########........#########.",
      "####...#####..#####.####..##########........#######..",
      ".........................###....####.................",
      ".........................###....####.................",
      ".........................##########..................",
      "..........................#######....................",
    ]);
  });

  it("uses a real bold face without widening, and fakes bold one cell wider without one", () => {
    const fredoka = builtinOutline("google:fredoka");
    const [regular, bold] = [false, true].map((b) => draw(fredoka, { text: "HI", sizeRows: 12, bold: b }).stamp);
    expect(bold!.cells).not.toEqual(regular!.cells);
    expect(Math.abs(bold!.cols - regular!.cols)).toBeLessThanOrEqual(1);
    const plain = draw(archivo, { text: "HI", sizeRows: 12 }).stamp;
    const faked = draw(archivo, { text: "HI", sizeRows: 12, bold: true }).stamp;
    expect(faked.cols).toBe(plain.cols + 1);
  });

  it("leaves out and lists the characters the font lacks, spaces never", () => {
    const draft = draw(archivo, { text: "A\u0378 B\u0378\u0379", sizeRows: 12 });
    expect(draft.missing).toEqual(["\u0378", "\u0379"]);
    expect(draw(archivo, { text: "\u0378", sizeRows: 12 }).stamp.cols).toBe(0);
  });

  it("changes the cells on staggered rows when the anchor moves one row, not two", () => {
    const at = (row: number) =>
      draw(archivo, { text: "Ox", sizeRows: 9 }, { offset: "rows", anchor: { col: 4, row } }).stamp;
    expect(at(6)).toEqual(at(8));
    expect(at(7)).not.toEqual(at(6));
  });

  const ring = [...square(0.35, -20.65, 20.65, -0.35, true), ...square(0.65, -20.35, 20.35, -0.65, false)];
  it("keeps a thin ring whole with the automatic threshold below 40 rows, and takes 0.5 from 40", () => {
    const below = draw(fakeFont(ring, 39), { text: "O", sizeRows: 39 });
    expect([below.threshold, below.stamp.cols, below.stamp.rows]).toEqual([0.25, 21, 21]);
    const at40 = draw(fakeFont(ring, 40), { text: "O", sizeRows: 40 });
    expect([at40.threshold, at40.stamp.cols]).toEqual([0.5, 0]);
  });

  it.each([
    [0, 0.8],
    [1, 0.2],
    [0.5, 0.5],
    [Number.NaN, 0.5],
  ])("takes edges %s as threshold %s", (edges, threshold) => {
    expect(draw(archivo, { text: "A", sizeRows: 12, edges }).threshold).toBeCloseTo(threshold);
  });

  it.each([
    [
      "points that are not numbers",
      [{ c: "M", x: Number.NaN, y: 0 }, { c: "L", x: 1, y: Number.NaN }, { c: "L", x: 2, y: 2 }, { c: "Z" }],
    ],
    ["empty contours", [{ c: "M", x: 0, y: 0 }, { c: "Z" }, { c: "Z" }]],
    [
      "a curve of infinite size",
      [{ c: "M", x: 0, y: 0 }, { c: "Q", x1: Infinity, y1: 0, x: 1, y: 1 }, { c: "L", x: 0, y: 1 }, { c: "Z" }],
    ],
  ] as [string, OutlineCommand[]][])("gives an empty stamp for %s", (_, commands) => {
    const draft = draw(fakeFont(commands, 10), { text: "A", sizeRows: 10 });
    expect([draft.stamp.cols, draft.stamp.rows]).toEqual([0, 0]);
  });

  it("refuses an outline too large to draw as bigger than the chart", () => {
    const huge = draw(fakeFont(square(0, -1e6, 1e6, 0, true), 1), { text: "A", sizeRows: 200 });
    expect(huge.warning?.key).toBe("objects.text.tooBig");
    expect(huge.stamp.cols).toBe(0);
  });
});
