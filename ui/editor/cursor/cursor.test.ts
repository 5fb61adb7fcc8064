import { describe, expect, it } from "vitest";
import { buildEditorCommands } from "../commands/table";
import { runEditorCommand } from "../commands/register";
import { editorHarness } from "../testing/harness";
import { ensureVisible } from "./cursor";

function setup() {
  const h = editorHarness({ cols: 12, rows: 6 });
  const core = h.ctl.core;
  core.hooks.isCanvasFocused = () => true;
  const table = buildEditorCommands(core);
  const keys = (...ids: string[]) => ids.forEach((id) => runEditorCommand(core, table, id));
  return { ...h, core, table, keys };
}

describe("the keyboard cursor", () => {
  it.each([
    ["left at the left edge", ["canvas.topLeft", "canvas.cursorLeft"], { col: 0, row: 0 }],
    ["up ten from row 2", ["canvas.topLeft", "canvas.cursorDown", "canvas.cursorUp10"], { col: 0, row: 0 }],
    ["right ten past the right edge", ["canvas.topLeft", "canvas.cursorRight10", "canvas.cursorRight10"], { col: 11, row: 0 }],
    ["to the row's end", ["canvas.topLeft", "canvas.cursorDown", "canvas.rowEnd"], { col: 11, row: 1 }],
    ["to the row's start", ["canvas.bottomRight", "canvas.rowStart"], { col: 0, row: 5 }],
    ["a page down from the top (the whole chart is in view)", ["canvas.topLeft", "canvas.pageDown"], { col: 0, row: 5 }],
  ])("moves %s and stays on the chart", (_, ids, cell) => {
    const h = setup();
    h.keys(...ids);
    expect(h.core.ui.cursor).toEqual(cell);
  });

  it("starts from the view's centre, announces the cell with its colour, and Enter paints a row without the mouse", () => {
    const h = setup();
    h.ctl.store.set({ currentKey: 1, tool: "draw" });
    h.keys("canvas.cursorRight");
    expect(h.core.ui.cursor).toEqual({ col: 7, row: 3 });
    h.keys("canvas.rowStart");
    for (let col = 0; col < 4; col++) h.keys("canvas.apply", "canvas.cursorRight");
    expect(Array.from(h.doc.pattern.cells.slice(3 * 12, 3 * 12 + 5))).toEqual([1, 1, 1, 1, 0]);
    h.keys("canvas.cursorLeft");
    expect(h.core.ui.announce).toBe("Row 4, column 4, White");
    expect(h.doc.history.entries).toHaveLength(4);
  });

  it("does nothing while the canvas does not have the focus", () => {
    const h = setup();
    h.core.hooks.isCanvasFocused = () => false;
    h.keys("canvas.cursorRight");
    expect(h.core.ui.cursor).toBeNull();
  });

  it("pans just enough to keep a cell 24 pixels inside the canvas", () => {
    const h = setup();
    h.core.hooks.getCanvasRect = () => ({ left: 0, top: 0, width: 100, height: 100, right: 100, bottom: 100, x: 0, y: 0, toJSON: () => null }) as DOMRect;
    h.renderer.setViewport({ ...h.renderer.getViewport(), zoom: 10, originX: 0, originY: 0 });
    ensureVisible(h.core, { col: 9, row: 0 });
    expect(h.renderer.clientRectForCell(9, 0)).toMatchObject({ x: 66, y: 24 });
  });
});
