import { describe, expect, it } from "vitest";
import fc from "fast-check";
import { ChartDocument } from "../chart-document/document";
import { setCells } from "../commands/cell-commands";
import { replacePatternCommand } from "../commands/replace-pattern";
import { chart, key, textRecord } from "../testing/fixtures";
import { invertIndexMap, type GridMaps } from "./grid-maps";
import { BACKSTITCH_KEY, FRACTIONAL_KEY, LAYERS_KEY, NO_STITCH_KEY, UNKNOWN_TOP_LEVEL_KEY } from "./keys";
import { addLayer, addTextLayer } from "../layer-commands/add";
import { decodeStack, storedFields } from "./layers/codec";
import { readLayers, stackOfView } from "./layers/record";
import { listLayers } from "./layers/queries";
import { LayerStack } from "./layers/stack";
import type { Layer } from "./layers/types";
import { markNoStitch } from "./no-stitch/commands";
import { BackstitchLines, decodeBackstitch, encodeBackstitch } from "./objects/backstitch";
import { hasObjects } from "./objects/commands";
import { decodeFractional, encodeFractional, FractionalStitches } from "./objects/fractional";
import { restructureBackstitch, restructureFractional } from "./objects/restructure";
import { featureSnapshot, isFeatureSnapshotEmpty, restoreFeatures } from "./snapshot";

/** The maps of inserting `count` rows at `at` and `colsAt` columns at column 0. */
function insertMaps(
  cols: number,
  rows: number,
  options: { rowsAt?: number; rowCount?: number; colCount?: number },
): GridMaps {
  const rowCount = options.rowCount ?? 0;
  const colCount = options.colCount ?? 0;
  const at = options.rowsAt ?? 0;
  const rowMap = Int32Array.from({ length: rows + rowCount }, (_, i) =>
    i < at ? i : i < at + rowCount ? -1 : i - rowCount,
  );
  const colMap = Int32Array.from({ length: cols + colCount }, (_, i) => (i < colCount ? -1 : i - colCount));
  return {
    oldCols: cols,
    oldRows: rows,
    newCols: cols + colCount,
    newRows: rows + rowCount,
    rowMap,
    colMap,
    invRow: invertIndexMap(rowMap, rows),
    invCol: invertIndexMap(colMap, cols),
  };
}

const stored = (value: unknown) => JSON.parse(JSON.stringify(value));

describe("records that cannot be read", () => {
  it.each([
    [
      NO_STITCH_KEY,
      { version: 2, cols: 4, rows: 3, mask: { e: "rle1", d: [1, 12] }, under: { e: "rle1", d: [0, 12] } },
    ],
    [FRACTIONAL_KEY, { version: 2, cols: 4, rows: 3, cells: [0, 1, 0, 0, 0, 0, 0] }],
    [BACKSTITCH_KEY, { version: 2, unit: 2, cols: 4, rows: 3, lines: [0, 0, 2, 2, 1] }],
  ])("%s of version 2 opens as absent and is saved back unchanged", (recordKey, value) => {
    const pattern = chart();
    pattern.extensions[recordKey] = stored(value);
    const doc = new ChartDocument(pattern);
    doc.execute(setCells([0], key(2)));
    expect([hasObjects(doc.pattern), listLayers(doc.pattern).length, doc.pattern.cells[0]]).toEqual([false, 1, 2]);
    expect(JSON.parse(JSON.stringify(doc.pattern)).extensions[recordKey]).toEqual(value);
  });

  it("a part-stitch record sized for 20 × 20 on a 20 × 21 grid reads as absent; a restructure removes it and its snapshot brings it back", () => {
    const pattern = chart({ cols: 20, rows: 21 });
    const value = { version: 1, cols: 20, rows: 20, cells: [0, 1, 0, 0, 0, 0, 0] };
    pattern.extensions[FRACTIONAL_KEY] = value;
    expect(hasObjects(pattern)).toBe(false);
    const snapshot = featureSnapshot(pattern);
    expect(isFeatureSnapshotEmpty(snapshot)).toBe(false);
    const moved = restructureFractional(
      pattern.extensions[FRACTIONAL_KEY],
      insertMaps(20, 21, { rowsAt: 5, rowCount: 1 }),
    );
    expect(moved).toBeUndefined();
    delete pattern.extensions[FRACTIONAL_KEY];
    restoreFeatures(pattern, snapshot);
    expect(pattern.extensions[FRACTIONAL_KEY]).toBe(value);
    expect(isFeatureSnapshotEmpty(featureSnapshot(chart()))).toBe(true);
  });

  it("moves part stitches and backstitch with their cells; a line on the right edge stays on it", () => {
    const fractional = new FractionalStitches();
    fractional.set(5, { quarters: [1, 0, 0, 0], halves: [0, 0] });
    const lines = new BackstitchLines();
    lines.add({ x0: 8, y0: 0, x1: 8, y1: 6, key: 1 });
    const maps = insertMaps(4, 3, { rowsAt: 1, rowCount: 2, colCount: 1 });
    expect(restructureFractional(encodeFractional(fractional, 4, 3), maps)).toEqual({
      version: 1,
      cols: 5,
      rows: 5,
      cells: [17, 1, 0, 0, 0, 0, 0],
    });
    expect(restructureBackstitch(encodeBackstitch(lines, 4, 3), maps)).toEqual({
      version: 1,
      unit: 2,
      cols: 5,
      rows: 5,
      lines: [10, 0, 10, 10, 1],
    });
  });
});

describe("copies of an open chart", () => {
  it("hold plain stored records, not live views, and open afresh", () => {
    const doc = new ChartDocument(chart({ cells: "1230 0000 0000" }));
    doc.execute(addLayer());
    doc.execute(setCells([11], key(2)));
    doc.execute(markNoStitch([4]));
    const copy = structuredClone(doc.pattern);
    const layers = copy.extensions[LAYERS_KEY] as Record<string, unknown>;
    expect(stackOfView(layers)).toBeUndefined();
    expect(Object.getOwnPropertyDescriptor(layers, "layers")?.get).toBeUndefined();
    expect(layers).toMatchObject({
      version: 1,
      cols: 4,
      rows: 3,
      lastNumber: 2,
      composite: expect.stringMatching(/^[0-9a-f]{8}$/),
    });
    expect(Object.getOwnPropertyDescriptor(copy.extensions[NO_STITCH_KEY], "mask")?.get).toBeUndefined();
    const reopened = new ChartDocument(copy);
    expect(listLayers(reopened.pattern).map((l) => l.name)).toEqual(["Background", "Layer 2"]);
    expect(readLayers(reopened.pattern)).not.toBe(readLayers(doc.pattern));
  });

  it("carry unknown top-level fields through editing, layers and whole-chart replacement", () => {
    const pattern = chart();
    const unknown = { futureField: { a: [1, 2] }, note: "kept" };
    pattern.extensions[UNKNOWN_TOP_LEVEL_KEY] = structuredClone(unknown);
    const doc = new ChartDocument(pattern);
    doc.execute(addTextLayer({ text: textRecord("1") }));
    doc.setActiveLayer("L1");
    doc.execute(setCells([5], key(1)));
    doc.execute({
      type: "photo",
      label: "Photo",
      apply: (state) => setCells([6], key(2)).apply(state, undefined as never),
    });
    doc.execute(replacePatternCommand(structuredClone(doc.pattern), "revert", "Revert"));
    expect(JSON.parse(JSON.stringify(doc.pattern)).extensions[UNKNOWN_TOP_LEVEL_KEY]).toEqual(unknown);
  });
});

const keyArb = fc.integer({ min: 0, max: 65535 });

describe("record round trips", () => {
  it("part stitches decode to what was encoded", () => {
    const cell = fc.record({ quarters: fc.tuple(keyArb, keyArb, keyArb, keyArb), halves: fc.tuple(keyArb, keyArb) });
    fc.assert(
      fc.property(fc.dictionary(fc.integer({ min: 0, max: 29 }).map(String), cell), (cells) => {
        const stitches = new FractionalStitches();
        for (const [i, c] of Object.entries(cells)) stitches.set(Number(i), c);
        const encoded = stored(encodeFractional(stitches, 6, 5));
        expect(decodeFractional(encoded, 6, 5).entries()).toEqual(stitches.entries());
      }),
    );
  });

  it("backstitch lines decode to what was encoded, in order", () => {
    const coord = (max: number) => fc.integer({ min: 0, max });
    const lineArb = fc.record({ x0: coord(12), y0: coord(10), x1: coord(12), y1: coord(10), key: keyArb });
    fc.assert(
      fc.property(fc.array(lineArb, { maxLength: 20 }), (list) => {
        const lines = new BackstitchLines();
        lines.replaceAll(list);
        expect(decodeBackstitch(stored(encodeBackstitch(lines, 6, 5)), 6, 5).lines()).toEqual(lines.lines());
      }),
    );
  });

  it("a layer stack's stored form decodes to a stack with the same stored form", () => {
    const cells = fc.array(fc.integer({ min: 0, max: 4 }), { minLength: 12, maxLength: 12 });
    const layerArb = fc.record({
      cells,
      visible: fc.boolean(),
      locked: fc.boolean(),
      name: fc.string({ maxLength: 8 }),
      text: fc.boolean(),
    });
    fc.assert(
      fc.property(
        fc.array(layerArb, { minLength: 1, maxLength: 5 }),
        fc.integer({ min: 1, max: 9 }),
        (specs, lastNumber) => {
          const layers: Layer[] = specs.map((s, i) => {
            const base = { id: `L${i + 1}`, name: s.name, visible: s.visible, locked: s.locked };
            return s.text && i > 0
              ? { ...base, kind: "text", text: textRecord(s.cells.slice(0, 6).join(""), { col: 1, row: 1 }) }
              : { ...base, kind: "stitch", cells: Uint16Array.from(s.cells) };
          });
          const stack = new LayerStack(4, 3, layers, { lastNumber });
          const form = (s: LayerStack) =>
            JSON.stringify(Object.fromEntries(Object.entries(storedFields(s)).map(([k, get]) => [k, get()])));
          const decoded = decodeStack(JSON.parse(form(stack)), 4, 3);
          expect(decoded && form(decoded)).toBe(form(stack));
        },
      ),
    );
  });
});
