import { describe, expect, it } from "vitest";
import { fullMask, markNoStitch, noStitchOf, rectMask, setCells, type PaletteKey } from "../../document";
import { buildEditorCommands } from "../commands/table";
import { editorHarness } from "../testing/harness";
import { setTool, toolAllowed } from "../tools/tools";
import { markOutsideSelectionNoStitch, markSelectionNoStitch, noStitchArea } from "./no-stitch";
import type { NoStitchMode } from "../core/stitch-state";
import { pointDriver } from "./testing";

const BLACK = 2 as PaletteKey;
const COLS = 8;

function setup(mode: NoStitchMode = "highlight") {
  const h = editorHarness({ craft: "tapestry", cols: COLS, rows: 6 });
  setTool(h.ctl.core, "noStitch");
  h.ctl.core.store.set({ noStitchMode: mode, noStitchSize: 1 });
  const labels = () => h.doc.history.entries.slice(0, h.doc.history.position).map((e) => e.label);
  const marked = () => Array.from(noStitchOf(h.doc.pattern)?.marked() ?? []);
  return { ...h, core: h.ctl.core, drive: pointDriver(h.ctl), labels, marked };
}

const at = (col: number, row: number): number => row * COLS + col;
const mid = (col: number, row: number): readonly [number, number] => [col + 0.5, row + 0.5];

describe("the no-stitch tool", () => {
  it("marks a box from the press to the pointer as one entry counting the box", () => {
    const h = setup("box");
    h.drive.drag([mid(2, 2), mid(3, 3), mid(4, 3)]);
    expect(h.labels()).toEqual(["Marked 6 stitches No stitch"]);
    expect(h.marked()).toEqual([at(2, 2), at(3, 2), at(4, 2), at(2, 3), at(3, 3), at(4, 3)]);
    h.ctl.undo();
    expect(h.marked()).toEqual([]);
  });

  it("clamps a box dragged off the chart into the grid", () => {
    const h = setup("box");
    h.drive.drag([mid(6, 4), [12, 9]]);
    expect(h.marked()).toEqual([at(6, 4), at(7, 4), at(6, 5), at(7, 5)]);
  });

  it("brushes marks as one entry counting only the cells that change, and none when nothing changes", () => {
    const h = setup();
    h.doc.execute(markNoStitch([at(1, 1)]));
    const before = h.labels().length;
    h.drive.drag([mid(0, 1), mid(1, 1), mid(2, 1), mid(3, 1)]);
    expect(h.labels().slice(before)).toEqual(["Marked 3 stitches No stitch"]);
    expect(h.marked()).toEqual([at(0, 1), at(1, 1), at(2, 1), at(3, 1)]);
    h.drive.drag([mid(0, 1), mid(3, 1)]);
    expect(h.labels().length).toBe(before + 1);
    h.drive.drag([mid(1, 1), mid(2, 1)], { alt: true });
    expect(h.labels().at(-1)).toBe("Unmarked 2 stitches");
    expect(h.marked()).toEqual([at(0, 1), at(3, 1)]);
  });

  it("takes a cancelled brush stroke back", () => {
    const h = setup();
    h.drive.press(mid(0, 0));
    expect(h.marked()).toEqual([at(0, 0)]);
    h.core.cancelSession();
    expect(h.marked()).toEqual([]);
    expect(h.doc.inTransaction).toBe(false);
  });

  it("fills the tapped area of one colour, stopping at other colours; unmarking takes the connected marks", () => {
    const h = setup("fillArea");
    h.doc.execute(setCells([at(2, 0), at(2, 1), at(2, 2), at(2, 3), at(2, 4), at(2, 5)], BLACK));
    h.drive.drag([mid(0, 0)]);
    expect(h.marked()).toEqual([0, 1, 8, 9, 16, 17, 24, 25, 32, 33, 40, 41]);
    expect(h.labels().at(-1)).toBe("Marked 12 stitches No stitch");
    const entries = h.labels().length;
    h.drive.drag([mid(0, 0)], { alt: true });
    expect(h.marked()).toEqual([]);
    h.drive.drag([mid(5, 5)], { alt: true });
    expect(h.labels().length).toBe(entries + 1);
  });

  it.each([
    ["marking a marked cell", true, false],
    ["unmarking an unmarked cell", false, true],
  ] as const)("finds no area for %s", (_name, markFirst, unmark) => {
    const h = setup("fillArea");
    if (markFirst) h.doc.execute(markNoStitch([at(4, 4)]));
    expect(noStitchArea(h.core, { col: 4, row: 4 }, unmark)).toEqual([]);
  });

  it("drops a tap that moves off its cell", () => {
    const h = setup("fillArea");
    h.drive.drag([mid(0, 0), mid(1, 0)]);
    expect(h.marked()).toEqual([]);
  });

  it("cannot be chosen on cross-stitch charts", () => {
    const h = editorHarness({ craft: "crossStitch" });
    setTool(h.ctl.core, "noStitch");
    expect(h.ctl.core.ui.tool).toBe("draw");
    expect(toolAllowed(h.ctl.core, "noStitch")).toBe(false);
  });
});

describe("marking with a selection", () => {
  it("marks the selection, or everything outside it, telling how many became marked", () => {
    const h = setup();
    h.doc.setSelection(rectMask({ col: 0, row: 0, cols: 2, rows: 6 }, COLS, 6));
    expect(markSelectionNoStitch(h.core)).toBe(12);
    expect(h.toastTexts().at(-1)).toBe("Marked 12 stitches No stitch.");
    expect(markOutsideSelectionNoStitch(h.core)).toBe(36);
    expect(h.marked().length).toBe(48);
    expect(h.labels()).toEqual(["Marked the selection No stitch", "Marked the selection No stitch"]);
  });

  it("marks nothing outside a selection of the whole chart", () => {
    const h = setup();
    h.doc.setSelection(fullMask(COLS, 6));
    expect(markOutsideSelectionNoStitch(h.core)).toBe(0);
    expect(h.labels()).toEqual([]);
  });

  it("runs the menu commands: blank squares, colours under marks", () => {
    const h = setup();
    const table = new Map(buildEditorCommands(h.core).map((c) => [c.id, c]));
    const command = (id: string) => table.get(id)!;
    h.doc.execute(setCells([at(0, 0), at(1, 0)], BLACK));
    h.doc.execute(markNoStitch([at(0, 0)]));
    command("noStitch.markBlanks").run();
    expect(h.marked().length).toBe(47);
    expect(h.labels().at(-1)).toBe("Marked 46 stitches No stitch");
    expect(command("noStitch.markBlanks").isEnabled?.()).toBe(false);
    expect(noStitchOf(h.doc.pattern)?.under[at(0, 0)]).toBe(BLACK);
    command("noStitch.clearUnder").run();
    expect(noStitchOf(h.doc.pattern)?.under[at(0, 0)]).toBe(0);
    expect(h.labels().at(-1)).toBe("Cleared colors under No stitch marks");
  });
});
