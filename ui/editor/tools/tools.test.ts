import type { Craft } from "../../base/vocabulary";
import { describe, expect, it } from "vitest";
import { addLayer } from "../../document";
import { editorHarness } from "../testing/harness";
import { eraseKey, selectColor, setMirror, stepColor, swapColors, toggleMirror } from "./colors";
import { setTool, stepBrushSize, toggleEraser } from "./index";

describe("choosing tools", () => {
  it.each([
    ["shapes in the simple mode", "crossStitch", "simple", "shapes"],
    ["border in the simple mode", "crossStitch", "simple", "border"],
    ["no stitch on diamond painting", "diamondPainting", "advanced", "noStitch"],
    ["backstitch on crochet", "tapestry", "advanced", "backstitch"],
  ] as const)("refuses %s", (_name, craft, uiMode, tool) => {
    const h = editorHarness({ craft: craft as Craft, props: { uiMode } });
    setTool(h.ctl.core, tool);
    expect(h.ctl.ui.tool).toBe("draw");
  });

  it("switches, announces and remembers the paint tool", () => {
    const h = editorHarness();
    setTool(h.ctl.core, "fill");
    expect([h.ctl.ui.tool, h.ctl.ui.lastPaintTool, h.ctl.ui.announce]).toEqual(["fill", "fill", "Fill tool"]);
  });

  it("leaves the shapes tool for draw when the simple mode begins", () => {
    const h = editorHarness();
    setTool(h.ctl.core, "shapes");
    h.ctl.setProps({ ...h.ctl.props, uiMode: "simple" });
    expect([h.ctl.ui.tool, h.ctl.ui.lastPaintTool]).toEqual(["draw", "draw"]);
  });

  it("returns from the eraser to the tool used before it, pick included", () => {
    const h = editorHarness();
    setTool(h.ctl.core, "fill");
    setTool(h.ctl.core, "erase");
    setTool(h.ctl.core, "erase");
    expect(h.ctl.ui.tool).toBe("fill");
    setTool(h.ctl.core, "pick");
    toggleEraser(h.ctl.core);
    toggleEraser(h.ctl.core);
    expect(h.ctl.ui.tool).toBe("pick");
  });

  it.each([
    [5, 1, 10],
    [10, 1, 10],
    [4, 1, 2],
    [1, -1, 1],
  ])("steps brush size %d by %d to %d", (from, step, to) => {
    const h = editorHarness();
    h.ctl.store.set({ brushSize: from });
    stepBrushSize(h.ctl.core, step as 1 | -1);
    expect(h.ctl.ui.brushSize).toBe(to);
  });
});

describe("colours", () => {
  it("returns from the pick tool to the last paint tool when a colour is chosen", () => {
    const h = editorHarness();
    setTool(h.ctl.core, "fill");
    setTool(h.ctl.core, "pick");
    selectColor(h.ctl.core, 2);
    expect([h.ctl.ui.tool, h.ctl.ui.currentKey, h.ctl.ui.lastKey]).toEqual(["fill", 2, 1]);
  });

  it("steps around the palette order at both ends and swaps with the previous colour", () => {
    const h = editorHarness();
    stepColor(h.ctl.core, 1);
    expect(h.ctl.ui.currentKey).toBe(2);
    stepColor(h.ctl.core, 1);
    expect(h.ctl.ui.currentKey).toBe(1);
    swapColors(h.ctl.core);
    expect([h.ctl.ui.currentKey, h.ctl.ui.lastKey]).toEqual([2, 1]);
    selectColor(h.ctl.core, 99);
    expect(h.ctl.ui.currentKey).toBe(2);
  });

  it("toggles the mirror back to the mode used last", () => {
    const h = editorHarness();
    setMirror(h.ctl.core, "both");
    toggleMirror(h.ctl.core);
    expect(h.ctl.ui.mirror).toBe("off");
    toggleMirror(h.ctl.core);
    expect(h.ctl.ui.mirror).toBe("both");
  });

  it("erases to no stitch on an upper layer and to the background on the bottom one", () => {
    const h = editorHarness({ craft: "tapestry" });
    expect(eraseKey(h.ctl.core)).toBe(1);
    h.doc.execute(addLayer());
    expect(eraseKey(h.ctl.core)).toBe(0);
    h.doc.setActiveLayer("L1");
    expect(eraseKey(h.ctl.core)).toBe(1);
    h.ctl.store.set({ eraseTo: "noStitch" });
    expect(eraseKey(h.ctl.core)).toBe(0);
  });
});

describe("tool and colour commands", () => {
  it("switch tools, set the mirror from an argument, refuse a brush past the largest and choose colours by position", async () => {
    const { buildEditorCommands } = await import("../commands/table");
    const h = editorHarness();
    const commands = new Map(buildEditorCommands(h.ctl.core).map((c) => [c.id, c]));
    const run = (id: string, args?: Record<string, unknown>) => commands.get(id)!.run(args);
    run("tool.fill");
    expect(commands.get("tool.fill")!.isChecked!()).toBe(true);
    run("tool.mirror", { mode: "topBottom" });
    run("tool.mirror", { mode: "sideways" });
    expect(h.ctl.ui.mirror).toBe("off");
    run("tool.mirror");
    expect(h.ctl.ui.mirror).toBe("topBottom");
    run("tool.brushSize", { size: 10 });
    expect(commands.get("tool.brushBigger")!.isEnabled!()).toBe(false);
    run("tool.brushSize", { size: 4 });
    expect(h.ctl.ui.brushSize).toBe(10);
    run("color.select2");
    expect(h.ctl.ui.currentKey).toBe(2);
    expect(commands.get("color.select3")!.isEnabled!()).toBe(false);
  });
});

describe("tool options", () => {
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ["sets a choice", { option: "selectShape", value: "lasso" }, { selectShape: "lasso" }],
    ["sets a switch to a value", { option: "fillEverywhere", value: true }, { fillEverywhere: true }],
    ["flips a switch given no value", { option: "fractionalMerge" }, { fractionalMerge: false }],
    ["takes a brush size only from the sizes", { option: "noStitchSize", value: 4 }, { noStitchSize: 2 }],
    ["refuses a value the option does not take", { option: "eraseTo", value: "nothing" }, { eraseTo: "auto" }],
    ["refuses no value for a choice", { option: "selectMode" }, { selectMode: "new" }],
    ["ignores a field that is no tool option", { option: "tool", value: "fill" }, { tool: "draw" }],
  ])("change through their command: %s", async (_name, args, expected) => {
    const { buildEditorCommands } = await import("../commands/table");
    const h = editorHarness();
    buildEditorCommands(h.ctl.core)
      .find((c) => c.id === "tool.setOption")!
      .run(args);
    expect(h.ctl.ui).toMatchObject(expected);
  });
});
