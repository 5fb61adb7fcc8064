import { describe, expect, it } from "vitest";
import { ChartDocument } from "../chart-document/document";
import { setCells } from "../commands/cell-commands";
import { chart, cellsText, digits, errorCode, key, textRecord } from "../testing/fixtures";
import { LAYERS_KEY } from "../features/keys";
import { layerCells, listLayers, textOf } from "../features/layers/queries";
import { readLayers } from "../features/layers/record";
import { addGradientLayer, addLayer, addTextLayer } from "./add";
import {
  deleteLayer,
  duplicateLayer,
  lockLayer,
  moveLayer,
  renameLayer,
  setLayerVisible,
  textToStitches,
  updateTextLayer,
} from "./edit";
import { fillInLayers, fillPlaceholders, previewFillIns } from "./fill-ins";
import { mergeAllLayers, mergeAllSummary, mergeDownBlocker, mergeLayerDown } from "./merge";
import { nextLayerNumber, nextNumberedName } from "./names";

const names = (doc: ChartDocument) => listLayers(doc.pattern).map((l) => l.name);
const cellsOf = (doc: ChartDocument, id: string) => digits(layerCells(doc.pattern, id)!, doc.pattern.grid.cols);
const refusal = (action: () => unknown) => {
  try {
    action();
  } catch (error) {
    return (error as { details?: unknown }).details;
  }
  return undefined;
};

/** A chart with "Background" holding its cells and an empty "Layer 2" on top, active. */
function withLayer(cells = "1200 0000 0000"): ChartDocument {
  const doc = new ChartDocument(chart({ cells }));
  doc.execute(addLayer());
  return doc;
}

describe("adding layers", () => {
  it("gives a chart its Background and Layer 2 on the first add; undo removes the record again", () => {
    const doc = withLayer();
    expect([names(doc), doc.activeLayerId, cellsOf(doc, "L1"), nextLayerNumber(doc.pattern)]).toEqual([
      ["Background", "Layer 2"],
      "L2",
      "1200 0000 0000",
      3,
    ]);
    doc.undo();
    expect([LAYERS_KEY in doc.pattern.extensions, doc.activeLayerId, nextLayerNumber(doc.pattern)]).toEqual([
      false,
      undefined,
      2,
    ]);
  });

  it("refuses a layer past the limit of 50", () => {
    const doc = withLayer();
    for (let n = 2; n < 50; n++) doc.execute(addLayer());
    expect(refusal(() => doc.execute(addLayer()))).toEqual({ reason: "limit", max: 50 });
    expect(errorCode(() => doc.execute(addLayer()))).toBe("LAYER_OPERATION");
    expect(() => doc.execute(addLayer())).toThrow("Layer operation refused: limit");
  });

  it("names text after its first line, gradients by the next free number, and places a layer above the one asked", () => {
    const doc = withLayer();
    doc.execute(addTextLayer({ text: textRecord("1", { words: "Happy\nday" }), aboveId: "L1" }));
    doc.execute(renameLayer("L2", "Gradient 10"));
    doc.execute(addGradientLayer({ cells: new Uint16Array(12), spec: {} as never }));
    expect(names(doc)).toEqual(["Background", "Happy", "Gradient 10", "Gradient 11"]);
    expect(nextNumberedName(["Gradient 2", "Gradient 10", "Sky"], "Gradient {n}")).toBe("Gradient 11");
    expect(refusal(() => doc.execute(addGradientLayer({ cells: new Uint16Array(3), spec: {} as never })))).toEqual({
      reason: "unknownLayer",
      layerId: undefined,
    });
  });
});

describe("changing layers", () => {
  it.each([
    ["   ", ["Background", "Layer 2"], false],
    ["  Sky   and\tblue ", ["Background", "Sky and blue"], true],
  ])("renaming to %j", (name, expected, changed) => {
    const doc = withLayer();
    expect(doc.execute(renameLayer("L2", name))).toBe(changed);
    expect(names(doc)).toEqual(expected);
  });

  it("refuses to delete the only stitch layer; deleting the layer above Background removes the record", () => {
    const doc = new ChartDocument(chart({ cells: "1200 0000 0000" }));
    doc.execute(addTextLayer({ text: textRecord("3") }));
    expect(refusal(() => doc.execute(deleteLayer("L1")))).toEqual({ reason: "lastLayer", layerId: "L1" });
    doc.execute(deleteLayer("L2"));
    expect([LAYERS_KEY in doc.pattern.extensions, cellsText(doc.pattern)]).toEqual([false, "1200 0000 0000"]);
    expect(refusal(() => doc.execute(lockLayer("L5", true)))).toEqual({ reason: "unknownLayer", layerId: "L5" });
  });

  it("moving a stitch layer 3 columns right loses its 3 rightmost columns; undo restores them", () => {
    const doc = new ChartDocument(chart({ cells: "1230 0000 0000" }));
    doc.execute(lockLayer("L1", true));
    doc.execute(moveLayer("L1", 3, 0));
    expect([cellsOf(doc, "L1"), cellsText(doc.pattern)]).toEqual(["0001 0000 0000", "0001 0000 0000"]);
    doc.undo();
    expect(cellsText(doc.pattern)).toBe("1230 0000 0000");
    expect(doc.execute(moveLayer("L1", 0, 0))).toBe(false);
  });

  it("duplicates above the source with a new id and makes the copy active", () => {
    const doc = withLayer();
    doc.execute(setCells([11], key(3)));
    doc.execute(duplicateLayer("L2", { name: "Copy" }));
    expect([names(doc), doc.activeLayerId, cellsOf(doc, "L3")]).toEqual([
      ["Background", "Layer 2", "Copy"],
      "L3",
      "0000 0000 0003",
    ]);
  });
});

describe("merging layers", () => {
  it("merges a layer onto the one below, which becomes active; a locked layer below refuses by name", () => {
    const doc = withLayer();
    doc.execute(setCells([2], key(3)));
    expect(mergeDownBlocker(doc.pattern, "L2")).toBeUndefined();
    doc.execute(lockLayer("L1", true));
    expect(mergeDownBlocker(doc.pattern, "L2")).toEqual({ reason: "belowLocked", name: "Background" });
    expect(refusal(() => doc.execute(mergeLayerDown("L2")))).toEqual({
      reason: "belowLocked",
      layerId: "L2",
      name: "Background",
    });
    doc.execute(lockLayer("L1", false));
    doc.execute(mergeLayerDown("L2"));
    expect([LAYERS_KEY in doc.pattern.extensions, cellsText(doc.pattern)]).toEqual([false, "1230 0000 0000"]);
  });

  it("merges all visible layers into the lowest and keeps hidden ones in place", () => {
    const doc = withLayer();
    doc.execute(setCells([4], key(3)));
    doc.execute(addTextLayer({ text: textRecord("22", { row: 2 }) }));
    doc.execute(addLayer());
    doc.execute(setLayerVisible("L4", false));
    expect(mergeAllSummary(doc.pattern)).toEqual({ merging: 3, keptHidden: 1, keptPhotos: 0, keptObjects: 0 });
    doc.execute(mergeAllLayers());
    expect([names(doc), doc.activeLayerId, cellsOf(doc, "L1")]).toEqual([
      ["Background", "Layer 3"],
      "L1",
      "1200 3000 2200",
    ]);
    expect(refusal(() => doc.execute(mergeAllLayers()))).toEqual({ reason: "onlyOne" });
  });
});

describe("text layers and fill-ins", () => {
  const slot = { label: "Name", kind: "words", sample: "Ann", overflow: "shrink" } as const;

  it("follows its words until renamed, and becomes stitches of what it draws", () => {
    const doc = withLayer();
    doc.execute(addTextLayer({ text: textRecord("11", { row: 1, words: "Ann" }) }));
    doc.execute(updateTextLayer("L3", textRecord("111", { row: 1, words: "Anna" })));
    expect(names(doc)[2]).toBe("Anna");
    doc.execute(textToStitches("L3"));
    expect([listLayers(doc.pattern)[2].kind, cellsOf(doc, "L3")]).toEqual(["stitch", "0000 1110 0000"]);
    expect(refusal(() => doc.execute(textToStitches("L3")))).toEqual({ reason: "notText", layerId: "L3" });
  });

  it("fills in words and previews them; a layer that lost its slot refuses and nothing changes", () => {
    const doc = withLayer();
    doc.execute(addTextLayer({ text: { ...textRecord("1"), placeholder: slot } }));
    const filled = textRecord("111", { words: "Bea" });
    expect(fillInLayers(doc.pattern).map((f) => f.id)).toEqual(["L3"]);
    expect(digits(previewFillIns(doc.pattern, [{ id: "L3", text: filled }]), 4)).toBe("1110 0000 0000");
    doc.execute(fillPlaceholders([{ id: "L3", text: filled }]));
    expect([textOf(doc.pattern, "L3")?.placeholder, cellsText(doc.pattern)]).toEqual([slot, "1110 0000 0000"]);
    doc.execute(updateTextLayer("L3", { ...filled, placeholder: undefined }));
    const before = JSON.stringify(readLayers(doc.pattern)!.layers.map((l) => l.name));
    expect(() => doc.execute(fillPlaceholders([{ id: "L3", text: filled }]))).toThrow('Layer "L3" is not a fill-in.');
    expect(JSON.stringify(readLayers(doc.pattern)!.layers.map((l) => l.name))).toBe(before);
  });
});
