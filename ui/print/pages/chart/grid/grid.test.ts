import { describe, expect, it } from "vitest";
import { BackstitchLines, FractionalStitches, type Pattern } from "../../../../document";
import { chart, entry } from "../../../../document/testing/fixtures";
import type { ChartPrintDocument } from "../../document";
import type { ChartTile } from "../pagination";
import { chartPrintDocumentWith, type ChartDocumentOptions } from "../../../testing/chart-print-document";
import { loadTestPrintFonts } from "../../../testing/print-font-files";
import { drawnTexts, recordingTarget, type RecordedOp } from "../../../testing/recording-target";
import { drawChartTile } from "./draw-tile";
import { clipSegment, numberStep } from "./geometry";

const fonts = loadTestPrintFonts();
const GREY = { r: 158, g: 158, b: 158 };
const MAJOR = { r: 34, g: 34, b: 34 };
const MINOR = { r: 160, g: 160, b: 160 };

/** Draws the first tile (or the chosen one) of the chart with square cells. */
function draw(
  chartPattern: Pattern,
  options: ChartDocumentOptions = {},
  tile?: (doc: ChartPrintDocument) => ChartTile,
) {
  const pattern = { ...chartPattern, grid: { ...chartPattern.grid, cellAspect: 1 } };
  const doc = chartPrintDocumentWith(fonts, pattern, options);
  const target = recordingTarget();
  const geometry = drawChartTile(
    target,
    doc,
    tile ? tile(doc) : doc.pagination.tiles[0],
    options.mode ?? doc.chartMode,
  );
  return { doc, ops: target.ops, geometry };
}
const only = (ops: readonly RecordedOp[], op: RecordedOp["op"]) => ops.filter((o) => o.op === op);
const linesIn = (ops: readonly RecordedOp[], rgb: object) =>
  only(ops, "line").filter((o) => JSON.stringify(o.args[4]) === JSON.stringify(rgb));
const colourFills = (ops: readonly RecordedOp[]) => only(ops, "fillRect").filter((o) => o.args[5] === undefined);

const small = () => ({
  ...chart({ cols: 6, rows: 4, colors: 2, craft: "graphghan", cells: "112200 112200 000000 221100" }),
  palette: [entry(1, { symbolId: "circle-filled" }), entry(2)],
});

describe("chart grid layers", () => {
  it.each([
    [4, 0],
    [4.4, 0],
    [4.5, 6],
  ])("blocks and symbols at %f pt: colours always, %i markers", (cellPt, markers) => {
    const { ops } = draw(small(), { mode: "blocksSymbols", cellPt });
    expect(only(ops, "symbol").length + drawnTexts(ops).filter((t) => t.font === "monoBold").length).toBe(markers * 2);
    // runs of equal keys merge: two runs in rows 1, 2 and 4
    expect(colourFills(ops).filter((o) => o.args[2] === 4.5 * 2 || o.args[2] === cellPt * 2)).toHaveLength(6);
  });

  it("fills nothing in symbols mode; symbols are black unless the entry sets a print colour, part stitches show their diagonal only", () => {
    const pattern = {
      ...small(),
      palette: [
        entry(1, { symbolId: "circle-filled" }),
        entry(2, { symbolId: "circle-filled", printSymbolColor: { r: 200, g: 0, b: 0 } }),
      ],
    };
    const fractional = new FractionalStitches();
    fractional.set(4, { quarters: [0, 0, 0, 0], halves: [1, 0] });
    const { ops } = draw(pattern, { mode: "symbols", cellPt: 12, objects: { fractional } });
    expect(colourFills(ops)).toEqual([]);
    expect(only(ops, "polygon")).toEqual([]);
    expect(new Set(only(ops, "symbol").map((o) => JSON.stringify(o.args[4])))).toEqual(
      new Set([`{"r":0,"g":0,"b":0}`, `{"r":200,"g":0,"b":0}`]),
    );
    const diagonal = only(ops, "line").filter((o) => o.args[5] === 0.4);
    expect(diagonal).toHaveLength(1);
    expect(diagonal[0].args[4]).toEqual({ r: 0, g: 0, b: 0 });
  });

  it("fills a key missing from the key grey and prints ?", () => {
    const pattern = chart({ cols: 2, rows: 1, colors: 1, craft: "c2c", cells: "17" });
    const doc = chartPrintDocumentWith(fonts, pattern, { cellPt: 20 });
    const target = recordingTarget();
    drawChartTile(
      target,
      { ...doc, legend: { ...doc.legend, rows: doc.legend.rows.filter((r) => r.key === 1) } },
      doc.pagination.tiles[0],
    );
    expect(colourFills(target.ops).some((o) => JSON.stringify(o.args[4]) === JSON.stringify(GREY))).toBe(true);
    expect(drawnTexts(target.ops).some((t) => t.text === "?")).toBe(true);
  });

  it("shows neither colours nor symbols in symbols mode under 4.5 pt: only grid, border and numbers", () => {
    const { ops } = draw(small(), { mode: "symbols", cellPt: 4 });
    expect(colourFills(ops)).toEqual([]);
    expect(only(ops, "symbol")).toEqual([]);
    expect(only(ops, "strokeRect")).toHaveLength(1);
    expect(drawnTexts(ops).length).toBeGreaterThan(0);
  });

  it("ignores a no-stitch mask of the wrong length entirely, and outlines a proper one", () => {
    const wrong = draw(small(), { cellPt: 12, noStitch: { mask: new Uint8Array(5).fill(1), style: "shaded" } });
    expect(
      only(wrong.ops, "fillRect").filter(
        (o) => JSON.stringify(o.args[4]) === JSON.stringify({ r: 228, g: 228, b: 228 }),
      ),
    ).toEqual([]);
    const mask = new Uint8Array(24);
    mask.set([1, 1], 14); // row 2, columns 2 and 3
    const right = draw(small(), { cellPt: 12, noStitch: { mask, style: "shaded" } });
    const bars = only(right.ops, "fillRect").filter(
      (o) => JSON.stringify(o.args[4]) === JSON.stringify({ r: 0, g: 0, b: 0 }),
    );
    // one merged bar above, one below, one at each side
    expect(bars).toHaveLength(4);
    const t = Math.max(0.9, 12 * 0.14);
    const cell = right.geometry.cw;
    expect(bars.map((o) => Math.max(o.args[2] as number, o.args[3] as number))).toEqual([
      2 * cell + t,
      2 * cell + t,
      cell + t,
      cell + t,
    ]);
  });

  it("cuts a backstitch line crossing the tile edge at the edge", () => {
    const pattern = chart({ cols: 40, rows: 4, colors: 1, craft: "crossStitch" });
    const backstitch = new BackstitchLines();
    backstitch.add({ x0: 2, y0: 2, x1: 78, y1: 2, key: 1 });
    backstitch.add({ x0: 70, y0: 0, x1: 78, y1: 8, key: 1 });
    const { doc, ops } = draw(pattern, { cellPt: 20, objects: { backstitch } });
    const tile = doc.pagination.tiles[0];
    const { x0 } = drawChartTile(recordingTarget(), doc, tile);
    const stitched = only(ops, "line").filter((o) => o.args[5] === 20 * 0.14);
    expect(stitched).toHaveLength(1);
    expect(stitched[0].args[2]).toBeCloseTo(x0 + tile.cols * 20);
  });
});

describe("grid lines and numbers", () => {
  it("puts major row lines of a bottom-up 25-row chart before storage rows 5 and 15, and labels row 1", () => {
    const pattern = chart({ cols: 3, rows: 25, colors: 1, craft: "graphghan" });
    // 3 pt cells number every 5th row
    const { ops, geometry } = draw(pattern, { cellPt: 3 });
    const majors = linesIn(ops, MAJOR).filter((o) => o.args[1] === o.args[3]);
    expect(majors.map((o) => Math.round(((o.args[1] as number) - geometry.y0) / geometry.ch))).toEqual([5, 15]);
    const rowNumbers = drawnTexts(ops).filter((t) => t.x + fonts.mono.measure(t.text, 6) <= geometry.x0 - 3 + 1e-9);
    expect(rowNumbers.map((t) => t.text)).toEqual(["25", "20", "15", "10", "5", "1"]);
  });

  it("draws no minor lines in 1.2 pt cells; major lines and the border remain", () => {
    const pattern = chart({ cols: 30, rows: 30, colors: 1, craft: "graphghan" });
    const { ops } = draw(pattern, { cellPt: 1.2 });
    expect(linesIn(ops, MINOR)).toEqual([]);
    expect(linesIn(ops, MAJOR)).toHaveLength(4);
    expect(only(ops, "strokeRect")).toHaveLength(1);
  });

  it("nudges minor lines by the buyer mark's bits, but not across a half-cell offset", () => {
    const bits = Array.from({ length: 41 }, (_, i) => i % 2);
    const plain = chart({ cols: 6, rows: 3, colors: 1, craft: "graphghan" });
    const { ops, geometry } = draw(plain, { cellPt: 12, gridBits: bits });
    const vertical = linesIn(ops, MINOR).filter((o) => o.args[0] === o.args[2]);
    const n = Math.min(0.2, 12 * 0.03);
    expect(vertical.map((o) => +((o.args[0] as number) - geometry.x0).toFixed(6))).toEqual(
      [1, 2, 3, 4, 5].map((k) => +(k * 12 + (k % 2 ? n : -n)).toFixed(6)),
    );

    const offset: Pattern = { ...plain, grid: { ...plain.grid, offset: "rows" } };
    const shifted = draw(offset, { cellPt: 12, gridBits: bits });
    const steps = linesIn(shifted.ops, MINOR).filter((o) => o.args[0] === o.args[2]);
    // one segment per row, odd rows half a cell to the right, none nudged
    expect(steps).toHaveLength(5 * 3);
    expect(steps.slice(0, 3).map((o) => (o.args[0] as number) - shifted.geometry.x0)).toEqual([12, 18, 12]);
  });
});

describe("filled-page form", () => {
  it("lightens the minor grid over colours, numbers every 10th only at the top and left, and caps backstitch at 4", () => {
    const pattern = {
      ...chart({ cols: 24, rows: 12, colors: 1, craft: "crossStitch" }),
      grid: { cols: 24, rows: 12, cellAspect: 1 },
    };
    pattern.cells.fill(1);
    const backstitch = new BackstitchLines();
    backstitch.add({ x0: 0, y0: 2, x1: 40, y1: 2, key: 1 });
    const doc = chartPrintDocumentWith(fonts, pattern, { cellPt: 40, objects: { backstitch } });
    const target = recordingTarget();
    const { x0, y0 } = drawChartTile(target, doc, doc.pagination.tiles[0], "blocks", true);
    const minor = linesIn(target.ops, { r: 238, g: 238, b: 238 });
    expect(minor.length).toBeGreaterThan(0);
    expect(minor.every((o) => o.args[5] === 0.6)).toBe(true);
    expect(only(target.ops, "line").filter((o) => o.args[5] === 4)).toHaveLength(1);
    const numbers = drawnTexts(target.ops);
    expect(numbers.map((t) => t.text)).toEqual(["10", "10"]);
    expect(numbers.every((t) => t.x < x0 || t.y < y0)).toBe(true);
  });
});

describe("helpers", () => {
  it.each([
    [
      [-5, 5, 15, 5],
      [0, 5, 10, 5],
    ],
    [
      [2, 2, 8, 8],
      [2, 2, 8, 8],
    ],
    [
      [0, -5, 0, 15],
      [0, 0, 0, 10],
    ],
    [[-5, -5, -1, 20], null],
    [[12, 0, 12, 10], null],
  ])("clips %j to the 10 × 10 box as %j", (segment, expected) => {
    const [x0, y0, x1, y1] = segment;
    expect(clipSegment(x0, y0, x1, y1, 0, 0, 10, 10)).toEqual(expected);
  });

  it.each([
    [10, 9.6, 1],
    [3, 9.6, 5],
    [0.5, 9.6, 20],
    [0.001, 9.6, 1000],
  ])("numbers cells of %f pt at least %f apart every %i", (cell, spacing, step) => {
    expect(numberStep(cell, spacing)).toBe(step);
  });
});
