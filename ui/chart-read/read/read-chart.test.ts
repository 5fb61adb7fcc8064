import { describe, expect, it } from "vitest";
import {
  ChartImportError,
  readChartPicture,
  readChartSteps,
  type ChartReadDiagnostics,
  type ChartReadOptions,
  type Quad,
} from "..";
import { findPage } from "../page/page-finder";
import { classify } from "./cells-and-key";
import { greyPlane } from "../raster/plane";
import { drawSynthetic, syntheticColumnLine, syntheticRowLine, type SyntheticChart } from "../testing/synthetic";
import type { RgbaPicture } from "../types";

const chart: SyntheticChart = { cols: 12, rows: 9, cell: 20, margin: 40, thin: 110, heavyEvery: 5, heavy: 0 };
const onTable: SyntheticChart = { ...chart, table: { border: 60, grey: 50 } };

const read = (p: RgbaPicture, options: ChartReadOptions = {}) => readChartPicture(p.data, p.width, p.height, options);

function failure(run: () => unknown): { kind: string; message: string } {
  try {
    run();
  } catch (e) {
    expect(e).toBeInstanceOf(ChartImportError);
    const err = e as ChartImportError;
    expect(err.name).toBe("ChartImportError");
    return { kind: err.kind, message: err.message };
  }
  throw new Error("the read did not fail");
}

const line: Quad = [
  { x: 0, y: 0 },
  { x: 10, y: 10 },
  { x: 20, y: 20 },
  { x: 30, y: 30 },
];

describe("readChartPicture refuses", () => {
  const ok = drawSynthetic(chart);
  it.each<[string, () => unknown, string, string]>([
    [
      "a side of 12,001 pixels",
      () => readChartPicture(new Uint8Array(12_001 * 4), 12_001, 1),
      "invalid",
      "picture too large",
    ],
    [
      "a byte length that does not fit",
      () => readChartPicture(new Uint8Array(10), 2, 2),
      "invalid",
      "Image data length 10 does not equal width*height*4 (16).",
    ],
    ["a grid of 0 columns", () => read(ok, { grid: { cols: 0, rows: 5 } }), "invalid", "grid size out of range"],
    ["a grid of 1001 rows", () => read(ok, { grid: { cols: 5, rows: 1001 } }), "invalid", "grid size out of range"],
    ["a grid of 2.5 columns", () => read(ok, { grid: { cols: 2.5, rows: 5 } }), "invalid", "grid size out of range"],
    ["page corners on one line", () => read(ok, { pageQuad: line }), "noGrid", "page corners are degenerate"],
    ["grid corners on one line", () => read(ok, { gridQuad: line }), "noGrid", "grid corners are degenerate"],
    [
      "grid corners that are not numbers",
      () => read(ok, { gridQuad: [line[0], line[1], line[2], { x: Number.NaN, y: 1 }] }),
      "noGrid",
      "grid corners are degenerate",
    ],
    [
      "a blank page",
      () => read(drawSynthetic({ ...chart, thin: 255, heavy: 255 }), { source: "flat" }),
      "noGrid",
      "no grid found",
    ],
    ["a cancel", () => read(ok, { shouldCancel: () => true }), "cancelled", "cancelled"],
  ])("%s", (_name, run, kind, message) => {
    expect(failure(run)).toEqual({ kind, message });
  });
});

describe("the page finder", () => {
  it("finds a bright page on a dark table and its corners", () => {
    const p = drawSynthetic(onTable);
    const found = findPage(greyPlane(p));
    expect(found.found).toBe(true);
    const want = [
      [60, 60],
      [p.width - 60, 60],
      [p.width - 60, p.height - 60],
      [60, p.height - 60],
    ];
    found.quad.forEach((q, i) => {
      expect(Math.abs(q.x - want[i][0])).toBeLessThan(3);
      expect(Math.abs(q.y - want[i][1])).toBeLessThan(3);
    });
  });

  /** A light rectangle of the given box on a dark picture. */
  const lightBox = (w: number, h: number, box: [number, number, number, number]): RgbaPicture => {
    const data = new Uint8ClampedArray(w * h * 4);
    for (let y = 0; y < h; y++)
      for (let x = 0; x < w; x++) {
        const inside = x >= box[0] && y >= box[1] && x < box[2] && y < box[3];
        data.set(inside ? [240, 240, 240, 255] : [30, 30, 30, 255], (y * w + x) * 4);
      }
    return { width: w, height: h, data };
  };

  it.each<[string, RgbaPicture]>([
    ["over 93% of the picture", lightBox(200, 200, [2, 2, 198, 198])],
    ["touching three edges", lightBox(200, 200, [0, 0, 200, 150])],
    ["under 12% of the picture", lightBox(200, 200, [80, 80, 130, 130])],
    ["a plain photo with no page edge", { width: 64, height: 48, data: new Uint8ClampedArray(64 * 48 * 4).fill(128) }],
  ])("answers no page for a light area %s", (_name, p) => {
    expect(findPage(greyPlane(p))).toEqual({
      found: false,
      quad: [
        { x: 0, y: 0 },
        { x: p.width, y: 0 },
        { x: p.width, y: p.height },
        { x: 0, y: p.height },
      ],
    });
  });
});

describe("a read", () => {
  it('takes the whole picture as the page for a page that fills it, and for "flat" even with a page edge', () => {
    const full = read(drawSynthetic(chart));
    expect(full.pageFound).toBe(false);
    const table = drawSynthetic(onTable);
    const photo = read(table);
    expect(photo.pageFound).toBe(true);
    for (const r of [full, photo]) expect([r.grid.cols, r.grid.rows]).toEqual([12, 9]);
    const flat = read(table, { source: "flat", gridQuad: photo.grid.corners });
    expect(flat.pageFound).toBe(false);
    expect(flat.pageQuad[2]).toEqual({ x: table.width, y: table.height });
    expect([flat.grid.cols, flat.grid.rows]).toEqual([12, 9]);
  });

  it("answers the grid with its corners as the outer mesh points, a blank chart as one blank entry", () => {
    const p = drawSynthetic(onTable);
    const r = read(p);
    const { cols, rows, mesh, corners } = r.grid;
    const at = (row: number, col: number) => {
      const i = (row * (cols + 1) + col) * 2;
      return { x: mesh[i], y: mesh[i + 1] };
    };
    expect(corners).toEqual([at(0, 0), at(0, cols), at(rows, cols), at(rows, 0)]);
    expect(Math.abs(corners[2].x - syntheticColumnLine(onTable, 12))).toBeLessThan(1.5);
    expect(Math.abs(corners[2].y - syntheticRowLine(onTable, 9, 0))).toBeLessThan(1.5);
    expect(r).toMatchObject({ mode: "symbol", keyFound: false });
    expect(r.key).toEqual([
      { symbolBitmap: new Uint8Array(576).fill(255), color: null, fromKey: false, empty: true, count: 108 },
    ]);
    expect(r.cells).toEqual(new Int16Array(12 * 9));
    expect(r.confidence).toEqual(new Float32Array(12 * 9).fill(1));
    expect(read(p, { mode: "color" }).mode).toBe("color");
  });

  // One read per cancellation point: a minute leaves room for a busy machine.
  it("reports progress in order, stops at every cancellation point and fills only a passed diagnostics record", () => {
    const p = drawSynthetic(onTable);
    const progress: string[] = [];
    const diagnostics: ChartReadDiagnostics = {};
    read(p, { onProgress: (stage, f) => progress.push(`${stage} ${f}`), diagnostics });
    expect(progress).toEqual(["page 0", "grid 0", "grid 0.5", "cells 0", "cells 0.5", "key 0", "match 0", "match 1"]);
    expect(Object.keys(diagnostics).sort()).toEqual([
      "ac",
      "anchors",
      "chromatic",
      "count",
      "fitsV",
      "frame",
      "gridBoxSupport",
      "gridInPage",
      "paperish",
    ]);
    let polls = 0;
    const steps = readChartSteps(p, { shouldCancel: () => (polls++, false) });
    let yields = 0;
    while (!steps.next().done) yields++;
    // After the page finder, the page and frame warps every 64 rows, the grid-box finder, the grid stage's
    // end, every row of cut cells, the cell stage's end, the symbol groups, the key and each refinement.
    expect(yields).toBe(polls);
    expect(yields).toBeGreaterThanOrEqual(5);
    for (let stop = 1; stop <= yields; stop++) {
      let n = 0;
      expect(failure(() => read(p, { shouldCancel: () => ++n >= stop })).kind).toBe("cancelled");
      expect(n).toBe(stop);
    }
  }, 60_000);

  it("leaves the input bytes as they were, brightness and contrast included", () => {
    const p = drawSynthetic(chart);
    const copy = Uint8ClampedArray.from(p.data);
    const r = read(p, { brightness: -10, contrast: 20 });
    expect([r.grid.cols, r.grid.rows]).toEqual([12, 9]);
    expect(Buffer.from(p.data).equals(Buffer.from(copy))).toBe(true);
  });
});

describe("paper-like and chromatic cells", () => {
  // One cell each: main and second colour (OKLab x 100) and cover.
  it.each([
    { cell: "paper", main: [100, 0, 0], other: [100, 0, 0], cover: 1, paper: 1, colour: 0 },
    { cell: "symbol on paper, blurred edges", main: [80, 0, 0], other: [40, 0, 0], cover: 0.7, paper: 1, colour: 0 },
    { cell: "grey block as light as that", main: [80, 0, 0], other: [80, 0, 0], cover: 1, paper: 0, colour: 0 },
    { cell: "symbol on a grey block", main: [70, 0, 0], other: [30, 0, 0], cover: 0.7, paper: 0, colour: 0 },
    { cell: "red", main: [60, 20, 10], other: [60, 20, 10], cover: 1, paper: 0, colour: 1 },
    { cell: "red symbol on paper", main: [99, 0, 0], other: [60, 20, 10], cover: 0.8, paper: 1, colour: 1 },
  ])("$cell", ({ main, other, cover, paper, colour }) => {
    const counts = classify(Float32Array.from(main), Float32Array.from(other), Float32Array.of(cover));
    expect(counts).toEqual({ paperish: paper, chromatic: colour });
  });
});
