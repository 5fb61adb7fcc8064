import { describe, expect, it } from "vitest";
import { addLayer, setCells } from "../../document";
import {
  beginGradientLineDrag,
  cancelGradientLineDrag,
  commitGradientLineDrag,
  gradientHandleCellAt,
  gradientLineScreen,
  moveGradientLineEnd,
  updateGradientLineDraft,
} from "./line";
import { BLACK, openedGradient, WHITE } from "./line-fixture";
import { newGradient } from "./tool";

const setup = openedGradient;

const drag = (
  h: ReturnType<typeof setup>,
  which: "start" | "end",
  cells: readonly (readonly [number, number])[],
): boolean => {
  beginGradientLineDrag(h.core);
  for (const [col, row] of cells) updateGradientLineDraft(h.core, { [which]: { col, row } });
  return commitGradientLineDrag(h.core);
};

describe("dragging the ends of a gradient layer's line", () => {
  it("places the ends' handles on the centres of their cells, and none once the tool leaves the layer", () => {
    const h = setup();
    expect(gradientLineScreen(h.core)).toEqual({ start: { x: 5, y: 5 }, end: { x: 115, y: 5 } });
    expect(gradientHandleCellAt(h.core, 57, 33)).toEqual({ col: 5, row: 3 });
    expect(gradientHandleCellAt(h.core, 500, -40)).toEqual({ col: 11, row: 0 });
    newGradient(h.core);
    expect(gradientLineScreen(h.core)).toBeNull();
    expect(beginGradientLineDrag(h.core)).toBe(false);
  });

  it("redraws the layer once per drag, however many cells the end passed, and undoes it in one step", () => {
    const h = setup();
    expect(h.doc.pattern.cells[5]).toBe(BLACK);
    expect(
      drag(h, "end", [
        [8, 0],
        [6, 1],
        [3, 0],
      ]),
    ).toBe(true);
    expect(h.spec()).toMatchObject({ start: { col: 0, row: 0 }, end: { col: 3, row: 0 } });
    expect(h.labels()).toEqual(["Added a gradient", "Changed the gradient"]);
    // The white half now starts before column 5.
    expect(h.doc.pattern.cells[5]).toBe(WHITE);
    expect(h.core.ui.gradientLineDraft).toBeNull();
    h.ctl.undo();
    expect(h.spec()).toMatchObject({ end: { col: 11, row: 0 } });
    expect(h.doc.pattern.cells[5]).toBe(BLACK);
  });

  it.each([
    [
      "back where it was",
      "end",
      [
        [7, 2],
        [11, 0],
      ],
    ],
    ["onto the other end", "start", [[11, 0]]],
  ] as const)("adds no history entry for an end dragged %s", (_name, which, cells) => {
    const h = setup();
    expect(drag(h, which, cells)).toBe(false);
    expect(h.labels()).toEqual(["Added a gradient"]);
  });

  it("previews the redrawn gradient under a visible layer above it, and a cancel leaves the layer and drops the preview", () => {
    const h = setup();
    h.doc.execute(addLayer());
    h.doc.execute(setCells([4], BLACK));
    h.doc.setActiveLayer(h.id);
    beginGradientLineDrag(h.core);
    updateGradientLineDraft(h.core, { end: { col: 1, row: 0 } });
    const shown = h.preview().cells;
    // White from column 1 on, but for the black stitch of the layer above.
    expect([shown[0], shown[2], shown[3], shown[4], shown[5]]).toEqual([BLACK, WHITE, WHITE, BLACK, WHITE]);
    expect(h.doc.pattern.cells[3]).toBe(BLACK);
    cancelGradientLineDrag(h.core);
    expect(h.preview().cells).toBe(h.doc.pattern.cells);
    expect(h.spec()).toMatchObject({ end: { col: 11, row: 0 } });
  });

  it("moves an end a cell at a time from the keyboard, each its own step", () => {
    const h = setup();
    expect(moveGradientLineEnd(h.core, "start", { col: 0, row: 1 })).toBe(true);
    expect(moveGradientLineEnd(h.core, "start", { col: 0, row: 2 })).toBe(true);
    expect(h.labels()).toEqual(["Added a gradient", "Changed the gradient", "Changed the gradient"]);
    expect(h.spec()).toMatchObject({ start: { col: 0, row: 2 } });
  });

  it("changes nothing on a read-only chart", () => {
    const h = setup();
    h.ctl.setProps({ ...h.core.props, readOnly: true });
    expect(drag(h, "end", [[4, 0]])).toBe(false);
    expect(h.labels()).toEqual(["Added a gradient"]);
  });
});
