import type { Craft } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import {
  addBackstitch,
  addLayer,
  addPaletteEntry,
  addTextLayer,
  paletteKey,
  setCells,
  setFractional,
  setLayerVisible,
  readLayers,
  type PaletteEntryInput,
} from "../../document";
import { textRecord } from "../../document/testing/fixtures";
import type { EditorCore } from "../core/core";
import { orderedPalette } from "../core/palette";
import { editorHarness } from "../testing/harness";
import {
  addColor,
  beginColorDrag,
  changeColorToPicked,
  clearUnusedColors,
  deleteColor,
  endColorDrag,
  mergeColors,
  moveColorTo,
  previewColor,
  renameColor,
  replaceColorWith,
} from "./operations";

const RED = { r: 200, g: 30, b: 35 };
const BLUE = { r: 40, g: 90, b: 200 };

const input = (name: string, rgb: { r: number; g: number; b: number }, abbrev: string): PaletteEntryInput => ({
  name,
  abbrev,
  rgb,
  symbolId: "",
});

/** A 10 × 8 chart holding White (1), Black (2), Red (3) and Blue (4); Red fills the first `reds` cells, Blue the next two, then one White and one Black. */
function chart(options: { craft?: Craft; reds?: number } = {}) {
  const h = editorHarness({ craft: options.craft ?? "crossStitch" });
  const core = h.ctl.core;
  h.doc.execute(addPaletteEntry(input("Red", RED, "C")));
  h.doc.execute(addPaletteEntry(input("Blue", BLUE, "D")));
  const reds = options.reds ?? 12;
  if (reds > 0)
    h.doc.execute(
      setCells(
        Array.from({ length: reds }, (_, i) => i),
        paletteKey(3),
      ),
    );
  h.doc.execute(setCells([reds, reds + 1], paletteKey(4)));
  h.doc.execute(setCells([reds + 2], paletteKey(1)));
  h.doc.execute(setCells([reds + 3], paletteKey(2)));
  return { ...h, core };
}

const snapshot = (core: EditorCore) => ({
  cells: Array.from(core.pattern.cells.slice(0, 16)),
  palette: orderedPalette(core.pattern).map((e) => `${e.key}:${e.name}`),
});

describe("merging, deleting and replacing colours", () => {
  it("merges Red into Blue in one step with its notice; undo brings back both entries, every cell and the order", () => {
    const h = chart();
    const before = snapshot(h.core);
    h.core.store.set({ currentKey: 3, colorOpenKey: 3 });
    expect(mergeColors(h.core, 3, 4)).toBe(true);
    expect(h.toastTexts().at(-1)).toBe("Merged Red into Blue. 12 stitches are now Blue.");
    expect(snapshot(h.core).palette).toEqual(["1:White", "2:Black", "4:Blue"]);
    expect(h.core.countOf(4)).toBe(14);
    expect([h.ctl.ui.currentKey, h.ctl.ui.colorOpenKey]).toEqual([4, 4]);
    expect(h.doc.history.entries.at(-1)?.label).toBe("Merged Red into Blue");
    h.doc.undo();
    expect(snapshot(h.core)).toEqual(before);
  });

  it("keeps the merged colour's entry on a chart with backstitch lines", () => {
    const h = chart();
    h.doc.execute(addBackstitch([{ x0: 0, y0: 0, x1: 2, y1: 0, key: paletteKey(2) }]));
    mergeColors(h.core, 3, 4);
    expect(h.core.countOf(3)).toBe(0);
    expect(h.core.entry(3)?.name).toBe("Red");
  });

  it("deletes a colour: its cells take the clear colour and come back on undo", () => {
    const h = chart();
    const before = snapshot(h.core);
    deleteColor(h.core, 3);
    expect(h.core.entry(3)).toBeUndefined();
    expect(h.core.countOf(3)).toBe(0);
    expect(h.toastTexts().at(-1)).toBe("Deleted Red. 12 stitches are now no stitch.");
    h.doc.undo();
    expect(snapshot(h.core)).toEqual(before);
  });

  it("merges into a newly picked colour in one step: the new entry and the merge go back together", () => {
    const h = chart();
    const before = snapshot(h.core);
    const key = changeColorToPicked(h.core, 3, "merge", { r: 20, g: 125, b: 125 })!;
    expect(h.core.entry(key)?.name).toBe("Teal");
    expect([h.core.entry(3), h.core.countOf(key)]).toEqual([undefined, 12]);
    h.doc.undo();
    expect(snapshot(h.core)).toEqual(before);
  });

  it("empties the cells of a deleted background colour on a crochet chart", () => {
    const h = chart({ craft: "tapestry" });
    const bg = h.core.backgroundKey();
    const [cells, empty] = [h.core.countOf(bg), h.core.countOf(0)];
    deleteColor(h.core, bg);
    expect([cells, h.core.countOf(0)]).toEqual([1, empty + 1]);
  });

  it("replaces a colour inside the selection only, and undo puts it back", () => {
    const h = chart();
    const mask = new Uint8Array(80);
    mask.fill(1, 0, 5);
    h.doc.setSelection({ col: 0, row: 0, cols: 10, rows: 8, mask });
    const before = snapshot(h.core);
    replaceColorWith(h.core, 3, 2);
    expect([h.core.countOf(3), h.core.countOf(2)]).toEqual([7, 6]);
    h.doc.undo();
    expect(snapshot(h.core)).toEqual(before);
  });
});

describe("adding colours", () => {
  it("names a second red Red 2, puts it after the current colour and makes it current", () => {
    const h = chart();
    h.core.store.set({ currentKey: 1 });
    const key = addColor(h.core, { r: 210, g: 40, b: 40 })!;
    expect(h.core.entry(key)?.name).toBe("Red 2");
    expect(orderedPalette(h.core.pattern).map((e) => e.key)).toEqual([1, key, 2, 3, 4]);
    expect(h.ctl.ui.currentKey).toBe(key);
    expect(h.doc.history.entries.at(-1)?.label).toBe("Added Red 2");
  });

  it("gives the entry after A to Z the letter AA", () => {
    const h = editorHarness();
    for (let i = 0; i < 24; i++)
      h.doc.execute(addPaletteEntry(input(`C${i}`, { r: i, g: i, b: i }, String.fromCharCode(67 + i))));
    const key = addColor(h.ctl.core, BLUE)!;
    expect(h.ctl.core.entry(key)?.abbrev).toBe("AA");
  });
});

describe("clearing unused colours", () => {
  it.each([
    [
      "a backstitch line",
      (h: ReturnType<typeof chart>) =>
        h.doc.execute(addBackstitch([{ x0: 0, y0: 0, x1: 3, y1: 3, key: paletteKey(5) }])),
    ],
    ["a part stitch", (h: ReturnType<typeof chart>) => h.doc.execute(setFractional(20, "quarter", 0, paletteKey(5)))],
    [
      "a hidden layer",
      (h: ReturnType<typeof chart>) => {
        h.doc.execute(addLayer());
        h.doc.execute(setCells([30], paletteKey(5)));
        const upper = readLayers(h.doc.pattern)!.layers.at(-1)!;
        h.doc.execute(setLayerVisible(upper.id, false));
      },
    ],
    [
      "a text layer",
      (h: ReturnType<typeof chart>) =>
        h.doc.execute(addTextLayer({ text: textRecord("55", { row: 4, settings: { key: 5 } }) })),
    ],
  ])("keeps a colour used only by %s and removes the unused one", (_name, use) => {
    const h = chart();
    h.doc.execute(addPaletteEntry(input("Outline", { r: 10, g: 10, b: 10 }, "E")));
    h.doc.execute(addPaletteEntry(input("Spare", { r: 99, g: 99, b: 9 }, "F")));
    use(h);
    const before = snapshot(h.core);
    expect(clearUnusedColors(h.core)).toBe(true);
    expect(h.core.pattern.palette.map((e) => e.key)).toEqual([1, 2, 3, 4, 5]);
    expect(h.toastTexts().at(-1)).toBe("Removed 1 unused color.");
    h.doc.undo();
    expect(snapshot(h.core)).toEqual(before);
  });

  it("says so when every colour is in use, and keeps the clear colour of a crochet chart", () => {
    const h = chart({ craft: "tapestry" });
    expect(clearUnusedColors(h.core)).toBe(false);
    expect(h.toastTexts().at(-1)).toBe("Every color is in use.");
  });
});

describe("renaming, reordering and live colour editing", () => {
  it("renames only to a trimmed, non-empty, different name", () => {
    const h = chart();
    expect([renameColor(h.core, 3, "   "), renameColor(h.core, 3, "Red"), renameColor(h.core, 3, "  Poppy ")]).toEqual([
      false,
      false,
      true,
    ]);
    expect(h.core.entry(3)).toMatchObject({ name: "Poppy", nameAuto: false });
    expect(h.doc.history.entries.at(-1)?.label).toBe("Renamed Red to Poppy");
  });

  it.each([
    ["the third to the front", 3, 0, [3, 1, 2, 4]],
    ["the first past the end (clamped)", 1, 9, [2, 3, 4, 1]],
  ])("moves %s", (_name, key, position, order) => {
    const h = chart();
    expect(moveColorTo(h.core, key, position)).toBe(true);
    expect(orderedPalette(h.core.pattern).map((e) => e.key)).toEqual(order);
    expect(h.doc.history.entries.at(-1)?.label).toBe("Reordered colors");
  });

  it("leaves the order alone when a colour is dropped on its own place", () => {
    const h = chart();
    const steps = h.doc.history.entries.length;
    expect(moveColorTo(h.core, 2, 1)).toBe(false);
    expect(h.doc.history.entries.length).toBe(steps);
  });

  it("makes one history entry for a whole slider drag, and undo returns the first colour", () => {
    const h = chart();
    const steps = h.doc.history.entries.length;
    beginColorDrag(h.core, 3);
    for (let r = 100; r < 160; r += 10) previewColor(h.core, 3, { r, g: 0, b: 0 });
    endColorDrag(h.core);
    expect(h.core.entry(3)?.rgb).toEqual({ r: 150, g: 0, b: 0 });
    expect(h.doc.history.entries.length).toBe(steps + 1);
    expect(h.doc.history.entries.at(-1)?.label).toBe("Changed Red");
    h.doc.undo();
    expect(h.core.entry(3)?.rgb).toEqual(RED);
  });
});
