import { describe, expect, it } from "vitest";
import { listLayers } from "../../document";
import { createCommandRegistry } from "../../shell/commands";
import { pointerDriver } from "../pointer/testing/pointer-driver";
import { editorHarness } from "../testing/harness";
import { setTool } from "../tools/tools";
import { draftCorners } from "./overlay";
import { setTextAngle, updateTextSpec } from "./draft";
import { chooseTextTool } from "./open";
import { inTextArea } from "./press";
import { letteringOf } from "./state";
import { setTextTyping } from "./typing";

/**
 * Words in Sampler Block at (20, 10): its lines are 7 rows from top to
 * bottom, while "HELLO" draws 6 (cells 20–48, rows 10–15), so the caret
 * lines reach a row below the letters; the frame is a cell around them.
 */
function words(text: string) {
  const h = editorHarness({ cols: 80, rows: 60, props: { commands: createCommandRegistry() } });
  const core = h.ctl.core;
  core.store.set({ currentKey: 1 });
  chooseTextTool(core, { col: 20, row: 10 });
  if (text) updateTextSpec(core, { text }, { record: false });
  setTextTyping(core, true, "chart");
  return { h, core, st: letteringOf(core) };
}

describe("where a press goes to the words", () => {
  it.each([
    // words, chart point (fractional cells), in the words' area
    ["HELLO", "on a letter", [30.5, 12.5], true],
    ["HELLO", "just below the letters, within the caret lines", [30.5, 16.2], true],
    ["HELLO", "in the frame's outer half cell below", [30.5, 16.7], false],
    ["HELLO", "just past the last caret", [49.2, 12], false],
    ["HELLO", "left of the first caret, on the frame", [19.8, 12], false],
    ["HELLO", "above the letters, on the frame", [30, 9.6], false],
    ["A B\nC", "between the two lines", [22, 18], true],
    ["A B\nC", "past the short second line's end, under the first's", [32, 22], true],
    ["", "inside an empty box", [22, 11], true],
    ["", "on an empty box's frame", [19.5, 11], false],
  ] as const)("%s: %s is %s", (text, _where, [col, row], inside) => {
    const { core } = words(text);
    expect(inTextArea(core, col, row)).toBe(inside);
  });

  it("follows words turned by a free angle: their middle is in, the frame's corners are not; nothing counts off the grid or with another tool", () => {
    const { core, st } = words("HELLO");
    setTextAngle(core, 30);
    const d = st.draft!;
    const middle = { col: d.col + d.stamp.cols / 2, row: d.row + d.stamp.rows / 2 };
    expect(inTextArea(core, middle.col, middle.row)).toBe(true);
    for (const corner of draftCorners(core)!) expect(inTextArea(core, corner.col, corner.row)).toBe(false);
    expect(inTextArea(core, -0.5, 12)).toBe(false);
    setTool(core, "draw");
    expect(inTextArea(core, middle.col, middle.row)).toBe(false);
  });

  it("places the caret for a press just below the letters without moving them; a drag from the frame's edge moves them; a press outside places the words", () => {
    const { h, core, st } = words("HELLO");
    const pointer = pointerDriver(h.ctl);
    // the driver presses a cell's middle: half a cell less reaches a point
    const at = (col: number, row: number) => [col - 0.5, row - 0.5] as const;
    pointer.stroke([at(21.2, 16.2)]);
    expect(st.typing.sel).toEqual({ anchor: 0, focus: 0 });
    expect(st.draft).toMatchObject({ col: 20, row: 10 });
    pointer.stroke([at(30.5, 16.8), at(32.5, 18.8)]);
    expect(st.draft).toMatchObject({ col: 22, row: 12 });
    pointer.stroke([at(70, 40)]);
    expect(st.draft).toBeNull();
    expect(listLayers(core.pattern).filter((l) => l.kind === "text")).toHaveLength(1);
  });
});
