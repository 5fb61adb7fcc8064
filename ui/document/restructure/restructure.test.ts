import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { rectMask } from "../cells/mask-build";
import { ChartDocument } from "../chart-document/document";
import { FRACTIONAL_KEY } from "../features/keys";
import { addLayer, addTextLayer, addPhotoLayer } from "../layer-commands/add";
import { readLayers } from "../features/layers/record";
import { markNoStitch } from "../features/no-stitch/commands";
import { readNoStitch } from "../features/no-stitch/record";
import { addBackstitch, setFractional } from "../features/objects/commands";
import { readBackstitch } from "../features/objects/backstitch";
import { readFractional } from "../features/objects/fractional";
import { LetteringNote } from "../lettering/note";
import { readLetteringNote, writeLetteringNote } from "../lettering/note-record";
import { readLetteringRecords, storeLetteringRecords } from "../lettering/records";
import { record } from "../lettering/test-records";
import { cellsText, chart, errorCode, key, textRecord } from "../testing/fixtures";
import { deleteCols, deleteRows, insertCols, insertRows, resizeCanvas } from "./commands";
import { restructureIn, type GridRestructureEdit } from "./grid-edit";
import { flipH, flipV, rotate90 } from "./transform-commands";
import { transformFractionalCell } from "./transform-objects";

/** Everything a copy of the chart carries, as text (records in key order: undo may put them back in another order). */
function snapshot(doc: ChartDocument): string {
  const { extensions } = doc.pattern;
  const records = Object.fromEntries(
    Object.keys(extensions)
      .sort()
      .map((k) => [k, extensions[k]]),
  );
  return JSON.stringify({ ...doc.pattern, cells: Array.from(doc.pattern.cells), extensions: records });
}

describe("restructure commands", () => {
  it("changes nothing when every delta is 0", () => {
    const doc = new ChartDocument(chart());
    expect(doc.execute(resizeCanvas({}))).toBe(false);
  });

  it("cuts three columns on the left and brings their colours back on undo", () => {
    const doc = new ChartDocument(chart({ cols: 10, rows: 2, cells: "1231231231 3213213213" }));
    doc.execute(resizeCanvas({ left: -3 }));
    expect([doc.pattern.grid.cols, cellsText(doc.pattern)]).toEqual([7, "1231231 3213213"]);
    doc.undo();
    expect([doc.pattern.grid.cols, cellsText(doc.pattern)]).toEqual([10, "1231231231 3213213213"]);
  });

  it.each([
    ["growing every side", resizeCanvas({ top: 1, left: 1, right: 1, bottom: 1 }), "0000 0120 0340 0000"],
    ["inserting rows at the row count", insertRows(2, 1), "12 34 00"],
    ["inserting a column at 0", insertCols(0), "012 034"],
    ["inserting columns at the end", insertCols(2, 2), "1200 3400"],
    ["deleting the last row", deleteRows(1), "12"],
    ["deleting the first column", deleteCols(0), "2 4"],
  ])("%s", (_, command, cells) => {
    const doc = new ChartDocument(chart({ cols: 2, rows: 2, colors: 4, cells: "12 34" }));
    doc.execute(command);
    expect(cellsText(doc.pattern)).toBe(cells);
    doc.undo();
    expect(cellsText(doc.pattern)).toBe("12 34");
  });

  it.each([
    [deleteRows(2, 2), "deleteRows: range 2..4 is outside 0..3."],
    [insertCols(5), "insertCols: range 5..6 is outside 0..4."],
    [deleteCols(0, 0), "count must be an integer ≥ 1 (got 0)."],
  ])("refuses a range off the chart", (command, message) => {
    const doc = new ChartDocument(chart());
    expect(() => doc.execute(command)).toThrow(message);
  });

  it.each([
    ["columns", insertCols(0, 1997)],
    ["a canvas", resizeCanvas({ right: 1997 })],
    ["a cut to nothing", resizeCanvas({ left: -4 })],
  ])("refuses %s past the limits before anything changes", (_, command) => {
    const pattern = chart({ cols: 4, rows: 3, cells: "1234 1234 1234" });
    pattern.extensions[FRACTIONAL_KEY] = { version: 1, cols: 4, rows: 3, cells: [0, 1, 0, 0, 0, 0, 0] };
    const doc = new ChartDocument(pattern);
    const before = snapshot(doc);
    expect(errorCode(() => doc.execute(command))).toMatch(/LIMIT_EXCEEDED|INVALID_ARGUMENT/);
    expect([snapshot(doc), doc.canUndo]).toEqual([before, false]);
  });

  it("refuses 2001 columns with LIMIT_EXCEEDED", () => {
    const doc = new ChartDocument(chart({ cols: 2000, rows: 1 }));
    expect(errorCode(() => doc.execute(insertCols(0)))).toBe("LIMIT_EXCEEDED");
  });

  it("clears the selection, and undo brings it back", () => {
    const doc = new ChartDocument(chart());
    doc.setSelection(rectMask({ col: 0, row: 0, cols: 2, rows: 2 }, 4, 3));
    doc.execute(insertRows(0));
    expect(doc.selection).toBeUndefined();
    doc.undo();
    expect(doc.selection?.cols).toBe(2);
  });

  it("reports how rows and columns move, both ways", () => {
    const doc = new ChartDocument(chart({ cols: 4, rows: 3 }));
    let edit: GridRestructureEdit | undefined;
    doc.onEdit((e) => (edit = restructureIn(e)));
    doc.execute(markNoStitch([0]));
    expect(edit).toBeUndefined();
    doc.setSelection(rectMask({ col: 0, row: 0, cols: 1, rows: 1 }, 4, 3));
    doc.execute(insertRows(1, 2));
    const forward = edit!.progressRemap("do");
    expect([[0, 1, 2, 3].map(forward.row), forward.rows, forward.col(3)]).toEqual([[0, 3, 4, undefined], 5, 3]);
    const back = edit!.progressRemap("undo");
    expect([[0, 1, 2, 3, 4].map(back.row), back.rows]).toEqual([[0, undefined, undefined, 1, 2], 3]);
  });
});

describe("feature records across a restructure", () => {
  it("keeps a backstitch line on the right edge after a column goes in at the left", () => {
    const doc = new ChartDocument(chart({ cols: 4, rows: 3 }));
    doc.execute(
      addBackstitch([
        { x0: 8, y0: 0, x1: 8, y1: 6, key: 1 },
        { x0: 0, y0: 0, x1: 1, y1: 1, key: 2 },
      ]),
    );
    doc.execute(insertCols(0));
    expect(readBackstitch(doc.pattern).lines()).toEqual([
      { x0: 10, y0: 0, x1: 10, y1: 6, key: 1 },
      { x0: 2, y0: 0, x1: 3, y1: 1, key: 2 },
    ]);
    doc.execute(deleteCols(4));
    expect(readBackstitch(doc.pattern).lines()[0]).toMatchObject({ x0: 8, x1: 8 });
  });

  it("moves marks, part stitches and lettering with their cells and drops those of deleted cells", () => {
    const doc = new ChartDocument(chart({ cols: 4, rows: 3 }));
    doc.execute(markNoStitch([1, 6]));
    doc.execute(setFractional(5, "half", 0, key(2)));
    const note = new LetteringNote();
    note.add([2, 9], "pixel", "L1", [1, 1]);
    writeLetteringNote(doc.pattern, note);
    doc.execute(deleteRows(0));
    expect(Array.from(readNoStitch(doc.pattern)!.marked())).toEqual([2]);
    expect(readFractional(doc.pattern).indices()).toEqual([1]);
    expect(readLetteringNote(doc.pattern).indices()).toEqual([5]);
  });

  it("moves a text layer whose area survives whole, and makes stitches of one a deleted column cuts", () => {
    const doc = new ChartDocument(chart({ cols: 6, rows: 3 }));
    doc.execute(addTextLayer({ text: textRecord("11 11", { col: 2, row: 1 }) }));
    const id = doc.activeLayerId!;
    doc.execute(insertCols(0));
    expect(readLayers(doc.pattern)!.get(id)).toMatchObject({ kind: "text", text: { col: 3, row: 1 } });
    doc.execute(deleteCols(3));
    const layer = readLayers(doc.pattern)!.get(id)!;
    expect(layer.kind).toBe("stitch");
    expect(
      readLetteringNote(doc.pattern)
        .patchEntries()
        .map((p) => [p.index, p.layerId]),
    ).toEqual([
      [9, id],
      [15, id],
    ]);
    doc.undo();
    expect(readLayers(doc.pattern)!.get(id)!.kind).toBe("text");
    expect(readLetteringNote(doc.pattern).isEmpty()).toBe(true);
  });

  it("moves a tracing photo by the offset of the first surviving column and row", () => {
    const doc = new ChartDocument(chart({ cols: 4, rows: 3 }));
    const image = { dataUrl: "data:,", width: 1, height: 1 };
    doc.execute(addPhotoLayer({ reference: { image, placement: { x: 1, y: 1, w: 2, h: 2 }, opacity: 0.5 } }));
    doc.execute(resizeCanvas({ left: -1, top: 2 }));
    const photo = readLayers(doc.pattern)!.layers.find((l) => l.kind === "reference");
    expect(photo).toMatchObject({ reference: { placement: { x: 0, y: 3, w: 2, h: 2 } } });
  });
});

describe("whole-chart transforms", () => {
  it.each([
    ["flipH", { quarters: [0, 5, 0, 0], halves: [0, 7] }],
    ["rotate180", { quarters: [0, 0, 5, 0], halves: [7, 0] }],
    ["rotateCW", { quarters: [0, 5, 0, 0], halves: [0, 7] }],
  ] as const)("moves quarters and halves of a cell for %s", (op, expected) => {
    expect(transformFractionalCell({ quarters: [5, 0, 0, 0], halves: [7, 0] }, op)).toEqual(expected);
  });

  it("turns a text layer into stitches when flipping; undo restores it", () => {
    const doc = new ChartDocument(chart({ cols: 5, rows: 3 }));
    doc.execute(addTextLayer({ text: textRecord("12", { col: 0, row: 0 }) }));
    const id = doc.activeLayerId!;
    doc.execute(flipH());
    expect(cellsText(doc.pattern)).toBe("00021 00000 00000");
    expect(readLayers(doc.pattern)!.get(id)!.kind).toBe("stitch");
    doc.undo();
    expect(readLayers(doc.pattern)!.get(id)!.kind).toBe("text");
    expect(cellsText(doc.pattern)).toBe("12000 00000 00000");
  });
});

/** A small chart with every chart-shaped record, built from random picks. */
const featureParams = fc.record({
  cols: fc.integer({ min: 1, max: 6 }),
  rows: fc.integer({ min: 1, max: 6 }),
  seed: fc.array(fc.integer({ min: 0, max: 3 }), { minLength: 36, maxLength: 36 }),
  spot: fc.nat(35),
  quadrant: fc.constantFrom(0, 1, 2, 3),
  line: fc.tuple(fc.nat(12), fc.nat(12), fc.nat(12), fc.nat(12)),
  text: fc.boolean(),
});

function featureChart(p: typeof featureParams extends fc.Arbitrary<infer T> ? T : never): ChartDocument {
  {
    const doc = new ChartDocument(chart({ cols: p.cols, rows: p.rows }));
    const n = p.cols * p.rows;
    doc.pattern.cells.forEach((_, i) => (doc.pattern.cells[i] = p.seed[i]));
    const spot = p.spot % n;
    doc.execute(setFractional(spot, "quarter", p.quadrant as 0 | 1 | 2 | 3, key(2)));
    const [x0, y0, x1, y1] = p.line;
    doc.execute(
      addBackstitch([
        {
          x0: x0 % (2 * p.cols + 1),
          y0: y0 % (2 * p.rows + 1),
          x1: x1 % (2 * p.cols + 1),
          y1: y1 % (2 * p.rows + 1),
          key: 3,
        },
      ]),
    );
    doc.execute(markNoStitch([spot]));
    doc.execute(addLayer());
    if (p.text)
      doc.execute(
        addTextLayer({ text: textRecord("12 30", { col: p.cols - 1, row: 0, settings: { quarterTurns: 0 } }) }),
      );
    const note = new LetteringNote();
    note.add([spot], "pixel", "L2", [1]);
    note.addPatch(n - 1, "L1", 3);
    writeLetteringNote(doc.pattern, note);
    storeLetteringRecords(doc.pattern, [
      record("r", n > 1 ? [0, n - 1] : [0], { col: 0, row: 0, cols: p.cols, rows: p.rows }),
    ]);
    return doc;
  }
}

describe("properties", () => {
  it("rotating right then left restores cells, quarters, lines, layers and lettering exactly", () => {
    fc.assert(
      fc.property(featureParams, (p) => {
        const doc = featureChart(p);
        const before = snapshot(doc);
        doc.execute(rotate90("cw"));
        doc.execute(rotate90("ccw"));
        expect(snapshot(doc)).toBe(before);
      }),
      { numRuns: 60 },
    );
  });

  it("undoing any flip, turn or restructure restores the chart exactly", () => {
    const commands = fc.oneof(
      fc.constantFrom(flipH(), rotate90("cw"), rotate90("ccw")),
      fc
        .record({ top: fc.integer({ min: -2, max: 2 }), left: fc.integer({ min: -2, max: 2 }) })
        .map((d) => resizeCanvas(d)),
      fc.nat(2).map((at) => insertCols(at)),
      fc.nat(2).map((at) => deleteRows(0, at + 1)),
    );
    fc.assert(
      fc.property(featureParams, commands, (p, command) => {
        const doc = featureChart(p);
        const before = snapshot(doc);
        let done = false;
        try {
          done = doc.execute(command);
        } catch {
          return;
        }
        if (done) doc.undo();
        expect(snapshot(doc)).toBe(before);
      }),
      { numRuns: 80 },
    );
  });

  it("turning four times, or flipping twice, gives the same chart back", () => {
    fc.assert(
      fc.property(featureParams, (p) => {
        const doc = featureChart(p);
        const before = snapshot(doc);
        for (let k = 0; k < 4; k++) doc.execute(rotate90("cw"));
        expect(snapshot(doc)).toBe(before);
        for (const flip of [flipV, flipV]) doc.execute(flip());
        expect(Array.from(doc.pattern.cells)).toEqual(JSON.parse(before).cells);
        expect(readLetteringRecords(doc.pattern)[0].orientation).toEqual({ flip: false, turns: 0 });
      }),
      { numRuns: 40 },
    );
  });
});
