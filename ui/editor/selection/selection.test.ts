import { beforeEach, describe, expect, it } from "vitest";
import { addPaletteEntry, boxMask, maskIndices, setCells, type CellMask, type PaletteKey } from "../../document";
import { pointerDriver } from "../pointer/testing/pointer-driver";
import { editorHarness } from "../testing/harness";
import { buildEditorCommands } from "../commands/table";
import { setTool } from "../tools/tools";
import { PLAIN_FILL_RECORD } from "../chart/editor-settings";
import { clearSelectionContents, fillSelection, nudge, transform } from "./actions";
import { cellClipboard, copy, cut, pasteArea } from "./clipboard";
import { combineSelection } from "./combine";
import { floatOf } from "./float";
import { composeOrientation, orientBlock, quarterTurnShift, type Orientation } from "./orient";

const WHITE = 1 as PaletteKey;
const BLACK = 2 as PaletteKey;

function setup(options: Parameters<typeof editorHarness>[0] = {}) {
  const h = editorHarness({ cols: 12, rows: 8, ...options });
  setTool(h.ctl.core, "select");
  const grid = (): string[] => {
    const { cols, rows } = h.doc.pattern.grid;
    return Array.from({ length: rows }, (_, r) =>
      Array.from(h.doc.pattern.cells.subarray(r * cols, (r + 1) * cols), (k) => (k === 0 ? "." : String(k))).join(""),
    );
  };
  return {
    ...h,
    core: h.ctl.core,
    drive: pointerDriver(h.ctl),
    grid,
    labels: () => h.doc.history.entries.slice(0, h.doc.history.position).map((e) => e.label),
    selected: () => {
      const s = h.doc.selection;
      return s ? Array.from(maskIndices(s, h.doc.pattern.grid.cols, h.doc.pattern.grid.rows)) : [];
    },
    paint: (mask: CellMask, key: PaletteKey) =>
      h.doc.execute(setCells(maskIndices(mask, h.doc.pattern.grid.cols, h.doc.pattern.grid.rows), key)),
  };
}

const box = (c0: number, r0: number, c1: number, r1: number): CellMask => boxMask(c0, r0, c1, r1, 100, 100);
const indicesOf = (mask: CellMask | undefined, cols = 12): number[] =>
  mask ? Array.from(maskIndices(mask, cols, 8)) : [];

beforeEach(() => cellClipboard.set({ cols: 0, rows: 0, cells: new Uint16Array(0), palette: [] }));

describe("making a selection with the select tool", () => {
  it("drags a box to past the chart's edge and selects up to the edge", () => {
    const h = setup();
    h.drive.press(9, 5);
    h.drive.move([14, 11]);
    expect(h.doc.selection).toMatchObject({ col: 9, row: 5, cols: 3, rows: 3 });
    h.drive.release();
    expect(h.selected()).toHaveLength(9);
  });

  it.each([
    ["a click outside the selection deselects", [5, 5], {}, []],
    ["a click inside the selection keeps it", [1, 1], {}, indicesOf(box(0, 0, 2, 2))],
    [
      "a Shift click adds one cell",
      [5, 5],
      { shift: true },
      [...indicesOf(box(0, 0, 2, 2)), 5 * 12 + 5].sort((a, b) => a - b),
    ],
    ["an Alt click removes one cell", [1, 1], { alt: true }, indicesOf(box(0, 0, 2, 2)).filter((i) => i !== 13)],
  ] as const)("%s", (_name, [col, row], press, expected) => {
    const h = setup({ props: { readOnly: true } });
    h.doc.setSelection(box(0, 0, 2, 2));
    h.drive.press(col, row, press);
    h.drive.release();
    expect(h.selected()).toEqual(expected);
  });

  it("adds with Shift and removes with Alt; removing everything leaves no selection, and cancel restores the selection before", () => {
    const h = setup();
    h.drive.stroke([
      [0, 0],
      [1, 1],
    ]);
    h.drive.stroke(
      [
        [4, 0],
        [5, 1],
      ],
      { shift: true },
    );
    expect(h.selected()).toEqual([0, 1, 4, 5, 12, 13, 16, 17]);
    h.drive.press(6, 2, { alt: true });
    h.drive.move([2, 0]);
    expect(h.selected()).toEqual([0, 1, 12, 13]);
    h.drive.cancel();
    expect(h.selected()).toEqual([0, 1, 4, 5, 12, 13, 16, 17]);
    h.drive.stroke(
      [
        [0, 0],
        [8, 3],
      ],
      { alt: true },
    );
    expect(h.doc.selection).toBeUndefined();
  });

  it("in the advanced mode selects by lasso (two samples are a click) and by colour, touching or everywhere", () => {
    const h = setup();
    h.paint(box(0, 0, 1, 1), BLACK);
    h.paint(box(5, 5, 5, 5), BLACK);
    h.ctl.core.store.set({ selectShape: "wandTouching" });
    h.drive.press(0, 0);
    expect(h.selected()).toEqual([0, 1, 12, 13]);
    h.ctl.core.store.set({ selectShape: "wandEverywhere" });
    h.drive.press(5, 5);
    expect(h.selected()).toEqual([0, 1, 12, 13, 65]);
    h.ctl.core.store.set({ selectShape: "lasso" });
    h.drive.stroke([
      [8, 1],
      [9, 1],
    ]);
    expect(h.doc.selection).toBeUndefined();
    h.drive.stroke([
      [2, 2],
      [6, 2],
      [6, 6],
      [2, 6],
    ]);
    expect(h.selected()).toContain(4 * 12 + 4);
    expect(h.selected()).not.toContain(0);
  });

  it("meets a new cell set with the selection before by mode", () => {
    const a = box(0, 0, 1, 0);
    const b = box(1, 0, 2, 0);
    expect(indicesOf(combineSelection(a, b, "add"))).toEqual([0, 1, 2]);
    expect(indicesOf(combineSelection(a, b, "remove"))).toEqual([0]);
    expect(combineSelection(undefined, b, "remove")).toBeUndefined();
    expect(combineSelection(a, a, "remove")).toBeUndefined();
    expect(indicesOf(combineSelection(a, b, "new"))).toEqual([1, 2]);
  });
});

describe("floating a selection", () => {
  it("drags the selection as one floating block, partly off the grid, drops it in one step and undoes it", () => {
    const h = setup();
    h.paint(box(1, 1, 2, 2), BLACK);
    h.doc.setSelection(box(1, 1, 2, 2));
    const before = h.grid();
    const entries = h.labels().length;
    h.drive.press(1, 1);
    h.drive.move([11, 3]);
    expect(h.ctl.core.ui.floating).not.toBeNull();
    expect(h.grid()[3]).toBe(".".repeat(11) + "2");
    expect(h.grid()[1]).toBe(".".repeat(12));
    h.drive.release();
    h.drive.press(5, 7);
    h.drive.release();
    expect(h.ctl.core.ui.floating).toBeNull();
    expect(h.labels().slice(entries)).toEqual(["Moved selection"]);
    h.ctl.undo();
    expect(h.grid()).toEqual(before);
  });

  it("cancelling the drag puts the block back where the press found it", () => {
    const h = setup();
    h.paint(box(1, 1, 1, 1), BLACK);
    h.doc.setSelection(box(1, 1, 1, 1));
    const before = h.grid();
    h.drive.press(1, 1);
    h.drive.move([4, 4]);
    h.drive.cancel();
    expect(h.grid()).toEqual(before);
  });

  it.each([
    ["cross stitch leaves the cells empty", "crossStitch", 0],
    ["a crochet chart fills them with the background colour", "tapestry", 1],
  ] as const)("moving a selection: %s", (_name, craft, left) => {
    const h = setup({ craft });
    h.paint(box(0, 0, 1, 0), BLACK);
    h.doc.setSelection(box(0, 0, 1, 0));
    h.drive.stroke([
      [0, 0],
      [3, 2],
    ]);
    h.ctl.core.commitFloat();
    expect([
      h.doc.pattern.cells[0],
      h.doc.pattern.cells[1],
      h.doc.pattern.cells[2 * 12 + 3],
      h.doc.pattern.cells[2 * 12 + 4],
    ]).toEqual([left, left, BLACK, BLACK]);
  });

  it.each([
    ["turning", (h: ReturnType<typeof setup>) => transform(h.core, "rotateRight"), "Rotated selection"],
    ["clearing", (h: ReturnType<typeof setup>) => clearSelectionContents(h.core), "Cleared 2 stitches"],
    ["cutting", (h: ReturnType<typeof setup>) => cut(h.core), "Cut 2 stitches"],
  ] as const)(
    "%s a lifted selection places it and works on the selection, not the whole chart",
    (_name, act, label) => {
      const h = setup({ cols: 10, rows: 6 });
      h.paint(box(0, 0, 1, 0), BLACK);
      h.doc.setSelection(box(0, 0, 1, 0));
      h.drive.stroke([
        [0, 0],
        [2, 1],
      ]);
      expect(h.core.live.float).not.toBeNull();
      act(h);
      expect(h.doc.pattern.grid).toMatchObject({ cols: 10, rows: 6 });
      expect(h.labels().slice(-2)).toEqual(["Moved selection", label]);
    },
  );

  it("nudges by the keyboard, lifting the selection first", () => {
    const h = setup();
    h.paint(box(2, 2, 2, 2), BLACK);
    h.doc.setSelection(box(2, 2, 2, 2));
    nudge(h.core, 1, 0);
    nudge(h.core, 0, -1);
    h.core.commitFloat();
    expect(h.doc.pattern.cells[1 * 12 + 3]).toBe(BLACK);
    expect(h.doc.pattern.cells[2 * 12 + 2]).toBe(0);
  });
});

describe("copy, cut and paste", () => {
  it("copies a shaped selection and pastes it without touching the unselected cells of its rectangle", () => {
    const h = setup();
    h.paint(box(0, 0, 1, 1), BLACK);
    h.paint(box(6, 0, 7, 1), WHITE);
    h.doc.setSelection(combineSelection(box(0, 0, 0, 1), box(1, 0, 1, 0), "add"));
    expect(copy(h.core)).toBe(true);
    pasteArea(h.core, { col: 6, row: 0 });
    h.core.commitFloat();
    expect(
      h
        .grid()
        .slice(0, 2)
        .map((r) => r.slice(6, 8)),
    ).toEqual(["22", "21"]);
  });

  it("pastes into another chart, adding only the colours it lacks, and Undo takes the paste back in one step", () => {
    const a = setup();
    a.doc.execute(addPaletteEntry({ name: "Moss", abbrev: "M", rgb: { r: 40, g: 120, b: 60 }, symbolId: "" }));
    const moss = a.doc.pattern.palette.find((e) => e.name === "Moss")!.key;
    a.paint(box(0, 0, 0, 0), moss);
    a.paint(box(1, 0, 1, 0), BLACK);
    a.doc.setSelection(box(0, 0, 1, 0));
    copy(a.core);

    const b = setup();
    const paletteBefore = b.doc.pattern.palette.length;
    pasteArea(b.core, { col: 3, row: 3 });
    b.drive.press(3, 3);
    b.drive.move([5, 4]);
    b.drive.release();
    b.core.commitFloat();
    const added = b.doc.pattern.palette.filter((e) => e.name === "Moss");
    expect(b.doc.pattern.palette).toHaveLength(paletteBefore + 1);
    expect(added).toHaveLength(1);
    expect(b.grid()[4].slice(5, 7)).toEqual(`${added[0].key}${BLACK}`);
    expect(b.labels().at(-1)).toBe("Pasted on a new layer, Pasted 1");
    b.ctl.undo();
    expect(b.doc.pattern.palette).toHaveLength(paletteBefore);
    expect(b.grid().join("")).toBe(".".repeat(96));
  });

  it("a second paste while the first still floats lands 2 right and 2 down; each paste is its own step", () => {
    const h = setup();
    h.paint(box(0, 0, 0, 0), BLACK);
    h.doc.setSelection(box(0, 0, 0, 0));
    copy(h.core);
    h.drive.hover(4, 4);
    pasteArea(h.core);
    pasteArea(h.core);
    h.core.commitFloat();
    expect(h.doc.pattern.cells[4 * 12 + 4]).toBe(BLACK);
    expect(h.doc.pattern.cells[6 * 12 + 6]).toBe(BLACK);
    expect(h.labels().slice(-2)).toEqual(["Pasted on a new layer, Pasted 1", "Pasted on a new layer, Pasted 2"]);
  });

  it("says so when there is nothing to paste or nothing selected to copy", () => {
    const h = setup();
    cellClipboard.set(undefined as never);
    expect(pasteArea(h.core)).toBe(false);
    expect(copy(h.core)).toBe(false);
    expect(h.toastTexts()).toEqual([
      "Nothing to paste. Copy an area of the chart, or copy a picture, first.",
      "Select an area first.",
    ]);
  });

  it("cut clears the selected cells with the clear colour, keeps the selection and names the step", () => {
    const h = setup({ craft: "tapestry" });
    h.paint(box(0, 0, 1, 0), BLACK);
    h.doc.setSelection(box(0, 0, 1, 0));
    cut(h.core);
    expect([h.doc.pattern.cells[0], h.doc.pattern.cells[1]]).toEqual([1, 1]);
    expect(h.labels().at(-1)).toBe("Cut 2 stitches");
    expect(h.selected()).toEqual([0, 1]);
    expect(cellClipboard.get()?.cells).toEqual(new Uint16Array([BLACK, BLACK]));
  });

  it("a paste placed partly outside the chart says its layer lost the outside", () => {
    const h = setup();
    h.paint(box(0, 0, 1, 0), BLACK);
    h.doc.setSelection(box(0, 0, 1, 0));
    copy(h.core);
    pasteArea(h.core, { col: 11, row: 0 });
    h.core.commitFloat();
    expect(h.toastTexts()).toContain("Placed on “Pasted 1”. The parts outside the chart were left out.");
  });
});

describe("a floating pasted block", () => {
  function floating4x2() {
    const h = setup();
    cellClipboard.set({
      cols: 4,
      rows: 2,
      cells: new Uint16Array([2, 2, 2, 1, 2, 2, 2, 2]),
      palette: h.doc.pattern.palette.map((e) => ({ ...e })),
    });
    pasteArea(h.core, { col: 4, row: 3 });
    return h;
  }

  it("turned a quarter turn clockwise, a 4 × 2 block keeps its centre: 1 column right and 1 row up", () => {
    const h = floating4x2();
    transform(h.core, "rotateRight");
    expect(floatOf(h.core)!.place).toEqual({ col: 5, row: 2 });
    expect(h.doc.selection).toMatchObject({ col: 5, row: 2, cols: 2, rows: 4 });
    expect(h.doc.pattern.cells[5 * 12 + 6]).toBe(WHITE);
  });

  it("Undo walks its moves and turns back one by one, then cancels the paste", () => {
    const h = floating4x2();
    const entries = h.labels().length;
    h.drive.stroke([
      [4, 3],
      [6, 3],
    ]);
    transform(h.core, "flipH");
    transform(h.core, "rotateLeft");
    const f = floatOf(h.core)!;
    const seen: string[] = [];
    const state = () => `${f.place.col},${f.place.row} ${f.orient.flip ? "F" : ""}${f.orient.turns}`;
    seen.push(state());
    for (let i = 0; i < 3; i++) {
      h.ctl.undo();
      seen.push(state());
    }
    expect(seen).toEqual(["7,2 F3", "6,3 F0", "6,3 0", "4,3 0"]);
    h.ctl.undo();
    expect(h.core.live.float).toBeNull();
    expect(h.labels().length).toBe(entries);
    expect(h.grid().join("")).toBe(".".repeat(96));
  });

  it("deleted, comes back floating with its turn at the first Undo, and only once", () => {
    const h = floating4x2();
    transform(h.core, "rotateRight");
    clearSelectionContents(h.core);
    expect(h.core.live.float).toBeNull();
    expect(h.toastTexts()).toContain("Removed “Pasted 1”.");
    h.ctl.undo();
    const back = floatOf(h.core)!;
    expect([back.place, back.orient]).toEqual([
      { col: 5, row: 2 },
      { flip: false, turns: 1 },
    ]);
    clearSelectionContents(h.core);
    h.doc.execute(setCells([0], BLACK));
    h.ctl.undo();
    expect(h.core.live.float).toBeNull();
  });

  it("copy takes the block as it lies now", () => {
    const h = floating4x2();
    transform(h.core, "rotateRight");
    copy(h.core);
    expect([cellClipboard.get()!.cols, cellClipboard.get()!.rows]).toEqual([2, 4]);
  });
});

describe("orientation", () => {
  const block = { cols: 3, rows: 2, cells: new Uint16Array([1, 2, 3, 4, 5, 6]), palette: [] };
  const apply = (ops: readonly ("rotateCW" | "rotateCCW" | "flipH" | "flipV")[]): Orientation =>
    ops.reduce(composeOrientation, { flip: false, turns: 0 });

  it.each([
    ["flipH twice is upright", ["flipH", "flipH"], [1, 2, 3, 4, 5, 6]],
    ["a turn and back", ["rotateCW", "rotateCCW"], [1, 2, 3, 4, 5, 6]],
    ["flipV", ["flipV"], [4, 5, 6, 1, 2, 3]],
    ["flipV after a turn", ["rotateCW", "flipV"], [6, 3, 5, 2, 4, 1]],
    ["a half turn", ["rotateCW", "rotateCW"], [6, 5, 4, 3, 2, 1]],
  ] as const)("%s", (_name, ops, cells) => {
    expect(Array.from(orientBlock(block, apply(ops)).cells)).toEqual(cells);
  });

  it.each([
    [4, 2, { dx: 1, dy: -1 }],
    [2, 4, { dx: -1, dy: 1 }],
    [3, 3, { dx: 0, dy: 0 }],
    [5, 4, { dx: 0, dy: 0 }],
  ])("a quarter turn of %i × %i shifts by %o", (cols, rows, shift) => {
    expect(quarterTurnShift(cols, rows)).toEqual(shift);
  });
});

describe("whole-chart commands", () => {
  it("clearing the selection on a crochet chart writes the background colour and ends the selection; Undo brings both back", () => {
    const h = setup({ craft: "tapestry" });
    h.paint(box(0, 0, 1, 0), BLACK);
    h.doc.setSelection(box(0, 0, 1, 0));
    clearSelectionContents(h.core);
    expect([h.doc.pattern.cells[0], h.doc.selection]).toEqual([1, undefined]);
    expect(h.labels().at(-1)).toBe("Cleared 2 stitches");
    h.ctl.undo();
    expect([h.doc.pattern.cells[0], h.selected()]).toEqual([BLACK, [0, 1]]);
  });

  it.each([
    ["the background over cells that hold it records the plain fill", [WHITE, WHITE], WHITE, [WHITE, WHITE], true],
    ["the background over a cell of another colour paints it", [WHITE, BLACK], WHITE, [WHITE, WHITE], undefined],
    ["another colour over cells that hold it changes nothing", [BLACK, BLACK], BLACK, [BLACK, BLACK], undefined],
  ] as const)("filling the selection with %s", (_name, before, fill, after, plainFill) => {
    const h = setup({ craft: "tapestry" });
    before.forEach((key, col) => h.paint(box(col, 0, col, 0), key));
    const steps = h.labels().length;
    h.doc.setSelection(box(0, 0, 1, 0));
    fillSelection(h.core, fill);
    expect(Array.from(h.doc.pattern.cells.subarray(0, 2))).toEqual(after);
    expect(h.doc.pattern.extensions[PLAIN_FILL_RECORD]).toBe(plainFill);
    const filled = before.some((key) => key !== fill) || plainFill === true;
    expect(h.labels().slice(steps)).toEqual(filled ? ["Filled selection with White"] : []);
  });

  it("selects a colour, a row or a column from the cell commands and switches to the select tool", () => {
    const h = setup();
    setTool(h.core, "draw");
    h.paint(box(3, 1, 3, 2), BLACK);
    const table = new Map(buildEditorCommands(h.core).map((c) => [c.id, c]));
    table.get("color.selectAll")!.run({ key: BLACK });
    expect([h.selected(), h.core.ui.tool]).toEqual([[15, 27], "select"]);
    table.get("chart.selectRow")!.run({ col: 3, row: 7 });
    expect(h.selected()).toEqual(Array.from({ length: 12 }, (_, i) => 7 * 12 + i));
    table.get("chart.selectCol")!.run({ col: 11, row: 0 });
    expect(h.selected()).toEqual(Array.from({ length: 8 }, (_, i) => i * 12 + 11));
  });

  it("turning without a selection turns the whole chart", () => {
    const h = setup({ cols: 30, rows: 20 });
    transform(h.core, "rotateRight");
    expect(h.doc.pattern.grid).toMatchObject({ cols: 20, rows: 30 });
    expect(h.labels().at(-1)).toBe("Rotated chart");
  });

  it("the table's selection and clipboard commands are on, copy and cut while something is selected", () => {
    const h = setup();
    const table = new Map(buildEditorCommands(h.core).map((c) => [c.id, c]));
    const ids = ["edit.copy", "edit.cut", "edit.paste", "edit.flipH", "edit.clear", "edit.deselect", "tool.select"];
    const enabled = () => ids.map((id) => table.get(id)!.isEnabled?.() ?? true);
    expect(enabled()).toEqual([false, false, true, true, false, false, true]);
    table.get("edit.selectAll")!.run();
    expect(enabled()).toEqual(ids.map(() => true));
  });
});
