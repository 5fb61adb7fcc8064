import { describe, expect, it } from "vitest";
import {
  BackstitchLines,
  FractionalStitches,
  LayerStack,
  LetteringNote,
  NoStitchMask,
  readBackstitch,
  readFractional,
  readLayers,
  readNoStitch,
  letteringNoteCopy,
  storeLetteringNote,
  storeLetteringRecords,
  readLetteringRecords,
  writeBackstitch,
  writeFractional,
  writeLayers,
  writeNoStitch,
  type Pattern,
} from "../../document";
import {
  blankChart,
  drawOutlinedEllipse,
  relayInTestFont,
  TEST_FONT_ROWS,
  textLayerContent,
  withTextLayer,
} from "../testing/resize-charts";
import { resizeChart } from "./resize";
import { resampleCells } from "./resample";

const NOW = new Date("2026-03-01T12:00:00Z");

/** A chart whose cells are a gradient of keys 1..3 by column, so every old cell's place can be told. */
function striped(cols: number, rows: number): Pattern {
  const chart = blankChart(cols, rows);
  for (let r = 0; r < rows; r++) for (let c = 0; c < cols; c++) chart.cells[r * cols + c] = 1 + ((c + r) % 3);
  return chart;
}

const at = (chart: Pattern, col: number, row: number) => chart.cells[row * chart.grid.cols + col];

describe("resizeChart places the design", () => {
  it("stretches 100 × 50 to 200 × 200 by 2, 50 rows down, background around", () => {
    const chart = striped(100, 50);
    const result = resizeChart(chart, { cols: 200, rows: 200 }, { background: 5, now: NOW });
    expect(result).toMatchObject({ scale: 2, offset: { col: 0, row: 50 }, design: { cols: 200, rows: 100 } });
    expect(result.pattern.grid).toMatchObject({ cols: 200, rows: 200 });
    expect(result.pattern.meta.updatedAt).toBe(NOW.toISOString());
    const expected = new Uint16Array(200 * 200).fill(5);
    for (let r = 50; r < 150; r++)
      for (let c = 0; c < 200; c++) expected[r * 200 + c] = at(chart, c >> 1, (r - 50) >> 1);
    expect(result.pattern.cells).toEqual(expected);
  });

  it.each([
    { target: [150, 80], offset: { col: 25, row: 15 }, design: { cols: 100, rows: 50 }, scale: 1, padTooSmall: false },
    { target: [90, 80], offset: { col: 0, row: 17 }, design: { cols: 90, rows: 45 }, scale: 0.9, padTooSmall: true },
  ])("pads 100 × 50 to $target", ({ target: [cols, rows], ...expected }) => {
    const chart = striped(100, 50);
    const result = resizeChart(chart, { cols, rows }, { fit: "pad", background: 5 });
    expect(result).toMatchObject(expected);
    if (!expected.padTooSmall) {
      expect(at(result.pattern, 25, 15)).toBe(at(chart, 0, 0));
      expect(at(result.pattern, 124, 64)).toBe(at(chart, 99, 49));
      expect(at(result.pattern, 24, 15)).toBe(5);
    }
  });

  it.each([
    [2001, 10],
    [10, 2001],
    [Number.NaN, 10],
  ])("refuses a target of %s × %s", (cols, rows) => {
    expect(() => resizeChart(striped(4, 4), { cols, rows })).toThrow(RangeError);
  });

  it("names the chart limit when it refuses, and takes 2000 × 2000", () => {
    expect(() => resizeChart(striped(4, 4), { cols: 2001, rows: 4 })).toThrow("Target is larger than 2000 × 2000");
    expect(resizeChart(striped(2, 2), { cols: 2000, rows: 2000 }).pattern.cells).toHaveLength(4_000_000);
  });

  it("leaves the chart it was given as it was", () => {
    const chart = withTextLayer(striped(20, 10), textLayerContent("ROSE", 7, 1, 1));
    const marks = new NoStitchMask(20, 10);
    marks.mask[0] = 1;
    marks.marksChanged();
    writeNoStitch(chart, marks);
    const before = JSON.stringify(structuredClone(chart));
    const cells = chart.cells.slice();
    resizeChart(chart, { cols: 9, rows: 7 });
    expect(JSON.stringify(structuredClone(chart))).toBe(before);
    expect(chart.cells).toEqual(cells);
  });
});

describe("resampleCells keeps lines", () => {
  /** A 9 × 9 white chart with one 3 × 3 block at cells 3..5 changed by `paint`. */
  const block = (paint: (cells: Uint16Array) => void) => {
    const cells = new Uint16Array(81).fill(1);
    paint(cells);
    return resampleCells(cells, 9, 9, 3, 3)[4];
  };

  it.each([
    { name: "one red corner cell gives white", paint: (c: Uint16Array) => (c[3 * 9 + 3] = 2), key: 1 },
    {
      name: "a one-cell red line across the chart gives red",
      paint: (c: Uint16Array) => c.fill(2, 4 * 9, 5 * 9),
      key: 2,
    },
    {
      name: "a one-cell red line down the chart gives red",
      paint: (c: Uint16Array) => {
        for (let r = 0; r < 9; r++) c[r * 9 + 4] = 2;
      },
      key: 2,
    },
    {
      name: "a red line only two cells long gives white",
      paint: (c: Uint16Array) => c.fill(2, 4 * 9 + 3, 4 * 9 + 5),
      key: 1,
    },
  ])("in a 3:1 reduction, $name", ({ paint, key }) => {
    expect(block(paint)).toBe(key);
  });

  it("takes the centre cell's key on a tie", () => {
    // 2 × 2 blocks of two and two: the centre old cell (bottom right of the block's middle) decides.
    expect(resampleCells(Uint16Array.from([1, 2, 2, 1]), 2, 2, 1, 1)[0]).toBe(1);
    expect(resampleCells(Uint16Array.from([2, 1, 1, 2]), 2, 2, 1, 1)[0]).toBe(2);
  });

  it("keeps a protected cell that spans the block", () => {
    const cells = Uint16Array.from([3, 3, 3, 1, 1, 1, 1, 1, 1]);
    const protect = Uint8Array.from([1, 1, 1, 0, 0, 0, 0, 0, 0]);
    // The run of 3 touches both chart edges, so only the protection makes it a line.
    expect(resampleCells(cells, 3, 3, 1, 1)[0]).toBe(1);
    expect(resampleCells(cells, 3, 3, 1, 1, { protect })[0]).toBe(3);
  });

  it("keeps a halved one-cell outline in one piece", () => {
    const chart = blankChart(80, 60);
    chart.cells.fill(1);
    drawOutlinedEllipse(chart.cells, 80, { col: 6, row: 5, cols: 66, rows: 48 });
    const result = resizeChart(chart, { cols: 40, rows: 30 });
    const cells = result.pattern.cells;
    const outline = [...cells.keys()].filter((i) => cells[i] === 2);
    expect(outline.length).toBeGreaterThan(60);
    // One 8-connected piece, and a closed ring: every outline cell has two outline neighbours.
    const seen = new Set([outline[0]]);
    const queue = [outline[0]];
    const neighbours = (i: number) => {
      const out: number[] = [];
      const c = i % 40;
      const r = (i - c) / 40;
      for (let dy = -1; dy <= 1; dy++)
        for (let dx = -1; dx <= 1; dx++)
          if ((dx || dy) && cells[(r + dy) * 40 + c + dx] === 2 && c + dx >= 0 && c + dx < 40)
            out.push(i + dy * 40 + dx);
      return out;
    };
    while (queue.length > 0) for (const n of neighbours(queue.pop()!)) if (!seen.has(n) && seen.add(n)) queue.push(n);
    expect(seen.size).toBe(outline.length);
    expect(outline.every((i) => neighbours(i).length >= 2)).toBe(true);
    // The inside stays inside: no fill cell touches the white outside side to side.
    for (const i of cells.keys()) {
      if (cells[i] !== 3) continue;
      expect([cells[i - 1], cells[i + 1], cells[i - 40], cells[i + 40]]).not.toContain(1);
    }
  });
});

describe("resizeChart carries the records", () => {
  it("moves no-stitch marks with their keys under them and their names", () => {
    const chart = blankChart(10, 10, "graphghan");
    chart.cells.fill(2);
    const marks = new NoStitchMask(10, 10);
    for (let r = 0; r < 4; r++) for (let c = 0; c < 4; c++) marks.mask[r * 10 + c] = 1;
    marks.marksChanged();
    marks.names = [{ name: "Sleeve", anchor: { col: 9, row: 9 } }];
    writeNoStitch(chart, marks);
    readNoStitch(chart);
    const result = resizeChart(chart, { cols: 20, rows: 20 });
    const moved = readNoStitch(result.pattern)!;
    expect(moved.count).toBe(64);
    expect(moved.under[0]).toBe(2);
    expect(result.pattern.cells[0]).toBe(0);
    expect(result.pattern.cells[8]).toBe(2);
    expect(moved.names).toEqual([{ name: "Sleeve", anchor: { col: 19, row: 19 } }]);
  });

  it("takes part stitches and lettering fonts from the old cell each new cell maps to", () => {
    const chart = blankChart(4, 4);
    const fractional = new FractionalStitches();
    fractional.set(5, { quarters: [2, 0, 0, 0], halves: [0, 3] });
    writeFractional(chart, fractional);
    const note = new LetteringNote();
    note.set(10, "sampler", "L1", 4);
    storeLetteringNote(chart, note);
    const result = resizeChart(chart, { cols: 8, rows: 8 });
    expect(readFractional(result.pattern).indices()).toEqual([18, 19, 26, 27]);
    expect(readFractional(result.pattern).get(27)).toEqual({ quarters: [2, 0, 0, 0], halves: [0, 3] });
    const moved = letteringNoteCopy(result.pattern);
    expect(moved.indices()).toEqual([36, 37, 44, 45]);
    expect([moved.fontAt(45), moved.wroteAt(45)]).toEqual(["sampler", 4]);
  });

  it("scales and moves the placed lettering kept for editing, its cells taken cell by cell", () => {
    const chart = blankChart(4, 4);
    storeLetteringRecords(chart, [
      {
        id: "L1",
        words: "A",
        font: { id: "sampler", source: "marrowlace" },
        settings: { text: "A", sizeRows: 2 },
        align: "left",
        box: { col: 1, row: 1, cols: 2, rows: 2 },
        orientation: { flip: false, turns: 0 },
        cells: Uint32Array.from([5, 10]),
        wrote: Uint16Array.from([3, 4]),
        under: Uint16Array.from([0, 1]),
      },
    ]);
    const [record] = readLetteringRecords(resizeChart(chart, { cols: 8, rows: 12 }).pattern);
    expect(record).toMatchObject({ box: { col: 2, row: 4, cols: 4, rows: 4 }, settings: { sizeRows: 4 } });
    expect([...record.cells]).toEqual([34, 35, 42, 43, 52, 53, 60, 61]);
    expect([...record.wrote]).toEqual([3, 3, 3, 3, 4, 4, 4, 4]);
    expect([...record.under]).toEqual([0, 0, 0, 0, 1, 1, 1, 1]);
  });

  it("moves backstitch to half cells and drops lines that shrink to a point", () => {
    const chart = blankChart(10, 10);
    const lines = new BackstitchLines();
    lines.add({ x0: 0, y0: 0, x1: 20, y1: 20, key: 1 });
    lines.add({ x0: 4, y0: 4, x1: 5, y1: 4, key: 2 });
    writeBackstitch(chart, lines);
    const grown = resizeChart(chart, { cols: 20, rows: 30 });
    expect(readBackstitch(grown.pattern).lines()).toEqual([
      { x0: 0, y0: 10, x1: 40, y1: 50, key: 1 },
      { x0: 8, y0: 18, x1: 10, y1: 18, key: 2 },
    ]);
    const shrunk = resizeChart(chart, { cols: 2, rows: 2 });
    expect(readBackstitch(shrunk.pattern).lines()).toEqual([{ x0: 0, y0: 0, x1: 4, y1: 4, key: 1 }]);
  });

  it("resamples every stitch layer, the first on the background, and scales tracing photos", () => {
    const chart = blankChart(10, 10);
    const bottom = new Uint16Array(100);
    bottom.fill(2, 0, 50);
    const top = new Uint16Array(100);
    top[55] = 3;
    const stack = new LayerStack(
      10,
      10,
      [
        { id: "L1", kind: "stitch", name: "Back", visible: true, locked: false, cells: bottom },
        { id: "L2", kind: "stitch", name: "Top", visible: true, locked: false, cells: top },
        {
          id: "L3",
          kind: "reference",
          name: "Photo",
          visible: true,
          locked: false,
          reference: {
            image: { dataUrl: "data:,", width: 1, height: 1 },
            placement: { x: 1, y: 2, w: 8, h: 6 },
            opacity: 0.5,
          },
        },
      ],
      { lastNumber: 4 },
    );
    const layered = { ...chart, cells: stack.composite() };
    writeLayers(layered, stack);
    const result = resizeChart(layered, { cols: 20, rows: 40 }, { background: 1 });
    const moved = readLayers(result.pattern)!;
    expect(moved.lastNumber).toBe(4);
    const [back, upper, photo] = moved.layers;
    if (back.kind !== "stitch" || upper.kind !== "stitch" || photo.kind !== "reference") throw new Error("kinds");
    expect(back.cells[0]).toBe(1);
    expect(back.cells[10 * 20]).toBe(2);
    expect(upper.cells[0]).toBe(0);
    expect(upper.cells.filter((k) => k === 3)).toHaveLength(4);
    expect(photo.reference.placement).toEqual({ x: 2, y: 14, w: 16, h: 12 });
    expect(result.pattern.cells).toEqual(moved.composite());
  });
});

describe("resizeChart reports on lettering and yarn", () => {
  const lettered = () => withTextLayer(blankChart(60, 30), textLayerContent("ROSE", 14, 4, 8));

  it.each([
    { name: "re-stitched by its font", cols: 120, relay: true, how: "restitched", newSizeRows: 28, tooSmall: false },
    { name: "resampled without a font", cols: 120, relay: false, how: "resampled", newSizeRows: 28, tooSmall: false },
    {
      name: "below its font's readable rows",
      cols: 20,
      relay: true,
      how: "restitched",
      newSizeRows: 5,
      tooSmall: true,
    },
  ])("a lettering $name", ({ cols, relay, how, newSizeRows, tooSmall }) => {
    const result = resizeChart(
      lettered(),
      { cols, rows: cols / 2 },
      {
        ...(relay ? { relayText: relayInTestFont } : {}),
        minTextRows: () => TEST_FONT_ROWS,
      },
    );
    expect(result.text).toEqual([
      { layerId: "L2", words: "ROSE", sizeRows: 14, newSizeRows, how, tooSmall, minRows: TEST_FONT_ROWS },
    ]);
    const layer = readLayers(result.pattern)!.layers[1];
    if (layer.kind !== "text") throw new Error("kind");
    expect(layer.text.render.stamp.rows).toBe(newSizeRows);
    expect(layer.text.settings.sizeRows).toBe(newSizeRows);
  });

  it("calls lettering wider than the new chart too small", () => {
    const result = resizeChart(
      lettered(),
      { cols: 40, rows: 20 },
      {
        relayText: (_text, settings) => ({
          dx: 0,
          dy: 0,
          stamp: { cols: 41, rows: settings.sizeRows ?? 1, cells: new Uint16Array(41 * (settings.sizeRows ?? 1)) },
        }),
      },
    );
    expect(result.text[0]).toMatchObject({ how: "restitched", tooSmall: true, minRows: null });
  });

  it("counts the new chart's stitches against the old", () => {
    const chart = blankChart(10, 10);
    chart.cells.fill(2, 0, 50);
    const result = resizeChart(chart, { cols: 20, rows: 20 });
    expect(result.yarn).toMatchObject({ cells: new Map([[2, 200]]), totalCells: 200, ratio: 4 });
    expect(result.yarn.estimate?.perColor.map((row) => [row.key, row.cells])).toEqual([[2, 200]]);
    expect(resizeChart(blankChart(3, 3), { cols: 6, rows: 6 }).yarn.ratio).toBe(0);
  });

  it("warns of fine detail when a shrink loses thin lines", () => {
    const chart = blankChart(30, 30);
    chart.cells.fill(1);
    for (let r = 3; r < 27; r += 4) chart.cells.fill(2, r * 30 + 3, r * 30 + 27);
    const result = resizeChart(chart, { cols: 10, rows: 10 });
    expect(result.thinShare).toBeGreaterThan(0.1);
    expect(result.detailAtRisk).toBe(true);
    expect(resizeChart(chart, { cols: 60, rows: 60 })).toMatchObject({ thinShare: 0, detailAtRisk: false });
  });
});
