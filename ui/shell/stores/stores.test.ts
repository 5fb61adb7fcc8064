import { describe, expect, it } from "vitest";
import { DiagnosticsStore } from "./diagnostics-store";
import { LayoutStore, layoutFor } from "./layout-store";
import { StatusStore, sameApartFromCursorCell, type EditorStatus } from "./status-store";

/** Counts notifications of a store. */
function counted(store: { subscribe(listener: () => void): () => void }) {
  const seen = { count: 0 };
  store.subscribe(() => seen.count++);
  return seen;
}

const STATUS: EditorStatus = {
  toolId: "draw",
  zoomPercent: 100,
  blockPx: 12.5,
  cursor: { col: 3, row: 4 },
  colorUnderPointer: null,
  selection: null,
  layerName: "Base",
  hiddenLayers: 1,
  spotlight: { colorName: "Red", joins: 2 },
};

describe("StatusStore", () => {
  it.each<[string, EditorStatus]>([
    ["layerName", { ...STATUS, layerName: "Top" }],
    ["hiddenLayers", { ...STATUS, hiddenLayers: 2 }],
    ["blockPx", { ...STATUS, blockPx: 12.4 }],
    ["spotlight joins", { ...STATUS, spotlight: { colorName: "Red", joins: 3 } }],
    ["a field gone", { ...STATUS, spotlight: undefined }],
    ["a field added", { ...STATUS, mirror: "both" }],
    ["cursor to null", { ...STATUS, cursor: null }],
  ])("a record differing in %s is stored and notifies", (_name, record) => {
    const store = new StatusStore();
    store.set("t1", STATUS);
    const before = store.getSnapshot();
    const seen = counted(store);
    store.set("t1", record);
    expect(seen.count).toBe(1);
    expect(store.getSnapshot().get("t1")).toBe(record);
    expect(before.get("t1")).toBe(STATUS);
  });

  it("an equal record, built afresh, changes nothing", () => {
    const store = new StatusStore();
    store.set("t1", STATUS);
    const seen = counted(store);
    store.set("t1", {
      ...STATUS,
      cursor: { col: 3, row: 4 },
      spotlight: { colorName: "Red", joins: 2 },
      mirror: undefined,
    });
    expect(seen.count).toBe(0);
  });

  it("remove drops a known tab and ignores an unknown one", () => {
    const store = new StatusStore();
    store.set("t1", STATUS);
    const seen = counted(store);
    store.remove("t2");
    expect(seen.count).toBe(0);
    store.remove("t1");
    expect(seen.count).toBe(1);
    expect(store.getSnapshot().has("t1")).toBe(false);
  });
});

describe("sameApartFromCursorCell", () => {
  it.each<[string, EditorStatus, boolean]>([
    ["another cell", { ...STATUS, cursor: { col: 9, row: 1 } }, true],
    ["the same record built afresh, a field left undefined", { ...STATUS, mirror: undefined }, true],
    ["no cursor", { ...STATUS, cursor: null }, false],
    ["another cell and another zoom", { ...STATUS, cursor: { col: 9, row: 1 }, zoomPercent: 200 }, false],
    ["a nested field", { ...STATUS, spotlight: { colorName: "Red", joins: 3 } }, false],
    ["a field added", { ...STATUS, mirror: "both" }, false],
    ["a field gone", { ...STATUS, layerName: undefined }, false],
  ])("a record with %s counts as the same: %s", (_name, record, same) => {
    expect([sameApartFromCursorCell(STATUS, record), sameApartFromCursorCell(record, STATUS)]).toEqual([same, same]);
  });

  it("two records without a cursor are compared on their other fields", () => {
    const none = { ...STATUS, cursor: null };
    expect(sameApartFromCursorCell(none, { ...none })).toBe(true);
    expect(sameApartFromCursorCell(none, { ...none, toolId: "erase" })).toBe(false);
  });
});

describe("DiagnosticsStore", () => {
  it("keeps opened paths once, in first-seen order, and ignores known ones", () => {
    const store = new DiagnosticsStore();
    const seen = counted(store);
    store.addFiles(["/a", "/b", "/a"]);
    store.addFiles(["/b", "/c"]);
    store.addFiles(["/a", "/c"]);
    expect(store.getSnapshot().openedFiles).toEqual(["/a", "/b", "/c"]);
    expect(seen.count).toBe(2);
  });

  it("remembers the last link", () => {
    const store = new DiagnosticsStore();
    store.setLink("marrowlace://open/1");
    store.setLink("marrowlace://open/2");
    expect(store.getSnapshot()).toEqual({ openedFiles: [], lastLink: "marrowlace://open/2" });
  });
});

describe("LayoutStore", () => {
  it.each([
    [1280, 800, 1, "regular", false],
    [1279, 1200, 2, "medium", false],
    [1199, 1200, 2, "compact", false],
    [2048, 999, 2, "regular", true],
    [1023, 499, 1, "medium", true],
    [1024, 500, 1, "regular", false],
    [599, 800, 1, "compact", false],
  ])("%i × %i at scale %d is %s, short %s", (w, h, s, layout, short) => {
    expect(layoutFor(w, h, s)).toEqual({ layout, width: w / s, height: h / s, shortHeight: short });
  });

  it("starts as 1280 × 800 at scale 1", () => {
    expect(new LayoutStore().getSnapshot()).toEqual(layoutFor(1280, 800, 1));
  });

  it.each([
    ["half a unit wider", 1280.5, 800, 1, false],
    ["exactly one unit taller", 1280, 801, 1, false],
    ["the same units at another scale", 2560, 1600, 2, false],
    ["two units wider", 1282, 800, 1, true],
    ["two units shorter", 1280, 798, 1, true],
  ])("from 1280 × 800, %s: notifies %s", (_name, w, h, s, notifies) => {
    const store = new LayoutStore();
    const before = store.getSnapshot();
    const seen = counted(store);
    store.update(w, h, s);
    expect(seen.count).toBe(notifies ? 1 : 0);
    if (!notifies) expect(store.getSnapshot()).toBe(before);
  });

  it.each([
    ["the class", 1024.4, 800, 1023.6, 800],
    ["shortHeight", 1280, 500.3, 1280, 499.7],
  ])("a change of %s within a unit notifies", (_name, w1, h1, w2, h2) => {
    const store = new LayoutStore();
    store.update(w1, h1, 1);
    const seen = counted(store);
    store.update(w2, h2, 1);
    expect(seen.count).toBe(1);
    expect(store.getSnapshot()).toEqual(layoutFor(w2, h2, 1));
  });
});
