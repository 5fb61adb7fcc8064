import { afterEach, describe, expect, it, vi } from "vitest";
import { pointerDriver } from "../pointer/testing/pointer-driver";
import { WHITE, openedGradient } from "./line-fixture";
import { newGradient } from "./tool";

afterEach(() => vi.restoreAllMocks());

/** The opened gradient left for the draw tool, with a pointer driven at chosen times. */
function drawing() {
  const h = openedGradient();
  newGradient(h.core);
  h.core.store.set({ tool: "draw", currentKey: WHITE });
  h.doc.setActiveLayer(h.id);
  const drive = pointerDriver(h.ctl);
  let now = 0;
  vi.spyOn(performance, "now").mockImplementation(() => now);
  const tap = (col: number, row: number, at: number): boolean => {
    now = at;
    const took = drive.press(col, row);
    if (took) drive.release();
    return took;
  };
  return { ...h, tap };
}

describe("double-clicking a gradient layer with another tool", () => {
  it("takes back what the first press drew and opens the layer with the gradient tool", () => {
    const h = drawing();
    const before = h.labels();
    h.tap(3, 2, 1000);
    expect(h.labels().length).toBe(before.length + 1);
    expect(h.tap(3, 2, 1400)).toBe(false);
    expect(h.labels()).toEqual(before);
    expect(h.core.ui.tool).toBe("gradient");
    expect(h.doc.activeLayerId).toBe(h.id);
    expect(h.core.ui.gradientDetachedLayer).toBeNull();
  });

  it.each([
    ["too late", [3, 2, 1501]],
    ["too far (two cells)", [5, 2, 1200]],
  ] as const)("draws again, opening nothing, for a second press %s", (_name, [col, row, at]) => {
    const h = drawing();
    const before = h.labels().length;
    h.tap(3, 2, 1000);
    expect(h.tap(col, row, at)).toBe(true);
    expect(h.core.ui.tool).toBe("draw");
    expect(h.labels().length).toBeGreaterThan(before);
  });
});
