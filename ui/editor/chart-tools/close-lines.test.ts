import type { Craft } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { enhanceCommand, readBackstitch, updatePaletteEntry, type PaletteKey } from "../../document";
import { editorHarness } from "../testing/harness";
import { chartTools } from "./index";
import type { CloseLinesState } from "./close-lines";

const WHITE = 1;
const BLACK = 2;

/** An 11 × 3 chart with a black line broken by one cell in the middle row. */
function brokenLine(craft: Craft) {
  const h = editorHarness({ craft, cols: 11, rows: 3 });
  const changes = [1, 2, 3, 5, 6, 7].map((c) => ({ index: 11 + c, from: h.doc.pattern.cells[11 + c]!, to: BLACK }));
  const rest = Array.from({ length: 33 }, (_, i) => i)
    .filter((i) => !changes.some((c) => c.index === i) && h.doc.pattern.cells[i] !== WHITE)
    .map((i) => ({ index: i, from: h.doc.pattern.cells[i]!, to: WHITE }));
  h.doc.execute(enhanceCommand([...changes, ...rest]));
  const tool = chartTools(h.ctl.core).closeLines;
  const state = () => h.ctl.core.ui.closeLines as CloseLinesState | null;
  return { ...h, tool, state };
}

describe("close lines from the editor", () => {
  it("previews the one cell that closes the gap and writes it as one undo step", () => {
    const h = brokenLine("tapestry");
    h.tool.start();
    expect(h.state()).toMatchObject({ mode: "cells", scope: "chart", busy: false });
    expect(h.state()!.reply!.changes).toEqual([{ index: 15, from: WHITE, to: BLACK }]);
    expect(h.ctl.core.previewShown).toBe(true);
    const steps = h.doc.history.entries.length;
    expect(h.tool.apply()).toBe(true);
    expect(h.doc.pattern.cells[15]).toBe(BLACK);
    expect(h.doc.history.entries.length).toBe(steps + 1);
    expect(h.state()).toBeNull();
    h.doc.undo();
    expect(h.doc.pattern.cells[15]).toBe(WHITE);
  });

  it("writes nothing and closes with the stale text when the chart changed after planning", () => {
    const h = brokenLine("tapestry");
    h.tool.start();
    h.doc.execute(enhanceCommand([{ index: 0, from: WHITE, to: BLACK }]));
    expect(h.tool.apply()).toBe(false);
    expect(h.doc.pattern.cells[15]).toBe(WHITE);
    expect(h.state()).toBeNull();
    expect(h.toastTexts()).toContain("The chart changed. Open Close lines again to preview it.");
  });

  it("traces the line with backstitch on cross stitch", () => {
    const h = brokenLine("crossStitch");
    h.tool.start();
    const reply = h.state()!.reply!;
    expect(h.state()!.mode).toBe("backstitch");
    expect(reply.backstitchContrast).toBe(true);
    expect(h.tool.apply()).toBe(true);
    expect(readBackstitch(h.doc.pattern).size).toBe(reply.lines.length);
  });

  it("refuses backstitch without a contrasting colour and keeps the review open", () => {
    const h = brokenLine("crossStitch");
    h.doc.execute(updatePaletteEntry(WHITE as PaletteKey, { rgb: { r: 20, g: 20, b: 20 } }));
    h.tool.start();
    expect(h.tool.apply()).toBe(false);
    expect(h.toastTexts()).toContain("Add a contrasting color to the palette to outline with backstitch.");
    expect(h.state()).not.toBeNull();
  });

  it("is closed by opening Tidy rows and colors", () => {
    const h = brokenLine("tapestry");
    h.tool.start();
    chartTools(h.ctl.core).enhance.start();
    expect(h.state()).toBeNull();
    expect(chartTools(h.ctl.core).enhance.state.open).toBe(true);
    // The line is tidy already: its preview is gone and Tidy shows none.
    expect(h.ctl.core.previewShown).toBe(false);
  });
});
