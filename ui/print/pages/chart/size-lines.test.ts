import { describe, expect, it } from "vitest";
import { loadTestPrintFonts } from "../../testing/print-font-files";
import { measureText } from "../../text/print-text";
import type { ChartPageFrame } from "./chart-frame";
import {
  buildSizeLineGeometry,
  placeSizeLineLabels,
  sizeLabelBottomRoom,
  sizeLabelGutter,
  sizeLineLegendHeight,
  sizeLineLegendLayout,
  SIZE_LINE_STYLES,
  withSizeLineRoom,
  type LineSegment,
  type SizeLabelBox,
  type SizeLineInput,
} from "./size-lines";

const fonts = loadTestPrintFonts();
const sorted = (segments: readonly LineSegment[]) => [...segments].map((s) => s.join(",")).sort();

describe("size-line outlines", () => {
  it.each<[string, SizeLineInput, LineSegment[]]>([
    [
      "touching spans of one row merge, with no edge between them",
      {
        label: "S",
        spans: [
          { row: 0, lo: 5, hi: 9 },
          { row: 0, lo: 0, hi: 4 },
        ],
      },
      [
        [0, 0, 10, 0],
        [0, 1, 10, 1],
        [0, 0, 0, 1],
        [10, 0, 10, 1],
      ],
    ],
    [
      "a single cell gives four unit segments",
      { label: "S", spans: [{ row: 3, lo: 2, hi: 2 }] },
      [
        [2, 3, 3, 3],
        [2, 4, 3, 4],
        [2, 3, 2, 4],
        [3, 3, 3, 4],
      ],
    ],
    [
      "rows of a step: edges only where the row above or below lacks the cells, side runs joined",
      {
        label: "S",
        spans: [
          { row: 0, lo: 0, hi: 3 },
          { row: 1, lo: 0, hi: 1 },
          { row: 2, lo: 0, hi: 1 },
        ],
      },
      [
        [0, 0, 4, 0],
        [2, 1, 4, 1],
        [0, 3, 2, 3],
        [0, 0, 0, 3],
        [4, 0, 4, 1],
        [2, 1, 2, 3],
      ],
    ],
    [
      "offsets move every span; a gap in a row keeps two pieces",
      {
        label: "S",
        offsetX: 5,
        offsetY: 10,
        spans: [
          { row: 0, lo: 0, hi: 0 },
          { row: 0, lo: 2, hi: 2 },
        ],
      },
      [
        [5, 10, 6, 10],
        [5, 11, 6, 11],
        [7, 10, 8, 10],
        [7, 11, 8, 11],
        [5, 10, 5, 11],
        [6, 10, 6, 11],
        [7, 10, 7, 11],
        [8, 10, 8, 11],
      ],
    ],
  ])("%s", (_name, input, expected) => {
    expect(sorted(buildSizeLineGeometry([input])[0].segments)).toEqual(sorted(expected));
  });

  it("styles follow the size's place and the eleventh size takes the first style", () => {
    const inputs = Array.from({ length: 11 }, (_, i) => ({ label: `S${i}`, spans: [{ row: 0, lo: 0, hi: i }] }));
    const lines = buildSizeLineGeometry(inputs);
    expect(lines.map((l) => [l.width, l.dash.join(",")])).toEqual(
      [...SIZE_LINE_STYLES, SIZE_LINE_STYLES[0]].map((s) => [s.width, s.dash.join(",")]),
    );
    expect(lines[10].label).toBe("S10");
  });

  it.each<[string, SizeLineInput, string]>([
    ["a NaN offset", { label: "S", offsetX: NaN, spans: [] }, "Invalid size-line offset"],
    ["an infinite offset", { label: "S", offsetY: Infinity, spans: [] }, "Invalid size-line offset"],
    ["a fractional column", { label: "S", spans: [{ row: 0, lo: 0.5, hi: 2 }] }, "Invalid size-line span"],
    ["a negative row", { label: "S", spans: [{ row: -1, lo: 0, hi: 2 }] }, "Invalid size-line span"],
    ["hi below lo", { label: "S", spans: [{ row: 0, lo: 3, hi: 2 }] }, "Invalid size-line span"],
  ])("refuses %s", (_name, input, message) => {
    expect(() => buildSizeLineGeometry([{ label: "M", spans: [{ row: 0, lo: 0, hi: 0 }] }, input])).toThrow(
      new Error(message),
    );
  });
});

describe("room for size lines", () => {
  const labels = [{ label: "S" }, { label: "Extra large" }, { label: "M" }];
  const bold = (text: string) => measureText(fonts, "sansBold", 6, text);

  it("keeps a gutter for two labels joined, a leader and gaps, and a bottom room for the most lines", () => {
    expect(sizeLabelGutter(labels, fonts)).toBe(Math.ceil(7 + 2 + 2 * bold("Extra large") + bold(" / ") + 2));
    expect(sizeLabelBottomRoom(labels, fonts, 600)).toBe(7 + 8 + 3);
    // At 30 points each label gets max(8, 30 / 3 − 3) = 8 points: "Extra large" breaks at its blank.
    expect(sizeLabelBottomRoom(labels, fonts, 30)).toBeGreaterThanOrEqual(7 + 2 * 8 + 3);
  });

  it.each([
    ["keeps the label gutter on both sides of a wide area", 600],
    ["keeps at most a sixth of a narrow area", 60],
  ])("%s, the legend above the grid and the label room below it", (_name, w) => {
    const frame: ChartPageFrame = {
      bandHeight: 50,
      numberSize: 6,
      rowGutter: 15,
      colGutter: 11,
      keyStripHeight: 0,
      keyItemsPerRow: 0,
      refsHeight: 0,
      pieceBand: 0,
      area: { x: 40, y: 100, w, h: 500 },
    };
    const roomy = withSizeLineRoom(frame, labels, fonts, "Sizes");
    const gutter = Math.min(sizeLabelGutter(labels, fonts), w / 6);
    const width = w - 2 * gutter;
    const legend = sizeLineLegendHeight(labels, fonts, width, "Sizes");
    const bottom = sizeLabelBottomRoom(labels, fonts, width);
    expect(roomy).toEqual({
      ...frame,
      bandHeight: 50 + legend,
      sizeLinesHeight: legend,
      sizeLabelGutter: gutter,
      sizeLabelBottom: bottom,
      area: { x: 40 + gutter, y: 100 + legend, w: width, h: 500 - legend - bottom },
    });
  });

  it("starts the legend after its title and wraps items that do not fit", () => {
    const wide = sizeLineLegendLayout(labels, fonts, 1000);
    const first = bold("Size lines") + 10;
    const item = (text: string) => 18 + 4 + measureText(fonts, "sans", 6, text) + 10;
    expect(wide).toEqual({
      rows: 1,
      items: [
        { index: 0, x: first, row: 0 },
        { index: 1, x: first + item("S"), row: 0 },
        { index: 2, x: first + item("S") + item("Extra large"), row: 0 },
      ],
    });
    const narrow = sizeLineLegendLayout(labels, fonts, first + item("S") + 1);
    expect(narrow.items.map((i) => [i.x, i.row])).toEqual([
      [first, 0],
      [0, 1],
      [0, 2],
    ]);
    expect(sizeLineLegendHeight(labels, fonts, first + item("S") + 1)).toBe(3 * 11 + 4);
    // The first item of a row never moves on, however long it is.
    expect(sizeLineLegendLayout([{ label: "x".repeat(400) }], fonts, 50).items[0]).toEqual({
      index: 0,
      x: 0,
      row: 1,
    });
  });
});

describe("size-line labels", () => {
  // A 100 × 100 grid at (100, 100), row numbers 10 wide, column numbers 11 high.
  const box = (over: Partial<SizeLabelBox> = {}): SizeLabelBox => ({
    x: 100,
    y: 100,
    w: 100,
    h: 100,
    rightRoom: 60,
    bottomRoom: 30,
    labelX: 100,
    labelWidth: 100,
    labelHeight: 100,
    rightNumbers: 10,
    bottomNumbers: 11,
    ...over,
  });
  /** A line whose only horizontal edge ends on the grid's right edge at y. */
  const endingAt = (label: string, y: number) => ({ label, segments: [[150, y, 200, y] as LineSegment] });
  const square = (label: string) => ({
    label,
    segments: [
      [100, 100, 200, 100],
      [100, 200, 200, 200],
      [100, 100, 100, 200],
      [200, 100, 200, 200],
    ] as LineSegment[],
  });

  it("prefers the right side on a tie and leads from the corner past the numbers", () => {
    const { side, labels } = placeSizeLineLabels([square("S")], fonts, box());
    expect(side).toBe("right");
    expect(labels).toHaveLength(1);
    const [label] = labels;
    expect(label.anchor).toEqual([200, 200]);
    expect(label.x).toBe(200 + 10 + 7 + 2);
    // Centred on 200, then pulled back inside the run, which ends at 200.
    expect(label.y).toBe(192);
    expect(label.leader).toEqual([
      [200, 200],
      [210, 200],
      [217, label.y + 4],
    ]);
  });

  it("joins sizes ending at the same corner into one label", () => {
    const { labels } = placeSizeLineLabels([square("S"), square("M")], fonts, box());
    expect(labels.map((l) => [l.label, l.indices])).toEqual([["S / M", [0, 1]]]);
  });

  it.each([
    ["pushed 3 points apart", [150, 151, 152], [146, 157, 168]],
    ["pushed apart, then pulled back inside the run", [198, 199, 200], [170, 181, 192]],
  ])("labels that would overlap are %s", (_name, ends, tops) => {
    const lines = ends.map((y, i) => endingAt(["S", "M", "L"][i], y));
    const { side, labels } = placeSizeLineLabels(lines, fonts, box());
    expect(side).toBe("right");
    expect(labels.map((l) => l.y)).toEqual(tops);
    expect(labels.map((l) => l.label)).toEqual(["S", "M", "L"]);
  });

  it("falls to the bottom when the right side has no room, and throws when neither side has", () => {
    const lines = [endingAt("S", 150), endingAt("M", 190)];
    // Two 8-point labels and their gap need 19 points along the right side.
    const bottom = placeSizeLineLabels(lines, fonts, box({ labelHeight: 18 }));
    expect(bottom.side).toBe("bottom");
    expect(bottom.labels.every((l) => l.y === 200 + 11 + 7)).toBe(true);
    for (const l of bottom.labels) expect(l.leader[2][1]).toBe(200 + 11 + 5);
    expect(() => placeSizeLineLabels(lines, fonts, box({ labelHeight: 18, bottomRoom: 14 }))).toThrow(
      new Error("Size-line labels do not fit the reserved chart margins"),
    );
    expect(() => placeSizeLineLabels(lines, fonts, box({ labelHeight: 18, labelWidth: 5 }))).toThrow(
      new Error("Size-line labels do not fit the reserved chart margins"),
    );
  });

  it("chooses the side where the sizes read in order", () => {
    const lines = [
      {
        label: "S",
        segments: [
          [100, 180, 200, 180],
          [120, 100, 120, 200],
        ] as LineSegment[],
      },
      {
        label: "M",
        segments: [
          [100, 120, 200, 120],
          [140, 100, 140, 200],
        ] as LineSegment[],
      },
      {
        label: "L",
        segments: [
          [100, 160, 200, 160],
          [160, 100, 160, 200],
        ] as LineSegment[],
      },
    ];
    // Right side by y: M (120), L (160), S (180): indices 1, 2, 0, not monotone. Bottom by x: S, M, L: monotone.
    const { side, labels } = placeSizeLineLabels(lines, fonts, box());
    expect(side).toBe("bottom");
    expect(labels.map((l) => l.label)).toEqual(["S", "M", "L"]);
  });
});
