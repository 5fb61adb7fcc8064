import { describe, expect, it } from "vitest";
import { addTextLayer, setCells, type PaletteKey } from "../../document";
import { textRecord } from "../../document/testing/fixtures";
import { editorHarness, t } from "../testing/harness";
import { cellMenuKind, eraseCell, selectionMenuItems, squareMenuItems } from "./cell-menus";
import { openContextMenuAtCursor } from "./menus";

const labels = (items: readonly { labelKey: string; labelVars?: Readonly<Record<string, string | number>> }[]) => items.map((i) => t(i.labelKey, i.labelVars));

describe("the cell menus", () => {
  it("disables the colour items of an empty square with their reason and names the colour of a full one", () => {
    const h = editorHarness();
    h.doc.execute(setCells([1], 1 as PaletteKey));
    const ids = ["pick", "whereUsed", "replaceColor"];
    const empty = squareMenuItems(h.ctl.core, { col: 0, row: 0 }, ids);
    expect(empty.map((i) => i.disabledReasonKey && t(i.disabledReasonKey))).toEqual(Array(3).fill("There is no color here."));
    const full = squareMenuItems(h.ctl.core, { col: 1, row: 0 }, ids);
    expect([labels(full), full.map((i) => i.disabledReasonKey)]).toEqual([["Pick this color", "Where is White used?", "Replace White with…"], [undefined, undefined, undefined]]);
    expect(full[0].args).toEqual({ key: 1, col: 1, row: 0 });
  });

  it("leaves the area items out of the square menu even when the list names them; the selection menu keeps them", () => {
    const h = editorHarness();
    const ids = ["copy", "flipH", "rotateLeft", "crop", "closeLines", "erase", "insertRowBelow", "unknown"];
    expect(labels(squareMenuItems(h.ctl.core, { col: 2, row: 3 }, ids))).toEqual(["Copy", "Erase", "Add Row Below This"]);
    expect(labels(selectionMenuItems(h.ctl.core, { col: 2, row: 3 }, ids))).toEqual(["Copy", "Flip left–right", "Rotate left", "Crop chart to selection", "Close lines…", "Erase", "Add Row Below This"]);
  });

  it("chooses the text menu over text, the selection menu inside the selection, else the square menu", () => {
    const h = editorHarness({ cols: 10, rows: 8 });
    h.doc.execute(addTextLayer({ text: textRecord("1", { col: 5, row: 5 }), aboveId: "L1" }));
    h.doc.setSelection({ col: 0, row: 0, cols: 2, rows: 1, mask: new Uint8Array([1, 0]) });
    const kind = (col: number, row: number) => cellMenuKind(h.ctl.core, { col, row });
    expect([kind(5, 5), kind(0, 0), kind(1, 0), kind(3, 3)]).toEqual(["text", "selection", "square", "square"]);
  });

  it("erases one cell as one step, and not on a read-only chart", () => {
    const h = editorHarness();
    h.doc.execute(setCells([0], 1 as PaletteKey));
    expect(eraseCell(h.ctl.core, { col: 0, row: 0 })).toBe(true);
    expect([h.doc.pattern.cells[0], h.doc.history.entries.at(-1)?.label]).toEqual([h.ctl.core.backgroundKey(), "Cleared 1 stitch"]);
    const locked = editorHarness({ docReadOnly: true });
    expect(squareMenuItems(locked.ctl.core, { col: 0, row: 0 }).find((i) => i.labelKey === "selectionMenu.erase")?.disabledReasonKey).toBe("cp.disabled.readOnly");
  });

  it("opens the square menu at the keyboard cursor, followed by the chart menu", () => {
    const h = editorHarness({ hostToasts: true });
    h.ctl.store.set({ cursor: { col: 2, row: 2 } });
    openContextMenuAtCursor(h.ctl.core);
    const menu = h.ctl.store.get().contextMenu!;
    expect(labels(menu.items)).toEqual([
      "Copy", "Paste here", "Erase", "Fill here",
      "Add Row Above This", "Add Row Below This", "Add Column Left of This", "Add Column Right of This",
      "&Undo", "&Redo", "Zoom &in", "Zoom &out", "Zoom to fit",
    ]);
    expect(menu.items[8].separatorBefore).toBe(true);
    expect(h.ctl.core.pointer.lastTapped).toEqual({ col: 2, row: 2 });
  });
});
