import { describe, expect, it } from "vitest";
import { createCommandRegistry } from "../../shell/commands";
import { pointerDriver } from "../pointer/testing/pointer-driver";
import { editorHarness } from "../testing/harness";
import { updateTextSpec } from "./draft";
import { chooseTextTool } from "./open";
import { draftCorners } from "./overlay";
import { letteringOf } from "./state";
import { beginTextTurn, cancelTextTurn, endTextTurn, nudgeTextTurn, turnTextTo } from "./turn";

/** "HELLO" in Sampler Block (7 rows) at (20, 10) of a 80 × 60 chart, zoom 10. */
function words() {
  const h = editorHarness({ cols: 80, rows: 60, props: { commands: createCommandRegistry() } });
  const core = h.ctl.core;
  core.store.set({ currentKey: 1 });
  chooseTextTool(core, { col: 20, row: 10 });
  updateTextSpec(core, { text: "HELLO" }, { record: false });
  const st = letteringOf(core);
  const centre = () => {
    const d = st.draft!;
    return { col: Math.round(d.col + d.stamp.cols / 2), row: Math.round(d.row + d.stamp.rows / 2) };
  };
  return { core, st, centre, pointer: pointerDriver(h.ctl), announced: () => core.ui.announce };
}

describe("the turn knob of a text", () => {
  it("turns 45° and back about the same centre, one step per drag, each end announced", () => {
    const { core, st, centre, announced } = words();
    const before = centre();
    const place = { col: st.draft!.col, row: st.draft!.row };
    expect(beginTextTurn(core)).toBe(true);
    turnTextTo(core, 30);
    turnTextTo(core, 45);
    endTextTurn(core);
    expect(core.ui.textSpec).toMatchObject({ quarterTurns: 0, angle: 45 });
    expect(centre()).toEqual(before);
    expect(st.undo).toHaveLength(1);
    expect(announced()).toBe("Words turned to 45°");
    for (let k = 0; k < 3; k++) nudgeTextTurn(core, -15);
    expect(core.ui.textSpec).toMatchObject({ quarterTurns: 0, angle: 0 });
    expect(st.draft).toMatchObject(place);
    expect(st.undo).toHaveLength(4);
    nudgeTextTurn(core, -1);
    expect(announced()).toBe("Words turned to \u22121°");
  });

  it("puts the angle back when the pointer is cancelled, and a drag back to its start leaves no step", () => {
    const { core, st } = words();
    beginTextTurn(core);
    turnTextTo(core, 90);
    cancelTextTurn(core);
    expect(core.ui.textSpec).toMatchObject({ quarterTurns: 0, angle: 0 });
    beginTextTurn(core);
    turnTextTo(core, 20);
    turnTextTo(core, 0);
    endTextTurn(core);
    expect(st.undo).toHaveLength(0);
  });
});

describe("a corner handle of a text", () => {
  it.each([
    ["br", 3, 7],
    ["br", 7, 14],
    ["br", 14, 21],
    ["br", -6, 7],
    ["tl", -7, 14],
    ["tl", 7, 7],
  ] as const)("dragged from %s by %i rows sizes a 7-row alphabet to %i", (corner, rows, size) => {
    const { core, pointer } = words();
    const at = draftCorners(core)![["tl", "tr", "br", "bl"].indexOf(corner)]!;
    pointer.press(at.col, at.row);
    pointer.move([at.col, at.row + rows]);
    expect(core.ui.textSpec.sizeRows).toBe(size);
    pointer.release();
  });

  it("is one step of the text box that Undo takes back with the words kept; a cancelled drag restores the size", () => {
    const { core, st, pointer } = words();
    const { col, row } = draftCorners(core)![2]!;
    pointer.press(col, row);
    pointer.move([col, row + 3], [col, row + 8], [col, row + 16]);
    pointer.release();
    expect(core.ui.textSpec.sizeRows).toBe(21);
    expect(st.undo).toHaveLength(1);
    core.live.draft?.textSteps?.undo();
    expect(core.ui.textSpec).toMatchObject({ sizeRows: 7, text: "HELLO" });
    pointer.press(col, row);
    pointer.move([col, row + 8]);
    pointer.cancel();
    expect(core.ui.textSpec.sizeRows).toBe(7);
    expect(st.undo).toHaveLength(0);
  });
});
