import { describe, expect, it } from "vitest";
import { ChartDocument } from "../chart-document/document";
import { setCells } from "../commands/cell-commands";
import { addLayer, addTextLayer } from "../layer-commands/add";
import { deleteLayer, duplicateLayer, moveLayer, textToStitches } from "../layer-commands/edit";
import { mergeLayerDown } from "../layer-commands/merge";
import { chart, key, textRecord } from "../testing/fixtures";
import { LetteringNote } from "./note";
import { readLetteringNote, writeLetteringNote } from "./note-record";
import { readLetteringRecords, storeLetteringRecords, type LetteringRecord } from "./records";
import { record } from "./test-records";

/**
 * A 4 × 3 chart with lettering "22" in cells 1 and 2 of layer L2 (note
 * entries with written keys, a record) and a claim of L1 in cell 8.
 */
function lettered(): ChartDocument {
  const doc = new ChartDocument(chart({ cells: "0000 0000 1000" }));
  doc.execute(addLayer());
  doc.execute(setCells([1, 2], key(2)));
  const note = new LetteringNote();
  note.add([1, 2], "pixel", "L2", [2, 2]);
  note.add([8], "pixel", "L1", [1]);
  writeLetteringNote(doc.pattern, note);
  const onL2: LetteringRecord = {
    ...record("L1", [1, 2], { col: 1, row: 0, cols: 2, rows: 1 }),
    wrote: Uint16Array.from([2, 2]),
    layerId: "L2",
  };
  storeLetteringRecords(doc.pattern, [onL2]);
  return doc;
}

const claims = (doc: ChartDocument) => {
  const note = readLetteringNote(doc.pattern);
  return {
    entries: note.indices().map((i) => [i, note.layerAt(i), note.wroteAt(i)]),
    patches: note.patchEntries().map((p) => [p.index, p.layerId, p.key]),
    records: readLetteringRecords(doc.pattern).map((r) => [r.id, r.layerId ?? "L1", Array.from(r.cells)]),
  };
};

describe("lettering that follows layer commands", () => {
  it("drops the lettering of a deleted layer and brings it back on undo", () => {
    const doc = lettered();
    const before = claims(doc);
    doc.execute(deleteLayer("L2"));
    expect(claims(doc)).toEqual({ entries: [[8, "L1", 1]], patches: [], records: [] });
    doc.undo();
    expect(claims(doc)).toEqual(before);
  });

  it("gives a duplicate the lettering as patches and a copy of each record under a free id", () => {
    const doc = lettered();
    doc.execute(duplicateLayer("L2"));
    const copy = doc.activeLayerId!;
    expect(claims(doc)).toMatchObject({
      patches: [
        [1, copy, 2],
        [2, copy, 2],
      ],
      records: [
        ["L1", "L2", [1, 2]],
        ["L2", copy, [1, 2]],
      ],
    });
  });

  it("moves lettering with a stitch layer, dropping what leaves the grid", () => {
    const doc = lettered();
    doc.execute(moveLayer("L2", 1, 1));
    expect(claims(doc)).toEqual({
      entries: [
        [6, "L2", 2],
        [7, "L2", 2],
        [8, "L1", 1],
      ],
      patches: [
        [6, "L2", 2],
        [7, "L2", 2],
      ],
      records: [["L1", "L2", [6, 7]]],
    });
    doc.execute(moveLayer("L2", 2, 0));
    expect(claims(doc).records).toEqual([]);
    expect(claims(doc).entries).toEqual([[8, "L1", 1]]);
  });

  it("keeps merged lettering on the layer below where it still shows, with keys under from beneath", () => {
    const doc = lettered();
    doc.execute(addLayer());
    doc.execute(setCells([2], key(3)));
    doc.execute(mergeLayerDown(doc.activeLayerId!));
    expect(claims(doc)).toEqual({
      entries: [
        [1, "L2", 2],
        [8, "L1", 1],
      ],
      patches: [],
      records: [["L1", "L2", [1]]],
    });
    doc.execute(mergeLayerDown("L2"));
    expect(claims(doc).entries).toEqual([
      [1, "L1", 2],
      [8, "L1", 1],
    ]);
  });

  it("keeps text made into stitches identifiable as patches", () => {
    const doc = new ChartDocument(chart());
    doc.execute(addTextLayer({ text: textRecord("12", { col: 1, row: 1 }) }));
    const id = doc.activeLayerId!;
    doc.execute(textToStitches(id));
    expect(claims(doc).patches).toEqual([
      [5, id, 1],
      [6, id, 2],
    ]);
    doc.undo();
    expect(readLetteringNote(doc.pattern).isEmpty()).toBe(true);
  });
});
