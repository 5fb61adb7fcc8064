import { describe, expect, it } from "vitest";
import { addLayer, addPaletteEntry, enhanceCommand, readLayers, type PaletteKey } from "../../document";
import { buildEditorCommands } from "../commands/table";
import { editorHarness } from "../testing/harness";
import { setTool } from "../tools/tools";
import { chartTools } from "./index";
import type { OutlineDraft, OutlinePlan } from "../../chart-tools";
import type { OutlineState } from "./outline";
import { outlineLede, outlineResult } from "./outline-text";

const WHITE = 1;
const BLACK = 2;
const RED = 3;
const N = 9;

/** A 9 × 9 tapestry chart: white, with a red 3 × 3 square in the middle (columns and rows 3 to 5). */
function redSquare() {
  const h = editorHarness({ craft: "tapestry", cols: N, rows: N });
  h.doc.execute(
    addPaletteEntry({
      key: RED as PaletteKey,
      name: "Red",
      abbrev: "R",
      rgb: { r: 200, g: 30, b: 30 },
      symbolId: "",
      order: 3,
    }),
  );
  const changes = Array.from(h.doc.pattern.cells, (from, index) => {
    const col = index % N;
    const row = Math.floor(index / N);
    return { index, from, to: col >= 3 && col <= 5 && row >= 3 && row <= 5 ? RED : WHITE };
  }).filter((c) => c.from !== c.to);
  h.doc.execute(enhanceCommand(changes));
  const core = h.ctl.core;
  const tool = chartTools(core).outline;
  const state = () => core.ui.outline as OutlineState | null;
  const lastToast = () => h.toasts[h.toasts.length - 1];
  return { ...h, core, tool, state, lastToast };
}

/** The cells of the ring one cell round the red square. */
const RING = Array.from({ length: N * N }, (_, i) => i).filter((i) => {
  const col = i % N;
  const row = Math.floor(i / N);
  return col >= 2 && col <= 6 && row >= 2 && row <= 6 && !(col >= 3 && col <= 5 && row >= 3 && row <= 5);
});

describe("Add outline from the editor", () => {
  it("previews a ring round the shape in the darkest free colour and writes it as an Outline layer in one undo step", () => {
    const h = redSquare();
    h.tool.start();
    expect(h.state()!.draft).toMatchObject({
      scope: "design",
      side: "outside",
      width: 1,
      key: BLACK,
      background: WHITE,
      guessed: false,
    });
    expect(h.state()!.plan!.changes.map((c) => c.index)).toEqual(RING);
    expect(h.core.previewShown).toBe(true);
    const steps = h.doc.history.entries.length;
    expect(h.tool.apply()).toBe(true);
    expect(h.state()).toBeNull();
    expect(h.doc.history.entries.length).toBe(steps + 1);
    const stack = readLayers(h.doc.pattern)!;
    const outline = stack.layers[stack.layers.length - 1]!;
    expect(outline).toMatchObject({
      kind: "stitch",
      name: "Outline",
      outline: { scope: "design", width: 1, key: BLACK, side: "outside" },
    });
    expect(RING.every((i) => h.doc.pattern.cells[i] === BLACK)).toBe(true);
    expect(h.lastToast()).toMatchObject({ message: "Added outline: 16 stitches." });
    h.doc.undo();
    expect(readLayers(h.doc.pattern)).toBeUndefined();
    expect(h.doc.pattern.cells[RING[0]!]).toBe(WHITE);
  });

  it.each([
    [25, 10],
    [0, 1],
    [2.6, 3],
    [Number.NaN, 1],
  ])("stores a width of %s as %s", (width, stored) => {
    const h = redSquare();
    h.tool.start();
    h.tool.update({ width });
    expect(h.state()!.draft.width).toBe(stored);
  });

  it("plans again when the chart changes while the panel is open", () => {
    const h = redSquare();
    h.tool.start();
    // A red cell off the square gets its own ring of eight, one of them shared with the square's.
    h.doc.execute(enhanceCommand([{ index: 7 * N + 1, from: WHITE, to: RED }]));
    expect(h.state()!.plan!.changes).toHaveLength(RING.length + 7);
  });

  it("is closed by another layer becoming active, and an apply then writes nothing", () => {
    const h = redSquare();
    h.doc.execute(addLayer({ backgroundName: "Background" }));
    const layers = () => readLayers(h.doc.pattern)!.layers.length;
    h.tool.start();
    expect(h.state()!.plan!.changes).toHaveLength(RING.length);
    const count = layers();
    h.doc.setActiveLayer(readLayers(h.doc.pattern)!.layers[0]!.id);
    expect(h.state()).toBeNull();
    expect(h.tool.apply()).toBe(false);
    expect(layers()).toBe(count);
  });

  it("is on the command table: enabled with something to add, closing on Cancel", () => {
    const h = redSquare();
    const commands = buildEditorCommands(h.core);
    const command = (id: string) => commands.find((c) => c.id === id)!;
    command("edit.outline").run();
    expect(h.state()).not.toBeNull();
    expect(command("edit.outline.apply").isEnabled!()).toBe(true);
    command("edit.outline.cancel").run();
    expect(h.state()).toBeNull();
    expect(h.core.previewShown).toBe(false);
  });
});

describe("a review closed by choosing a tool", () => {
  it("offers the outline draft again for 30 s, on the tool used then", () => {
    const h = redSquare();
    h.tool.start();
    h.tool.update({ width: 2 });
    setTool(h.core, "fill");
    expect(h.state()).toBeNull();
    const toast = h.lastToast()!;
    expect(toast).toMatchObject({
      message: "Add outline closed",
      durationMs: 30_000,
      action: { label: "Open it again" },
    });
    toast.action!.run();
    expect(h.core.ui.tool).toBe("draw");
    expect(h.state()!.draft.width).toBe(2);
    expect(h.core.previewShown).toBe(true);
  });

  it("refuses to open the outline again once another layer is active", () => {
    const h = redSquare();
    h.doc.execute(addLayer({ backgroundName: "Background" }));
    h.tool.start();
    setTool(h.core, "fill");
    const reopen = h.lastToast()!.action!;
    h.doc.setActiveLayer(readLayers(h.doc.pattern)!.layers[0]!.id);
    reopen.run();
    expect(h.state()).toBeNull();
    expect(h.lastToast()!.message).toBe(
      "Your chart changed size or layer since, so that outline no longer fits. Select the shape and choose Add outline again.",
    );
  });

  it.each([
    ["the chart as it was", false, true],
    ["a chart edited since", true, false],
  ])("opens Tidy rows and colors again on %s, with the plan kept: %s", async (_name, edit, kept) => {
    const h = redSquare();
    // A speck for Tidy rows and colors to tidy.
    h.doc.execute(enhanceCommand([{ index: 0, from: WHITE, to: RED }]));
    const review = chartTools(h.core).enhance;
    review.start();
    await expect.poll(() => review.state.reply).not.toBeNull();
    const planned = review.state.reply;
    setTool(h.core, "fill");
    expect(review.state.open).toBe(false);
    const toast = h.lastToast()!;
    expect(toast).toMatchObject({
      message: "Tidy rows and colors closed",
      durationMs: 30_000,
      action: { label: "Open it again" },
    });
    // The speck painted over by hand: a planned cell no longer holds its value from before.
    if (edit) h.doc.execute(enhanceCommand([{ index: 0, from: RED, to: WHITE }]));
    toast.action!.run();
    expect(review.state.open).toBe(true);
    expect(h.core.ui.tool).toBe("draw");
    await expect.poll(() => review.state.reply).not.toBeNull();
    expect(review.state.reply === planned).toBe(kept);
  });
});

describe("what the Outline panel says", () => {
  const draft = (patch: Partial<OutlineDraft>): OutlineDraft => ({
    scope: "design",
    key: BLACK,
    width: 1,
    craftReal: true,
    side: "outside",
    corners: "square",
    background: WHITE,
    guessed: false,
    selection: null,
    layerId: null,
    editingLayerId: null,
    ...patch,
  });
  const plan = (patch: Partial<OutlinePlan>): OutlinePlan => ({
    changes: [],
    bandCells: 0,
    shapeCells: 9,
    blocked: [],
    offChart: false,
    touchesSameColor: false,
    ...patch,
  });
  const change = { index: 0, from: WHITE, to: BLACK };
  const place = { cells: 1, col: 0, row: 0, cols: 1, rows: 1 };
  const texts = { cells: "2 stitches", color: "Black" };

  it.each<[string, Partial<OutlineDraft>, Partial<OutlinePlan>, string[]]>([
    ["a selection of background only", { scope: "selection" }, { shapeCells: 0 }, ["outline.result.justBackground"]],
    ["every shape, one colour", { scope: "shapes" }, { shapeCells: 9 }, ["outline.result.nothing"]],
    ["a filled chart, outside", {}, { blocked: [place] }, ["outline.result.filled"]],
    [
      "outside, stopped twice and off the chart",
      {},
      { changes: [change], blocked: [place, place], offChart: true },
      ["outline.result.outside", "outline.result.blocked", "outline.result.offChart"],
    ],
    [
      "inside, in the shape's own colour",
      { side: "inside" },
      { changes: [change], offChart: true, touchesSameColor: true },
      ["outline.result.inside", "outline.result.sameColor"],
    ],
    ["every shape", { scope: "shapes" }, { changes: [change] }, ["outline.result.shapes"]],
  ])("%s", (_name, d, p, keys) => {
    expect(outlineResult(draft(d), plan(p), texts).map((l) => l.key)).toEqual(keys);
  });

  it.each<[string, number[], string]>([
    ["no selection", [], "outline.lede.design"],
    ["one selected shape", [0, 1, 9], "outline.lede.selectedOne"],
    ["two shapes apart", [0, 4], "outline.lede.selectedMany"],
  ])("the lede for %s", (_name, selected, key) => {
    const grid = { cols: N, rows: N, cells: new Uint16Array(N * N).fill(RED) };
    const selection =
      selected.length > 0 ? Uint8Array.from({ length: N * N }, (_, i) => (selected.includes(i) ? 1 : 0)) : null;
    expect(outlineLede(grid, draft({ scope: selection ? "selection" : "design", selection })).key).toBe(key);
  });
});
