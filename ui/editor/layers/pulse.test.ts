import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { addLayer, addPhotoLayer, listLayers, setCells, type PaletteKey } from "../../document";
import { chartTools } from "../chart-tools";
import { editorHarness } from "../testing/harness";
import { setActiveLayer } from "./operations";
import { PULSE_MS, PULSE_REDUCED_MOTION_MS, pulseBounds } from "./pulse";

const PHOTO = {
  image: { dataUrl: "data:image/png;base64,AAAA", width: 4, height: 2 },
  placement: { x: 0, y: 0, w: 10, h: 5 },
  opacity: 0.4,
};

/** A 10 × 8 chart with "Background" below an empty "Layer 2" (active). */
function twoLayers(motion = false) {
  const h = editorHarness({ cols: 10, rows: 8, motion });
  h.doc.execute(addLayer());
  const [below, above] = listLayers(h.doc.pattern).map((l) => l.id);
  const reviews = () => h.renderer.named("setReview").map((c) => c.args[0]);
  return { ...h, core: h.ctl.core, below, above, reviews };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("the frame of a newly active layer", () => {
  it.each([
    [
      "the cells a stitch layer draws",
      (h: ReturnType<typeof twoLayers>) => h.doc.execute(setCells([3 * 10 + 2, 4 * 10 + 5], 1 as PaletteKey)),
      { col: 2, row: 3, cols: 4, rows: 2 },
    ],
    ["the whole chart for an empty layer", () => undefined, { col: 0, row: 0, cols: 10, rows: 8 }],
    [
      "the whole chart for a tracing photo",
      (h: ReturnType<typeof twoLayers>) => h.doc.execute(addPhotoLayer({ reference: PHOTO, name: "Photo" })),
      { col: 0, row: 0, cols: 10, rows: 8 },
    ],
  ])("frames %s", (_, arrange, rect) => {
    const h = twoLayers();
    arrange(h);
    expect(pulseBounds(h.core, h.doc.activeLayerId!)).toEqual(rect);
  });

  it.each([
    ["moving", true, PULSE_MS],
    ["reduced", false, PULSE_REDUCED_MOTION_MS],
  ])("shows the frame on a change of active layer and takes it away after its time (%s motion)", (_, motion, ms) => {
    const h = twoLayers(motion);
    setActiveLayer(h.core, h.below);
    expect(h.reviews()).toEqual([{ cells: [], focus: { col: 0, row: 0, cols: 10, rows: 8 } }]);
    vi.advanceTimersByTime(ms - 1);
    expect(h.reviews()).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(h.reviews().at(-1)).toBeNull();
  });

  it("does nothing when the layer was already active", () => {
    const h = twoLayers();
    setActiveLayer(h.core, h.above);
    expect(h.reviews()).toEqual([]);
  });

  it("closes a review planned on the layer left, then frames the new layer", () => {
    const h = twoLayers();
    h.doc.execute(setCells([11, 13], 2 as PaletteKey));
    const closeLines = chartTools(h.core).closeLines;
    closeLines.start();
    expect(closeLines.state).not.toBeNull();
    setActiveLayer(h.core, h.below);
    expect(closeLines.state).toBeNull();
    expect(h.reviews().at(-1)).toEqual({ cells: [], focus: { col: 0, row: 0, cols: 10, rows: 8 } });
  });

  it("leaves a review that holds the frame alone, and does not clear one that opened meanwhile", () => {
    const h = twoLayers();
    const tools = chartTools(h.core);
    const shown = vi.spyOn(tools.enhance, "state", "get");
    shown.mockReturnValue({ ...tools.enhance.state, open: true });
    setActiveLayer(h.core, h.below);
    expect(h.reviews()).toEqual([]);
    shown.mockRestore();
    setActiveLayer(h.core, h.above);
    const framed = h.reviews().length;
    expect(h.reviews().at(-1)).toEqual({ cells: [], focus: { col: 0, row: 0, cols: 10, rows: 8 } });
    vi.spyOn(tools.enhance, "state", "get").mockReturnValue({ ...tools.enhance.state, open: true });
    vi.advanceTimersByTime(PULSE_REDUCED_MOTION_MS);
    expect(h.reviews()).toHaveLength(framed);
  });
});
