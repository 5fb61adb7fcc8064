import { afterEach, describe, expect, it, vi } from "vitest";
import { createPattern, setFabric, setGauge, type Craft } from "../../document";
import { createCommandRegistry } from "../../shell/commands";
import { registerEditorCommands } from "../commands/register";
import { buildEditorCommands } from "../commands/table";
import { editorHarness } from "../testing/harness";

function withCommands(options: Parameters<typeof editorHarness>[0] = {}) {
  const registry = createCommandRegistry();
  const h = editorHarness({ ...options, props: { ...options.props, commands: registry } });
  registerEditorCommands(h.ctl.core, registry, buildEditorCommands(h.ctl.core));
  const motionShown = () => (h.renderer.named("setDisplay").at(-1)?.args[0] as { reducedMotion: boolean }).reducedMotion === false;
  return { h, registry, motionShown };
}

describe("the colour highlight's flash", () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it("blinks a newly highlighted colour twice and lets the renderer animate only until 1.5 seconds have passed", async () => {
    vi.useFakeTimers();
    const { h, registry, motionShown } = withCommands({ motion: true });
    await registry.execute("color.whereUsed", { key: 1 });
    expect(h.renderer.named("setHighlight").at(-1)?.args).toEqual([1]);
    expect(h.renderer.named("flashColor").map((c) => c.args)).toEqual([[1, { times: 2 }]]);
    expect([h.ctl.ui.flashing, motionShown()]).toEqual([true, true]);

    vi.advanceTimersByTime(1499);
    expect(h.renderer.named("stopFlash")).toHaveLength(0);
    vi.advanceTimersByTime(1);
    expect(h.renderer.named("stopFlash")).toHaveLength(1);
    expect([h.ctl.ui.flashing, motionShown(), h.ctl.ui.highlightKey]).toEqual([false, false, 1]);
  });

  it("stops a running flash when the highlight is turned off (the same colour twice), and no later timer ends anything", async () => {
    vi.useFakeTimers();
    const { h, registry } = withCommands({ motion: true });
    await registry.execute("color.whereUsed", { key: 1 });
    await registry.execute("color.whereUsed", { key: 1 });
    expect(h.renderer.named("setHighlight").at(-1)?.args).toEqual([null]);
    expect([h.ctl.ui.highlightKey, h.ctl.ui.flashing, h.renderer.named("stopFlash").length]).toEqual([null, false, 1]);
    vi.advanceTimersByTime(5000);
    expect(h.renderer.named("stopFlash")).toHaveLength(1);
  });

  it("starts again for another colour, its 1.5 seconds counted from then", async () => {
    vi.useFakeTimers();
    const { h, registry } = withCommands({ motion: true });
    await registry.execute("color.whereUsed", { key: 1 });
    vi.advanceTimersByTime(1000);
    h.ctl.store.set({ highlightKey: 2 });
    vi.advanceTimersByTime(1000);
    expect([h.ctl.ui.flashing, h.renderer.named("flashColor").map((c) => c.args[0])]).toEqual([true, [1, 2]]);
    vi.advanceTimersByTime(500);
    expect(h.ctl.ui.flashing).toBe(false);
  });

  it("never blinks for a user who asked for reduced motion; the colour is still highlighted", async () => {
    const { h, registry, motionShown } = withCommands();
    await registry.execute("color.whereUsed", { key: 1 });
    expect([h.ctl.ui.highlightKey, h.ctl.ui.flashing, motionShown(), h.renderer.named("flashColor").length]).toEqual([1, false, false, 0]);
  });
});

describe("actual size", () => {
  /** A chart of the craft with the fabric or gauge given, zoomed to actual size. */
  async function actualRowPx(craft: Craft, setting?: ReturnType<typeof setFabric>) {
    const { h, registry } = withCommands({ pattern: createPattern({ craft, cols: 20, rows: 10 }) });
    if (setting) h.doc.execute(setting);
    h.runFrames();
    await registry.execute("view.actualSize");
    return { px: h.renderer.viewport.zoom, h };
  }

  it.each([
    ["14-count cross stitch fabric", "crossStitch", setFabric({ count: 14, color: { r: 255, g: 255, b: 255 } }), 96 / 14],
    ["a crochet gauge of 16 rows in 4 inches", "graphghan", setGauge({ stitchesPer4in: 16, rowsPer4in: 16, cellStitches: 1, cellRows: 1 }), 24],
    ["a gauge of two rows to each cell", "graphghan", setGauge({ stitchesPer4in: 16, rowsPer4in: 16, cellStitches: 1, cellRows: 2 }), 48],
  ] as const)("shows a cell as large as it is in the work: %s", async (_, craft, setting, px) => {
    expect((await actualRowPx(craft, setting)).px).toBeCloseTo(px);
  });

  it("is a zoom the user chose: a canvas resize no longer fits the chart", async () => {
    const { h } = await actualRowPx("crossStitch", setFabric({ count: 18, color: { r: 255, g: 255, b: 255 } }));
    const fits = h.renderer.named("zoomToFit").length;
    h.ctl.onCanvasResized();
    expect(h.renderer.named("zoomToFit")).toHaveLength(fits);
  });
});
