import { describe, expect, it } from "vitest";
import { effectiveStops } from "./colors";
import { beginGradientLineDrag, cancelGradientLineDrag, commitGradientLineDrag, moveGradientLineEnd } from "./line";
import { openedGradient } from "./line-fixture";
import {
  addGradientLineStop,
  dragGradientLineMark,
  gradientLayerStops,
  gradientLineMarks,
  gradientLineProjection,
  removeGradientLineStop,
} from "./line-stops";
import { applyGradientSettings } from "./tool";

const stopsOf = (h: ReturnType<typeof openedGradient>) => gradientLayerStops(h.core)!;
const locations = (h: ReturnType<typeof openedGradient>): number[] => effectiveStops(h.spec()!).map((s) => s.location);

describe("where a pointer is along a gradient layer's line", () => {
  it.each([
    // line end cell, pointer, fraction, distance off the line
    ["at the start", [11, 0], [5, 5], 0, 0],
    ["at the end", [11, 0], [115, 5], 1, 0],
    ["below the middle", [11, 0], [60, 45], 0.5, 40],
    ["a fifth along", [11, 0], [27, 5], 0.2, 0],
    ["before the start, on the line's run", [11, 0], [-50, 5], 0, 0],
    ["past the end, above", [11, 0], [170, -20], 1, 25],
    ["beside a line running down", [0, 5], [25, 30], 0.5, 20],
    ["on a slanted line", [3, 4], [20, 25], 0.5, 0],
  ] as const)("%s", (_name, [col, row], [x, y], fraction, off) => {
    const h = openedGradient();
    if (col !== 11 || row !== 0) moveGradientLineEnd(h.core, "end", { col, row });
    const at = gradientLineProjection(gradientLayerStops(h.core)!.screen, x, y);
    expect(at.fraction).toBeCloseTo(fraction, 9);
    expect(at.off).toBeCloseTo(off, 9);
  });

  it("puts the stops at their shown places and each blend point inside its gap, and none once the line is gone", () => {
    const h = openedGradient();
    applyGradientSettings(h.core, { midpoints: [0.2, 0.5, 0.5] });
    const marks = gradientLineMarks(stopsOf(h));
    expect(marks.stops.map((s) => s.x)).toEqual([5, 60, 5 + 110 * 0.51, 115]);
    expect(marks.midpoints[0]).toEqual({ x: 5 + 110 * 0.1, y: 5, value: 0.2 });
    // A reversed gradient shows its stops mirrored.
    applyGradientSettings(h.core, { reverse: true });
    expect(gradientLineMarks(stopsOf(h)).stops.map((s) => s.x)).toEqual([5, 5 + 110 * 0.49, 60, 115]);
    h.core.store.set({ tool: "draw" });
    expect(gradientLayerStops(h.core)).toBeNull();
  });
});

describe("editing a gradient layer's stops on its line", () => {
  it.each([
    // what is dragged, pointer x positions, the shown stops or midpoints after
    ["a stop along the line", "stop", 1, [30, 50, 27], { stops: [0, 0.2, 0.51, 1] }],
    ["a stop into its neighbour", "stop", 1, [90, 400], { stops: [0, 0.509, 0.51, 1] }],
    ["the first stop past the second", "stop", 0, [300], { stops: [0.499, 0.5, 0.51, 1] }],
    ["a blend point", "midpoint", 0, [10, 18.75], { midpoints: [0.25, 0.5, 0.5] }],
  ] as const)("takes a drag of %s as one undo step, however far it went", (_name, kind, index, xs, after) => {
    const h = openedGradient();
    beginGradientLineDrag(h.core);
    for (const x of xs) dragGradientLineMark(stopsOf(h), kind, index, x, 20);
    expect(h.labels()).toEqual(["Added a gradient"]);
    expect(commitGradientLineDrag(h.core)).toBe(true);
    expect(h.labels()).toEqual(["Added a gradient", "Changed the gradient"]);
    if ("stops" in after) after.stops.forEach((l, i) => expect(locations(h)[i]).toBeCloseTo(l, 9));
    else after.midpoints.forEach((m, i) => expect(h.spec()!.midpoints![i]).toBeCloseTo(m, 9));
    h.ctl.undo();
    expect(locations(h)).toEqual([0, 0.5, 0.51, 1]);
  });

  it("keeps the layer as it was when a stop's drag is cancelled", () => {
    const h = openedGradient();
    beginGradientLineDrag(h.core);
    dragGradientLineMark(stopsOf(h), "stop", 1, 100, 5);
    cancelGradientLineDrag(h.core);
    expect(h.labels()).toEqual(["Added a gradient"]);
    expect(locations(h)).toEqual([0, 0.5, 0.51, 1]);
  });

  it("adds a stop of the gradient's own colour where the line is pressed, selected, as one step", () => {
    const h = openedGradient();
    expect(addGradientLineStop(stopsOf(h), 0.75)).toBe(true);
    expect(locations(h)).toEqual([0, 0.5, 0.51, 0.75, 1]);
    expect(effectiveStops(h.spec()!)[3].color).toEqual({ r: 255, g: 255, b: 255 });
    expect(h.core.ui.gradientLineSelectedStop).toBe(3);
    expect(h.labels()).toEqual(["Added a gradient", "Changed the gradient"]);
  });

  it("removes stops one step each, never below two, and clears the selection", () => {
    const h = openedGradient();
    h.core.store.set({ gradientLineSelectedStop: 2 });
    expect(removeGradientLineStop(stopsOf(h), 2)).toBe(true);
    expect(h.core.ui.gradientLineSelectedStop).toBeNull();
    expect(removeGradientLineStop(stopsOf(h), 1)).toBe(true);
    expect(locations(h)).toEqual([0, 1]);
    expect(removeGradientLineStop(stopsOf(h), 0)).toBe(false);
    expect(h.core.ui.gradientLineDraft).toBeNull();
    expect(h.labels()).toEqual(["Added a gradient", "Changed the gradient", "Changed the gradient"]);
  });

  it("opens the Gradient Editor at a stop", () => {
    const h = openedGradient();
    stopsOf(h).openAt(2);
    expect(h.core.ui).toMatchObject({
      gradientEditorOpen: true,
      gradientEditorFocusStop: 2,
      gradientLineSelectedStop: 2,
    });
  });
});
