import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { rectMask } from "../cells/mask-build";
import { transformCells } from "../cells/transform";
import { ChartDocument } from "../chart-document/document";
import { addLayer, addTextLayer } from "../layer-commands/add";
import { flipH, rotate90 } from "../restructure/transform-commands";
import { cellsText, chart, entry, errorCode, key, textRecord } from "../testing/fixtures";
import { copySelection, type CellBlock } from "./block";
import { moveSelection, selectNone } from "./commands";
import { activeLayerGrid, coveredAbove, keysFromOtherLayers } from "./layer-queries";
import { abbreviationAt, mergePaletteForPaste, pasteBlock } from "./paste";
import { normalizeDegrees, rotatedBounds, rotationSourceMap, signedDegrees, snapAngle } from "./rotation";
import { copyRegion, newStamp, stampBounds, stampCells, stampCellCount, trimStamp } from "./stamp";

const box = (col: number, row: number, cols: number, rows: number) => rectMask({ col, row, cols, rows }, 100, 100);

describe("moving the selection", () => {
  it("changes nothing for a move by 0, 0", () => {
    const doc = new ChartDocument(chart({ cells: "1200 3400 0000" }));
    expect(doc.execute(moveSelection(box(0, 0, 2, 2), 0, 0))).toBe(false);
  });

  it("loses cells moved off the grid, takes the selection along, and undo restores both", () => {
    const doc = new ChartDocument(chart({ cells: "1200 3400 0000" }));
    doc.setSelection(box(0, 0, 2, 2));
    doc.execute(moveSelection(box(0, 0, 2, 2), 3, 2));
    expect(cellsText(doc.pattern)).toBe("0000 0000 0001");
    expect(doc.selection).toMatchObject({ col: 3, row: 2, cols: 1, rows: 1 });
    doc.undo();
    expect(cellsText(doc.pattern)).toBe("1200 3400 0000");
    expect(doc.selection).toMatchObject({ col: 0, row: 0, cols: 2, rows: 2 });
  });

  it.each([
    ["writes empty cells over the destination", {}, "0000 0103 0032"],
    ["leaves the destination under empty cells with transparentEmpty", { transparentEmpty: true }, "0000 0133 0232"],
    ["keeps the old place when duplicating", { copy: true, transparentEmpty: true }, "1000 0133 0232"],
  ])("%s", (_, options, cells) => {
    const doc = new ChartDocument(chart({ cells: "1000 0333 0222" }));
    doc.execute(moveSelection(box(0, 0, 2, 2), 1, 1, options));
    expect(cellsText(doc.pattern)).toBe(cells);
  });

  it("clears the selection as an undo step", () => {
    const doc = new ChartDocument(chart());
    doc.setSelection(box(0, 0, 1, 1));
    doc.execute(selectNone());
    expect(doc.selection).toBeUndefined();
    doc.undo();
    expect(doc.selection).toBeDefined();
  });
});

describe("turning the selected block", () => {
  it("places a 2 × 6 block turned right at column 0, pushed inside the grid", () => {
    const doc = new ChartDocument(chart({ cols: 10, rows: 10 }));
    const selection = rectMask({ col: 0, row: 2, cols: 2, rows: 6 }, 10, 10);
    doc.pattern.cells[2 * 10] = 1;
    doc.execute(rotate90("cw", selection));
    expect(doc.selection).toMatchObject({ col: 0, row: 4, cols: 6, rows: 2 });
    expect(doc.pattern.cells[4 * 10 + 5]).toBe(1);
  });

  it("flips in place", () => {
    const doc = new ChartDocument(chart({ cells: "1230 0000 0000" }));
    doc.execute(flipH(box(0, 0, 3, 1)));
    expect(cellsText(doc.pattern)).toBe("3210 0000 0000");
    doc.undo();
    expect(cellsText(doc.pattern)).toBe("1230 0000 0000");
  });
});

describe("copying and pasting", () => {
  it("copies the selected keys with their colours, and a mask only for a partial shape", () => {
    const pattern = chart({ cells: "1230 0000 0000" });
    const full = copySelection(pattern, box(0, 0, 2, 1))!;
    expect([Array.from(full.cells), full.palette.map((e) => e.key), full.mask]).toEqual([[1, 2], [1, 2], undefined]);
    const partial = copySelection(pattern, { ...box(0, 0, 3, 1), mask: Uint8Array.from([1, 0, 1]) })!;
    expect([Array.from(partial.cells), Array.from(partial.mask!)]).toEqual([
      [1, 0, 3],
      [1, 0, 1],
    ]);
    expect(copySelection(pattern, box(50, 50, 2, 2))).toBeUndefined();
  });

  const incoming = (abbrev: string, name = "Teal"): CellBlock => ({
    cols: 2,
    rows: 1,
    cells: Uint16Array.from([9, 0]),
    palette: [{ ...entry(9), name, abbrev, rgb: { r: 0, g: 128, b: 128 } }],
  });

  it("adds no entry for a colour the chart has by RGB and name", () => {
    const doc = new ChartDocument(chart({ colors: 2 }));
    doc.execute(pasteBlock(incoming("X", "teal"), { col: 0, row: 0 }));
    const before = doc.pattern.palette.length;
    doc.execute(pasteBlock(incoming("Y", "  TEAL "), { col: 2, row: 1 }));
    expect(doc.pattern.palette.length).toBe(before);
    expect(doc.pattern.cells[6]).toBe(doc.pattern.cells[0]);
  });

  it("gives a new colour the first free abbreviation, the next order and a new key; undo removes it", () => {
    const pattern = chart({ colors: 2 });
    Object.assign(pattern, { palette: pattern.palette.map((e, i) => ({ ...e, abbrev: "AB"[i] })) });
    const doc = new ChartDocument(pattern);
    doc.execute(pasteBlock(incoming("A"), { col: 1, row: 1 }));
    const added = doc.pattern.palette.at(-1)!;
    expect([added.abbrev, added.order, added.key > 2, doc.pattern.cells[5]]).toEqual(["C", 3, true, added.key]);
    expect(doc.selection).toMatchObject({ col: 1, row: 1, cols: 2, rows: 1 });
    doc.undo();
    expect([doc.pattern.palette.length, doc.pattern.cells[5]]).toEqual([2, 0]);
  });

  it("refuses a paste that would pass 65,534 entries before anything changes", () => {
    const doc = new ChartDocument(chart({ cols: 1, rows: 1, colors: 65534 }));
    expect(() => doc.execute(pasteBlock(incoming("A"), { col: 0, row: 0 }))).toThrow(
      "Paste would exceed 65534 palette entries.",
    );
    expect([doc.pattern.palette.length, doc.pattern.cells[0]]).toEqual([65534, 0]);
  });

  it("only brings in colours that land on the grid", () => {
    const doc = new ChartDocument(chart({ colors: 2 }));
    doc.execute(pasteBlock(incoming("A"), { col: -1, row: 0 }));
    expect(doc.pattern.palette.length).toBe(2);
    expect(doc.selection).toMatchObject({ col: 0, row: 0, cols: 1, rows: 1 });
  });

  it("refuses a block whose cells do not fit its size", () => {
    const doc = new ChartDocument(chart());
    expect(() => doc.execute(pasteBlock({ ...incoming("A"), cols: 3 }, { col: 0, row: 0 }))).toThrow(
      "Block cells/mask length does not match cols × rows.",
    );
    expect(errorCode(() => doc.execute(pasteBlock(incoming("A"), { col: 0.5, row: 0 })))).toBe("INVALID_ARGUMENT");
  });

  it("names abbreviations A..Z, AA, AB, … and maps repeated incoming keys once", () => {
    expect([1, 26, 27, 28, 702, 703].map(abbreviationAt)).toEqual(["A", "Z", "AA", "AB", "ZZ", "AAA"]);
    let next = 100;
    const merge = mergePaletteForPaste([], [entry(5), entry(5), entry(6)], () => key(next++));
    expect([[...merge.remap], merge.added.map((e) => [e.key, e.abbrev, e.order])]).toEqual([
      [
        [5, 100],
        [6, 101],
      ],
      [
        [100, "A", 0],
        [101, "B", 1],
      ],
    ]);
  });
});

describe("stamps", () => {
  it("finds the set cells and trims to them", () => {
    const stamp = { cols: 4, rows: 3, cells: Uint16Array.from([0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0]) };
    expect([stampCellCount(stamp), stampBounds(stamp)]).toEqual([2, { col: 1, row: 1, cols: 2, rows: 2 }]);
    const trimmed = trimStamp(stamp);
    expect([trimmed.dx, trimmed.dy, Array.from(trimmed.stamp.cells)]).toEqual([1, 1, [2, 0, 0, 3]]);
    expect(trimStamp(newStamp(2.7, -1))).toEqual({
      stamp: { cols: 0, rows: 0, cells: new Uint16Array(0) },
      dx: 0,
      dy: 0,
    });
    expect([newStamp(2.7, 1.2).cols, newStamp(2.7, 1.2).rows]).toEqual([2, 1]);
  });

  it("places set cells inside the grid only, and refuses keys the palette lacks", () => {
    const doc = new ChartDocument(chart({ cells: "1111 1111 1111" }));
    doc.execute(
      stampCells({ cols: 2, rows: 2, cells: Uint16Array.from([2, 0, 3, 3]) }, 3, 2, { label: "Placed motif" }),
    );
    expect(cellsText(doc.pattern)).toBe("1111 1111 1112");
    expect(errorCode(() => doc.execute(stampCells({ cols: 1, rows: 1, cells: Uint16Array.from([9]) }, 0, 0)))).toBe(
      "UNKNOWN_PALETTE_KEY",
    );
    expect(Array.from(copyRegion(doc.pattern, { col: 2, row: 1, cols: 5, rows: 5 }).cells)).toEqual([1, 1, 1, 2]);
  });
});

describe("layer-aware drawing queries", () => {
  it("answers for the active layer, the layers above it and the keys of the others", () => {
    const pattern = chart({ cells: "1100 0000 0000" });
    expect([activeLayerGrid(pattern).cells, coveredAbove(pattern), keysFromOtherLayers(pattern)]).toEqual([
      pattern.cells,
      undefined,
      undefined,
    ]);
    const doc = new ChartDocument(pattern);
    doc.execute(addLayer());
    const upper = doc.activeLayerId!;
    doc.execute(addTextLayer({ text: textRecord("22", { col: 1, row: 0 }) }));
    expect(Array.from(activeLayerGrid(doc.pattern).cells).every((k) => k === 0)).toBe(true);
    doc.setActiveLayer(upper);
    const covered = coveredAbove(doc.pattern)!;
    expect([0, 1, 2, 3].map(covered)).toEqual([false, true, true, false]);
    expect([...keysFromOtherLayers(doc.pattern)!].sort()).toEqual([1, 2]);
  });
});

describe("free rotation", () => {
  it.each([
    [22, 15, 15],
    [22.5, 15, 30],
    [-10, 15, 345],
    [7, 0.2, 7],
    [Number.NaN, 15, 0],
  ])("snaps %d with step %d to %d", (d, step, expected) => {
    expect(snapAngle(d, step)).toBe(expected);
  });

  it.each([
    [-90, 270, -90],
    [540, 180, 180],
    [Infinity, 0, 0],
    [359.6, 0, 0],
  ])("normalises %d to %d (signed %d)", (d, whole, signed) => {
    expect([normalizeDegrees(d), signedDegrees(d)]).toEqual([whole, signed]);
  });

  it("maps every cell to itself at 0° and like a quarter turn at 90°", () => {
    fc.assert(
      fc.property(fc.integer({ min: 1, max: 7 }), fc.integer({ min: 1, max: 7 }), (cols, rows) => {
        const still = rotationSourceMap(cols, rows, 0);
        expect([still.cols, still.rows, still.col0, still.row0]).toEqual([cols, rows, 0, 0]);
        expect(Array.from(still.source)).toEqual(Array.from({ length: cols * rows }, (_, i) => i));
        const turned = rotationSourceMap(cols, rows, 90);
        const indices = Int32Array.from({ length: cols * rows }, (_, i) => i);
        expect([turned.cols, turned.rows]).toEqual([rows, cols]);
        expect(Array.from(turned.source)).toEqual(Array.from(transformCells(indices, cols, rows, "rotateCW")));
      }),
      { numRuns: 50 },
    );
  });

  it("bounds a turned block with its cell aspect", () => {
    expect(rotatedBounds(4, 2, 0, 2)).toEqual({ col0: 0, row0: 0, col1: 4, row1: 2 });
    expect(rotatedBounds(2, 2, 45)).toMatchObject({ row0: 0, row1: 3, col0: -2, col1: 2 });
  });
});
