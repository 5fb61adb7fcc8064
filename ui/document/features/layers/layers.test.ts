import { describe, expect, it } from "vitest";
import { ChartDocument } from "../../chart-document/document";
import { setCells } from "../../commands/cell-commands";
import type { DocumentCommand } from "../../edits/types";
import { CellWriter } from "../../edits/cells-edit";
import type { Pattern } from "../../pattern/types";
import { chart, cellsText, digits, errorCode, key, keysOf, textRecord } from "../../testing/fixtures";
import { LAYERS_KEY, BACKSTITCH_KEY } from "../keys";
import { encodeBackstitch, BackstitchLines } from "../objects/backstitch";
import { addLayer } from "../../layer-commands/add";
import { deleteLayer } from "../../layer-commands/edit";
import { CHANGES_LAYER_NAME, layersView, readLayers, stackOfView } from "./record";
import { layerCells, listLayers, tracingPhotos } from "./queries";
import { LayerStack } from "./stack";
import type { Layer, StitchLayer } from "./types";

const stitch = (id: string, cells: string, extra: Partial<StitchLayer> = {}): StitchLayer => ({
  id,
  kind: "stitch",
  name: `Name ${id}`,
  visible: true,
  locked: false,
  cells: keysOf(cells),
  ...extra,
});

/** A 4 × 3 chart stored with these layers and their composite as its cells. */
function stored(layers: Layer[], extra: Record<string, unknown> = {}): Pattern {
  const pattern = chart();
  const stack = new LayerStack(4, 3, layers);
  pattern.cells.set(stack.composite());
  pattern.extensions[LAYERS_KEY] = { ...structuredClone(layersView(stack)), ...extra };
  return pattern;
}

const layerText = (pattern: Pattern, id: string) => digits(layerCells(pattern, id)!, pattern.grid.cols);

describe("reading a stored stack", () => {
  it("opens a stack whose composite equals the cells unchanged, and copies it in its stored form", () => {
    const pattern = stored([
      stitch("L1", "1100 0000 0000"),
      stitch("L3", "0220 0000 0000", { visible: false }),
      stitch("L7", "0002 0000 0000"),
    ]);
    const before = JSON.stringify(pattern.extensions[LAYERS_KEY]);
    const doc = new ChartDocument(pattern);
    expect(listLayers(doc.pattern).map((l) => l.id)).toEqual(["L1", "L3", "L7"]);
    const copy = structuredClone(doc.pattern);
    expect(stackOfView(copy.extensions[LAYERS_KEY])).toBeUndefined();
    expect(JSON.stringify(copy.extensions[LAYERS_KEY])).toBe(before);
    expect(Object.keys(copy.extensions[LAYERS_KEY] as object)).toEqual([
      "version",
      "cols",
      "rows",
      "lastNumber",
      "composite",
      "layers",
    ]);
    expect(readLayers(doc.pattern)!.newId()).toBe("L8");
  });

  it("takes cells changed by a version without layers into a top layer and clears cells it emptied in every layer", () => {
    const pattern = stored([
      stitch("L1", "1111 1111 0000"),
      { id: "L2", kind: "text", name: "Hi", visible: true, locked: false, text: textRecord("22", { col: 2 }) },
      stitch("L3", "0000 0000 0000", { visible: false }),
    ]);
    // Painted red (3) at cell 8, cleared cell 3 under the text.
    pattern.cells[8] = 3;
    pattern.cells[3] = 0;
    const doc = new ChartDocument(pattern);
    const layers = listLayers(doc.pattern);
    expect(layers.map((l) => [l.id, l.kind, l.name])).toEqual([
      ["L1", "stitch", "Name L1"],
      ["L2", "stitch", "Hi"],
      ["L3", "stitch", "Name L3"],
      ["L4", "stitch", CHANGES_LAYER_NAME],
    ]);
    expect(layerText(doc.pattern, "L4")).toBe("0000 0000 3000");
    expect(layers.slice(0, 3).map((l) => layerText(doc.pattern, l.id)[3])).toEqual(["0", "0", "0"]);
    expect(digits(readLayers(doc.pattern)!.composite(), 4)).toBe(cellsText(doc.pattern));
  });

  it.each([
    ["of a newer version", [stitch("L1", "1000 0000 0000")], { version: 2 }],
    ["of another size", [stitch("L1", "1000 0000 0000")], { rows: 4 }],
    [
      "with only a text layer",
      [{ id: "L2", kind: "text", name: "T", visible: true, locked: false, text: textRecord("1") } as Layer],
      {},
    ],
  ])("removes a stack %s; the chart shows its plain cells", (_name, layers, extra) => {
    const pattern = stored(layers, extra);
    pattern.cells[11] = 2;
    const doc = new ChartDocument(pattern);
    expect(readLayers(doc.pattern)).toBeUndefined();
    expect(LAYERS_KEY in doc.pattern.extensions).toBe(false);
    expect(cellsText(doc.pattern)).toBe(cellsText(pattern));
  });

  it("reads a tracing photo stored with opacity 0 at 0.4, and drops a layer whose id repeats", () => {
    const photo = {
      id: "L2",
      kind: "reference",
      name: "Cat",
      visible: true,
      locked: true,
      reference: {
        image: { dataUrl: "data:,", width: 1, height: 1 },
        placement: { x: 0, y: 0, w: 4, h: 3 },
        opacity: 0,
      },
    };
    const pattern = stored([stitch("L1", "0000 0000 0000"), photo as Layer, stitch("L2", "0000 0000 0000")]);
    expect(tracingPhotos(pattern).map((p) => [p.id, p.reference.opacity])).toEqual([["L2", 0.4]]);
    expect(listLayers(pattern)).toHaveLength(2);
  });

  it("lists a chart without a stack as Background followed by its backstitch", () => {
    const pattern = chart();
    const lines = new BackstitchLines();
    lines.add({ x0: 0, y0: 0, x1: 2, y1: 2, key: 1 });
    pattern.extensions[BACKSTITCH_KEY] = encodeBackstitch(lines, 4, 3);
    expect(listLayers(pattern).map((l) => [l.id, l.name])).toEqual([
      ["L1", "Background"],
      ["Lbackstitch", "Backstitch"],
    ]);
  });
});

describe("the stack", () => {
  it("finds the visible layer below a hidden one that covers a cell", () => {
    const stack = new LayerStack(4, 3, [
      stitch("L1", "1000 0000 0000"),
      stitch("L2", "2000 0000 0000"),
      stitch("L3", "3000 0000 0000", { visible: false }),
    ]);
    expect([stack.sourceIndexAt(0), stack.sourceIndexAt(1)]).toEqual([1, -1]);
  });

  it("falls back to the topmost stitch layer once the active layer is gone", () => {
    const doc = new ChartDocument(
      stored([
        stitch("L1", "0000 0000 0000"),
        stitch("L2", "0000 0000 0000"),
        { id: "Lbackstitch", kind: "backstitch", name: "Backstitch", visible: true, locked: false },
      ]),
    );
    doc.execute(addLayer({ aboveId: "L1" }));
    expect(doc.activeLayerId).toBe("L3");
    doc.undo();
    expect(doc.activeLayerId).toBe("L2");
    doc.execute(deleteLayer("L2"));
    expect(doc.activeLayerId).toBe("L1");
    expect([doc.setActiveLayer("L1"), doc.setActiveLayer("L9"), doc.setActiveLayer("Lbackstitch")]).toEqual([
      false,
      false,
      true,
    ]);
  });
});

/** A fill-like command of a type the router does not list: it works on what the user sees. */
function paintVisible(indices: number[], k: number): DocumentCommand {
  return {
    type: "fillLike",
    label: "Fill",
    apply({ pattern }) {
      const writer = new CellWriter(pattern.cells, pattern.grid.cols);
      for (const i of indices) writer.set(i, k);
      return writer.finish();
    },
  };
}

describe("routing commands into layers", () => {
  const twoStitchLayers = () =>
    new ChartDocument(stored([stitch("L1", "1100 0000 0000"), stitch("L2", "0220 0000 0000")]));

  it.each([
    ["hidden", stitch("L2", "0000 0000 0000", { visible: false })],
    ["locked", stitch("L2", "0000 0000 0000", { locked: true })],
    ["text", { id: "L2", kind: "text", name: "Name L2", visible: true, locked: false, text: textRecord("1") } as Layer],
  ])("refuses painting into a %s active layer with the reason and leaves the chart as it was", (reason, layer) => {
    const doc = new ChartDocument(stored([stitch("L1", "0000 0000 0000"), layer]));
    doc.setActiveLayer("L2");
    const before = cellsText(doc.pattern);
    for (const command of [setCells([5], key(3)), paintVisible([5], 3)]) {
      expect(() => doc.execute(command)).toThrow(
        expect.objectContaining({
          code: "LAYER_NOT_PAINTABLE",
          message: `Layer Name L2 can't take stitches (${reason}).`,
          details: { reason, layerId: "L2", layerName: "Name L2" },
        }),
      );
    }
    expect(cellsText(doc.pattern)).toBe(before);
  });

  it("paints into the active layer; the chart shows the composite and undo restores both", () => {
    const doc = twoStitchLayers();
    doc.setActiveLayer("L1");
    doc.execute(setCells([1, 4], key(3)));
    expect([layerText(doc.pattern, "L1"), cellsText(doc.pattern)]).toEqual(["1300 3000 0000", "1220 3000 0000"]);
    doc.undo();
    expect([layerText(doc.pattern, "L1"), cellsText(doc.pattern)]).toEqual(["1100 0000 0000", "1220 0000 0000"]);
  });

  it("moves what a command did to the composite into the active layer, except where a higher layer covers it", () => {
    const doc = twoStitchLayers();
    doc.setActiveLayer("L1");
    doc.execute(paintVisible([0, 1, 2, 3], 3));
    expect([layerText(doc.pattern, "L1"), layerText(doc.pattern, "L2"), cellsText(doc.pattern)]).toEqual([
      "3103 0000 0000",
      "0220 0000 0000",
      "3223 0000 0000",
    ]);
    doc.undo();
    expect(layerText(doc.pattern, "L1")).toBe("1100 0000 0000");
  });

  it("runs layer commands unchanged even while the active layer is locked", () => {
    const doc = new ChartDocument(stored([stitch("L1", "0000 0000 0000", { locked: true })]));
    expect(errorCode(() => doc.execute(setCells([0], key(1))))).toBe("LAYER_NOT_PAINTABLE");
    expect(doc.execute({ type: "layer.rename", label: "Rename", apply: () => undefined })).toBe(false);
  });

  it("flattens the layers before a whole-chart replacement; undo brings them back", () => {
    const doc = twoStitchLayers();
    const photo: DocumentCommand = {
      type: "photo",
      label: "Photo",
      apply: (state) => setCells([11], key(1)).apply(state, undefined as never),
    };
    doc.execute(photo);
    expect([LAYERS_KEY in doc.pattern.extensions, cellsText(doc.pattern)]).toEqual([false, "1220 0000 0001"]);
    doc.undo();
    expect(listLayers(doc.pattern).map((l) => l.id)).toEqual(["L1", "L2"]);
    expect(cellsText(doc.pattern)).toBe("1220 0000 0000");
    const nothing: DocumentCommand = { type: "chartImport", label: "Import", apply: () => undefined };
    expect(doc.execute(nothing)).toBe(false);
    expect(readLayers(doc.pattern)?.layers).toHaveLength(2);
  });
});
