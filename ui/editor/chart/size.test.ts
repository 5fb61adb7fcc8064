import type { Craft } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { setCells, type PaletteKey } from "../../document";
import { buildEditorCommands } from "../commands/table";
import { editorHarness } from "../testing/harness";
import { cancelInsertLine, confirmInsertLine, insertLineTitle, requestInsertLine } from "./insert-line";
import { setMetaFields, setTitle } from "./settings";
import { deleteLine, insertLine, insertLineMax, resizeChart, splitByAnchor, trimEdges } from "./size";

const MARK = 2 as PaletteKey;

/** Where the cell marked at (col, row) before the change lies now. */
function markAt(h: ReturnType<typeof editorHarness>): { col: number; row: number } {
  const { cells, grid } = h.doc.pattern;
  const i = cells.indexOf(MARK);
  return { col: i % grid.cols, row: Math.floor(i / grid.cols) };
}

function withMark(options: { craft?: Craft; cols?: number; rows?: number }, col: number, row: number) {
  const h = editorHarness(options);
  h.doc.execute(setCells([row * h.doc.pattern.grid.cols + col], MARK));
  return h;
}

describe("resizing with an anchor", () => {
  it.each([
    [3, -1, [0, 3]],
    [3, 1, [3, 0]],
    [3, 0, [1, 2]],
    [-3, 0, [-1, -2]],
    [1, 0, [0, 1]],
  ] as const)("splits a change of %i with anchor %i as %j", (delta, anchor, split) => {
    expect(splitByAnchor(delta, anchor)).toEqual(split);
  });

  it.each([
    ["grows by 3 columns about the centre: 1 on the left", 13, 10, { x: 0, y: 0 }, { col: 2, row: 1 }, [13, 10]],
    ["shrinks by 3 columns about the centre: 1 off the left", 7, 10, { x: 0, y: 0 }, { col: 0, row: 1 }, [7, 10]],
    ["keeps the bottom edge while growing 4 rows", 10, 14, { x: 0, y: 1 }, { col: 1, row: 5 }, [10, 14]],
    ["keeps the top left corner", 12, 12, { x: -1, y: -1 }, { col: 1, row: 1 }, [12, 12]],
  ] as const)("%s", (_name, cols, rows, anchor, mark, size) => {
    const h = withMark({ cols: 10, rows: 10 }, 1, 1);
    expect(resizeChart(h.ctl.core, cols, rows, anchor)).toBe(true);
    expect([h.doc.pattern.grid.cols, h.doc.pattern.grid.rows]).toEqual(size);
    expect(markAt(h)).toEqual(mark);
    expect(h.doc.history.entries.map((e) => [e.label, e.type]).at(-1)).toEqual([
      `Changed size to ${cols} × ${rows}`,
      "resizeCanvas",
    ]);
    h.doc.undo();
    expect([h.doc.pattern.grid.cols, markAt(h)]).toEqual([10, { col: 1, row: 1 }]);
  });

  it("fills new cells with the background on crochet, leaves them empty on cross stitch", () => {
    const crochet = editorHarness({ craft: "tapestry", cols: 4, rows: 4 });
    const bg = crochet.ctl.core.backgroundKey();
    resizeChart(crochet.ctl.core, 6, 5, { x: 0, y: 1 });
    const rows = (cells: Uint16Array) =>
      Array.from({ length: 5 }, (_, r) =>
        Array.from(cells.slice(r * 6, r * 6 + 6), (k) => (k === 0 ? "." : k === bg ? "b" : "?")).join(""),
      );
    expect(bg).not.toBe(0);
    expect(rows(crochet.doc.pattern.cells)).toEqual(["bbbbbb", "b....b", "b....b", "b....b", "b....b"]);
    expect(crochet.doc.history.entries.length).toBe(1);
    const stitch = editorHarness({ craft: "crossStitch", cols: 4, rows: 4 });
    resizeChart(stitch.ctl.core, 6, 5, { x: 0, y: 1 });
    expect(stitch.doc.pattern.cells.every((k) => k === 0)).toBe(true);
  });

  it.each([
    [0, 5],
    [2001, 5],
    [5.5, 5],
  ])("refuses %s × %s without touching the chart", (cols, rows) => {
    const h = editorHarness();
    expect(resizeChart(h.ctl.core, cols, rows, { x: 0, y: 0 })).toBe(false);
    expect(h.doc.history.entries.length).toBe(0);
  });
});

describe("trimming empty edges", () => {
  it("cuts to the content and offers Undo", () => {
    const h = editorHarness({ cols: 10, rows: 8 });
    h.doc.execute(setCells([2 * 10 + 3, 4 * 10 + 4], MARK));
    expect(trimEdges(h.ctl.core)).toBe(true);
    expect([h.doc.pattern.grid.cols, h.doc.pattern.grid.rows, h.doc.history.entries.at(-1)?.label]).toEqual([
      2,
      3,
      "Trimmed empty edges",
    ]);
    expect(h.toasts.at(-1)).toMatchObject({ message: "Trimmed to 2 × 3 stitches", action: { label: "Undo" } });
  });

  it.each([
    ["an empty chart", [] as number[]],
    ["content touching all four edges", [0, 3 * 4 + 3]],
  ])("says there is nothing to trim on %s", (_name, marks) => {
    const h = editorHarness({ cols: 4, rows: 4 });
    if (marks.length) h.doc.execute(setCells(marks, MARK));
    const entries = h.doc.history.entries.length;
    expect(trimEdges(h.ctl.core)).toBe(false);
    expect([h.toastTexts().at(-1), h.doc.history.entries.length]).toEqual(["No empty edges to trim.", entries]);
  });
});

describe("inserting and deleting lines", () => {
  it("inserts only what fits: 5,000 rows into a 100-row chart inserts 1,900", () => {
    const h = editorHarness({ cols: 2, rows: 100 });
    expect(insertLine(h.ctl.core, "row", 50, 5000)).toBe(true);
    expect([h.doc.pattern.grid.rows, h.doc.history.entries.at(-1)?.label]).toEqual([2000, "Inserted 1,900 rows"]);
  });

  it("offers no insert at all on a chart at its limit, with the reason", () => {
    const h = editorHarness({ cols: 3, rows: 2000 });
    const core = h.ctl.core;
    core.pointer.lastTapped = { col: 1, row: 5 };
    const table = buildEditorCommands(core);
    const command = (id: string) => table.find((c) => c.id === id)!;
    expect(insertLineMax(core, "row")).toBe(0);
    expect(insertLineMax(core, "col")).toBe(1997);
    for (const id of ["chart.insertRowAbove", "chart.insertRowBelow", "chart.addRowTop", "chart.addRowBottom"]) {
      expect([id, command(id).isEnabled?.(), h.ctl.core.t(command(id).disabledReasonKey?.() ?? "")]).toEqual([
        id,
        false,
        "The chart has 2,000 rows, the most it can hold",
      ]);
    }
    expect(command("chart.insertColLeft").isEnabled?.()).toBe(true);
    expect(insertLine(core, "row", 0, 1)).toBe(false);
    expect([h.doc.pattern.grid.rows, h.doc.history.entries.length, h.toasts.length]).toEqual([2000, 0, 0]);
  });

  it("the insert dialog at 1,998 rows inserts at most 2, below the chosen row", () => {
    const h = editorHarness({ cols: 2, rows: 1998 });
    const core = h.ctl.core;
    requestInsertLine(core, "row", 6, "below");
    expect([insertLineTitle(core), insertLineMax(core, "row")]).toEqual(["Insert rows below row 6", 2]);
    expect(confirmInsertLine(core, 5)).toBe(true);
    expect([h.doc.pattern.grid.rows, h.ctl.ui.pendingInsertLine, h.doc.history.entries.at(-1)?.label]).toEqual([
      2000,
      null,
      "Inserted 2 rows",
    ]);
    requestInsertLine(core, "col", 0, "left");
    expect(insertLineTitle(core)).toBe("Insert columns to the left of column 1");
    cancelInsertLine(core);
    expect(h.ctl.ui.pendingInsertLine).toBeNull();
  });

  it.each([
    // Cross stitch numbers rows from the top and columns from the left.
    ["crossStitch", "row", 2, "above", "Insert rows above row 3"],
    ["crossStitch", "row", 3, "below", "Insert rows below row 3"],
    ["crossStitch", "col", 2, "left", "Insert columns to the left of column 3"],
    ["crossStitch", "col", 3, "right", "Insert columns to the right of column 3"],
    // Crochet numbers rows from the bottom.
    ["graphghan", "row", 2, "above", "Insert rows above row 8"],
    ["graphghan", "row", 3, "below", "Insert rows below row 8"],
    ["graphghan", "col", 2, "left", "Insert columns to the left of column 3"],
    // Knitting numbers rows from the bottom and columns from the right.
    ["knitStranded", "row", 0, "above", "Insert rows above row 10"],
    ["knitStranded", "col", 2, "left", "Insert columns to the left of column 8"],
    ["knitStranded", "col", 10, "right", "Insert columns to the right of column 1"],
  ] as const)("the insert dialog on %s names %s %i %s as the chart numbers it", (craft, kind, at, edge, title) => {
    const h = editorHarness({ craft, cols: 10, rows: 10 });
    requestInsertLine(h.ctl.core, kind, at, edge);
    expect(insertLineTitle(h.ctl.core)).toBe(title);
  });

  it("fills inserted columns with the background on crochet", () => {
    const h = editorHarness({ craft: "tapestry", cols: 3, rows: 2 });
    const bg = h.ctl.core.backgroundKey();
    insertLine(h.ctl.core, "col", 1, 2);
    expect(Array.from(h.doc.pattern.cells, (k) => (k === bg ? "b" : k === 0 ? "." : "?")).join("")).toBe(".bb...bb..");
  });

  it("keeps a chart's last row", () => {
    const h = editorHarness({ cols: 4, rows: 1 });
    expect(deleteLine(h.ctl.core, "row", 0)).toBe(false);
    expect(deleteLine(h.ctl.core, "col", 3)).toBe(true);
    expect([h.doc.pattern.grid.cols, h.doc.pattern.grid.rows, h.doc.history.entries.at(-1)?.label]).toEqual([
      3,
      1,
      "Deleted a column",
    ]);
  });
});

describe("chart settings", () => {
  it("typing letter by letter into a details field with one merge key is one step; the title is stored once", () => {
    const h = editorHarness();
    for (const text of ["B", "Be", "Bea"]) setMetaFields(h.ctl.core, { designer: text }, "designer");
    expect(setTitle(h.ctl.core, "  Fox  ")).toBe(true);
    expect(setTitle(h.ctl.core, "Fox")).toBe(false);
    expect(h.doc.history.entries.map((e) => e.label)).toEqual(["Changed chart details", "Renamed chart to Fox"]);
    expect([h.doc.pattern.meta.designer, h.doc.pattern.meta.title]).toEqual(["Bea", "Fox"]);
  });
});
