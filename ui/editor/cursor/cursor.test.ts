import { describe, expect, it } from "vitest";
import { boxMask, maskBounds, setCells, type PaletteKey } from "../../document";
import { buildEditorCommands } from "../commands/table";
import { runEditorCommand } from "../commands/register";
import { pointerDriver } from "../pointer/testing/pointer-driver";
import { editorHarness } from "../testing/harness";
import { boxAtOrigin } from "../testing/jsdom";
import { ensureVisible } from "./cursor";

function setup(options: Parameters<typeof editorHarness>[0] = {}) {
  const h = editorHarness({ cols: 12, rows: 6, ...options });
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
    [
      "right ten past the right edge",
      ["canvas.topLeft", "canvas.cursorRight10", "canvas.cursorRight10"],
      { col: 11, row: 0 },
    ],
    ["to the row's end", ["canvas.topLeft", "canvas.cursorDown", "canvas.rowEnd"], { col: 11, row: 1 }],
    ["to the row's start", ["canvas.bottomRight", "canvas.rowStart"], { col: 0, row: 5 }],
    [
      "a page down from the top (the whole chart is in view)",
      ["canvas.topLeft", "canvas.pageDown"],
      { col: 0, row: 5 },
    ],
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
    h.core.hooks.getCanvasRect = () => boxAtOrigin(100, 100);
    h.renderer.setViewport({ ...h.renderer.getViewport(), zoom: 10, originX: 0, originY: 0 });
    ensureVisible(h.core, { col: 9, row: 0 });
    expect(h.renderer.clientRectForCell(9, 0)).toMatchObject({ x: 66, y: 24 });
  });
});

describe("the arrow keys with the select tool", () => {
  const BLACK = 2 as PaletteKey;

  /** A black 2 × 1 block at columns 2–3 of row 2, selected, with the select tool. */
  function selected(options: Parameters<typeof editorHarness>[0] = {}) {
    const h = setup(options);
    h.doc.execute(setCells([2 * 12 + 2, 2 * 12 + 3], BLACK));
    h.doc.setSelection(boxMask(2, 2, 3, 2, 12, 6));
    h.ctl.store.set({ tool: "select" });
    return h;
  }
  const blackCells = (h: ReturnType<typeof setup>) =>
    Array.from(h.doc.pattern.cells.keys()).filter((i) => h.doc.pattern.cells[i] === BLACK);

  const moved = (h: ReturnType<typeof setup>) =>
    h.doc.history.entries.slice(0, h.doc.history.position).filter((e) => e.label === "Moved selection").length;

  it.each([
    ["Right moves it one cell", ["canvas.cursorRight"], [2 * 12 + 3, 2 * 12 + 4], 1],
    ["Up then Left move it diagonally", ["canvas.cursorUp", "canvas.cursorLeft"], [1 * 12 + 1, 1 * 12 + 2], 1],
    [
      "Shift+Right then Left move it eleven, half off the chart",
      ["canvas.cursorRight10", "canvas.cursorLeft"],
      [2 * 12 + 11],
      1,
    ],
    [
      "Shift+Right then Shift+Left bring it back and leave no undo step",
      ["canvas.cursorRight10", "canvas.cursorLeft10"],
      [2 * 12 + 2, 2 * 12 + 3],
      0,
    ],
  ])("%s as a floating block", (_, ids, cells, steps) => {
    const h = selected();
    h.keys(...ids);
    expect(h.core.live.float).not.toBeNull();
    expect(h.core.ui.cursor).toBeNull();
    h.core.commitFloat();
    expect(blackCells(h)).toEqual(cells);
    expect(moved(h)).toBe(steps);
  });

  it("carries the selection along while it floats, and one Undo puts back several nudges", () => {
    const h = selected();
    h.keys("canvas.cursorRight", "canvas.cursorDown", "canvas.cursorRight");
    expect(maskBounds(h.doc.selection!)).toEqual({ col: 4, row: 3, cols: 2, rows: 1 });
    h.core.commitFloat();
    expect(blackCells(h)).toEqual([3 * 12 + 4, 3 * 12 + 5]);
    h.ctl.undo();
    expect(blackCells(h)).toEqual([2 * 12 + 2, 2 * 12 + 3]);
  });

  it.each([
    ["another tool", { tool: "draw" }, {}, "canvas.cursorRight10", 10],
    ["no selection (without Shift)", { deselect: true }, {}, "canvas.cursorRight", 1],
    ["a chart that cannot be edited", {}, { props: { readOnly: true } }, "canvas.cursorRight10", 10],
  ] as const)("move the cursor, not the cells, with %s", (_, change, options, key, col) => {
    const h = selected(options);
    if ("tool" in change) h.ctl.store.set({ tool: change.tool });
    if ("deselect" in change) h.doc.setSelection(undefined);
    h.keys("canvas.topLeft", key);
    expect(h.core.ui.cursor).toEqual({ col, row: 0 });
    expect(h.core.live.float).toBeNull();
    expect(blackCells(h)).toEqual([2 * 12 + 2, 2 * 12 + 3]);
    expect(h.toastTexts()).toEqual([]);
  });
});

describe("Shift+arrow keys extending a selection with the select tool", () => {
  const selectTool = () => {
    const h = setup();
    h.ctl.store.set({ tool: "select" });
    return h;
  };
  const box = (h: ReturnType<typeof setup>) => (h.doc.selection ? maskBounds(h.doc.selection) : undefined);

  it.each([
    [
      "one Shift+Right selects the cursor's cell and the next",
      ["canvas.cursorRight10"],
      { col: 0, row: 0, cols: 2, rows: 1 },
    ],
    [
      "Shift+Right, Shift+Down, Shift+Down grow a box from the fixed corner",
      ["canvas.cursorRight10", "canvas.cursorDown10", "canvas.cursorDown10"],
      { col: 0, row: 0, cols: 2, rows: 3 },
    ],
    [
      "going back past the corner turns the box round it",
      ["canvas.cursorRight10", "canvas.cursorLeft10", "canvas.cursorLeft10"],
      { col: 0, row: 0, cols: 1, rows: 1 },
    ],
    ["the chart's edge stops it", ["canvas.cursorUp10", "canvas.cursorLeft10"], { col: 0, row: 0, cols: 1, rows: 1 }],
  ])("%s", (_, ids, bounds) => {
    const h = selectTool();
    h.keys("canvas.topLeft", ...ids);
    expect(box(h)).toEqual(bounds);
    expect(h.core.live.float).toBeNull();
  });

  it("starts at the cursor's cell and keeps extending while the selection is its own; a selection made otherwise is nudged instead", () => {
    const h = selectTool();
    h.keys("canvas.bottomRight", "canvas.cursorLeft", "canvas.cursorLeft10", "canvas.cursorUp10");
    expect(box(h)).toEqual({ col: 9, row: 4, cols: 2, rows: 2 });
    h.doc.setSelection(boxMask(0, 0, 1, 0, 12, 6));
    h.keys("canvas.cursorRight10");
    expect(h.core.live.float).not.toBeNull();
    expect(box(h)).toEqual({ col: 10, row: 0, cols: 2, rows: 1 });
  });

  it.each([
    [
      "Shift+Right selects from the tapped cell",
      "canvas.cursorRight10",
      { col: 2, row: 1, cols: 2, rows: 1 },
      { col: 3, row: 1 },
    ],
    ["a plain Right moves the cursor on from the hovered cell", "canvas.cursorRight", undefined, { col: 9, row: 4 }],
  ])("after a tap and a hover elsewhere, %s", (_, id, bounds, cursor) => {
    const h = selectTool();
    const pointer = pointerDriver(h.ctl);
    pointer.stroke([[2, 1]]);
    pointer.hover(8, 4);
    h.keys(id);
    expect([box(h), h.core.ui.cursor]).toEqual([bounds, cursor]);
  });

  it("a plain arrow drops the corner: the next Shift+arrow nudges the selection it left", () => {
    const h = selectTool();
    h.keys("canvas.topLeft", "canvas.cursorRight10");
    h.ctl.store.set({ tool: "draw" });
    h.keys("canvas.cursorDown");
    h.ctl.store.set({ tool: "select" });
    h.keys("canvas.cursorRight10");
    expect(h.core.live.float).not.toBeNull();
    expect(box(h)).toEqual({ col: 10, row: 0, cols: 2, rows: 1 });
  });
});
