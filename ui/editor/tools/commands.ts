import type { CommandDefinition } from "../../shell/commands";
import type { EditorController } from "../controller/controller";
import type { MirrorMode } from "../controller/ui-state";
import { applyAtCursor } from "../paint/keyboard";
import { BRUSH_SIZES } from "../raster";
import { selectColorAt, setMirror, stepColor, swapColors, toggleMirror } from "./colours";
import { setShapeKind, setTool, stepBrushSize, toggleEraser } from "./tools";
import type { ShapeKind, ToolId } from "./tool-state";

const MIRROR_MODES: readonly string[] = ["off", "leftRight", "topBottom", "both"];

const toolCommand = (ctl: EditorController, tool: ToolId, keys: readonly string[], advanced = false): CommandDefinition => ({
  id: `tool.${tool}`,
  labelKey: `cmd.tool.${tool}`,
  group: "tool",
  ...(keys.length > 0 ? { shortcuts: keys.map((key) => ({ key })) } : {}),
  ...(advanced ? { advanced: true } : {}),
  isChecked: () => ctl.ui.tool === tool,
  run: () => setTool(ctl, tool),
});

const shapeCommand = (ctl: EditorController, kind: ShapeKind, key: string): CommandDefinition => ({
  id: `tool.${kind}`,
  labelKey: `cmd.tool.${kind}`,
  group: "tool",
  shortcuts: [{ key }],
  advanced: true,
  isChecked: () => ctl.ui.tool === "shapes" && ctl.ui.shapeKind === kind,
  run: () => setShapeKind(ctl, kind),
});

/** A bigger (Shift+]) or smaller (Shift+[) brush, disabled at the end of the sizes. */
const brushStepCommand = (ctl: EditorController, step: 1 | -1): CommandDefinition => {
  const [name, key, limit] = step > 0 ? ["Bigger", "]", "Largest"] : ["Smaller", "[", "Smallest"];
  return {
    id: `tool.brush${name}`,
    labelKey: `cmd.brush${name}`,
    group: "tool",
    shortcuts: [{ key, shift: true }],
    isEnabled: () => ctl.ui.brushSize !== (step > 0 ? BRUSH_SIZES[BRUSH_SIZES.length - 1] : BRUSH_SIZES[0]),
    disabledReasonKey: () => `cp.disabled.brush${limit}`,
    run: () => stepBrushSize(ctl, step),
  };
};

/**
 * The tool group of the editor's commands that the built tools run: the
 * paint tools, the eraser toggle, shapes, mirror, straight lines and brush
 * size, and the keyboard's use of the tool at the cursor.
 */
export function toolCommands(ctl: EditorController): CommandDefinition[] {
  return [
    toolCommand(ctl, "draw", ["d", "b"]),
    toolCommand(ctl, "fill", ["f", "g"]),
    toolCommand(ctl, "erase", ["e"]),
    { id: "tool.toggleEraser", labelKey: "cmd.toggleEraser", group: "tool", shortcuts: [{ key: "e", shift: true }], run: () => toggleEraser(ctl) },
    toolCommand(ctl, "pick", ["i"]),
    toolCommand(ctl, "shapes", [], true),
    shapeCommand(ctl, "line", "l"),
    shapeCommand(ctl, "rectangle", "r"),
    shapeCommand(ctl, "oval", "o"),
    {
      id: "tool.mirror",
      labelKey: "cmd.mirror",
      group: "tool",
      shortcuts: [{ key: "m" }],
      isChecked: () => ctl.ui.mirror !== "off",
      run: (args) => {
        const mode = args?.mode;
        if (typeof mode === "string" && MIRROR_MODES.includes(mode)) setMirror(ctl, mode as MirrorMode);
        else toggleMirror(ctl);
      },
    },
    { id: "tool.mirrorOff", labelKey: "cmd.mirrorOff", group: "tool", isEnabled: () => ctl.ui.mirror !== "off", run: () => setMirror(ctl, "off") },
    {
      id: "tool.straightLines",
      labelKey: "cmd.straightLines",
      group: "tool",
      isChecked: () => ctl.ui.straightLines,
      run: () => ctl.store.set({ straightLines: !ctl.ui.straightLines }),
    },
    {
      id: "tool.brushSize",
      labelKey: "cmd.brushSize",
      group: "tool",
      hidden: true,
      run: (args) => {
        const size = args?.size;
        if (typeof size === "number" && BRUSH_SIZES.includes(size)) ctl.store.set({ brushSize: size });
      },
    },
    brushStepCommand(ctl, 1),
    brushStepCommand(ctl, -1),
    {
      id: "canvas.apply",
      labelKey: "cmd.applyAtCursor",
      group: "edit",
      shortcuts: [{ key: "Enter" }],
      hidden: true,
      isEnabled: () => ctl.isCanvasFocused() && ctl.float === null,
      run: () => applyAtCursor(ctl),
    },
  ];
}

/** The colour group's commands that choose, step and swap the current colour. */
export function colourCommands(ctl: EditorController): CommandDefinition[] {
  return [
    { id: "color.swapLastTwo", labelKey: "cmd.swapColor", group: "palette", shortcuts: [{ key: "x" }], isEnabled: () => ctl.ui.lastKey !== null, run: () => swapColors(ctl) },
    { id: "color.prev", labelKey: "cmd.prevColor", group: "palette", shortcuts: [{ key: "[" }], repeat: true, run: () => stepColor(ctl, -1) },
    { id: "color.next", labelKey: "cmd.nextColor", group: "palette", shortcuts: [{ key: "]" }], repeat: true, run: () => stepColor(ctl, 1) },
    ...Array.from({ length: 10 }, (_, i) => ({
      id: `color.select${i + 1}`,
      labelKey: "cmd.colorN",
      dynamicLabel: () => ({ key: "cmd.colorN", vars: { n: i + 1 } }),
      group: "palette" as const,
      shortcuts: [{ key: String((i + 1) % 10) }],
      hidden: true,
      isEnabled: () => ctl.pattern.palette.length > i,
      run: () => selectColorAt(ctl, i),
    })),
  ];
}
