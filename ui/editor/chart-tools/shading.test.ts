import { afterEach, describe, expect, it, vi } from "vitest";
import { addPaletteEntry, boxMask, enhanceCommand, type PaletteKey } from "../../document";
import { buildEditorCommands } from "../commands/table";
import { editorHarness } from "../testing/harness";
import { chartTools } from "./index";
import { SHADING_REPLAN_MS, type ShadingState } from "./shading";

const WHITE = 1;
const ROSE = 3;

/** A 14 × 14 tapestry chart: white, with a 12 × 12 patch of rose inside a one-cell margin. */
function rosePatch() {
  const h = editorHarness({ craft: "tapestry", cols: 14, rows: 14 });
  h.doc.execute(
    addPaletteEntry({
      key: ROSE as PaletteKey,
      name: "Rose",
      abbrev: "C",
      rgb: { r: 200, g: 60, b: 90 },
      symbolId: "",
      order: 2,
    }),
  );
  const cells = h.doc.pattern.cells;
  const changes = Array.from(cells, (from, index) => {
    const col = index % 14;
    const row = Math.floor(index / 14);
    const to = col >= 1 && col <= 12 && row >= 1 && row <= 12 ? ROSE : WHITE;
    return { index, from, to };
  }).filter((c) => c.from !== c.to);
  h.doc.execute(enhanceCommand(changes));
  const tool = chartTools(h.ctl.core).shading;
  const state = () => h.ctl.core.ui.regionShading as ShadingState | null;
  const planned = async () => {
    await vi.waitFor(() => expect(state()?.busy).toBe(false));
    return state()!;
  };
  return { ...h, tool, state, planned };
}

afterEach(() => {
  vi.useRealTimers();
});

describe("region shading from the editor", () => {
  it("previews the shaded selection with its new shades and writes both as one undo step", async () => {
    const h = rosePatch();
    h.doc.setSelection(boxMask(0, 0, 13, 13, 14, 14));
    h.tool.start();
    const { result } = await h.planned();
    expect(result!.changes.length).toBeGreaterThan(0);
    expect(result!.newPaletteEntries.map((e) => e.name).sort()).toEqual(["Rose dark", "Rose light"]);
    expect(h.ctl.core.previewShown).toBe(true);
    const steps = h.doc.history.entries.length;
    const palette = h.doc.pattern.palette.length;
    expect(h.tool.apply()).toBe(true);
    expect(h.doc.history.entries.length).toBe(steps + 1);
    expect(h.doc.pattern.palette.map((e) => e.name)).toEqual(expect.arrayContaining(["Rose dark", "Rose light"]));
    const darkKey = h.doc.pattern.palette.find((e) => e.name === "Rose dark")!.key;
    expect(h.doc.pattern.cells.filter((k) => k === darkKey).length).toBe(
      result!.changes.filter((c) => c.to === result!.newPaletteEntries.find((e) => e.name === "Rose dark")!.key).length,
    );
    expect(h.state()).toBeNull();
    expect(h.toastTexts()).toContain("Enhanced in one step");
    h.doc.undo();
    expect(h.doc.pattern.palette.length).toBe(palette);
    expect(h.doc.pattern.cells.every((k) => k === WHITE || k === ROSE)).toBe(true);
  });

  it("says to select an area and opens nothing when the selection holds only background", () => {
    const h = rosePatch();
    h.doc.setSelection(boxMask(0, 0, 13, 0, 14, 14));
    h.tool.start();
    expect(h.state()).toBeNull();
    expect(h.toastTexts()).toContain("Select an area first.");
  });

  it("is offered only with a selection, with the reason otherwise", () => {
    const h = rosePatch();
    const shade = buildEditorCommands(h.ctl.core).find((c) => c.id === "chart.shade")!;
    expect([shade.isEnabled!(), h.ctl.core.t(shade.disabledReasonKey!()!)]).toEqual([false, "Select an area first."]);
    h.doc.setSelection(boxMask(1, 1, 12, 12, 14, 14));
    expect(shade.isEnabled!()).toBe(true);
  });

  it("plans again after the controls rest, and an empty plan cannot be applied", async () => {
    const h = rosePatch();
    h.doc.setSelection(boxMask(0, 0, 13, 13, 14, 14));
    h.tool.start();
    await h.planned();
    vi.useFakeTimers();
    h.tool.update({ shadowDepth: 0 });
    h.tool.update({ highlightShine: 0 });
    expect(h.state()!.busy).toBe(true);
    await vi.advanceTimersByTimeAsync(SHADING_REPLAN_MS);
    const state = h.state()!;
    expect([state.busy, state.result!.changes.length]).toEqual([false, 0]);
    expect(h.tool.apply()).toBe(false);
    expect(h.state()).not.toBeNull();
  });

  it("closes when the chart changes under it, and a stale plan writes nothing", async () => {
    const h = rosePatch();
    h.doc.setSelection(boxMask(0, 0, 13, 13, 14, 14));
    h.tool.start();
    const state = await h.planned();
    h.doc.execute(enhanceCommand([{ index: 0, from: WHITE, to: ROSE }]));
    expect(h.state()).toBeNull();
    // A plan kept from before the change (as a click that raced it would) is refused.
    h.ctl.core.store.set({ regionShading: state });
    const before = h.doc.pattern.cells.slice();
    expect(h.tool.apply()).toBe(false);
    expect(h.doc.pattern.cells).toEqual(before);
    expect(h.toastTexts()).toContain(
      "Your chart changed while Tidy rows and colors was looking. Nothing was written — press Tidy rows and colors again.",
    );
  });

  it("is closed by opening close lines", async () => {
    const h = rosePatch();
    h.doc.setSelection(boxMask(0, 0, 13, 13, 14, 14));
    h.tool.start();
    await h.planned();
    chartTools(h.ctl.core).closeLines.start();
    expect(h.state()).toBeNull();
  });
});
