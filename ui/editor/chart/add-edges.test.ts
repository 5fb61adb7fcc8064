import { describe, expect, it } from "vitest";
import { setCells, type PaletteKey } from "../../document";
import { editorHarness } from "../testing/harness";
import { cancelAddRowsColumns, confirmAddRowsColumns, previewMargins, requestAddRowsColumns } from "./add-edges";

const MARK = 2 as PaletteKey;
const none = { top: 0, bottom: 0, left: 0, right: 0 };

describe("adding rows and columns on chosen sides", () => {
  it("adds every side in one undo step, the old cells landing inside the margins", () => {
    const h = editorHarness({ cols: 4, rows: 3 });
    const core = h.ctl.core;
    h.doc.execute(setCells([0], MARK));
    requestAddRowsColumns(core);
    expect(confirmAddRowsColumns(core, { top: 2, bottom: 1, left: 3, right: 0 })).toBe(true);
    const g = h.doc.pattern.grid;
    expect([g.cols, g.rows, h.doc.pattern.cells.indexOf(MARK), h.ctl.ui.addRowsColumnsOpen]).toEqual([
      7,
      6,
      2 * 7 + 3,
      false,
    ]);
    expect(h.doc.history.entries.map((e) => [e.label, e.type]).at(-1)).toEqual([
      "Added rows and columns",
      "resizeCanvas",
    ]);
    h.doc.undo();
    expect([h.doc.pattern.grid.cols, h.doc.pattern.grid.rows, h.doc.pattern.cells.indexOf(MARK)]).toEqual([4, 3, 0]);
  });

  it("gives the new cells of a crochet chart its background", () => {
    const h = editorHarness({ craft: "tapestry", cols: 2, rows: 2 });
    const bg = h.ctl.core.backgroundKey();
    confirmAddRowsColumns(h.ctl.core, { top: 0, bottom: 1, left: 1, right: 0 });
    expect(Array.from(h.doc.pattern.cells, (k) => (k === bg ? "b" : k === 0 ? "." : "?")).join("")).toBe("b..b..bbb");
  });

  it.each([
    ["nothing on every side", none],
    ["a part of a row", { ...none, top: 1.5 }],
    ["a negative count", { ...none, left: -1 }],
    ["beyond 2,000 columns", { ...none, right: 1991 }],
  ])("refuses %s and leaves the dialog open", (_name, margins) => {
    const h = editorHarness({ cols: 10, rows: 8 });
    requestAddRowsColumns(h.ctl.core);
    expect(confirmAddRowsColumns(h.ctl.core, margins)).toBe(false);
    expect([h.doc.pattern.grid.cols, h.doc.history.entries.length, h.ctl.ui.addRowsColumnsOpen]).toEqual([10, 0, true]);
  });

  it("previews the margins zoomed into view; cancel clears them and puts the view back", () => {
    const h = editorHarness({ cols: 10, rows: 8 });
    const core = h.ctl.core;
    h.renderer.setViewport({ ...h.renderer.getViewport(), zoom: 33 });
    const before = h.renderer.getViewport();
    requestAddRowsColumns(core);
    const margins = { ...none, right: 4 };
    previewMargins(core, margins);
    expect([
      h.ctl.ui.marginPreview,
      h.renderer.named("setMarginPreview").at(-1)?.args,
      h.renderer.named("zoomToMarginPreview").at(-1)?.args,
    ]).toEqual([margins, [margins], [margins]]);
    h.renderer.setViewport({ ...before, zoom: 12 });
    cancelAddRowsColumns(core);
    expect([
      h.ctl.ui.addRowsColumnsOpen,
      h.ctl.ui.marginPreview,
      h.renderer.named("setMarginPreview").at(-1)?.args,
      h.renderer.getViewport(),
    ]).toEqual([false, null, [null], before]);
  });

  it("is cancelled when the editor stops being active", () => {
    const h = editorHarness();
    requestAddRowsColumns(h.ctl.core);
    h.ctl.setProps({ ...h.ctl.core.props, active: false });
    expect(h.ctl.ui.addRowsColumnsOpen).toBe(false);
  });
});
