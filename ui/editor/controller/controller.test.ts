import { describe, expect, it } from "vitest";
import {
  addPaletteEntry,
  countCellsByKey,
  enhanceCommand,
  removePaletteEntry,
  resizeCanvas,
  setCells,
  setCraft,
  type PaletteKey,
} from "../../document";
import { EditorController } from "./controller";
import { editorHarness } from "../testing/harness";
import { gestureSinkOf } from "./gesture-sink";

describe("status records", () => {
  it("sends one record per change of its JSON", () => {
    const h = editorHarness();
    expect(h.statuses).toHaveLength(1);
    expect(h.statuses[0]).toMatchObject({
      toolId: "draw",
      zoomPercent: 63,
      blockPx: 10,
      colorUnderPointer: { key: 1, count: 0 },
    });

    // The recording renderer puts cell (col, row) at client (col × 10, row × 10).
    const sink = gestureSinkOf(h.ctl.core);
    sink.hover(25, 35, "mouse", false);
    h.runFrames();
    expect(h.statuses).toHaveLength(2);
    expect(h.statuses[1].cursor).toEqual({ col: 3, row: 4 });

    // Within the same cell, and frames with nothing new, send nothing.
    sink.hover(28, 38, "mouse", false);
    h.runFrames();
    h.ctl.runFrameSoon();
    h.runFrames();
    expect(h.statuses).toHaveLength(2);

    h.doc.execute(setCells([3 * 10 + 2], 1 as PaletteKey));
    h.runFrames();
    expect(h.statuses).toHaveLength(3);
    expect(h.statuses[2].colorUnderPointer).toEqual({ key: 1, count: 1 });

    h.ctl.store.set({ mirror: "leftRight" });
    h.runFrames();
    expect(h.statuses.at(-1)).toMatchObject({ mirror: "leftRight" });
    expect(h.statuses).toHaveLength(4);
  });

  it("sends nothing while inactive and one record on becoming active", () => {
    const h = editorHarness({ props: { active: false } });
    h.ctl.store.set({ tool: "fill" });
    h.runFrames();
    expect(h.statuses).toHaveLength(0);
    h.ctl.setProps({ ...h.ctl.props, active: true });
    h.runFrames();
    expect(h.statuses).toEqual([expect.objectContaining({ toolId: "fill" })]);
  });

  it("adds the optional fields only when they apply", () => {
    const h = editorHarness();
    h.renderer.spotlightJoins = 4;
    h.ctl.store.set({ spotlightOn: true, displayMode: "virtual" });
    h.runFrames();
    expect(h.renderer.named("setSpotlight").at(-1)?.args[0]).toEqual({ key: 1 });
    expect(h.statuses.at(-1)).toMatchObject({ finishedLook: true, spotlight: { colorName: "White", joins: 4 } });
    h.ctl.store.set({ spotlightOn: false, displayMode: "blocks" });
    h.runFrames();
    expect(h.statuses.at(-1)).not.toHaveProperty("spotlight");
    expect(h.statuses.at(-1)).not.toHaveProperty("finishedLook");
    expect(h.statuses.at(-1)).not.toHaveProperty("layerName");
  });

  it("numbers rows bottom-up and knitted columns from the right", () => {
    const h = editorHarness({ craft: "knitStranded", cols: 10, rows: 8 });
    h.ctl.store.set({ cursor: { col: 0, row: 0 } });
    h.runFrames();
    expect(h.statuses.at(-1)?.cursor).toEqual({ col: 10, row: 8 });
  });
});

describe("construction and document changes", () => {
  it.each([
    ["crossStitch", "blocksSymbols"],
    ["c2c", "blocks"],
    ["beadPeyote", "blocks"],
  ] as const)("a %s chart starts in %s", (craft, mode) => {
    const h = editorHarness({ craft });
    expect(h.ctl.ui.displayMode).toBe(mode);
    expect(h.renderer.named("setMode").at(-1)?.args[0]).toBe(mode);
  });

  it("takes the first colour added to an empty palette, and another when the current one is deleted", () => {
    const h = editorHarness();
    h.doc.execute(removePaletteEntry(1 as PaletteKey));
    h.doc.execute(removePaletteEntry(2 as PaletteKey));
    expect(h.ctl.ui.currentKey).toBe(0);
    h.doc.execute(addPaletteEntry({ name: "Red", abbrev: "R", rgb: { r: 200, g: 0, b: 0 }, symbolId: "" }));
    expect(h.ctl.ui.currentKey).toBe(h.doc.pattern.palette[0].key);

    const g = editorHarness({ craft: "graphghan" });
    // Key 1 is the background of a crochet chart, so key 2 is current; deleting it leaves key 1.
    expect(g.ctl.ui.currentKey).toBe(2);
    g.doc.execute(addPaletteEntry({ name: "Red", abbrev: "R", rgb: { r: 200, g: 0, b: 0 }, symbolId: "" }));
    g.doc.execute(removePaletteEntry(2 as PaletteKey));
    expect(g.ctl.ui.currentKey).toBe(3);
  });

  it("keeps colour counts exact through a stroke's transaction, its rollback and cancel, undo, redo and a resize", () => {
    const h = editorHarness();
    const steps: [string, () => void][] = [
      ["a command", () => h.doc.execute(setCells([0, 1, 2], 1 as PaletteKey))],
      ["a transaction opens", () => h.doc.beginTransaction("Draw", "draw")],
      ["cells written into it", () => h.doc.execute(setCells([2, 3, 4], 2 as PaletteKey))],
      ["the same cells again", () => h.doc.execute(setCells([3, 4, 5], 1 as PaletteKey))],
      ["a rollback", () => h.doc.rollback()],
      ["more cells", () => h.doc.execute(setCells([6, 7], 2 as PaletteKey))],
      ["a cancel", () => h.doc.cancel()],
      [
        "a committed transaction",
        () => {
          h.doc.beginTransaction("Draw", "draw");
          h.doc.execute(setCells([10, 11], 2 as PaletteKey));
          h.doc.execute(setCells([11, 12], 1 as PaletteKey));
          h.doc.commit();
        },
      ],
      ["undo", () => h.doc.undo()],
      ["redo", () => h.doc.redo()],
      // Every cell moves: keys run out and come back within one edit.
      [
        "a plan turning 0, 1 and 2 round",
        () =>
          h.doc.execute(
            enhanceCommand(Array.from(h.doc.pattern.cells, (from, index) => ({ index, from, to: (from + 1) % 3 }))),
          ),
      ],
      ["its undo", () => h.doc.undo()],
      ["its redo", () => h.doc.redo()],
      ["its undo again", () => h.doc.undo()],
      ["a resize", () => h.doc.execute(resizeCanvas({ right: -5, bottom: -4 }))],
      ["cells after it", () => h.doc.execute(setCells([0, 1], 2 as PaletteKey))],
      ["undo of both", () => (h.doc.undo(), h.doc.undo())],
    ];
    for (const [what, step] of steps) {
      h.ctl.core.countOf(1);
      step();
      expect(Object.fromEntries(h.ctl.core.counts()), what).toEqual(
        Object.fromEntries(countCellsByKey(h.doc.pattern, { includeEmpty: true })),
      );
    }
  });

  it("counts colours again for each revision while not connected", () => {
    const h = editorHarness();
    const ctl = new EditorController({ doc: h.doc, props: h.ctl.props, requestFrame: () => {} });
    expect(ctl.core.countOf(1)).toBe(0);
    h.doc.beginTransaction("Draw", "draw");
    h.doc.execute(setCells([1, 2], 1 as PaletteKey));
    expect(ctl.core.countOf(1)).toBe(2);
    h.doc.cancel();
    expect(ctl.core.countOf(1)).toBe(0);
  });

  it("leaves the no-stitch tool when the craft loses no-stitch marks", () => {
    const h = editorHarness({ craft: "graphghan" });
    h.ctl.store.set({ tool: "noStitch" });
    h.doc.execute(setCraft("crossStitch"));
    expect(h.ctl.ui.tool).toBe("draw");
  });

  it("tells the renderer the changed rectangle of a cells change", () => {
    const h = editorHarness();
    h.doc.execute(setCells([12, 13], 1 as PaletteKey));
    expect(h.renderer.named("invalidate").at(-1)?.args[0]).toEqual({ col: 2, row: 1, cols: 2, rows: 1 });
  });

  it("tells the host command states changed for each step, not for the cells a stroke writes inside it", () => {
    const h = editorHarness();
    let told = 0;
    h.ctl.setHooks({ onCommandStateChanged: () => told++ });
    const steps: [string, () => void, number][] = [
      ["a command", () => h.doc.execute(setCells([0], 1 as PaletteKey)), 1],
      ["a transaction opens", () => h.doc.beginTransaction("Draw", "draw"), 1],
      ["cells written into it", () => h.doc.execute(setCells([2, 3], 2 as PaletteKey)), 0],
      ["more cells", () => h.doc.execute(setCells([4], 2 as PaletteKey)), 0],
      ["a rollback", () => h.doc.rollback(), 0],
      ["its commit", () => h.doc.commit(), 1],
      ["undo", () => h.doc.undo(), 1],
    ];
    for (const [what, step, calls] of steps) {
      told = 0;
      step();
      expect(told, what).toBe(calls);
    }
  });

  it("keeps the keyboard cursor and the last tapped cell inside a shrunk grid", () => {
    const h = editorHarness({ cols: 10, rows: 8 });
    h.ctl.store.set({ cursor: { col: 9, row: 7 } });
    h.ctl.core.pointer.lastTapped = { col: 8, row: 6 };
    h.doc.execute(resizeCanvas({ right: -5, bottom: -4 }));
    expect(h.ctl.ui.cursor).toEqual({ col: 4, row: 3 });
    expect(h.ctl.core.pointer.lastTapped).toEqual({ col: 4, row: 3 });
  });

  it("treats preview cells of the wrong length as none, and drops a preview on any cells change", () => {
    const h = editorHarness();
    h.ctl.setPreviewCells(new Uint16Array(5), "enhance");
    expect(h.ctl.previewShown).toBe(false);
    const preview = new Uint16Array(80).fill(2);
    h.ctl.setPreviewCells(preview, "enhance");
    expect(h.renderer.source?.cells).toBe(preview);
    // Clearing by another owner is ignored.
    h.ctl.setPreviewCells(null, "shading");
    expect(h.ctl.previewShown).toBe(true);
    h.doc.execute(setCells([0], 1 as PaletteKey));
    expect(h.ctl.previewShown).toBe(false);
    expect(h.renderer.source?.cells).toBe(h.doc.pattern.cells);
  });

  it("subscribes once however often it connects, and stops listening when disconnected", () => {
    const h = editorHarness();
    h.ctl.connect();
    const before = h.renderer.named("invalidate").length;
    h.doc.execute(setCells([0], 1 as PaletteKey));
    expect(h.renderer.named("invalidate").length).toBe(before + 1);
    h.ctl.disconnect();
    h.ctl.disconnect();
    h.doc.execute(setCells([1], 1 as PaletteKey));
    expect(h.renderer.named("invalidate").length).toBe(before + 1);
  });

  it("fits the chart again on resize until the user zooms", () => {
    const h = editorHarness();
    h.ctl.onCanvasResized();
    expect(h.renderer.named("zoomToFit")).toHaveLength(1);
    h.ctl.zoomIn();
    h.ctl.onCanvasResized();
    expect(h.renderer.named("zoomToFit")).toHaveLength(1);
    h.ctl.zoomFit();
    h.ctl.onCanvasResized();
    expect(h.renderer.named("zoomToFit")).toHaveLength(3);
  });

  it("maps zoom percent to 16 pixels per cell side, ignoring bad values", () => {
    const h = editorHarness();
    h.ctl.setZoomPercent(150);
    expect(h.ctl.zoomPercent()).toBeCloseTo(150);
    for (const bad of [0, -5, Number.NaN, Number.POSITIVE_INFINITY]) h.ctl.setZoomPercent(bad);
    expect(h.ctl.zoomPercent()).toBeCloseTo(150);
    expect(h.ctl.zoomPercentLimits()).toEqual({ min: 3.125, max: 2500 });
  });
});
