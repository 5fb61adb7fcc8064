// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { createPattern } from "../../document";
import { createCommandRegistry, describeCommand } from "../../shell/commands";
import { createKeyDispatcher, type KeyDispatcher } from "../../shell/keys";
import { press } from "../../shell/keys/testing";
import type { InstructionsPanelApi } from "../core/slices";
import { COMMAND_ORDER } from "../testing/command-order";
import { editorHarness, t, type HarnessOptions } from "../testing/harness";
import { registerEditorCommands } from "./register";
import { buildEditorCommands } from "./table";

type Harness = ReturnType<typeof editorHarness>;

function registered(options: HarnessOptions = {}) {
  const registry = createCommandRegistry();
  const h = editorHarness({ ...options, props: { commands: registry, ...options.props } });
  const table = buildEditorCommands(h.ctl.core);
  const off = registerEditorCommands(h.ctl.core, registry, table);
  const reason = (id: string) => describeCommand(registry.get(id)!, t, "linux").reason;
  return { h, registry, table, off, reason };
}

describe("the editor's command table", () => {
  it("registers exactly its commands, in order, and removes them all", () => {
    const { registry, table, off } = registered();
    expect(table.map((c) => c.id)).toEqual(COMMAND_ORDER);
    expect(registry.list().map((c) => c.id)).toEqual(COMMAND_ORDER);
    off();
    expect(registry.list()).toEqual([]);
  });

  it("has an English label for every command and a text for every reason it gives", () => {
    for (const crafts of ["crossStitch", "graphghan"] as const) {
      const { table } = registered({ craft: crafts });
      const untranslated = table
        .flatMap((c) => [c.labelKey, c.dynamicLabel?.()?.key, c.disabledReasonKey?.()])
        .filter((key): key is string => !!key && t(key) === key);
      expect(untranslated).toEqual([]);
    }
  });

  it.each<[string, HarnessOptions, (h: Harness) => void, string, string]>([
    ["a read-only chart", { docReadOnly: true }, () => {}, "canvas.fillHere", "This chart is read-only"],
    ["a read-only chart", { docReadOnly: true }, () => {}, "edit.undo", "This chart is read-only"],
    [
      "tracking a graphghan",
      { craft: "graphghan" },
      (h) => h.ctl.store.set({ progressOpen: true }),
      "canvas.fillHere",
      "Leave Track progress to edit",
    ],
    [
      "tracking a graphghan",
      { craft: "graphghan" },
      (h) => h.ctl.store.set({ progressOpen: true }),
      "edit.undo",
      "Nothing to undo",
    ],
    [
      "tracking a cross-stitch chart",
      {},
      (h) => h.ctl.store.set({ progressOpen: true }),
      "edit.redo",
      "Nothing to redo",
    ],
    [
      "the largest brush",
      {},
      (h) => h.ctl.store.set({ brushSize: 10 }),
      "tool.brushBigger",
      "The brush is at its largest",
    ],
    ["the smallest brush", {}, () => {}, "tool.brushSmaller", "The brush is at its smallest"],
    ["a chart without a selection", {}, () => {}, "edit.copy", "Select an area first."],
    [
      "tracking a chart",
      { craft: "graphghan" },
      (h) => h.ctl.store.set({ progressOpen: true }),
      "edit.clipArt",
      "Leave Track progress to edit",
    ],
    [
      "tracking a graphghan",
      { craft: "graphghan" },
      (h) => h.ctl.store.set({ progressOpen: true }),
      "layers.addPhoto",
      "Leave Track progress to edit",
    ],
    ["a chart of one layer", {}, () => {}, "layers.mergeDown", "There’s no layer below to merge into."],
    ["a chart of one layer", {}, () => {}, "layers.delete", "A chart needs at least one layer."],
    ["a read-only chart", { docReadOnly: true }, () => {}, "color.add", "This chart is read-only"],
    [
      "the first colour",
      {},
      (h) => h.ctl.store.set({ currentKey: 1 }),
      "color.moveLeft",
      "This color is already first.",
    ],
    [
      "a chart without a selection",
      {},
      () => {},
      "chart.deleteRow",
      "Select a square in the row or column to delete first.",
    ],
    [
      "a chart one column wide",
      { cols: 1 },
      (h) => h.doc.setSelection({ col: 0, row: 2, cols: 1, rows: 1, mask: new Uint8Array([1]) }),
      "chart.deleteCol",
      "A chart keeps at least one row and one column",
    ],
    [
      "a read-only chart with a selection",
      { docReadOnly: true },
      (h) => h.doc.setSelection({ col: 0, row: 2, cols: 1, rows: 1, mask: new Uint8Array([1]) }),
      "chart.deleteRow",
      "This chart is read-only",
    ],
  ])("on %s, %s is disabled: %s", (_, options, setUp, id, text) => {
    const { h, reason } = registered(options);
    setUp(h);
    expect(reason(id)).toBe(text);
  });

  it.each([
    ["chart.deleteRow", { rows: 7, cols: 10 }],
    ["chart.deleteCol", { rows: 8, cols: 9 }],
  ] as const)("%s deletes the line of the selection's top-left square", async (id, size) => {
    // Every square tells its row and column apart: (col + row) mod 3 of the keys 0, 1 and 2.
    const pattern = createPattern({ craft: "crossStitch", cols: 10, rows: 8 });
    pattern.cells.forEach((_, i) => (pattern.cells[i] = ((i % 10) + Math.floor(i / 10)) % 3));
    const before = Array.from(pattern.cells);
    const { h, registry } = registered({ pattern });
    // Squares (3, 2) and (4, 2): the selection's box starts at (2, 1), its top-left square in column 3 and row 2.
    h.doc.setSelection({ col: 2, row: 1, cols: 3, rows: 2, mask: new Uint8Array([0, 0, 0, 0, 1, 1]) });
    expect(await registry.execute(id)).toBe(true);
    const { cols, rows } = h.doc.pattern.grid;
    expect({ cols, rows }).toEqual(size);
    const kept = before.filter((_, i) => (id === "chart.deleteRow" ? Math.floor(i / 10) !== 2 : i % 10 !== 3));
    expect(Array.from(h.doc.pattern.cells)).toEqual(kept);
  });

  it.each([
    ["graphghan", "Add row at top (blocks)"],
    ["crossStitch", "Add column at left (stitches)"],
  ] as const)("names a %s chart's cells in its add-line labels", (craft, label) => {
    const { registry } = registered({ craft });
    const id = label.includes("row") ? "chart.addRowTop" : "chart.addColLeft";
    expect(describeCommand(registry.get(id)!, t, "linux").label).toBe(label);
  });

  it("offers no-stitch, read-aloud and listening only where they apply", () => {
    const visible = (options: HarnessOptions) => {
      const { registry } = registered(options);
      return (id: string) => registry.get(id)!.isVisible?.() ?? true;
    };
    const cross = visible({ craft: "crossStitch" });
    const graphghan = visible({ craft: "graphghan" });
    expect(["tool.noStitch", "view.noStitch", "readAloud.toggle"].map(cross)).toEqual([false, false, false]);
    expect(["tool.noStitch", "view.noStitch", "readAloud.toggle", "readAloud.listen"].map(graphghan)).toEqual([
      true,
      true,
      true,
      false,
    ]);
  });
});

describe("view commands", () => {
  it.each<
    [
      string,
      Record<string, unknown> | undefined,
      Partial<Record<"majorEvery" | "rulerUnits" | "rulers" | "displayMode", unknown>>,
    ]
  >([
    ["view.majorEvery", { n: 1 }, { majorEvery: 10 }],
    ["view.majorEvery", { n: 101 }, { majorEvery: 10 }],
    ["view.majorEvery", { n: 12.6 }, { majorEvery: 13 }],
    ["view.rulerUnits", { units: "cm" }, { rulerUnits: "cm", rulers: true }],
    ["view.rulerUnits", { units: "mm" }, { rulerUnits: "stitches", rulers: false }],
    ["view.displayMode", { mode: "coloredSymbols" }, { displayMode: "coloredSymbols" }],
    ["view.displayMode", undefined, { displayMode: "virtual" }],
  ])("%s with %o leaves %o", async (id, args, expected) => {
    const { h, registry } = registered();
    await registry.execute(id, args);
    expect(h.ctl.ui).toMatchObject(expected);
  });

  it("switches symbols and modes, keeps grid lines apart inside the finished look, and tells the renderer", async () => {
    const { h, registry } = registered({ craft: "graphghan" });
    await registry.execute("view.showSymbols");
    expect(h.ctl.ui.displayMode).toBe("blocksSymbols");
    expect(registry.get("view.showSymbols")!.isChecked!()).toBe(true);
    await registry.execute("view.displayMode", { mode: "virtual" });
    expect(registry.get("view.finishedLook")!.isChecked!()).toBe(true);
    await registry.execute("view.gridlines");
    expect(h.ctl.ui).toMatchObject({ finishedGrid: true, showGrid: true });
    expect(h.renderer.named("setMode").at(-1)!.args).toEqual(["virtual"]);
  });

  it("enters and leaves the finished look, remembering the mode it replaced unless a symbol toggle moved it", async () => {
    const { h, registry } = registered({ craft: "graphghan" });
    await registry.execute("view.displayMode", { mode: "coloredSymbols" });
    await registry.execute("view.finishedLook");
    expect(h.ctl.ui).toMatchObject({ displayMode: "virtualSymbols", modeBeforeFinished: "coloredSymbols" });
    expect(h.renderer.named("setMode").at(-1)!.args).toEqual(["virtualSymbols"]);
    await registry.execute("view.finishedLook");
    expect(h.ctl.ui).toMatchObject({ displayMode: "coloredSymbols", modeBeforeFinished: null });

    await registry.execute("view.displayMode", { mode: "blocks" });
    await registry.execute("view.finishedLook");
    expect(h.ctl.ui.displayMode).toBe("virtual");
    await registry.execute("view.showSymbols");
    await registry.execute("view.finishedLook");
    expect(h.ctl.ui).toMatchObject({ displayMode: "blocksSymbols", modeBeforeFinished: null });
  });

  it("shows the canvas through the lens while the chart keeps its real colours", async () => {
    const { h, registry } = registered();
    const real = h.doc.pattern.palette;
    await registry.execute("view.seeColorsAs.gray");
    const shown = h.renderer.named("setSource").at(-1)!.args[0] as { palette: typeof real };
    expect(shown.palette.map((e) => e.rgb.r === e.rgb.g && e.rgb.g === e.rgb.b)).toEqual(real.map(() => true));
    expect(h.doc.pattern.palette).toBe(real);
    expect(registry.get("view.seeColorsAs.gray")!.isChecked!()).toBe(true);
    await registry.execute("view.seeColorsAs.normal");
    expect((h.renderer.named("setSource").at(-1)!.args[0] as { palette: unknown }).palette).toBe(real);
  });

  it("remembers the mode it shows and starts the next editor of the chart in it", async () => {
    let stored: unknown;
    const displayMemory = { read: () => stored, write: (state: unknown) => void (stored = state) };
    const { registry } = registered({ craft: "graphghan", props: { displayMemory } });
    await registry.execute("view.displayMode", { mode: "coloredSymbols" });
    expect(stored).toEqual({ displayMode: "coloredSymbols", modeBeforeFinished: null });
    const again = editorHarness({ craft: "graphghan", props: { displayMemory } });
    expect(again.ctl.ui.displayMode).toBe("coloredSymbols");
    expect(editorHarness({ craft: "graphghan" }).ctl.ui.displayMode).toBe("blocks");
  });
});

describe("shared keys", () => {
  let dispatcher: KeyDispatcher | undefined;
  afterEach(() => dispatcher?.dispose());

  function withKeys() {
    const r = registered({ craft: "graphghan" });
    r.h.ctl.core.hooks.isCanvasFocused = () => true;
    dispatcher = createKeyDispatcher(window, {
      registry: r.registry,
      platform: "linux",
      getUiMode: () => "advanced",
      onAdvancedBlocked: () => {},
      guardBrowserKeys: false,
    });
    const reader = { on: false, next: vi.fn(), back: vi.fn(), repeat: vi.fn(), togglePause: vi.fn(), stop: vi.fn() };
    const listener = { micOpen: false, holdMode: true, toggle: vi.fn(), holdStart: vi.fn() };
    const panel: InstructionsPanelApi = {
      hasFocus: () => false,
      hasCurrentRow: () => true,
      copyRow: vi.fn(),
      copyAll: vi.fn(),
      step: vi.fn(),
      toggleReadAloud: vi.fn(),
      readAloud: reader,
      readAloudListener: listener,
    };
    r.h.ctl.core.hooks.instructions = panel;
    return { ...r, reader, listener };
  }

  it("gives B, M and Escape to the tools until rows are read aloud, then to the reader", async () => {
    const { h, reader, listener } = withKeys();
    h.ctl.store.set({ tool: "fill" });
    press({ key: "b" });
    press({ key: "m" });
    await Promise.resolve();
    expect(h.ctl.ui).toMatchObject({ tool: "draw", mirror: "leftRight" });

    reader.on = true;
    press({ key: "b" });
    press({ key: "ArrowRight" });
    press({ key: "m" });
    press({ key: "Escape" });
    await Promise.resolve();
    expect([reader.back, reader.next, listener.holdStart, reader.stop].map((f) => f.mock.calls.length)).toEqual([
      1, 1, 1, 1,
    ]);
    expect(h.ctl.ui).toMatchObject({ tool: "draw", mirror: "leftRight" });
  });

  it("pans with Ctrl+Left and Ctrl+Right on the focused canvas rather than moving a colour", async () => {
    const { h } = withKeys();
    press({ key: "ArrowLeft", ctrl: true });
    press({ key: "ArrowRight", ctrl: true });
    await Promise.resolve();
    expect(h.renderer.named("panBy").map((c) => c.args)).toEqual([
      [200, 0],
      [-200, 0],
    ]);
    expect(h.doc.history.entries).toHaveLength(0);
  });
});
