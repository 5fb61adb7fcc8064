import { describe, expect, it } from "vitest";
import { heldLong, movedTo, pressed, released } from "./pick-gesture";

const start = pressed({ x: 10, y: 10 }, { x: 100, y: 100 }, false);

describe("a press on the picker surface", () => {
  it.each([
    ["a 5 px drag is a click", { x: 105, y: 100 }, { x: 40, y: 10 }, { kind: "click", x: 10, y: 10, keep: true }],
    ["a 6 px drag is a box", { x: 106, y: 100 }, { x: 40, y: 30 }, { kind: "box", rect: [10, 10, 40, 30] }],
    ["a box dragged up and left is ordered", { x: 90, y: 90 }, { x: 2, y: 4 }, { kind: "box", rect: [2, 4, 10, 10] }],
    ["a box 1 × 40 picture pixels is ignored", { x: 100, y: 140 }, { x: 11, y: 50 }, null],
  ])("%s", (_, client, to, gesture) => {
    expect(released(movedTo(start, client, to), true, false)).toEqual(gesture);
  });

  it.each([
    ["Take away", false, false, false],
    ["Alt at the press", true, true, false],
    ["Alt at the release", true, false, true],
  ])("%s makes a click take away", (_, adding, altAtPress, altNow) => {
    const press = pressed({ x: 3, y: 4 }, { x: 0, y: 0 }, altAtPress);
    expect(released(press, adding, altNow)).toEqual({ kind: "click", x: 3, y: 4, keep: false });
  });

  it("a long touch takes away at the press, and its release and later moves add nothing", () => {
    const { press, gesture } = heldLong(start);
    expect(gesture).toEqual({ kind: "click", x: 10, y: 10, keep: false });
    expect(released(movedTo(press, { x: 200, y: 200 }, { x: 90, y: 90 }), true, false)).toBeNull();
    const dragging = movedTo(start, { x: 120, y: 100 }, { x: 30, y: 20 });
    expect(heldLong(dragging).gesture).toBeNull();
  });
});
