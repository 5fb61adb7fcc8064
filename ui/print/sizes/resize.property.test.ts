import fc from "fast-check";
import { describe, expect, it } from "vitest";
import {
  BackstitchLines,
  BACKSTITCH_KEY,
  FractionalStitches,
  FRACTIONAL_KEY,
  LAYERS_KEY,
  LETTERING_KEY,
  LetteringNote,
  NO_STITCH_KEY,
  NoStitchMask,
  flattenedCells,
  readBackstitch,
  readFractional,
  readLayers,
  storeLetteringNote,
  storeLetteringRecords,
  LETTERING_RECORDS_KEY,
  writeBackstitch,
  writeFractional,
  writeNoStitch,
  type Pattern,
} from "../../document";
import { blankChart, textLayerContent, withTextLayer } from "../testing/resize-charts";
import { resizeChart } from "./resize";

const side = fc.integer({ min: 1, max: 24 });

/** A random chart of two keys of 0..5 with, at random, marks, part stitches, lettering, backstitch and a text layer. */
const charts = fc
  .record({
    cols: side,
    rows: side,
    craft: fc.constantFrom("crossStitch" as const, "graphghan" as const),
    seed: fc.integer(),
    marks: fc.boolean(),
    objects: fc.boolean(),
    text: fc.boolean(),
  })
  .map(({ cols, rows, craft, seed, marks, objects, text }) => {
    let state = seed >>> 0 || 1;
    const next = (n: number) => {
      state = (Math.imul(state, 1103515245) + 12345) >>> 0;
      return (state >>> 8) % n;
    };
    let chart: Pattern = blankChart(cols, rows, craft);
    const keys = [next(6), next(6)];
    for (let i = 0; i < chart.cells.length; i++) chart.cells[i] = keys[next(2)];
    if (text) chart = withTextLayer(chart, textLayerContent("ROSE", 7, next(cols), next(rows)));
    if (marks && craft === "graphghan") {
      const mask = new NoStitchMask(cols, rows);
      for (let i = 0; i < mask.mask.length; i++) {
        if (next(4) !== 0) continue;
        mask.mask[i] = 1;
        mask.under[i] = chart.cells[i];
        chart.cells[i] = 0;
      }
      mask.marksChanged();
      mask.names = [{ name: "Piece", anchor: { col: next(cols), row: next(rows) } }];
      writeNoStitch(chart, mask);
    }
    if (objects) {
      const fractional = new FractionalStitches();
      fractional.set(next(cols * rows), { quarters: [1, 0, 2, 0], halves: [0, 0] });
      writeFractional(chart, fractional);
      const note = new LetteringNote();
      note.set(next(cols * rows), "sampler", "L1", 3);
      storeLetteringNote(chart, note);
      const at = next(cols * rows);
      storeLetteringRecords(chart, [
        {
          id: "L1",
          words: "A",
          font: { id: "sampler", source: "marrowlace" },
          settings: { text: "A", sizeRows: 1 + next(9) },
          align: "left",
          box: { col: next(cols), row: next(rows), cols: 1, rows: 1 },
          orientation: { flip: false, turns: 0 },
          cells: Uint32Array.of(at),
          wrote: Uint16Array.of(3),
          under: Uint16Array.of(chart.cells[at]),
        },
      ]);
      const lines = new BackstitchLines();
      lines.add({
        x0: next(2 * cols + 1),
        y0: next(2 * rows + 1),
        x1: next(2 * cols + 1),
        y1: next(2 * rows + 1),
        key: 4,
      });
      writeBackstitch(chart, lines);
    }
    return chart;
  });

const targets = fc.record({ cols: fc.integer({ min: 1, max: 300 }), rows: fc.integer({ min: 1, max: 300 }) });

/** Every key the chart holds anywhere its cells come from. */
function sourceKeys(chart: Pattern): Set<number> {
  const copy = structuredClone(chart);
  const keys = new Set(flattenedCells(copy));
  for (const layer of readLayers(copy)?.layers ?? []) {
    if (layer.kind === "stitch") for (const key of layer.cells) keys.add(key);
    if (layer.kind === "text") for (const key of layer.text.render.stamp.cells) keys.add(key);
  }
  if (chart.extensions[NO_STITCH_KEY]) keys.add(0);
  return keys;
}

describe("resizeChart, for any chart and target", () => {
  it("makes a chart of the target's size from the source's keys, its records on the new grid", () => {
    fc.assert(
      fc.property(charts, targets, fc.constantFrom("stretch" as const, "pad" as const), (chart, target, fit) => {
        const allowed = sourceKeys(chart);
        const { pattern } = resizeChart(chart, target, { fit, background: 1 });
        expect(pattern.grid).toMatchObject(target);
        expect(pattern.cells).toHaveLength(target.cols * target.rows);
        for (const key of new Set(pattern.cells)) expect(key === 1 || allowed.has(key)).toBe(true);
        for (const record of [
          LAYERS_KEY,
          NO_STITCH_KEY,
          FRACTIONAL_KEY,
          BACKSTITCH_KEY,
          LETTERING_KEY,
          LETTERING_RECORDS_KEY,
        ]) {
          const value = pattern.extensions[record] as { cols?: number; rows?: number } | undefined;
          if (value) expect([record, value.cols, value.rows]).toEqual([record, target.cols, target.rows]);
        }
      }),
      { numRuns: 120 },
    );
  });

  it("gives the same cells and objects when stretched to its own size", () => {
    fc.assert(
      fc.property(charts, (chart) => {
        const own = { cols: chart.grid.cols, rows: chart.grid.rows };
        const { pattern } = resizeChart(chart, own);
        expect(pattern.cells).toEqual(chart.cells);
        expect(readFractional(pattern).entries()).toEqual(readFractional(chart).entries());
        expect(readBackstitch(pattern).lines()).toEqual(readBackstitch(chart).lines());
      }),
      { numRuns: 120 },
    );
  });
});
