import { describe, expect, it } from "vitest";
import {
  addLayer,
  addPhotoLayer,
  addTextLayer,
  listLayers,
  lockLayer,
  renameLayer,
  setCells,
  setLayerVisible,
  type PaletteKey,
} from "../../document";
import { textRecord } from "../../document/testing/fixtures";
import { pointerDriver } from "../pointer/testing/pointer-driver";
import { editorHarness } from "../testing/harness";
import { dropIndex, dropSlot } from "./drag";
import { paintHint } from "./hints";
import { pieceView } from "../selection/piece";
import { layerMenuItems } from "./menus";
import {
  activeLayer,
  addDrawingLayer,
  deleteLayerById,
  duplicateLayerOf,
  mergeAll,
  mergeDown,
  moveLayer,
  moveLayerTo,
  setTracingOpacity,
  showOnlyLayer,
  toggleLayerLocked,
  toggleLayerVisible,
} from "./operations";
import { mergeDownReason } from "./rules";

const PHOTO = {
  image: { dataUrl: "data:image/png;base64,AAAA", width: 4, height: 2 },
  placement: { x: 0, y: 0, w: 10, h: 5 },
  opacity: 0.4,
};

function setup(options: Parameters<typeof editorHarness>[0] = {}) {
  const h = editorHarness({ cols: 10, rows: 8, ...options });
  const core = h.ctl.core;
  const names = () =>
    listLayers(h.doc.pattern).map((l) => `${l.name}${l.visible ? "" : " (hidden)"}${l.locked ? " (locked)" : ""}`);
  return { ...h, core, names, drive: pointerDriver(h.ctl) };
}

describe("layer operations", () => {
  it("adds a layer above the active one, paints on it, hides and reorders it, and undoes each step", () => {
    const h = setup();
    h.ctl.store.set({ currentKey: 1 });
    expect(addDrawingLayer(h.core)).toBe(true);
    expect([h.names(), activeLayer(h.core)?.name]).toEqual([["Background", "Layer 2"], "Layer 2"]);
    expect(h.drive.press(2, 3)).toBe(true);
    h.drive.release();
    expect(h.doc.pattern.cells[3 * 10 + 2]).toBe(1);
    expect(listLayers(h.doc.pattern).map((l) => l.hasContent)).toEqual([false, true]);
    expect(toggleLayerVisible(h.core, activeLayer(h.core)!.id)).toBe(true);
    expect(h.doc.pattern.cells[3 * 10 + 2]).toBe(0);
    expect(moveLayer(h.core, activeLayer(h.core)!.id, -1)).toBe(true);
    expect(h.names()).toEqual(["Layer 2 (hidden)", "Background"]);
    expect(h.core.ui.announce).toBe("Layer 2 moved to 2 of 2.");
    expect(h.doc.history.entries.map((e) => e.label)).toEqual([
      "Added layer",
      "Drew 1 stitch in White",
      "Hid Layer 2",
      "Moved Layer 2",
    ]);
    for (let i = 0; i < 3; i++) h.doc.undo();
    expect([h.names(), h.doc.pattern.cells[3 * 10 + 2]]).toEqual([["Background", "Layer 2"], 0]);
  });

  it("refuses paint on a hidden active layer with its reason once in two seconds, and Show it shows the layer", () => {
    const h = setup();
    h.ctl.store.set({ currentKey: 1 });
    h.doc.execute(addLayer());
    h.doc.execute(setLayerVisible(h.doc.activeLayerId!, false));
    expect(h.drive.press(1, 1)).toBe(false);
    expect(h.drive.press(1, 1)).toBe(false);
    expect(h.toasts.map((x) => [x.message, x.action?.label])).toEqual([
      ["Layer 2 is hidden, so you can’t see what you’d draw.", "Show it"],
    ]);
    expect(h.doc.pattern.cells[11]).toBe(0);
    h.toasts[0].action!.run();
    expect(h.names()).toEqual(["Background", "Layer 2"]);
    expect(h.doc.inTransaction).toBe(false);
  });

  it("offers Unlock for a locked layer and Draw on the stitch layer below a tracing photo", () => {
    const h = setup();
    h.ctl.store.set({ currentKey: 1 });
    h.doc.execute(addLayer());
    h.doc.execute(lockLayer(h.doc.activeLayerId!, true));
    h.drive.press(1, 1);
    h.toasts[0].action!.run();
    expect(h.names()).toEqual(["Background", "Layer 2"]);
    expect(h.toasts.map((x) => [x.message, x.action?.label])).toEqual([["Layer 2 is locked.", "Unlock"]]);
    h.doc.execute(addPhotoLayer({ reference: PHOTO, name: "Cat" }));
    const photo = listLayers(h.doc.pattern)[2].id;
    paintHint(h.core, "reference", photo, "Cat");
    expect([h.toastTexts().at(-1), h.toasts.at(-1)!.action!.label]).toEqual([
      "That’s your tracing photo. Pick a layer to draw on.",
      "Draw on Layer 2",
    ]);
    h.doc.setActiveLayer(photo);
    h.toasts.at(-1)!.action!.run();
    expect(activeLayer(h.core)?.name).toBe("Layer 2");
    expect(h.renderer.named("setReview").at(-1)?.args).toEqual([
      { cells: [], focus: { col: 0, row: 0, cols: 10, rows: 8 } },
    ]);
  });

  it("paints on the stitch layer painted last while a tracing photo is active", () => {
    const h = setup();
    h.ctl.store.set({ currentKey: 1 });
    h.doc.execute(addLayer());
    h.drive.stroke([[0, 0]]);
    h.doc.setActiveLayer("L1");
    h.doc.execute(addPhotoLayer({ reference: PHOTO, name: "Cat" }));
    h.doc.setActiveLayer(listLayers(h.doc.pattern)[2].id);
    h.drive.stroke([[4, 4]]);
    expect(activeLayer(h.core)?.name).toBe("Layer 2");
    expect(h.toasts).toEqual([]);
  });

  it.each([
    [
      "the layer below is locked",
      (h: ReturnType<typeof setup>) => h.doc.execute(lockLayer("L1", true)),
      "Background is locked.",
    ],
    [
      "the layer is hidden",
      (h: ReturnType<typeof setup>) => h.doc.execute(setLayerVisible(h.doc.activeLayerId!, false)),
      "Layer 2 is hidden. Show it to merge.",
    ],
    [
      "the layer below is text",
      (h: ReturnType<typeof setup>) =>
        h.doc.execute(addTextLayer({ text: textRecord("1"), aboveId: "L1", name: "Hello" })),
      "Hello is text. Make it into stitches first.",
    ],
  ])("refuses a merge down when %s, naming the layer", (_, arrange, reason) => {
    const h = setup();
    h.doc.execute(addLayer());
    const upper = h.doc.activeLayerId!;
    arrange(h);
    if (h.doc.activeLayerId !== upper) h.doc.setActiveLayer(upper);
    const before = h.names();
    expect(mergeDownReason(h.core, upper)).toBe(reason);
    expect(mergeDown(h.core, upper)).toBe(false);
    expect(h.toastTexts()).toEqual([reason]);
    expect(h.names()).toEqual(before);
  });

  it("refuses a merge down on a chart of one layer and on a tracing photo", () => {
    const h = setup();
    expect(mergeDownReason(h.core, "L1")).toBe("There’s no layer below to merge into.");
    h.doc.execute(addPhotoLayer({ reference: PHOTO, name: "Cat" }));
    expect(mergeDownReason(h.core, listLayers(h.doc.pattern)[1].id)).toBe("A tracing photo never becomes stitches.");
  });

  it("merges down with an Undo notice naming both layers; merging all says what it kept", () => {
    const h = setup();
    h.doc.execute(setCells([0], 1 as PaletteKey));
    h.doc.execute(addLayer());
    h.doc.execute(setCells([1], 1 as PaletteKey));
    expect(mergeDown(h.core, h.doc.activeLayerId!)).toBe(true);
    expect(h.toasts.at(-1)).toMatchObject({ message: "Merged Layer 2 into Background", action: { label: "Undo" } });
    expect(Array.from(h.doc.pattern.cells.slice(0, 2))).toEqual([1, 1]);
    h.toasts.at(-1)!.action!.run();
    expect(h.names()).toEqual(["Background", "Layer 2"]);
    h.doc.execute(addLayer());
    h.doc.execute(addLayer());
    h.doc.execute(setLayerVisible(h.doc.activeLayerId!, false));
    h.doc.execute(addPhotoLayer({ reference: PHOTO, name: "Cat" }));
    expect(mergeAll(h.core)).toBe(true);
    expect(h.toastTexts().at(-1)).toBe("Merged 3 layers into Background. Kept: 1 hidden layer, your tracing photo.");
    expect(h.names()).toEqual(["Background", "Layer 4 (hidden)", "Cat (locked)"]);
  });

  it("says a layer at the end cannot move further, and moves by drop position", () => {
    const h = setup();
    h.doc.execute(addLayer());
    h.doc.execute(addLayer());
    const top = h.doc.activeLayerId!;
    expect(moveLayer(h.core, top, 1)).toBe(false);
    expect(moveLayer(h.core, "L1", -1)).toBe(false);
    expect(h.toastTexts()).toEqual(["Already at the top.", "Already at the bottom."]);
    expect(moveLayerTo(h.core, top, dropIndex(0, 3, 3))).toBe(true);
    expect(h.names()).toEqual(["Layer 3", "Background", "Layer 2"]);
  });

  it("names copies of Sky as Sky copy, then Sky copy 2", () => {
    const h = setup();
    h.doc.execute(renameLayer("L1", "Sky"));
    expect(duplicateLayerOf(h.core, "L1")).toBe(true);
    expect(duplicateLayerOf(h.core, "L1")).toBe(true);
    expect(h.names()).toEqual(["Sky", "Sky copy 2", "Sky copy"]);
  });

  it("hides and shows layers while the progress tracker locks editing, but does not lock or delete them", () => {
    const h = setup({ craft: "graphghan" });
    h.doc.execute(addLayer());
    const id = h.doc.activeLayerId!;
    h.ctl.store.set({ progressOpen: true });
    expect(toggleLayerVisible(h.core, id)).toBe(true);
    expect(showOnlyLayer(h.core, id)).toBe(true);
    expect(toggleLayerLocked(h.core, id)).toBe(false);
    expect(deleteLayerById(h.core, id)).toBe(false);
    expect(h.names()).toEqual(["Background (hidden)", "Layer 2"]);
  });

  it("keeps a tracing photo's see-through between 10 and 90 percent", () => {
    const h = setup();
    h.doc.execute(addPhotoLayer({ reference: PHOTO, name: "Cat" }));
    const id = listLayers(h.doc.pattern)[1].id;
    const opacity = () => listLayers(h.doc.pattern)[1].opacity;
    setTracingOpacity(h.core, id, 97);
    expect(opacity()).toBe(0.9);
    setTracingOpacity(h.core, id, 3.4);
    expect(opacity()).toBe(0.1);
    expect(setTracingOpacity(h.core, id, Number.NaN)).toBe(false);
  });
});

describe("the layer menu", () => {
  const item = (h: ReturnType<typeof setup>, id: string, which: string) =>
    layerMenuItems(h.core, id, () => undefined).find((i) => i.id === which)!;

  it("disables what the only stitch layer cannot do, with the reason", () => {
    const h = setup();
    expect(
      ["delete", "mergeAll", "moveUp", "moveDown", "mergeDown", "duplicate"].map((w) => item(h, "L1", w).reason),
    ).toEqual([
      "A chart needs at least one layer.",
      "There’s only one layer to merge.",
      "Already at the top.",
      "Already at the bottom.",
      "There’s no layer below to merge into.",
      null,
    ]);
  });

  it("gives the read-only reason for every change on a read-only chart, but not for showing only one layer", () => {
    const h = setup({ docReadOnly: true });
    const reasons = layerMenuItems(h.core, "L1", () => undefined).map((i) => [i.id, i.reason]);
    expect(reasons.filter(([, reason]) => reason !== "This chart is read-only").map(([id]) => id)).toEqual([]);
    const editable = setup();
    expect(item(editable, "L1", "showOnly").reason).toBeNull();
  });

  /** A second layer "L2" with one stitch on it, then the change the case makes. */
  const upper = (change?: (h: ReturnType<typeof setup>) => void) => (h: ReturnType<typeof setup>) => {
    h.doc.execute(addLayer());
    h.doc.execute(setCells([3], 1 as PaletteKey));
    change?.(h);
  };
  it.each([
    ["the bottom layer", "L1", upper(), "This is the bottom layer: select an area of it and drag it instead."],
    [
      "an empty layer",
      "L2",
      (h: ReturnType<typeof setup>) => void h.doc.execute(addLayer()),
      "Nothing on this layer yet.",
    ],
    ["a locked layer", "L2", upper((h) => h.doc.execute(lockLayer("L2", true))), "This layer is locked."],
    ["a hidden layer", "L2", upper((h) => h.doc.execute(setLayerVisible("L2", false))), "This layer is hidden."],
    [
      "a layer of words",
      "L2",
      (h: ReturnType<typeof setup>) =>
        void h.doc.execute(addTextLayer({ text: textRecord("1", { col: 1, row: 1 }), aboveId: "L1" })),
      "Only a layer of stitches can be moved, turned or flipped this way.",
    ],
  ])('"Move, turn or flip" says why %s cannot float', (_, id, prepare, reason) => {
    const h = setup();
    prepare(h);
    expect(item(h, id, "transform").reason).toBe(reason);
  });

  it('"Move, turn or flip" floats that layer as a piece, even when another layer is active', () => {
    const h = setup();
    h.doc.execute(addLayer());
    h.doc.execute(setCells([3], 1 as PaletteKey));
    h.doc.execute(addLayer());
    const transform = item(h, "L2", "transform");
    expect([transform.label, transform.reason]).toEqual(["Move, turn or flip", null]);
    transform.run();
    expect([pieceView(h.core)?.layerId, pieceView(h.core)?.reopen, activeLayer(h.core)?.id]).toEqual([
      "L2",
      true,
      "L2",
    ]);
  });

  it("runs an item on its own layer, not the active one", () => {
    const h = setup();
    h.doc.execute(addLayer());
    item(h, "L1", "moveUp").run();
    expect(h.names()).toEqual(["Layer 2", "Background"]);
  });
});

describe("dragging a row of the layers list", () => {
  it.each([
    // rows top first with middles at 10, 30, 50
    ["above the first row", 0, 0],
    ["between the first two rows", 25, 1],
    ["below the last row", 70, 3],
  ])("puts the slot %s", (_, y, slot) => {
    expect(dropSlot([10, 30, 50], y)).toBe(slot);
  });

  it.each([
    ["the top row below the bottom row", 0, 3, 0],
    ["the bottom row above the top row", 2, 0, 2],
    ["a row onto its own slot", 1, 1, 1],
    ["a row onto the slot below it (no move)", 1, 2, 1],
    ["the middle row to the end", 1, 3, 0],
  ])("moves %s", (_, from, slot, index) => {
    expect(dropIndex(from, slot, 3)).toBe(index);
  });
});
