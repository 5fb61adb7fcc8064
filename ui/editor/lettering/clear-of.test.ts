import { describe, expect, it } from "vitest";
import { editorHarness } from "../testing/harness";
import { caretOnChart, clientPoint } from "./caret";
import { clearOfPanelShift, keepDraftClearOf } from "./clear-of";
import { updateTextSpec } from "./draft";
import { chooseTextTool } from "./open";
import { setTextTyping } from "./typing";

const canvas = { left: 0, width: 1000 };
const right = { left: 700, width: 300 };
const left = { left: 0, width: 300 };

describe("the pan that keeps a text's first row clear of a panel", () => {
  it.each([
    { name: "right panel over the row's end", start: 500, end: 900, panel: right, dx: -224 },
    { name: "right panel, a long row stops 24 px inside", start: 100, end: 900, panel: right, dx: -76 },
    { name: "right panel, row already clear", start: 100, end: 600, panel: right, dx: 0 },
    { name: "right panel, row start already near the edge", start: 10, end: 900, panel: right, dx: 0 },
    { name: "left panel over the row's start", start: 200, end: 500, panel: left, dx: 124 },
    { name: "left panel, a long row stops 24 px inside", start: 200, end: 950, panel: left, dx: 26 },
    { name: "left panel, row already clear", start: 400, end: 600, panel: left, dx: 0 },
    {
      name: "panel in the middle counts as the right half, stopped by the start",
      start: 300,
      end: 700,
      panel: { left: 400, width: 200 },
      dx: -276,
    },
    { name: "a panel beside the canvas, not over it", start: 500, end: 1200, panel: { left: 1000, width: 300 }, dx: 0 },
  ])("$name", ({ start, end, panel, dx }) => {
    expect(clearOfPanelShift(start, end, canvas, panel) + 0).toBe(dx);
  });

  it("pans the chart so the end of the first line sits 24 px left of a panel on the right", () => {
    const h = editorHarness({ cols: 200, rows: 60 });
    const core = h.ctl.core;
    core.store.set({ currentKey: 1 });
    chooseTextTool(core, { col: 20, row: 10 });
    updateTextSpec(core, { text: "HELLO\nWORLD WIDE" }, { record: false });
    setTextTyping(core, true, "chart");
    const endOfLine = () => {
      const seg = caretOnChart(core, 5)!;
      return Math.max(...seg.map((p) => clientPoint(core, p.col, p.row)!.x));
    };
    const panelLeft = endOfLine() - 10;
    keepDraftClearOf(core, { left: 0, width: panelLeft + 300 }, { left: panelLeft, width: 300 });
    expect(endOfLine()).toBeCloseTo(panelLeft - 24, 6);
  });
});
