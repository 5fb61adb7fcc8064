import type { CommandBehaviour } from "../gateway/behaviour";
import type { EditorCore } from "../core/core";
import type { MirrorMode } from "../core/ui-state";
import { BRUSH_SIZES } from "../raster";
import { selectColorAt, setMirror, stepColor, swapColors, toggleMirror } from "./colors";
import { noStitchAvailable, setShapeKind, setTool, stepBrushSize, supportsFractional, toggleEraser } from "./tools";
import { setToolOption, toolOptionArgs, toolOptionBehaviour } from "./options";
import type { ShapeKind, ToolId } from "../core/tool-state";

const MIRROR_MODES: readonly string[] = ["off", "leftRight", "topBottom", "both"];

type Behaviours = Readonly<Record<string, CommandBehaviour>>;

const toolBehaviour = (core: EditorCore, tool: ToolId): CommandBehaviour => ({
  isChecked: () => core.ui.tool === tool,
  run: () => setTool(core, tool),
});

const shapeBehaviour = (core: EditorCore, kind: ShapeKind): CommandBehaviour => ({
  isChecked: () => core.ui.tool === "shapes" && core.ui.shapeKind === kind,
  run: () => setShapeKind(core, kind),
});

/** A bigger or smaller brush, disabled at the end of the sizes. */
const brushStep = (core: EditorCore, step: 1 | -1): CommandBehaviour => ({
  isEnabled: () => core.ui.brushSize !== (step > 0 ? BRUSH_SIZES[BRUSH_SIZES.length - 1] : BRUSH_SIZES[0]),
  disabledReasonKey: () => (step > 0 ? "cp.disabled.brushLargest" : "cp.disabled.brushSmallest"),
  run: () => stepBrushSize(core, step),
});

/**
 * What the tool group's commands do: the paint tools, the eraser toggle,
 * shapes, mirror, straight lines and brush size; the tools whose sessions
 * are not built are offered disabled.
 */
export function toolBehaviours(core: EditorCore): Behaviours {
  return {
    "tool.draw": toolBehaviour(core, "draw"),
    "tool.fill": toolBehaviour(core, "fill"),
    "tool.erase": toolBehaviour(core, "erase"),
    "tool.toggleEraser": { run: () => toggleEraser(core) },
    "tool.noStitch": { ...toolBehaviour(core, "noStitch"), isVisible: () => noStitchAvailable(core) },
    "tool.pick": toolBehaviour(core, "pick"),
    "tool.shapes": toolBehaviour(core, "shapes"),
    "tool.gradient": toolBehaviour(core, "gradient"),
    "tool.line": shapeBehaviour(core, "line"),
    "tool.rectangle": shapeBehaviour(core, "rectangle"),
    "tool.oval": shapeBehaviour(core, "oval"),
    "tool.fractional": { ...toolBehaviour(core, "fractional"), isVisible: () => supportsFractional(core) },
    "tool.backstitch": { ...toolBehaviour(core, "backstitch"), isVisible: () => supportsFractional(core) },
    "tool.mirror": {
      isChecked: () => core.ui.mirror !== "off",
      run: (args) => {
        const mode = args?.mode;
        if (typeof mode === "string" && MIRROR_MODES.includes(mode)) setMirror(core, mode as MirrorMode);
        else toggleMirror(core);
      },
    },
    "tool.mirrorOff": { isEnabled: () => core.ui.mirror !== "off", run: () => setMirror(core, "off") },
    "tool.straightLines": {
      isChecked: () => core.ui.straightLines,
      run: () => setToolOption(core, toolOptionArgs("straightLines")),
    },
    "tool.brushSize": {
      run: (args) => {
        const size = args?.size;
        if (typeof size === "number" && BRUSH_SIZES.includes(size)) core.store.set({ brushSize: size });
      },
    },
    "tool.setOption": toolOptionBehaviour(core),
    "tool.brushBigger": brushStep(core, 1),
    "tool.brushSmaller": brushStep(core, -1),
  };
}

/** What the palette group's commands that choose, step and swap the current colour do. */
export function colorChoiceBehaviours(core: EditorCore): Behaviours {
  return {
    "color.swapLastTwo": {
      isEnabled: () => core.ui.lastKey !== null,
      disabledReasonKey: () => (core.ui.lastKey === null ? "cp.disabled.noLastColor" : null),
      run: () => swapColors(core),
    },
    "color.prev": { run: () => stepColor(core, -1) },
    "color.next": { run: () => stepColor(core, 1) },
    ...Object.fromEntries(
      Array.from({ length: 10 }, (_, i): [string, CommandBehaviour] => [
        `color.select${i + 1}`,
        {
          dynamicLabel: () => ({ key: "cmd.colorN", vars: { n: i + 1 } }),
          isEnabled: () => core.pattern.palette.length > i,
          run: () => selectColorAt(core, i),
        },
      ]),
    ),
  };
}
