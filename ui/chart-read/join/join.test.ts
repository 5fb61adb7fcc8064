import { describe, expect, it } from "vitest";
import { templateSimilarity } from "../symbol/match";
import type { ChartKeyEntry, ChartRead, Rgb } from "../types";
import { joinChartReads } from "./join-reads";

const COLORS: readonly Rgb[] = [
  { r: 200, g: 40, b: 50 },
  { r: 30, g: 110, b: 190 },
  { r: 240, g: 200, b: 40 },
  { r: 40, g: 150, b: 70 },
  { r: 120, g: 60, b: 150 },
];
const colorKey = (order: readonly number[] = [0, 1, 2, 3, 4]): ChartKeyEntry[] =>
  order.map((i) => ({ symbolBitmap: null, color: COLORS[i], fromKey: true, count: 1 }));

/** The grey a shaded white or pale cell reads as: not in the printed key. */
const SHADE: ChartKeyEntry = { symbolBitmap: null, color: { r: 215, g: 215, b: 215 }, fromKey: false, count: 1 };

/** A chart with no repeats along either axis: colour index per cell. */
const chartCell = (r: number, c: number) => ((c * 3 + r * r + ((r * c) >> 2)) >> 1) % 5;

interface PageSpec {
  readonly rows: readonly [number, number];
  readonly cols: readonly [number, number];
  /** Cells (page coordinates) given another colour, and their confidence. */
  readonly wrong?: (r: number, c: number) => boolean;
  readonly wrongConfidence?: number;
  /** The page's key order (its cells use its own indices). */
  readonly keyOrder?: readonly number[];
  /** Cells printed shaded, read as a grey the key does not list. */
  readonly shaded?: (r: number, c: number) => boolean;
}

/** A page's read of rows [r0, r1) and columns [c0, c1) of the chart. */
function page(spec: PageSpec): ChartRead {
  const [r0, r1] = spec.rows;
  const [c0, c1] = spec.cols;
  const order = spec.keyOrder ?? [0, 1, 2, 3, 4];
  const cols = c1 - c0;
  const rows = r1 - r0;
  const cells = new Int16Array(cols * rows);
  const confidence = new Float32Array(cols * rows).fill(0.9);
  for (let r = 0; r < rows; r++)
    for (let c = 0; c < cols; c++) {
      let color = chartCell(r0 + r, c0 + c);
      if (spec.wrong?.(r, c)) {
        color = (color + 1) % 5;
        confidence[r * cols + c] = spec.wrongConfidence ?? 0.9;
      }
      cells[r * cols + c] = spec.shaded?.(r, c) ? order.length : order.indexOf(color);
    }
  return {
    mode: "color",
    grid: {
      rows,
      cols,
      corners: [] as unknown as ChartRead["grid"]["corners"],
      mesh: new Float32Array(),
      sizeConfidence: 1,
    },
    key: [...colorKey(order), ...(spec.shaded ? [SHADE] : [])],
    cells,
    confidence,
    pageQuad: [] as unknown as ChartRead["pageQuad"],
    pageFound: false,
    keyFound: true,
    timings: { page: 0, grid: 0, cells: 0, key: 0, match: 0 },
  };
}

/** The joined chart's colours per cell, through its key (the nearest of `COLORS`). */
function colorsOf(joined: ReturnType<typeof joinChartReads>): number[] {
  const nearest = (c: Rgb) =>
    COLORS.reduce(
      (best, o, i) =>
        Math.hypot(o.r - c.r, o.g - c.g, o.b - c.b) <
        Math.hypot(COLORS[best].r - c.r, COLORS[best].g - c.g, COLORS[best].b - c.b)
          ? i
          : best,
      0,
    );
  return [...joined.cells].map((i) => nearest(joined.key[i].color!));
}

function expectChart(joined: ReturnType<typeof joinChartReads>, rows: number, cols: number): void {
  expect([joined.rows, joined.cols]).toEqual([rows, cols]);
  const want = Array.from({ length: rows * cols }, (_, i) => chartCell(Math.floor(i / cols), i % cols));
  expect(colorsOf(joined)).toEqual(want);
  // Every entry's count is its number of cells in the joined chart.
  for (const [i, entry] of joined.key.entries())
    expect(entry.count).toBe([...joined.cells].filter((c) => c === i).length);
}

describe("joinChartReads", () => {
  it.each<[string, PageSpec[], "rows" | "cols", number[], number[], [number, number]]>([
    [
      "two stacked pages sharing 3 rows",
      [
        { rows: [0, 12], cols: [0, 10] },
        { rows: [9, 21], cols: [0, 10] },
      ],
      "rows",
      [0, 1],
      [3],
      [21, 10],
    ],
    [
      "the same pages given bottom first",
      [
        { rows: [9, 21], cols: [0, 10] },
        { rows: [0, 12], cols: [0, 10] },
      ],
      "rows",
      [1, 0],
      [3],
      [21, 10],
    ],
    [
      "three pages with keys in different orders",
      [
        { rows: [0, 10], cols: [0, 10], keyOrder: [4, 3, 2, 1, 0] },
        { rows: [16, 26], cols: [0, 10], keyOrder: [2, 0, 4, 1, 3] },
        { rows: [8, 18], cols: [0, 10] },
      ],
      "rows",
      [0, 2, 1],
      [2, 2],
      [26, 10],
    ],
    // Different column counts can only meet side by side.
    [
      "side by side pages of 7 and 8 columns",
      [
        { rows: [0, 9], cols: [0, 7] },
        { rows: [0, 9], cols: [4, 12] },
      ],
      "cols",
      [0, 1],
      [3],
      [9, 12],
    ],
    [
      "a page with one wrong cell in 15 of its first rows (6.7 %)",
      [
        { rows: [0, 12], cols: [0, 15] },
        { rows: [9, 21], cols: [0, 15], wrong: (r, c) => c === 0 && r < 3 },
      ],
      "rows",
      [0, 1],
      [3],
      [21, 15],
    ],
    [
      "wrong cells that are not confident",
      [
        { rows: [0, 12], cols: [0, 10] },
        { rows: [9, 21], cols: [0, 10], wrong: (r, c) => (r + c) % 3 === 0 && r < 3, wrongConfidence: 0.1 },
      ],
      "rows",
      [0, 1],
      [3],
      [21, 10],
    ],
  ])("stitches %s", (_name, specs, direction, order, overlaps, [rows, cols]) => {
    const joined = joinChartReads(specs.map(page));
    expect(joined.report.direction).toBe(direction);
    expect(joined.report.order).toEqual(order);
    expect(joined.report.links.map((l) => l.overlap)).toEqual(overlaps);
    expect(joined.report.unplaced).toEqual([]);
    if (specs.every((s) => !s.wrong || s.wrongConfidence !== undefined)) expectChart(joined, rows, cols);
    else expect([joined.rows, joined.cols]).toEqual([rows, cols]);
  });

  it("reports the unequal pairs of a link and keeps the earlier page's cells in the overlap", () => {
    const joined = joinChartReads([
      page({ rows: [0, 12], cols: [0, 15] }),
      page({ rows: [9, 21], cols: [0, 15], wrong: (r, c) => c === 0 && r < 3 }),
    ]);
    expect(joined.report.links).toEqual([
      { from: 0, to: 1, direction: "rows", overlap: 3, agreement: 42 / 45, mismatches: 3 },
    ]);
    expectChart(joined, 21, 15);
  });

  it.each<[string, PageSpec[], number[]]>([
    [
      "the second page continues the first",
      [
        { rows: [0, 12], cols: [0, 10] },
        { rows: [9, 21], cols: [0, 10], shaded: (r, c) => c % 3 === 0 && r < 3 },
      ],
      [0, 1],
    ],
    [
      "the second page goes above the first",
      [
        { rows: [9, 21], cols: [0, 10] },
        { rows: [0, 12], cols: [0, 10], shaded: (r, c) => c % 3 === 0 && r >= 9 },
      ],
      [1, 0],
    ],
  ])(
    "compares no cells of colours a key does not list and takes the overlap from the page given first: %s",
    (_name, specs, order) => {
      // A print shades a third of the rows it repeats on the later page.
      const joined = joinChartReads(specs.map(page));
      expect(joined.report.order).toEqual(order);
      expect(joined.report.links).toMatchObject([{ overlap: 3, agreement: 1, mismatches: 0 }]);
      expectChart(joined, 21, 10);
    },
  );

  it("leaves a page unplaced when over 8 % of every tried overlap disagrees", () => {
    const joined = joinChartReads([
      page({ rows: [0, 12], cols: [0, 15] }),
      page({ rows: [9, 21], cols: [0, 15], wrong: (_r, c) => c === 0 || c === 7 }),
    ]);
    expect(joined.report.direction).toBeNull();
    expect(joined.report.order).toEqual([0]);
    expect(joined.report.unplaced).toEqual([
      { index: 1, reason: "no confident rows overlap found with the pieces already placed" },
    ]);
    expectChart(joined, 12, 15);
  });

  it("never branches: of two pages continuing one, the weaker link's page is unplaced", () => {
    const joined = joinChartReads([
      page({ rows: [0, 12], cols: [0, 15] }),
      page({ rows: [9, 16], cols: [0, 15], wrong: (r, c) => r === 0 && c === 4 }),
      page({ rows: [9, 21], cols: [0, 15] }),
    ]);
    expect(joined.report.order).toEqual([0, 2]);
    expect(joined.report.unplaced.map((u) => u.index)).toEqual([1]);
    expectChart(joined, 21, 15);
  });

  it("refuses an empty list and gives a single read back on its merged key", () => {
    expect(() => joinChartReads([])).toThrow(new RangeError("joinChartReads: no reads given"));
    const single = page({ rows: [0, 6], cols: [0, 6] });
    // A sixth entry of nearly the first colour merges into it.
    const doubled = { ...single, key: [...single.key, { ...single.key[0], color: { r: 205, g: 45, b: 52 } }] };
    doubled.cells[0] = 5;
    const joined = joinChartReads([doubled]);
    expect(joined.key).toHaveLength(5);
    expect(joined.report).toEqual({ direction: null, order: [0], links: [], unplaced: [] });
    expect([...joined.cells]).toEqual([...single.cells].map((c, i) => (i === 0 ? 0 : c)));
  });
});

describe("the merged key", () => {
  it("takes the entry with the larger count as representative and counts the joined cells", () => {
    const top = page({ rows: [0, 12], cols: [0, 10] });
    const bottom = page({ rows: [9, 21], cols: [0, 10] });
    const quad = [
      { x: 1, y: 1 },
      { x: 2, y: 1 },
      { x: 2, y: 2 },
      { x: 1, y: 2 },
    ] as const;
    const bigger: ChartKeyEntry = { ...bottom.key[0], color: { r: 204, g: 44, b: 48 }, count: 500, keyQuad: quad };
    const joined = joinChartReads([top, { ...bottom, key: [bigger, ...bottom.key.slice(1)] }]);
    expect(joined.key[0]).toMatchObject({ color: bigger.color, keyQuad: quad });
    expect(joined.key).toHaveLength(5);
    expectChart(joined, 21, 10);
  });

  /** A 24 x 24 bitmap, 255 white, black where `ink` says. */
  const bitmap = (ink: (x: number, y: number) => boolean) =>
    Uint8Array.from({ length: 576 }, (_, i) => (ink((i % 24) - 11.5, Math.floor(i / 24) - 11.5) ? 0 : 255));
  const plus = bitmap((x, y) => (Math.abs(x) < 2 && Math.abs(y) < 8) || (Math.abs(y) < 2 && Math.abs(x) < 8));
  // The same plus a pixel to the right, as a second page's key square crops it.
  const shiftedPlus = bitmap(
    (x, y) => (Math.abs(x - 1) < 2 && Math.abs(y) < 8) || (Math.abs(y) < 2 && Math.abs(x - 1) < 8),
  );
  const ring = bitmap((x, y) => Math.hypot(x, y) > 4.5 && Math.hypot(x, y) < 7);
  const similarity = (a: Uint8Array, b: Uint8Array) => templateSimilarity(Float32Array.from(a), Float32Array.from(b));

  it.each<[string, Uint8Array, Uint8Array, Rgb | null, Rgb | null, number]>([
    ["alike symbols make one entry", plus, shiftedPlus, null, null, 1],
    ["unlike symbols make two", plus, ring, null, null, 2],
    // Colours far apart still meet through their symbols.
    ["alike symbols in far colours make one", plus, shiftedPlus, COLORS[0], COLORS[1], 1],
    ["unlike symbols in near colours make one", plus, ring, COLORS[0], { r: 205, g: 45, b: 52 }, 1],
  ])("%s", (_name, a, b, colorA, colorB, entries) => {
    const symbolPage = (symbol: Uint8Array, color: Rgb | null): ChartRead => ({
      ...page({ rows: [0, 4], cols: [0, 4] }),
      key: [{ symbolBitmap: symbol, color, fromKey: true, count: 16 }],
      cells: new Int16Array(16),
    });
    expect(joinChartReads([symbolPage(a, colorA), symbolPage(b, colorB)]).key).toHaveLength(entries);
  });

  it("finds the test symbols on either side of 0.72", () => {
    expect(similarity(plus, shiftedPlus)).toBeGreaterThan(0.72);
    expect(similarity(plus, ring)).toBeLessThanOrEqual(0.72);
  });
});
