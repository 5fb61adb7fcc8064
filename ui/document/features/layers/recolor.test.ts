import { describe, expect, it } from "vitest";
import { ChartDocument } from "../../chart-document/document";
import { replaceColor } from "../../commands/cell-commands";
import { compositeCommand } from "../../edits/composite";
import { removePaletteEntry } from "../../commands/palette-commands";
import type { Pattern } from "../../pattern/types";
import { chart, cellsText, digits, key, keysOf, textRecord } from "../../testing/fixtures";
import { LAYERS_KEY } from "../keys";
import { layersView } from "./record";
import { layerCells, textOf } from "./queries";
import { LayerStack } from "./stack";
import type { Layer } from "./types";

function stored(layers: Layer[]): Pattern {
  const pattern = chart();
  const stack = new LayerStack(4, 3, layers);
  pattern.cells.set(stack.composite());
  pattern.extensions[LAYERS_KEY] = structuredClone(layersView(stack));
  return pattern;
}

const background: Layer = {
  id: "L1",
  kind: "stitch",
  name: "Background",
  visible: true,
  locked: false,
  cells: keysOf("3100 0000 0000"),
};

/** Two stitch layers (the upper one hidden when asked) and a text layer drawing key 3 with accent 3. */
function layered(options: { hideUpper?: boolean } = {}): Pattern {
  return stored([
    background,
    {
      id: "L2",
      kind: "stitch",
      name: "Sky",
      visible: !options.hideUpper,
      locked: true,
      cells: keysOf("0000 3300 0000"),
    },
    {
      id: "L3",
      kind: "text",
      name: "Hi",
      visible: true,
      locked: false,
      text: textRecord("33", { row: 2, settings: { key: 3, accentKey: 3 } }),
    },
  ]);
}

const snapshot = (doc: ChartDocument) => ({
  cells: cellsText(doc.pattern),
  layers: ["L1", "L2", "L3"].map((id) => digits(layerCells(doc.pattern, id)!, 4)),
  settings: textOf(doc.pattern, "L3")?.settings,
  palette: doc.pattern.palette.map((e) => e.key),
});

describe("recolouring every layer", () => {
  it("replaces a colour in both stitch layers and the text layer; undo restores all three", () => {
    const doc = new ChartDocument(layered());
    const before = snapshot(doc);
    doc.execute(replaceColor(key(3), key(2)));
    expect(snapshot(doc)).toEqual({
      cells: "2100 2200 2200",
      layers: ["2100 0000 0000", "0000 2200 0000", "0000 0000 2200"],
      settings: { text: "Hi", sizeRows: 1, key: 2, accentKey: 2 },
      palette: [1, 2, 3],
    });
    expect(doc.history.entries).toHaveLength(1);
    doc.undo();
    expect(snapshot(doc)).toEqual(before);
  });

  it("refuses to remove a colour a hidden layer still uses, naming one layer", () => {
    const doc = new ChartDocument(
      stored([
        { ...background, cells: keysOf("1100 0000 0000") },
        { id: "L2", kind: "stitch", name: "Sky", visible: false, locked: false, cells: keysOf("0000 3300 0000") },
      ]),
    );
    expect(() => doc.execute(removePaletteEntry(key(3)))).toThrow(
      expect.objectContaining({
        code: "PALETTE_ENTRY_IN_USE",
        message: "Palette key 3 is used on 1 layer(s).",
        details: { key: 3, count: 1 },
      }),
    );
  });

  it("removing a colour with its cells clears it from hidden and text layers too, in one step that undo reverses", () => {
    const doc = new ChartDocument(layered({ hideUpper: true }));
    const before = snapshot(doc);
    doc.execute(removePaletteEntry(key(3), { clearCells: true }));
    expect(snapshot(doc)).toEqual({
      cells: "0100 0000 0000",
      layers: ["0100 0000 0000", "0000 0000 0000", "0000 0000 0000"],
      settings: { text: "Hi", sizeRows: 1, key: 0 },
      palette: [1, 2],
    });
    doc.undo();
    expect(snapshot(doc)).toEqual(before);
  });

  it("refuses a removal that bypasses the layer router while layers still use the colour", () => {
    const doc = new ChartDocument(layered());
    const hidden = compositeCommand("tidy", "Tidy", [removePaletteEntry(key(3), { clearCells: true })]);
    expect(() => doc.execute(hidden)).toThrow("Palette key 3 is used on 3 layer(s).");
    expect(doc.pattern.palette).toHaveLength(3);
  });
});
