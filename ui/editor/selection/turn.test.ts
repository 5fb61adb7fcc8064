import { beforeEach, describe, expect, it } from "vitest";
import { editorHarness } from "../testing/harness";
import { setTool } from "../tools/tools";
import { cellClipboard, pasteArea } from "./clipboard";
import { floatOf } from "./float";
import { angleStep, beginTurn, cancelTurn, dragAngle, endTurn, nudgeTurn, turnHandle, turnTo } from "./turn";

function floating() {
  const h = editorHarness({ cols: 12, rows: 8 });
  setTool(h.ctl.core, "select");
  cellClipboard.set({
    cols: 4,
    rows: 2,
    cells: new Uint16Array(8).fill(2),
    palette: h.doc.pattern.palette.map((e) => ({ ...e })),
  });
  pasteArea(h.ctl.core, { col: 4, row: 3 });
  return { ...h, core: h.ctl.core, float: () => floatOf(h.ctl.core)! };
}

beforeEach(() => cellClipboard.set({ cols: 0, rows: 0, cells: new Uint16Array(0), palette: [] }));

describe("the angle a drag of the turn handle asks for", () => {
  it.each([
    ["whole degrees", 10, 22.4, false, 32],
    ["past half a turn wraps round", 170, 20, false, -170],
    ["Shift snaps to 15°, halves up", 0, 7.5, true, 15],
    ["Shift snaps below a half down", 0, 7.4, true, 0],
    ["−180 is 180", -90, -90, false, 180],
  ])("%s", (_, start, turned, snap, angle) => {
    expect(dragAngle(start, turned, snap)).toBe(angle);
  });

  it.each([
    ["a small step", 10, 30, 20],
    ["across the left, where atan2 jumps", 175, -175, 10],
    ["back across it", -175, 175, -10],
  ])("the pointer's step round the centre is unwrapped: %s", (_, from, to, step) => {
    expect(angleStep(from, to)).toBe(step);
  });
});

describe("turning a piece with its handle", () => {
  it("a whole turn gesture is one step that Undo takes back; a cancelled turn puts the angle back", () => {
    const h = floating();
    expect(beginTurn(h.core)).toBe(true);
    for (const a of [5, 12, 40]) turnTo(h.core, a);
    endTurn(h.core);
    expect([h.float().angle, h.float().steps.length, h.core.ui.announce]).toEqual([40, 1, "Pasted 1 turned to 40°"]);
    beginTurn(h.core);
    turnTo(h.core, 90);
    cancelTurn(h.core);
    expect([h.float().angle, h.float().steps.length]).toEqual([40, 1]);
    h.ctl.undo();
    expect(h.float().angle).toBe(0);
  });

  it("a turn that ends where it started leaves no step; keyboard nudges each make one", () => {
    const h = floating();
    beginTurn(h.core);
    turnTo(h.core, 20);
    turnTo(h.core, 0);
    endTurn(h.core);
    expect(h.float().steps).toHaveLength(0);
    nudgeTurn(h.core, 1);
    nudgeTurn(h.core, -15);
    expect([h.float().angle, h.float().steps.length]).toEqual([-14, 2]);
  });

  it("stands on the middle of the piece's top edge and leans with its angle; none on a read-only chart", () => {
    const h = floating();
    h.core.hooks.getCanvasRect = () =>
      ({
        left: 0,
        top: 0,
        width: 400,
        height: 400,
        right: 400,
        bottom: 400,
        x: 0,
        y: 0,
        toJSON: () => null,
      }) as DOMRect;
    const upright = turnHandle(h.core)!;
    expect(upright.pivot.x).toBeCloseTo(upright.centre.x);
    expect(upright.knob.y).toBeLessThan(upright.pivot.y);
    turnTo(h.core, 0);
    beginTurn(h.core);
    turnTo(h.core, 90);
    const side = turnHandle(h.core)!;
    expect([side.lean, side.knob.x > side.pivot.x, Math.round(side.pivot.y - side.centre.y)]).toEqual([90, true, 0]);
    const ro = editorHarness({ cols: 12, rows: 8, props: { readOnly: true } });
    expect(turnHandle(ro.ctl.core)).toBeUndefined();
  });
});
