import type { GridOffset } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { RENDER_THEME_DEFAULTS } from "../source/theme";
import { recordingContext } from "../testing/recording-context";
import { deviceGeometry, visibleCells } from "../viewport/geometry";
import { createViewport } from "../viewport/viewport";
import { drawGrid, isMajorBoundary, type GridOptions } from "./grid-lines";
import { rulerGutter, rulerTicks } from "./rulers";

const live: GridOptions = { majorEvery: 10, minMinorPx: 6, fadeMinorBelowPx: 10, minMajorPx: 6 };
const picture: GridOptions = { majorEvery: 10, minMinorPx: 0, minMajorPx: 0 };

function geometry(
  cols: number,
  rows: number,
  zoom: number,
  offset: GridOffset | "none" = "none",
  width = 2000,
  height = 2000,
) {
  const g = deviceGeometry(createViewport(width, height, 1, zoom), {
    cols,
    rows,
    cellAspect: 1,
    ...(offset === "none" ? {} : { offset }),
  });
  return { g, range: visibleCells(g) };
}

/** Bands filled per pass: the fill calls with their colours and the rects added before each. */
function passes(cols: number, rows: number, zoom: number, options: GridOptions, offset: GridOffset | "none" = "none") {
  const { ctx, calls } = recordingContext();
  const { g, range } = geometry(cols, rows, zoom, offset);
  const count = drawGrid(ctx, g, range, RENDER_THEME_DEFAULTS, options);
  const out: { color: unknown; rects: number[][] }[] = [];
  let rects: number[][] = [];
  for (const c of calls) {
    if (c.name === "beginPath") rects = [];
    if (c.name === "rect") rects.push(c.args as number[]);
    if (c.name === "fill") out.push({ color: c.fillStyle, rects });
  }
  return { count, minor: out.find((p) => p.color === "#c2c2c2"), major: out.find((p) => p.color === "#444444") };
}

describe("grid lines", () => {
  it("counts majors from the bottom when rows are numbered bottom up", () => {
    const majors = [...Array(26).keys()].filter((e) => isMajorBoundary(e, 25, 10, true));
    expect(majors).toEqual([5, 15, 25]);
    const { major } = passes(25, 25, 10, { ...live, numbering: { rows: "bottomUp", cols: "leftToRight" } });
    const horizontal = major?.rects.filter((r) => r[2] > r[3]).map((r) => r[1]);
    expect(horizontal).toEqual([49, 149]);
  });

  it("hides minor lines below their size and majors when too dense", () => {
    const at5 = passes(60, 60, 5, live);
    expect(at5.minor).toBeUndefined();
    expect(at5.major?.rects).toHaveLength(10);
    expect(passes(60, 60, 0.5, live).count).toBe(0);
  });

  it.each([
    [8, 0.5],
    [12, 1],
  ])("draws minor lines at %d pixels a cell with alpha %d", (zoom, alpha) => {
    const { ctx, calls } = recordingContext();
    const { g, range } = geometry(12, 8, zoom);
    drawGrid(ctx, g, range, RENDER_THEME_DEFAULTS, live);
    expect(calls.find((c) => c.name === "fill" && c.fillStyle === "#c2c2c2")?.globalAlpha).toBe(alpha);
    expect(calls.find((c) => c.name === "fill" && c.fillStyle === "#444444")?.globalAlpha).toBe(1);
  });

  it("gives pictures at 3 pixels a cell majors but no minor lines", () => {
    const p = passes(30, 30, 3, picture);
    expect(p.minor).toBeUndefined();
    expect(p.major?.rects).toHaveLength(4);
    expect(passes(30, 30, 4, picture).minor?.rects.length).toBe(2 * 27);
  });

  it("leaves out the per-row minor verticals of a staggered grid with many visible cells", () => {
    const small = passes(20, 20, 12, live, "rows");
    expect(small.minor?.rects.filter((r) => r[3] > r[2]).length).toBe(18 * 20);
    const big = passes(200, 200, 7, live, "rows");
    expect(big.minor?.rects.filter((r) => r[3] > r[2] && r[2] === 1)).toHaveLength(0);
    expect(big.minor?.rects.filter((r) => r[2] > r[3]).length).toBeGreaterThan(0);
    expect(big.major?.rects.length).toBeGreaterThan(0);
  });
});

describe("rulers", () => {
  it("labels every 20 cells at 2 pixels a cell with majors every 10 and no minor ticks", () => {
    const { g, range } = geometry(100, 100, 2);
    const { units, ticks } = rulerTicks("x", g, range, { majorEvery: 10 });
    expect(units).toBe("stitches");
    expect(ticks.filter((t) => t.label).map((t) => t.label)).toEqual(["20", "40", "60", "80", "100"]);
    expect(ticks.filter((t) => t.kind === "major")).toHaveLength(11);
    expect(ticks.filter((t) => t.kind === "minor")).toHaveLength(0);
  });

  it("numbers from the far end when counting runs the other way", () => {
    const { g, range } = geometry(25, 25, 20);
    const { ticks } = rulerTicks("y", g, range, { numbering: { rows: "bottomUp", cols: "leftToRight" } });
    expect(ticks.filter((t) => t.label).map((t) => [t.label, t.pos])).toEqual([
      ["20", 100],
      ["10", 300],
    ]);
  });

  it("falls back to stitches without a physical size", () => {
    const { g, range } = geometry(50, 50, 10);
    expect(rulerTicks("x", g, range, { units: "cm", physical: null }).units).toBe("stitches");
  });

  it("ticks centimetres with halves and labels", () => {
    const { g, range } = geometry(56, 56, 20);
    // 14 cells per inch: 5.51 cells per centimetre, 110 pixels per centimetre
    const { units, ticks } = rulerTicks("x", g, range, {
      units: "cm",
      physical: { widthIn: 1 / 14, heightIn: 1 / 14, basis: "fabric" },
    });
    expect(units).toBe("cm");
    // 56 cells are 10.16 cm: labels 1 to 10, a mid tick on every half centimetre
    expect(ticks.filter((t) => t.label).map((t) => t.label)).toEqual([
      "1",
      "2",
      "3",
      "4",
      "5",
      "6",
      "7",
      "8",
      "9",
      "10",
    ]);
    expect(ticks.filter((t) => t.kind === "mid")).toHaveLength(10);
    expect(ticks.find((t) => t.label === "1")?.pos).toBe(Math.round((14 / 2.54) * 20));
  });

  it("widens the left gutter for long row numbers", () => {
    expect(rulerGutter({ rows: 1000 })).toEqual({ top: 20, left: 34 });
    expect(rulerGutter({ rows: 12 }, { size: 24 })).toEqual({ top: 24, left: 24 });
  });
});
