import type { CommandDefinition } from "../../shell/commands";
import type { EditorCore } from "../controller/core";
import type { MirrorMode } from "../controller/ui-state";
import { applyAtCursor } from "../paint/keyboard";
import { BRUSH_SIZES } from "../raster";
import { selectColorAt, setMirror, stepColor, swapColors, toggleMirror } from "./colors";
import { setShapeKind, setTool, stepBrushSize, toggleEraser } from "./tools";
import type { ShapeKind, ToolId } from "./tool-state";

const MIRROR_MODES: readonly string[] = ["off", "leftRight", "topBottom", "both"];

const toolCommand = (core: EditorCore, tool: ToolId, keys: readonly string[], advanced = false): CommandDefinition => ({
  id: `tool.${tool}`,
  labelKey: `cmd.tool.${tool}`,
  group: "tool",
  ...(keys.length > 0 ? { shortcuts: keys.map((key) => ({ key })) } : {}),
  ...(advanced ? { advanced: true } : {}),
  isChecked: () => core.ui.tool === tool,
  run: () => setTool(core, tool),
});

const shapeCommand = (core: EditorCore, kind: ShapeKind, key: string): CommandDefinition => ({
  id: `tool.${kind}`,
  labelKey: `cmd.tool.${kind}`,
  group: "tool",
  shortcuts: [{ key }],
  advanced: true,
  isChecked: () => core.ui.tool === "shapes" && core.ui.shapeKind === kind,
  run: () => setShapeKind(core, kind),
});

/** A bigger (Shift+]) or smaller (Shift+[) brush, disabled at the end of the sizes. */
const brushStepCommand = (core: EditorCore, step: 1 | -1): CommandDefinition => {
  const [name, key, limit] = step > 0 ? ["Bigger", "]", "Largest"] : ["Smaller", "[", "Smallest"];
  return {
    id: `tool.brush${name}`,
    labelKey: `cmd.brush${name}`,
    group: "tool",
    shortcuts: [{ key, shift: true }],
    isEnabled: () => core.ui.brushSize !== (step > 0 ? BRUSH_SIZES[BRUSH_SIZES.length - 1] : BRUSH_SIZES[0]),
    disabledReasonKey: () => `cp.disabled.brush${limit}`,
    run: () => stepBrushSize(core, step),
  };
};

/**
 * The tool group of the editor's commands that the built tools run: the
 * paint tools, the eraser toggle, shapes, mirror, straight lines and brush
 * size, and the keyboard's use of the tool at the cursor.
 */
export function toolCommands(core: EditorCore): CommandDefinition[] {
  return [
    toolCommand(core, "draw", ["d", "b"]),
    toolCommand(core, "fill", ["f", "g"]),
    toolCommand(core, "erase", ["e"]),
    { id: "tool.toggleEraser", labelKey: "cmd.toggleEraser", group: "tool", shortcuts: [{ key: "e", shift: true }], run: () => toggleEraser(core) },
    toolCommand(core, "pick", ["i"]),
    toolCommand(core, "shapes", [], true),
    shapeCommand(core, "line", "l"),
    shapeCommand(core, "rectangle", "r"),
    shapeCommand(core, "oval", "o"),
    {
      id: "tool.mirror",
      labelKey: "cmd.mirror",
      group: "tool",
      shortcuts: [{ key: "m" }],
      isChecked: () => core.ui.mirror !== "off",
      run: (args) => {
        const mode = args?.mode;
        if (typeof mode === "string" && MIRROR_MODES.includes(mode)) setMirror(core, mode as MirrorMode);
        else toggleMirror(core);
      },
    },
    { id: "tool.mirrorOff", labelKey: "cmd.mirrorOff", group: "tool", isEnabled: () => core.ui.mirror !== "off", run: () => setMirror(core, "off") },
    {
      id: "tool.straightLines",
      labelKey: "cmd.straightLines",
      group: "tool",
      isChecked: () => core.ui.straightLines,
      run: () => core.store.set({ straightLines: !core.ui.straightLines }),
    },
    {
      id: "tool.brushSize",
      labelKey: "cmd.brushSize",
      group: "tool",
      hidden: true,
      run: (args) => {
        const size = args?.size;
        if (typeof size === "number" && BRUSH_SIZES.includes(size)) core.store.set({ brushSize: size });
      },
    },
    brushStepCommand(core, 1),
    brushStepCommand(core, -1),
    {
      id: "canvas.apply",
      labelKey: "cmd.applyAtCursor",
      group: "edit",
      shortcuts: [{ key: "Enter" }],
      hidden: true,
      isEnabled: () => core.hooks.isCanvasFocused() && core.live.float === null,
      run: () => applyAtCursor(core),
    },
  ];
}

/** The colour group's commands that choose, step and swap the current colour. */
export function colorCommands(core: EditorCore): CommandDefinition[] {
  return [
    { id: "color.swapLastTwo", labelKey: "cmd.swapColor", group: "palette", shortcuts: [{ key: "x" }], isEnabled: () => core.ui.lastKey !== null, run: () => swapColors(core) },
    { id: "color.prev", labelKey: "cmd.prevColor", group: "palette", shortcuts: [{ key: "[" }], repeat: true, run: () => stepColor(core, -1) },
    { id: "color.next", labelKey: "cmd.nextColor", group: "palette", shortcuts: [{ key: "]" }], repeat: true, run: () => stepColor(core, 1) },
    ...Array.from({ length: 10 }, (_, i) => ({
      id: `color.select${i + 1}`,
      labelKey: "cmd.colorN",
      dynamicLabel: () => ({ key: "cmd.colorN", vars: { n: i + 1 } }),
      group: "palette" as const,
      shortcuts: [{ key: String((i + 1) % 10) }],
      hidden: true,
      isEnabled: () => core.pattern.palette.length > i,
      run: () => selectColorAt(core, i),
    })),
  ];
}
