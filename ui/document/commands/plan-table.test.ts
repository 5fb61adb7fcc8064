import { describe, expect, it } from "vitest";
import { ChartDocument } from "../chart-document/document";
import type { DocumentChange, DocumentEdit } from "../edits/types";
import { CellsEdit } from "../edits/cells-edit";
import { addLayer } from "../layer-commands/add";
import { LayerEdit } from "../features/layers/edits";
import { readLayers } from "../features/layers/record";
import { markNoStitch } from "../features/no-stitch/commands";
import { writePatternJson } from "../format/write";
import { cellsText, chart } from "../testing/fixtures";
import { cellPlanCommand, enhanceCommand, type CellChange, type CellPlanTable } from "./cell-commands";

const tableOf = (changes: readonly CellChange[]): CellPlanTable => ({
  indices: Uint32Array.from(changes, (c) => c.index),
  before: Uint16Array.from(changes, (c) => c.from),
  after: Uint16Array.from(changes, (c) => c.to),
});

/** The cell columns of an edit, looking through the layer wrapper. */
function cellColumns(edit: DocumentEdit): unknown {
  const inner = edit instanceof LayerEdit ? edit.inner : edit;
  if (!(inner instanceof CellsEdit)) return inner.constructor.name;
  return { indices: Array.from(inner.indices), before: inner.before, after: inner.after, dirty: inner.dirty };
}

/** A document that notes what its listeners are told, as the recovery journal and the cell counts hear it. */
function watched(setup: (doc: ChartDocument) => void) {
  const doc = new ChartDocument(chart({ cols: 4, rows: 3, colors: 3, cells: "1203 0000 3330" }));
  setup(doc);
  const heard: unknown[] = [];
  doc.subscribe((changes: readonly DocumentChange[]) => heard.push(changes));
  doc.onEdit((edit, direction) => heard.push([direction, cellColumns(edit)]));
  const state = () => ({
    saved: writePatternJson(doc.pattern),
    history: doc.history.entries.map((e) => e.label),
    position: doc.history.position,
    dirty: doc.dirty,
  });
  return { doc, heard, state };
}

const plain = (): void => undefined;
const withMark = (doc: ChartDocument): void => void doc.execute(markNoStitch([5]));
/** A layer above the first (active), with a key in cell 2 that covers the empty cell of the layer below. */
const withLayers = (doc: ChartDocument): void => {
  doc.execute(addLayer({ backgroundName: "Background" }));
  doc.execute(enhanceCommand([{ index: 2, from: 0, to: 1 }]));
};

describe("a plan given as columns", () => {
  it.each<[string, (doc: ChartDocument) => void, CellChange[], string]>([
    [
      "in cell order",
      plain,
      [
        { index: 0, from: 1, to: 2 },
        { index: 3, from: 3, to: 1 },
        { index: 11, from: 0, to: 3 },
      ],
      "2201 0000 3333",
    ],
    [
      "out of order, erasing a cell",
      plain,
      [
        { index: 9, from: 3, to: 0 },
        { index: 1, from: 2, to: 3 },
        { index: 4, from: 0, to: 1 },
      ],
      "1303 1000 3030",
    ],
    [
      "over a no-stitch mark",
      withMark,
      [
        { index: 5, from: 0, to: 2 },
        { index: 6, from: 0, to: 2 },
      ],
      "1203 0020 3330",
    ],
    [
      "on the top layer, over a cell of the layer below",
      withLayers,
      [
        { index: 2, from: 1, to: 3 },
        { index: 7, from: 0, to: 2 },
      ],
      "1233 0002 3330",
    ],
    [
      "on the layer below, one cell covered by the layer above",
      (doc) => {
        withLayers(doc);
        doc.setActiveLayer(readLayers(doc.pattern)!.layers[0].id);
      },
      [
        { index: 2, from: 0, to: 3 },
        { index: 0, from: 1, to: 3 },
      ],
      "3213 0000 3330",
    ],
    ["with no changes", plain, [], "1203 0000 3330"],
  ])(
    "%s: the same chart, history, save and notices as the list, through undo and redo, copied or handed over",
    (_name, setup, changes, cellsAfter) => {
      const ways = [
        () => enhanceCommand(changes, "Tidy"),
        () => enhanceCommand(tableOf(changes), "Tidy"),
        () => enhanceCommand(tableOf(changes), "Tidy", { handOver: true }),
      ].map((command) => ({ command, ...watched(setup) }));
      const [list, ...columns] = ways;
      const cellsBefore = cellsText(list.doc.pattern);
      const steps: [(way: (typeof ways)[number]) => unknown, string][] = [
        [(way) => way.doc.execute(way.command()), cellsAfter],
        [(way) => way.doc.undo(), cellsBefore],
        [(way) => way.doc.redo(), cellsAfter],
      ];
      for (const [step, cells] of steps) {
        const done = step(list);
        expect(cellsText(list.doc.pattern)).toBe(cells);
        for (const way of columns) {
          expect(step(way)).toBe(done);
          expect(way.state()).toEqual(list.state());
          expect(way.heard).toEqual(list.heard);
        }
      }
      expect(list.heard.length > 0).toBe(changes.length > 0);
    },
  );

  it.each<[string, CellPlanTable, string]>([
    [
      "two changes of one cell",
      { indices: Uint32Array.of(2, 0, 2), before: Uint16Array.of(0, 1, 0), after: Uint16Array.of(1, 2, 2) },
      "Two changes for cell 2.",
    ],
    [
      "columns of different lengths",
      { indices: Uint32Array.of(0, 1), before: Uint16Array.of(1), after: Uint16Array.of(2, 3) },
      "A plan's columns differ in length (2 cells, 1 keys before, 2 after).",
    ],
  ])("refuses %s when made", (_name, table, message) => {
    expect(() => cellPlanCommand(table, { type: "plan", label: "Plan" })).toThrow(message);
  });

  it.each<[string, CellChange[], string]>([
    [
      "a stale cell",
      [
        { index: 3, from: 3, to: 1 },
        { index: 1, from: 1, to: 2 },
      ],
      "The chart changed since Enhance looked at it (cell 1).",
    ],
    ["a cell past the chart", [{ index: 12, from: 0, to: 1 }], "Change targets cell 12, outside a 12-cell chart."],
    [
      "an unknown key",
      [
        { index: 0, from: 1, to: 7 },
        { index: 4, from: 0, to: 2 },
      ],
      "Palette key 7 is not in this pattern's palette.",
    ],
    [
      "a stale cell after two good ones",
      [
        { index: 0, from: 1, to: 2 },
        { index: 3, from: 3, to: 1 },
        { index: 9, from: 0, to: 1 },
      ],
      "The chart changed since Enhance looked at it (cell 9).",
    ],
    [
      "a cell past the chart after a good one",
      [
        { index: 0, from: 1, to: 2 },
        { index: 12, from: 0, to: 1 },
      ],
      "Change targets cell 12, outside a 12-cell chart.",
    ],
    [
      "two unknown keys, the first met named",
      [
        { index: 4, from: 0, to: 9 },
        { index: 0, from: 1, to: 8 },
      ],
      "Palette key 8 is not in this pattern's palette.",
    ],
  ])("refuses %s when applied, as the list does, and leaves the chart as it was", (_name, changes, message) => {
    for (const plan of [changes, tableOf(changes)]) {
      const { doc, state } = watched(plain);
      const before = state();
      expect(() => doc.execute(enhanceCommand(plan))).toThrow(message);
      expect(state()).toEqual(before);
    }
  });

  it("copies its columns when made, unless handed over", () => {
    const shown = [false, true].map((handOver) => {
      const table = tableOf([{ index: 0, from: 1, to: 2 }]);
      const command = enhanceCommand(table, "Tidy", { handOver });
      table.after[0] = 3;
      const { doc } = watched(plain);
      doc.execute(command);
      return doc.pattern.cells[0];
    });
    expect(shown).toEqual([2, 3]);
  });
});
