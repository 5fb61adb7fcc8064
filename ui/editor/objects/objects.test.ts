import { describe, expect, it } from "vitest";
import { addPaletteEntry, rectMask, setCells, type PaletteKey } from "../../document";
import { readStitchAlphabet, carryFontCommand } from "../../fonts";
import type { AlphabetItem, LibraryItem } from "../../lettering";
import { editorHarness } from "../testing/harness";
import { setTool } from "../tools/tools";
import { pointerDriver } from "../pointer/testing/pointer-driver";
import { chooseBorderTool, updateBorderSpec } from "./border";
import { placeObjectDraft } from "./draft";
import {
  addMissingMotifColors,
  deleteLibraryItem,
  ensureLibrary,
  libraryList,
  saveSelectionAsMotif,
  useLibraryItem as applyLibraryItem,
} from "./library";
import { objectsOf, sessionLibrary } from "./state";

const RED = { r: 200, g: 20, b: 30 };

/** An editor whose library is shared with other editors made by the same `library`. */
function objectEditor(library = sessionLibrary(), cols = 20, rows = 20) {
  const h = editorHarness({ cols, rows, props: { library } });
  const core = h.ctl.core;
  return { ...h, core, library, draft: () => objectsOf(core).draft };
}

/** A chart with a red 2 × 2 block at (3, 4) beside a black cell, selected. */
function withRedBlock(e: ReturnType<typeof objectEditor>) {
  e.doc.execute(
    addPaletteEntry({ key: 9 as PaletteKey, name: "Poppy", abbrev: "C", rgb: RED, symbolId: "", order: 2 }),
  );
  e.doc.execute(setCells([4 * 20 + 3, 4 * 20 + 4, 5 * 20 + 3], 9 as PaletteKey));
  e.doc.execute(setCells([5 * 20 + 4], 2 as PaletteKey));
  e.doc.setSelection(rectMask({ col: 3, row: 4, cols: 2, rows: 2 }, 20, 20));
}

describe("motifs from the editor", () => {
  it("saves the selection as Motif, then Motif 2, with the used colours as swatches", async () => {
    const e = objectEditor();
    withRedBlock(e);
    expect(await saveSelectionAsMotif(e.core, "  ")).toBe(true);
    expect(await saveSelectionAsMotif(e.core, "motif")).toBe(true);
    const mine = e.library.list();
    expect(mine.map((i) => i.name)).toEqual(["Motif", "motif 2"]);
    expect(mine[0]).toMatchObject({
      kind: "motif",
      cols: 2,
      rows: 2,
      cells: [1, 1, 1, 2],
      swatches: [
        { rgb: RED, name: "Poppy" },
        { rgb: { r: 0, g: 0, b: 0 }, name: "Black" },
      ],
    });
    expect(e.toasts.map((t) => t.message)).toContain("Saved “Motif” to your library.");
    // an empty area saves nothing
    e.doc.setSelection(rectMask({ col: 10, row: 10, cols: 2, rows: 2 }, 20, 20));
    expect(await saveSelectionAsMotif(e.core, "x")).toBe(false);
  });

  it("brings a motif's new colours in one undo step before its draft, and places it as another", async () => {
    const library = sessionLibrary();
    const first = objectEditor(library);
    withRedBlock(first);
    await saveSelectionAsMotif(first.core, "Poppies");
    const e = objectEditor(library);
    await ensureLibrary(e.core);
    const id = libraryList(e.core).find((i) => i.name === "Poppies")!.id;
    const steps = e.doc.history.entries.length;
    e.core.pointer.lastTapped = { col: 19, row: 0 };
    applyLibraryItem(e.core, id);
    expect(e.doc.history.entries.slice(steps).map((h) => h.label)).toEqual(["Added the colors “Poppies” needs"]);
    expect(e.toasts.map((t) => t.message)).toContain("Added 1 color from “Poppies”.");
    const poppy = e.core.pattern.palette.find((p) => p.name === "Poppy")!;
    expect(e.core.ui.tool).toBe("draw");
    // clamped onto the chart
    expect(e.draft()).toMatchObject({ col: 18, row: 0 });
    expect(Array.from(e.draft()!.stamp.cells)).toEqual([poppy.key, poppy.key, poppy.key, 2]);
    // a press on the chart drags it
    const pointer = pointerDriver(e.ctl);
    pointer.press(18, 0);
    pointer.move([10, 5]);
    pointer.release();
    expect(e.draft()).toMatchObject({ col: 10, row: 5 });
    expect(placeObjectDraft(e.core)).toBe(true);
    expect(e.core.pattern.cells[5 * 20 + 10]).toBe(poppy.key);
    expect(e.doc.history.entries.at(-1)?.label).toBe("Added a motif");
    e.doc.undo();
    e.doc.undo();
    expect(e.core.pattern.palette.some((p) => p.name === "Poppy")).toBe(false);
    // nothing is missing any more once the colours are in
    e.doc.redo();
    expect(addMissingMotifColors(e.core, id)).toBe(0);
  });

  it("deleting the text's own alphabet moves the text to the chart's copy, else the first available", async () => {
    const mine = readStitchAlphabet({
      id: "mine",
      name: "Mine",
      height: 3,
      glyphs: { I: { width: 1, rows: ["#", "#", "#"] } },
    })!;
    const item: AlphabetItem = {
      id: "alphabet.mine",
      kind: "alphabet",
      name: "Mine",
      category: "Fonts",
      tags: [],
      createdAt: "2026-01-01T00:00:00.000Z",
      updatedAt: "2026-01-01T00:00:00.000Z",
      alphabet: mine,
    };
    const run = async (carried: boolean) => {
      const library = sessionLibrary();
      await library.update((): LibraryItem[] => [item]);
      const e = objectEditor(library);
      if (carried) e.doc.execute(carryFontCommand(mine));
      await ensureLibrary(e.core);
      applyLibraryItem(e.core, item.id);
      expect([e.core.ui.tool, e.core.ui.textSpec.alphabetId]).toEqual(["text", "mine"]);
      expect(await deleteLibraryItem(e.core, item.id)).toBe(true);
      expect(await deleteLibraryItem(e.core, "builtin.alphabet.vq.tiny-sans")).toBe(false);
      return [library.list(), e.core.ui.textSpec.alphabetId];
    };
    expect(await run(false)).toEqual([[], "vq.sampler-block"]);
    expect(await run(true)).toEqual([[], "mine"]);
  });
});

describe("the border tool", () => {
  it("frames the chart with Sawtooth in the current colour, placed and undone as one step", () => {
    const e = objectEditor();
    e.core.store.set({ currentKey: 2 });
    chooseBorderTool(e.core, { borderId: "vq.sawtooth" });
    expect(e.core.ui.borderSpec).toMatchObject({ key: 2, margin: 1, target: "chart" });
    expect(e.draft()).toMatchObject({ col: 1, row: 1, stamp: { cols: 18, rows: 18 } });
    expect(e.core.ui.objectDraft).toEqual({ kind: "border", cols: 18, rows: 18, warning: null });
    updateBorderSpec(e.core, { margin: 99 });
    expect(e.core.ui.borderSpec.margin).toBe(20);
    expect(e.core.ui.objectDraft?.warning).toEqual({ key: "objects.border.tooSmall", vars: { needed: 46 } });
    updateBorderSpec(e.core, { margin: 1 });
    const before = Array.from(e.core.pattern.cells);
    expect(placeObjectDraft(e.core)).toBe(true);
    expect(e.doc.history.entries.at(-1)?.label).toBe("Added a border");
    expect(e.core.pattern.cells[1 * 20 + 1]).toBe(2);
    expect(e.draft()).toBeNull();
    e.doc.undo();
    expect(Array.from(e.core.pattern.cells)).toEqual(before);
  });

  it("uses a border item as the tool's pattern and closes the draft with another tool", async () => {
    const e = objectEditor(sessionLibrary(), 12, 12);
    e.core.store.set({ currentKey: 1 });
    await ensureLibrary(e.core);
    applyLibraryItem(e.core, "builtin.border.vq.chain-link");
    expect([e.core.ui.tool, e.core.ui.borderSpec.borderId, e.core.ui.librarySelected]).toEqual([
      "border",
      "vq.chain-link",
      "builtin.border.vq.chain-link",
    ]);
    expect(e.draft()?.spec.kind).toBe("border");
    setTool(e.core, "draw");
    expect([e.draft(), e.core.ui.objectDraft, e.core.live.draft]).toEqual([null, null, null]);
  });
});
