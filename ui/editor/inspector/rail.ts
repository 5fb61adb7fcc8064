// The tool rail's entries: which tools it offers, in which order, for the
// chart and the mode.
import type { EditorCore } from "../core/core";
import type { ToolId } from "../core/tool-state";
import { availableObjectTools, noStitchAvailable } from "../tools/tools";

export interface ToolbarTool {
  readonly id: string;
  readonly command: string;
  readonly icon: string;
  readonly labelKey: string;
  readonly hintKey?: string;
  readonly tool?: ToolId;
}

const tool = (id: ToolId): ToolbarTool => ({
  id,
  command: `tool.${id}`,
  icon: id,
  labelKey: `tool.${id}.name`,
  hintKey: `tool.${id}.hint`,
  tool: id,
});

export interface RailGroups {
  readonly main: readonly ToolbarTool[];
  /** Tools the horizontal toolbar keeps behind "More tools". */
  readonly more: readonly ToolbarTool[];
  readonly history: readonly ToolbarTool[];
}

/** The rail's buttons; `vertical` is the side rail, else the compact toolbar. */
export function railGroups(core: EditorCore, vertical: boolean): RailGroups {
  const erase = {
    ...tool("erase"),
    hintKey: core.pattern.craft === "crossStitch" ? "tool.erase.hint.crossStitch" : "tool.erase.hint.crochet",
  };
  const head = [
    tool("draw"),
    tool("fill"),
    erase,
    ...(noStitchAvailable(core) ? [tool("noStitch")] : []),
    tool("select"),
  ];
  const advanced = core.isAdvanced() ? [tool("shapes"), tool("gradient"), ...availableObjectTools(core).map(tool)] : [];
  const simple = core.isAdvanced() ? [] : [tool("text")];
  const tail = [tool("pick"), { id: "clipArt", command: "edit.clipArt", icon: "clipArt", labelKey: "clipart.title" }];
  return {
    main: vertical ? [...head, ...advanced, ...simple, ...tail] : [...head, ...simple, ...tail],
    more: vertical ? [] : advanced,
    history: [
      { id: "undo", command: "edit.undo", icon: "undo", labelKey: "edit.undo.name" },
      { id: "redo", command: "edit.redo", icon: "redo", labelKey: "edit.redo.name" },
    ],
  };
}
