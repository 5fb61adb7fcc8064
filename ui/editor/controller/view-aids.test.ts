import type { Craft } from "../../base/vocabulary";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createPattern, setFabric, setGauge } from "../../document";
import { createViewport } from "../../render";
import { createCommandRegistry } from "../../shell/commands";
import { registerEditorCommands } from "../commands/register";
import { buildEditorCommands } from "../commands/table";
import { editorHarness } from "../testing/harness";
import { columnTag, setProgressOverlay } from "./column-tag";
import { setInstructionsLine } from "./instructions-line";

function withCommands(options: Parameters<typeof editorHarness>[0] = {}) {
  const registry = createCommandRegistry();
  const h = editorHarness({ ...options, props: { ...options.props, commands: registry } });
  registerEditorCommands(h.ctl.core, registry, buildEditorCommands(h.ctl.core));
  const motionShown = () =>
    (h.renderer.named("setDisplay").at(-1)?.args[0] as { reducedMotion: boolean }).reducedMotion === false;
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
    expect([h.ctl.ui.highlightKey, h.ctl.ui.flashing, motionShown(), h.renderer.named("flashColor").length]).toEqual([
      1,
      false,
      false,
      0,
    ]);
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
    [
      "14-count cross stitch fabric",
      "crossStitch",
      setFabric({ count: 14, color: { r: 255, g: 255, b: 255 } }),
      96 / 14,
    ],
    [
      "a crochet gauge of 16 rows in 4 inches",
      "graphghan",
      setGauge({ stitchesPer4in: 16, rowsPer4in: 16, cellStitches: 1, cellRows: 1 }),
      24,
    ],
    [
      "a gauge of two rows to each cell",
      "graphghan",
      setGauge({ stitchesPer4in: 16, rowsPer4in: 16, cellStitches: 1, cellRows: 2 }),
      48,
    ],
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

describe("the progress tracker's column tag", () => {
  const graphghan = createPattern({ craft: "graphghan", cols: 30, rows: 20 });
  const knitted = createPattern({ craft: "knitStranded", cols: 30, rows: 20 });
  const square = createPattern({ craft: "crossStitch", cols: 30, rows: 20 });
  /** 20 px cells, the chart's top-left corner at (100, 50). */
  const vp = { ...createViewport(1000, 600, 1, 20), originX: 100, originY: 50 };

  it.each([
    ["names the column above its centre, counted from the left", square, vp, 4, { x: 190, y: 46, n: 5 }],
    ["counts a knitted chart's columns from the right", knitted, vp, 0, { n: 30 }],
    [
      "stays 22 px clear of the canvas's top when the chart reaches above it",
      graphghan,
      { ...vp, originY: -200 },
      4,
      { y: 22 },
    ],
    ["has none without a column", graphghan, vp, null, null],
    ["has none for a column outside the grid", graphghan, vp, 30, null],
    ["has none for a column panned out of view", graphghan, { ...vp, originX: -2000 }, 4, null],
    ["has none in a turned view", graphghan, { ...vp, rotation: 1 }, 4, null],
    ["has none at a zoom of 0", graphghan, { ...vp, zoom: 0 }, 4, null],
  ] as const)("%s", (_, pattern, view, column, expected) => {
    const tag = columnTag(view, pattern, column);
    if (expected === null) expect(tag).toBeNull();
    else expect(tag).toMatchObject(expected);
  });

  it("follows the tracker's overlay while it counts columns, and goes with it", () => {
    const h = editorHarness({ craft: "graphghan", cols: 30, rows: 20 });
    expect(setProgressOverlay(h.ctl.core, { unit: "columns", current: 7, done: new Set([5, 6]) })).toBe(true);
    expect([h.renderer.named("setProgress").length, h.ctl.columnTag()?.n]).toEqual([1, 8]);
    setProgressOverlay(h.ctl.core, { unit: "rows", current: 3, done: new Set() });
    expect(h.ctl.columnTag()).toBeNull();
    expect(setProgressOverlay(h.ctl.core, null)).toBe(false);
    expect(h.renderer.named("setProgress").at(-1)?.args).toEqual([null]);
  });

  it("names the written row chosen in the instructions panel while the tracker counts no column, the tracker's column first", () => {
    const h = editorHarness({ craft: "graphghan", cols: 30, rows: 20 });
    setInstructionsLine(h.ctl.core, { chartCol: 2 });
    expect(h.ctl.columnTag()?.n).toBe(3);
    setProgressOverlay(h.ctl.core, { unit: "columns", current: 7, done: new Set() });
    expect(h.ctl.columnTag()?.n).toBe(8);
    setProgressOverlay(h.ctl.core, null);
    expect(h.ctl.columnTag()?.n).toBe(3);
    setInstructionsLine(h.ctl.core, undefined);
    expect(h.ctl.columnTag()).toBeNull();
  });
});
