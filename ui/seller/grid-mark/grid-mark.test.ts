import { describe, expect, it } from "vitest";
import { copyIdBits, gridBitFor } from "../buyer-mark/index";
import { chartCopy, drawPage, pdfDrawingStreams, pdfPageGrids, readPgm, testMark } from "../leak/testing";
import {
  chooseReading,
  decodeGridMark,
  groupPageGrid,
  lineResiduals,
  pictureGrid,
  readPageLines,
  readPictureGrid,
  type AxisLines,
  type PageGrid,
} from "./index";

const lines = (content: string) => readPageLines(new TextEncoder().encode(content));

describe("reading lines from a content stream", () => {
  it.each([
    ["a stroked line", "0.5 w 10 20 m 10 120 l S", [{ axis: "v", pos: 10, a: 20, b: 120, width: 0.5 }]],
    ["a horizontal line at minus its y", "5 30 m 95 30 l S", [{ axis: "h", pos: -30, a: 5, b: 95, width: 1 }]],
    [
      "a stroked rectangle as its four sides",
      "2 w 10 10 50 40 re S",
      [
        { axis: "h", pos: -10, a: 10, b: 60, width: 2 },
        { axis: "v", pos: 60, a: 10, b: 50, width: 2 },
        { axis: "h", pos: -50, a: 10, b: 60, width: 2 },
        { axis: "v", pos: 10, a: 10, b: 50, width: 2 },
      ],
    ],
    [
      "a filled 1 × 40 rectangle as a 1-point line",
      "10 10 1 40 re f",
      [{ axis: "v", pos: 10.5, a: 10, b: 50, width: 1 }],
    ],
    ["no line from a filled 2 × 40 rectangle", "10 10 2 40 re f", []],
    [
      "lines after a scale by 2, with 0.25 counting as 0.5",
      "q 2 0 0 2 0 0 cm 0.25 w 5 0 m 5 50 l S Q",
      [{ axis: "v", pos: 10, a: 0, b: 100, width: 0.5 }],
    ],
    [
      "the matrix and width restored by Q",
      "q 2 0 0 2 0 0 cm 3 w Q 5 0 m 5 50 l S",
      [{ axis: "v", pos: 5, a: 0, b: 50, width: 1 }],
    ],
    [
      "nothing after a curve until the next m",
      "0 0 m 1 1 2 2 3 3 c 0 50 l S 7 0 m 7 50 l S",
      [{ axis: "v", pos: 7, a: 0, b: 50, width: 1 }],
    ],
    ["no slanted or short segment", "0 0 m 10 50 l S 0 0 m 0 0.5 l S", []],
    ["a path dropped by n", "0 0 m 0 50 l n S", []],
    [
      "strings and names in between",
      "(a (nested\\) ) string) /Name <414243> 3 w 0 0 m 0 50 l S",
      [{ axis: "v", pos: 0, a: 0, b: 50, width: 3 }],
    ],
    [
      "an inline image's data skipped",
      "BI /W 4 ID \x01 0 0 m 0 50 l S\x02 EI 1 0 m 1 50 l S",
      [{ axis: "v", pos: 1, a: 0, b: 50, width: 1 }],
    ],
    ["a malformed number as 0", "1.2.3 w 0 0 m 0 50 l S", [{ axis: "v", pos: 0, a: 0, b: 50, width: 0 }]],
  ])("reads %s", (_, content, expected) => {
    const got = lines(content).map((s) => ({ ...s, pos: Math.round(s.pos * 1000) / 1000 + 0 }));
    expect(got).toEqual(expected);
  });
});

describe("grouping a page's lines", () => {
  it("takes the largest group of one length and splits heavier lines from minor ones", () => {
    const grid = [
      "1 w 0 0 m 0 100 l S",
      ...[10, 20, 30, 40].map((x) => `0.25 w ${x} 0 m ${x} 100 l S`),
      "0.25 w 40.003 0 m 40.003 100 l S",
      "0.8 w 50 0 m 50 100 l S",
      // A table's lines elsewhere on the page: shorter, fewer.
      ...[200, 210, 220].map((x) => `0.25 w ${x} 0 m ${x} 30 l S`),
    ].join("\n");
    expect(groupPageGrid(lines(grid))).toEqual({
      v: { strong: [0, 50], minor: [10, 20, 30, 40] },
      h: { strong: [], minor: [] },
    });
    expect(groupPageGrid(lines("0 0 m 0 100 l S 5 0 m 5 100 l S"))).toBeUndefined();
  });
});

/** An axis of `cells` cells, heavier lines every tenth, minor lines moved by `nudge` cells for their bit. */
function axis(cells: number, bitOf: (index: number) => number, nudge = 0.02): AxisLines {
  const strong: number[] = [];
  const minor: number[] = [];
  for (let k = 0; k <= cells; k++) {
    if (k % 10 === 0 || k === cells) strong.push(k * 12);
    else minor.push((k + (bitOf(k) ? nudge : -nudge)) * 12);
  }
  return { strong, minor };
}
const bits = copyIdBits(testMark.copyId);
const pageOf = (cols: number, rows: number): PageGrid => ({
  v: axis(cols, (k) => bits[gridBitFor("v", k)]),
  h: axis(rows, (k) => bits[gridBitFor("h", k)]),
});

describe("line offsets and the vote", () => {
  it("measures each minor line's offset in cells, counted from the first heavy line", () => {
    const measured = lineResiduals(axis(20, (k) => (k === 2 ? 0 : 1)));
    expect(measured?.cells).toBe(20);
    expect(measured?.offsets.slice(0, 3).map((o) => [o.index, Math.round(o.r * 1000) / 1000])).toEqual([
      [1, 0.02],
      [2, -0.02],
      [3, 0.02],
    ]);
    expect(lineResiduals({ strong: [0], minor: [12] })).toBeUndefined();
  });

  it("reads a page's id, and nothing from evenly spaced lines or too few lines", () => {
    expect(decodeGridMark([pageOf(60, 80)])).toMatchObject({ copyId: testMark.copyId, agreement: 1 });
    const even = { v: axis(60, () => 0, 0), h: axis(80, () => 0, 0) };
    expect(decodeGridMark([even])).toBeUndefined();
    expect(decodeGridMark([pageOf(12, 12)])).toBeUndefined();
  });

  it("fills up to four unsampled bits in every way, and gives up at five", () => {
    // One 41-cell axis samples bits 1 to 39 but for 10, 20 and 30: 0, 10, 20, 30 and 40 are missing.
    const five = { v: axis(41, (k) => bits[gridBitFor("v", k)]), h: { strong: [], minor: [] } };
    expect(decodeGridMark([five])).toBeUndefined();
    // 22 horizontal cells add bit 0 (line 21) and others already sampled.
    const four = { ...five, h: axis(22, (k) => bits[gridBitFor("h", k)]) };
    expect(decodeGridMark([four])?.copyId).toBe(testMark.copyId);
  });

  it.each([
    [
      "a clear best",
      [
        { copyId: "aaaaaaaa", agreement: 0.97, lines: 50 },
        { copyId: "bbbbbbbb", agreement: 0.94, lines: 50 },
      ],
      "aaaaaaaa",
    ],
    [
      "0.95 against 0.94",
      [
        { copyId: "bbbbbbbb", agreement: 0.94, lines: 50 },
        { copyId: "aaaaaaaa", agreement: 0.95, lines: 50 },
      ],
      undefined,
    ],
    [
      "the same id twice",
      [
        { copyId: "aaaaaaaa", agreement: 0.95, lines: 50 },
        { copyId: "aaaaaaaa", agreement: 0.95, lines: 40 },
      ],
      "aaaaaaaa",
    ],
    ["no reading", [], undefined],
  ])("chooses between orientations: %s", (_, candidates, expected) => {
    expect(chooseReading(candidates)?.copyId).toBe(expected);
  });
});

describe("real buyer copies", () => {
  const W = 612;
  const H = 792;
  it.each([
    ["as written", ""],
    ["mirrored left to right", `-1 0 0 1 ${W} 0 cm`],
    ["mirrored top to bottom", `1 0 0 -1 0 ${H} cm`],
    ["turned a quarter", `0 1 -1 0 ${H} 0 cm`],
    ["turned a half", `-1 0 0 -1 ${W} ${H} cm`],
  ])("gives the copy id from the chart pages %s", { timeout: 120_000 }, async (_, turn) => {
    for (const cell of [10, 5]) {
      const result = decodeGridMark(await pdfPageGrids(await chartCopy({ cell }), turn));
      expect(result).toMatchObject({ copyId: testMark.copyId, agreement: 1 });
      expect(result!.lines).toBeGreaterThan(100);
    }
  });

  it(
    "gives no id from a plain export, whose minor lines sit where even spacing puts them",
    { timeout: 120_000 },
    async () => {
      const grids = await pdfPageGrids(await chartCopy({ mark: null }));
      expect(grids.length).toBeGreaterThan(0);
      const offsets = grids.flatMap((g) => [g.v, g.h].flatMap((a) => lineResiduals(a)?.offsets ?? []));
      expect(offsets.reduce((sum, o) => sum + Math.abs(o.r), 0) / offsets.length).toBeLessThan(0.006);
      expect(decodeGridMark(grids)).toBeUndefined();
    },
  );

  it("gives no id from a copy whose one small tile has too few lines", async () => {
    const streams = await pdfDrawingStreams(await chartCopy({ cols: 6, rows: 6 }));
    expect(decodeGridMark(streams.flatMap((s) => groupPageGrid(readPageLines(s)) ?? []))).toBeUndefined();
  });

  it(
    "reads a 300 dpi drawing of a chart page with 10-point cells: lines 42 pixels apart, offsets of 0.02 cells",
    { timeout: 120_000 },
    async () => {
      const picture = readPgm(drawPage(await chartCopy({ cell: 10 }), 1, 300, "pdftoppm"));
      const grid = pictureGrid(picture);
      const minor = grid.v.minor;
      expect((minor[minor.length - 1] - minor[0]) / (minor.length - 1)).toBeGreaterThan(41);
      const sizes = lineResiduals(grid.v)!.offsets.map((o) => Math.abs(o.r));
      expect(sizes.reduce((a, b) => a + b, 0) / sizes.length).toBeCloseTo(0.02, 2);
      expect(readPictureGrid([picture])?.copyId).toBe(testMark.copyId);
      const plain = readPgm(drawPage(await chartCopy({ cell: 10, mark: null }), 1, 300, "pdftoppm"));
      expect(readPictureGrid([plain])).toBeUndefined();
    },
  );
});
