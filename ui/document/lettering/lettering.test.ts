import { describe, expect, it } from "vitest";
import { rectMask } from "../cells/mask-build";
import { ChartDocument } from "../chart-document/document";
import { setCells } from "../commands/cell-commands";
import { LETTERING_KEY, LETTERING_RECORDS_KEY } from "../features/keys";
import { addLayer } from "../layer-commands/add";
import { insertRows, deleteRows } from "../restructure/commands";
import { moveSelection } from "../selection/commands";
import { rotate90 } from "../restructure/transform-commands";
import { chart, key } from "../testing/fixtures";
import { LetteringNote } from "./note";
import { decodeLetteringNote, encodeLetteringNote, readLetteringNote, writeLetteringNote } from "./note-record";
import { composeOrientation, applyOrientation, type LetteringOrientation } from "./orientation";
import {
  decodeLetteringRecords,
  encodeLetteringRecords,
  readLetteringRecords,
  storeLetteringRecords,
  type LetteringRecord,
} from "./records";
import { record } from "./test-records";

function sampleNote(): LetteringNote {
  const note = new LetteringNote();
  note.add([0, 1, 2], "pixel", "L1");
  note.add([5], "script", "L2", [3]);
  note.add([6], "pixel", "L1", [1]);
  note.addPatch(9, "L3", 2);
  note.addPatch(4, "L2", 1);
  return note;
}

describe("lettering note record", () => {
  it("keeps entries, sources, written keys and patches through its stored form", () => {
    const stored = encodeLetteringNote(sampleNote(), 4, 3);
    expect(stored).toMatchObject({
      fonts: ["pixel", "script"],
      runs: [0, 0, 3, 1, 5, 1, 0, 6, 1],
      sources: [[5, "L2"]],
      wrote: [
        [5, 3],
        [6, 1],
      ],
    });
    expect(stored.patchLayers?.map((l) => l.layerId)).toEqual(["L2", "L3"]);
    const back = decodeLetteringNote(JSON.parse(JSON.stringify(stored)), 4, 3);
    expect(encodeLetteringNote(back, 4, 3)).toEqual(stored);
    expect([back.layerAt(5), back.wroteAt(5), back.fontAt(1), back.patchAt(9, "L3")]).toEqual(["L2", 3, "pixel", 2]);
  });

  it("stores a single patch layer as triples", () => {
    const note = new LetteringNote();
    note.addPatch(7, "L2", 4);
    note.addPatch(3, "L2", 5);
    expect(encodeLetteringNote(note, 4, 3)).toMatchObject({
      fonts: [],
      runs: [],
      patches: [
        [3, "L2", 5],
        [7, "L2", 4],
      ],
    });
  });

  const good = { version: 1, cols: 4, rows: 3, fonts: ["pixel"], runs: [0, 0, 2] };
  it.each([
    ["runs covering more cells than the grid", { ...good, runs: [0, 0, 12, 0, 0, 1] }],
    ["another grid size", { ...good, rows: 4 }],
    ["a newer version", { ...good, version: 2 }],
    ["no fonts and no patches", { ...good, fonts: [], runs: [] }],
    ["a font position past the fonts", { ...good, runs: [1, 0, 2] }],
    ["a source on a cell without an entry", { ...good, sources: [[5, "L2"]] }],
    ["a written key of 0", { ...good, wrote: [[0, 0]] }],
    [
      "a repeated patch layer",
      {
        ...good,
        patchLayers: [
          { layerId: "L2", cells: [] },
          { layerId: "L2", cells: [] },
        ],
      },
    ],
  ])("reads as empty with %s", (_, value) => {
    expect(decodeLetteringNote(value, 4, 3).isEmpty()).toBe(true);
    expect(decodeLetteringNote(good, 4, 3).size).toBe(2);
  });

  it("leaves a note of another grid stored until a restructure rewrites it; undo brings it back", () => {
    const pattern = chart({ cols: 4, rows: 3 });
    const stored = { ...good, rows: 2 };
    pattern.extensions[LETTERING_KEY] = stored;
    const doc = new ChartDocument(pattern);
    expect(readLetteringNote(doc.pattern).isEmpty()).toBe(true);
    expect(doc.pattern.extensions[LETTERING_KEY]).toBe(stored);
    doc.execute(insertRows(0));
    expect(doc.pattern.extensions[LETTERING_KEY]).toBeUndefined();
    doc.undo();
    expect(doc.pattern.extensions[LETTERING_KEY]).toBe(stored);
  });

  it("copies of an open chart carry the stored form of the live note", () => {
    const pattern = chart();
    writeLetteringNote(pattern, sampleNote());
    expect(JSON.parse(JSON.stringify(pattern.extensions[LETTERING_KEY]))).toEqual(
      encodeLetteringNote(sampleNote(), 4, 3),
    );
    expect(structuredClone(pattern.extensions)[LETTERING_KEY]).toMatchObject({
      version: 1,
      fonts: ["pixel", "script"],
    });
  });
});

describe("painting over lettering", () => {
  it("takes a painted cell without a written key out of the note; undo puts it back with font and layer", () => {
    const doc = new ChartDocument(chart({ cols: 4, rows: 3 }));
    doc.execute(addLayer());
    const layer = doc.activeLayerId!;
    const note = new LetteringNote();
    note.add([4, 5], "script", layer);
    writeLetteringNote(doc.pattern, note);
    doc.execute(setCells([5], key(2)));
    expect(readLetteringNote(doc.pattern).indices()).toEqual([4]);
    doc.undo();
    const back = readLetteringNote(doc.pattern);
    expect([back.has(5), back.fontAt(5), back.layerAt(5)]).toEqual([true, "script", layer]);
    doc.redo();
    expect(readLetteringNote(doc.pattern).has(5)).toBe(false);
  });

  it("leaves entries with a written key and claims of other layers alone, but drops the painted layer's patch", () => {
    const doc = new ChartDocument(chart());
    const note = new LetteringNote();
    note.add([0], "pixel", "L1", [1]);
    note.add([1], "pixel", "L7");
    note.addPatch(2, "L1", 3);
    writeLetteringNote(doc.pattern, note);
    doc.execute(setCells([0, 1, 2], key(2)));
    const after = readLetteringNote(doc.pattern);
    expect([after.has(0), after.has(1), after.patchAt(2, "L1")]).toEqual([true, true, undefined]);
  });
});

describe("lettering records", () => {
  it("keeps the first 500 of 501 entries and the first of two with one id", () => {
    const [entry] = (encodeLetteringRecords([record("a", [0])], 4, 3) as { records: object[] }).records;
    const many = {
      version: 1,
      cols: 4,
      rows: 3,
      records: Array.from({ length: 501 }, (_, i) => ({ ...entry, id: `r${i}` })),
    };
    const read = decodeLetteringRecords(many, 4, 3);
    expect([read.length, read.at(-1)!.id]).toEqual([500, "r499"]);
    const twice = {
      ...many,
      records: [
        { ...entry, words: "first" },
        { ...entry, words: "second" },
      ],
    };
    expect(decodeLetteringRecords(twice, 4, 3).map((r) => r.words)).toEqual(["first"]);
  });

  it.each([
    ["cells out of order", { cells: [2, 1, 0, 1, 1, 0] }],
    ["a written key of 0", { cells: [1, 0, 0] }],
    ["a blank placeholder label", { placeholder: { label: " ", kind: "words", sample: "", overflow: "stop" } }],
    ["settings past 16,384 characters", { settings: { text: "x".repeat(16400) } }],
    ["an empty box", { box: [0, 0, 0, 1] }],
  ])("skips an entry with %s", (_, change) => {
    const stored = encodeLetteringRecords([record("a", [0, 1])], 4, 3) as { records: Record<string, unknown>[] };
    Object.assign(stored.records[0], change);
    expect(decodeLetteringRecords(stored, 4, 3)).toEqual([]);
  });

  it("round-trips a record with its layer and placeholder; settings that are no object read as empty", () => {
    const full: LetteringRecord = {
      ...record("a", [1, 2]),
      layerId: "L2",
      placeholder: { label: "Name", kind: "words", sample: "Ann", overflow: "shrink", maxLetters: 8 },
    };
    const stored = encodeLetteringRecords([full], 4, 3) as { records: Record<string, unknown>[] };
    expect(decodeLetteringRecords(stored, 4, 3)).toEqual([full]);
    stored.records[0].settings = 5;
    expect(decodeLetteringRecords(stored, 4, 3)[0].settings).toEqual({});
  });
});

describe("orientation", () => {
  it.each<[LetteringOrientation, Parameters<typeof composeOrientation>[1], LetteringOrientation]>([
    [{ flip: false, turns: 1 }, "flipH", { flip: true, turns: 3 }],
    [{ flip: false, turns: 1 }, "flipV", { flip: true, turns: 1 }],
    [{ flip: true, turns: 3 }, "rotateCW", { flip: true, turns: 0 }],
    [{ flip: false, turns: 0 }, "rotateCCW", { flip: false, turns: 3 }],
    [{ flip: false, turns: 3 }, "rotate180", { flip: false, turns: 1 }],
  ])("%o composed with %s is %o", (from, op, to) => {
    expect(composeOrientation(from, op)).toEqual(to);
  });

  it("lays cells out flipped first, then turned", () => {
    const out = applyOrientation(Uint16Array.from([1, 2, 3, 4, 5, 6]), 3, 2, { flip: true, turns: 1 });
    // flipped: 3 2 1 / 6 5 4; turned right: 6 3 / 5 2 / 4 1
    expect([out.cols, out.rows, Array.from(out.cells)]).toEqual([2, 3, [6, 3, 5, 2, 4, 1]]);
  });
});

describe("lettering that rides with a moved block", () => {
  /** A 6 × 2 chart with lettering "11" in cells 0 and 1 (record "L1") and its note. */
  function lettered(): ChartDocument {
    const doc = new ChartDocument(chart({ cols: 6, rows: 2, cells: "110000 000000" }));
    storeLetteringRecords(doc.pattern, [record("L1", [0, 1])]);
    const note = new LetteringNote();
    note.add([0, 1], "pixel", "L1", [1, 1]);
    writeLetteringNote(doc.pattern, note);
    return doc;
  }

  it("moves a whole record with the block and back on undo", () => {
    const doc = lettered();
    doc.execute(moveSelection(rectMask({ col: 0, row: 0, cols: 2, rows: 1 }, 6, 2), 3, 1));
    const [moved] = readLetteringRecords(doc.pattern);
    expect([Array.from(moved.cells), moved.box]).toEqual([[9, 10], { col: 3, row: 1, cols: 2, rows: 1 }]);
    expect(readLetteringNote(doc.pattern).indices()).toEqual([9, 10]);
    doc.undo();
    expect(Array.from(readLetteringRecords(doc.pattern)[0].cells)).toEqual([0, 1]);
    expect(readLetteringNote(doc.pattern).indices()).toEqual([0, 1]);
  });

  it("turns a whole record with a turned selection and composes its orientation", () => {
    const doc = lettered();
    doc.execute(rotate90("cw", rectMask({ col: 0, row: 0, cols: 2, rows: 2 }, 6, 2)));
    const [turned] = readLetteringRecords(doc.pattern);
    expect([Array.from(turned.cells), turned.box, turned.orientation]).toEqual([
      [1, 7],
      { col: 1, row: 0, cols: 1, rows: 2 },
      { flip: false, turns: 1 },
    ]);
    expect(readLetteringNote(doc.pattern).indices()).toEqual([1, 7]);
  });

  it("duplicating leaves the source and adds a copy under a new id", () => {
    const doc = lettered();
    doc.execute(moveSelection(rectMask({ col: 0, row: 0, cols: 2, rows: 1 }, 6, 2), 2, 0, { copy: true }));
    expect(readLetteringRecords(doc.pattern).map((r) => [r.id, Array.from(r.cells)])).toEqual([
      ["L1", [0, 1]],
      ["L2", [2, 3]],
    ]);
  });

  it("moving half of a record away turns the half left behind into patches and drops the record", () => {
    const doc = lettered();
    doc.execute(moveSelection(rectMask({ col: 1, row: 0, cols: 1, rows: 1 }, 6, 2), 3, 0));
    expect(readLetteringRecords(doc.pattern)).toEqual([]);
    const note = readLetteringNote(doc.pattern);
    expect([note.patchAt(0, "L1"), note.patchAt(4, "L1"), note.indices()]).toEqual([1, 1, [0, 4]]);
    expect(doc.pattern.extensions[LETTERING_RECORDS_KEY]).toBeUndefined();
  });

  it("drops a record whose cells straddle a deleted row; undo restores it", () => {
    const doc = new ChartDocument(chart({ cols: 4, rows: 3 }));
    storeLetteringRecords(doc.pattern, [
      record("a", [1, 5], { col: 1, row: 0, cols: 1, rows: 2 }),
      record("b", [10, 11], { col: 2, row: 2, cols: 2, rows: 1 }),
    ]);
    doc.execute(deleteRows(1));
    expect(readLetteringRecords(doc.pattern).map((r) => [r.id, Array.from(r.cells), r.box.row])).toEqual([
      ["b", [6, 7], 1],
    ]);
    doc.undo();
    expect(readLetteringRecords(doc.pattern).map((r) => r.id)).toEqual(["a", "b"]);
  });
});
