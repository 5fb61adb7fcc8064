import { describe, expect, it } from "vitest";
import { boxMask, maskBounds, setCells, type PaletteKey } from "../../document";
import { buildEditorCommands } from "../commands/table";
import { runEditorCommand } from "../commands/register";
import { editorHarness } from "../testing/harness";
import { nudge } from "./actions";

const BLACK = 2 as PaletteKey;

/** A 12 × 8 chart with a black cell at (3, 2) and (6, 4), and its command table. */
function setup(options: Parameters<typeof editorHarness>[0] = {}) {
  const h = editorHarness({ cols: 12, rows: 8, ...options });
  h.doc.execute(setCells([2 * 12 + 3, 4 * 12 + 6], BLACK));
  const table = buildEditorCommands(h.ctl.core);
  const run = (id: string) => runEditorCommand(h.ctl.core, table, id);
  const command = (id: string) => table.find((c) => c.id === id)!;
  return { ...h, core: h.ctl.core, run, command };
}

describe("cropping the chart to the selection", () => {
  it("cuts every side to the selection's box, ends the selection, and one Undo brings back both", () => {
    const h = setup();
    const selection = boxMask(3, 2, 6, 4, 12, 8);
    h.doc.setSelection(selection);
    h.run("chart.cropToSelection");
    expect(h.doc.pattern.grid).toMatchObject({ cols: 4, rows: 3 });
    expect(Array.from(h.doc.pattern.cells.keys()).filter((i) => h.doc.pattern.cells[i] === BLACK)).toEqual([
      0,
      2 * 4 + 3,
    ]);
    expect(h.doc.selection).toBeUndefined();
    expect(h.doc.history.entries.at(h.doc.history.position - 1)?.label).toBe("Cropped chart to selection");
    h.ctl.undo();
    expect(h.doc.pattern.grid).toMatchObject({ cols: 12, rows: 8 });
    expect(h.doc.pattern.cells[4 * 12 + 6]).toBe(BLACK);
    expect(maskBounds(h.doc.selection!)).toEqual(maskBounds(selection));
  });

  it("crops to where a nudged block floats, placing it first", () => {
    const h = setup();
    h.doc.setSelection(boxMask(3, 2, 3, 2, 12, 8));
    nudge(h.core, 2, 1);
    h.run("chart.cropToSelection");
    expect(h.core.live.float).toBeNull();
    expect(h.doc.pattern.grid).toMatchObject({ cols: 1, rows: 1 });
    expect(h.doc.pattern.cells[0]).toBe(BLACK);
  });

  it.each([
    ["without a selection", {}, false, "cp.disabled.noSelection"],
    ["on a chart that cannot be edited", { props: { readOnly: true } }, true, "cp.disabled.readOnly"],
  ])("is offered disabled %s", (_, options, select, reason) => {
    const h = setup(options);
    if (select) h.doc.setSelection(boxMask(0, 0, 1, 1, 12, 8));
    const crop = h.command("chart.cropToSelection");
    expect(crop.isEnabled?.()).toBe(false);
    expect(crop.disabledReasonKey?.()).toBe(reason);
    h.run("chart.cropToSelection");
    expect(h.doc.pattern.grid).toMatchObject({ cols: 12, rows: 8 });
  });
});

describe("zooming to the selection", () => {
  it("zooms the view to the selection's box, and to a floating block where it floats", () => {
    const h = setup();
    h.doc.setSelection(boxMask(3, 2, 6, 4, 12, 8));
    h.run("view.zoomSelection");
    nudge(h.core, 1, 2);
    h.run("view.zoomSelection");
    expect(h.renderer.named("zoomToSelection").map((c) => c.args[0])).toEqual([
      { col: 3, row: 2, cols: 4, rows: 3 },
      { col: 4, row: 4, cols: 4, rows: 3 },
    ]);
    expect(h.core.view.touched).toBe(true);
  });

  it("says what to do first without a selection, and leaves the view alone", () => {
    const h = setup();
    h.run("view.zoomSelection");
    expect(h.renderer.named("zoomToSelection")).toEqual([]);
    expect(h.toastTexts()).toEqual(["Select an area first."]);
  });
});
