import { describe, expect, it } from "vitest";
import { createPattern } from "../../../document";
import { loadTestPrintFonts } from "../../testing/print-font-files";
import { defaultPrintSettings } from "../../settings/print-settings";
import {
  chartCellSize,
  chartStartCorner,
  effectiveChartStyle,
  paginateChart,
  paginateFilledChart,
  splitIntoBands,
  symbolsLegible,
  tileHoldsStartCell,
  type PaginationRequest,
} from "./pagination";
import { layoutChartPageFrame } from "./chart-frame";

const request = (over: Partial<PaginationRequest> = {}): PaginationRequest => ({
  cols: 120,
  rows: 80,
  cellAspect: 1,
  areaWidth: 540,
  areaHeight: 700,
  sizing: "cell",
  cellMm: 3.6,
  colsPerPage: 40,
  overlap: 0,
  rowsBottomUp: false,
  colsRightToLeft: false,
  ...over,
});
const spans = (bands: { start: number; count: number }[]) => bands.map((b) => `${b.start}-${b.start + b.count - 1}`);

describe("bands", () => {
  it.each([
    [100, 50, 2, false, ["0-49", "48-97", "96-99"], [0, 2, 2], [0, 0, 0]],
    [100, 50, 2, true, ["50-99", "2-51", "0-3"], [0, 0, 0], [0, 2, 2]],
    [10, 20, 0, false, ["0-9"], [0], [0]],
    // an overlap at or above the capacity still advances one cell a page
    [5, 3, 9, false, ["0-2", "1-3", "2-4"], [0, 2, 2], [0, 0, 0]],
    [3, 1, 4, false, ["0-0", "1-1", "2-2"], [0, 0, 0], [0, 0, 0]],
  ])("%i cells, capacity %i, overlap %i, reversed %s", (total, cap, overlap, reversed, expected, low, high) => {
    const bands = splitIntoBands(total, cap, overlap, reversed);
    expect(spans(bands)).toEqual(expected);
    expect(bands.map((b) => b.bandLow)).toEqual(low);
    expect(bands.map((b) => b.bandHigh)).toEqual(high);
  });

  it("gives no bands for an empty axis", () => {
    expect(splitIntoBands(0, 10, 0, false)).toEqual([]);
    expect(splitIntoBands(Number.NaN, 10, 0, false)).toEqual([]);
  });
});

describe("ordinary pagination", () => {
  it("puts a chart that fits on one tile with no bands", () => {
    const p = paginateChart(request({ cols: 20, rows: 20, overlap: 3 }));
    expect(p.tiles).toEqual([
      {
        index: 0,
        pageRow: 0,
        pageCol: 0,
        col: 0,
        row: 0,
        cols: 20,
        rows: 20,
        bandLeft: 0,
        bandRight: 0,
        bandTop: 0,
        bandBottom: 0,
      },
    ]);
  });

  it("never places more columns than asked per page, even with room for more rows", () => {
    const p = paginateChart(request({ sizing: "perPage", colsPerPage: 40, cols: 100, rows: 30 }));
    expect(p.capCols).toBe(40);
    expect(Math.max(...p.tiles.map((t) => t.cols))).toBe(40);
    expect(p.cellWidth).toBeCloseTo(540 / 40);
  });

  it("caps a cell wider than the area at the area, so each page holds one column", () => {
    expect(chartCellSize(request({ cellMm: 500 })).cellWidth).toBe(540);
    expect(chartCellSize(request({ cellMm: 500, areaHeight: 100, cellAspect: 2 }))).toEqual({
      cellWidth: 200,
      cellHeight: 100,
    });
    expect(paginateChart(request({ cellMm: 500, cols: 3, rows: 1 })).tiles.map((t) => t.cols)).toEqual([1, 1, 1]);
  });

  it("fits the whole chart, widened by half a cell for an offset", () => {
    expect(
      chartCellSize(request({ sizing: "fitPage", cols: 53.5 - 0.5, rows: 10, offset: "rows" })).cellWidth,
    ).toBeCloseTo(540 / 53.5);
    expect(chartCellSize(request({ sizing: "cell", cellMm: 0 })).cellWidth).toBe(0.01);
  });

  it("does not rebalance the last band and orders tiles row by row, starting at the numbered corner", () => {
    // 100 × 60 at 5.4 pt: 100 columns per page would fit, so ask for 50 by the area
    const p = paginateChart(
      request({
        cols: 100,
        rows: 60,
        areaWidth: 270,
        areaHeight: 270,
        cellMm: 5.4 / (72 / 25.4),
        overlap: 2,
        rowsBottomUp: true,
        colsRightToLeft: true,
      }),
    );
    expect([p.capCols, p.capRows, p.pagesAcross, p.pagesDown]).toEqual([50, 50, 3, 2]);
    expect(p.tiles.map((t) => `${t.row}/${t.col}×${t.cols}`)).toEqual([
      "10/50×50",
      "10/2×50",
      "10/0×4",
      "0/50×50",
      "0/2×50",
      "0/0×4",
    ]);
    expect(p.tiles[0]).toMatchObject({ bandRight: 0, bandLeft: 0, bandTop: 0, bandBottom: 0 });
    expect(p.tiles[4]).toMatchObject({ bandRight: 2, bandBottom: 2 });
    expect([p.overlapCols, p.overlapRows]).toEqual([2, 2]);
  });
});

describe("filled chart pages", () => {
  it("fills two pages across with 8.71 pt cells: 62 and 58 columns", () => {
    const p = paginateFilledChart(request());
    expect(p.cellWidth).toBeCloseTo(540 / 62, 9);
    expect([p.pagesAcross, p.pagesDown]).toEqual([2, 1]);
    expect(p.tiles.map((t) => [t.col, t.cols, t.rows])).toEqual([
      [0, 62, 80],
      [62, 58, 80],
    ]);
  });

  it("keeps the overlap within the page and repeats it on the second page", () => {
    const p = paginateFilledChart(request({ overlap: 4 }));
    expect(p.overlapCols).toBe(4);
    expect(p.tiles[1]).toMatchObject({ bandLeft: 4 });
    expect(p.tiles[1].col + p.tiles[1].cols).toBe(120);
  });
});

describe("legibility", () => {
  it.each([
    ["blocksSymbols", 4.4, "blocks", false],
    ["blocksSymbols", 4.5, "blocksSymbols", true],
    ["symbols", 3, "blocks", false],
    ["blocks", 20, "blocks", true],
  ] as const)("%s at %f pt prints as %s", (mode, cell, printed, legible) => {
    const p = { cellWidth: cell, cellHeight: cell };
    expect(effectiveChartStyle(mode, p)).toBe(printed);
    expect(symbolsLegible(p)).toBe(legible);
  });
});

describe("start corner", () => {
  it.each([
    ["crossStitch", "bottomLeft", "bottomUp", null],
    ["knitStranded", "bottomLeft", "topDown", "topRight"],
    ["knitIntarsia", "topLeft", "bottomUp", "bottomRight"],
    ["graphghan", "topLeft", "bottomUp", "topLeft"],
  ] as const)("%s with %s and %s starts at %s", (craft, startCorner, rowNumbering, corner) => {
    const pattern = createPattern({ craft, cols: 10, rows: 10 });
    expect(chartStartCorner({ ...pattern, instructions: { ...pattern.instructions, startCorner, rowNumbering } })).toBe(
      corner,
    );
  });

  it("finds the corner cell only in the tile that holds it", () => {
    const pattern = createPattern({ craft: "graphghan", cols: 100, rows: 60 });
    const tile = {
      index: 0,
      pageRow: 0,
      pageCol: 0,
      col: 50,
      row: 10,
      cols: 50,
      rows: 50,
      bandLeft: 0,
      bandRight: 0,
      bandTop: 0,
      bandBottom: 0,
    };
    expect(tileHoldsStartCell(pattern, tile, "bottomRight")).toBe(true);
    expect(tileHoldsStartCell(pattern, tile, "topRight")).toBe(false);
    expect(tileHoldsStartCell(pattern, tile, "bottomLeft")).toBe(false);
  });
});

describe("chart page frame", () => {
  const fonts = loadTestPrintFonts();
  const content = { x: 36, y: 62, w: 540, h: 672 };
  const frame = (
    over: Record<string, unknown> = {},
    withRefs = false,
    craft: "graphghan" | "crossStitch" = "graphghan",
  ) =>
    layoutChartPageFrame(
      {
        pattern: createPattern({ craft, cols: 120, rows: 80 }),
        settings: { ...defaultPrintSettings("en-US"), fillChartPages: false, ...over },
        fonts,
        content,
        pageWidth: 612,
        pageHeight: 792,
        keyEntries: 9,
      },
      withRefs,
    );

  it("leaves the grid what the heading, gutters, key strip and references do not take", () => {
    const f = frame({ keyOnChartPages: true, pageMap: true, overlap: 2 }, true);
    const digits = fonts.mono.measure("000", 6);
    expect(f.rowGutter).toBeCloseTo(digits + 6);
    expect(f.startMark).toBe("bottom");
    expect(f.bandHeight).toBe(63);
    expect(f.keyItemsPerRow).toBe(5);
    expect(f.keyStripHeight).toBe(10 + 2 * 13);
    expect(f.area).toEqual({
      x: 36 + f.rowGutter,
      y: 62 + 63 + 11,
      w: 540 - 2 * f.rowGutter,
      h: 672 - 63 - 22 - 36 - 13 - 20,
    });
  });

  it("uses the whole page with a narrow margin for filled pages", () => {
    const f = frame({ fillChartPages: true }, false, "crossStitch");
    expect(f.colGutter).toBe(19);
    expect(f.area.x).toBeCloseTo(18 + f.rowGutter);
    expect(f.area.y).toBe(18 + 16 + 19);
    expect(f.area.w).toBeCloseTo(612 - 36 - 2 * f.rowGutter);
    expect(f.area.h).toBe(792 - 36 - 16 - 19 - 22);
  });

  it("never makes the grid area smaller than 10 points", () => {
    const f = layoutChartPageFrame(
      {
        pattern: createPattern({ craft: "graphghan", cols: 5, rows: 5 }),
        settings: { ...defaultPrintSettings(), fillChartPages: false },
        fonts,
        content: { x: 0, y: 0, w: 12, h: 30 },
        pageWidth: 612,
        pageHeight: 792,
        keyEntries: 0,
      },
      true,
    );
    expect([f.area.w, f.area.h]).toEqual([10, 10]);
  });
});
