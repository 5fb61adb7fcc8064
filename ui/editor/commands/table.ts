import type { EditorCore } from "../controller/core";
import { openContextMenuAtCursor } from "../controller/menus";
import { panQuarter, zoomFit, zoomStep } from "../controller/view";
import { editBlockedReasonKey } from "../gateway/editability";
import { colorCommands, toolCommands } from "../tools/commands";
import type { CommandDefinition } from "../../shell/commands";
import { canEdit } from "../gateway/editability";
import { escape } from "../gateway/escape";
import { canRedo, canUndo, routeRedo, routeUndo } from "../gateway/undo";

/** An editor command: a registration of the application's command registry. */
export type EditorCommand = CommandDefinition;

const panCommand = (core: EditorCore, id: string, labelKey: string, key: string, dx: number, dy: number, linuxWindowsOnly: boolean): EditorCommand => ({
  id,
  labelKey,
  group: "view",
  shortcuts: [{ key, mod: true, ...(linuxWindowsOnly ? { platforms: ["windows", "linux"] as const } : {}) }],
  hidden: true,
  repeat: true,
  isEnabled: () => core.hooks.isCanvasFocused(),
  run: () => panQuarter(core, dx, dy),
});

/**
 * The editor's command table so far: history, Escape, zoom, pan and the
 * chart menu. The tool, selection, colour, chart and panel groups join it
 * as their operations are built.
 */
export function buildEditorCommands(core: EditorCore): EditorCommand[] {
  return [
    {
      id: "edit.undo",
      labelKey: "cmd.undo",
      group: "edit",
      icon: "undo-2",
      shortcuts: [{ key: "z", mod: true }],
      repeat: true,
      isEnabled: () => canUndo(core),
      disabledReasonKey: () => (canEdit(core) || core.ui.progressOpen ? "cp.disabled.nothingToUndo" : editBlockedReasonKey(core)),
      run: () => routeUndo(core),
    },
    {
      id: "edit.redo",
      labelKey: "cmd.redo",
      group: "edit",
      icon: "redo-2",
      shortcuts: [
        { key: "z", mod: true, shift: true },
        { key: "y", mod: true, platforms: ["windows", "linux"] },
      ],
      repeat: true,
      isEnabled: () => canRedo(core),
      disabledReasonKey: () => (canEdit(core) || core.ui.progressOpen ? "cp.disabled.nothingToRedo" : editBlockedReasonKey(core)),
      run: () => routeRedo(core),
    },
    { id: "edit.escape", labelKey: "cmd.escape", group: "edit", shortcuts: [{ key: "Escape" }], hidden: true, run: () => escape(core) },
    ...toolCommands(core),
    ...colorCommands(core),
    {
      id: "view.zoomIn",
      labelKey: "cmd.zoomIn",
      group: "view",
      icon: "zoom-in",
      shortcuts: [{ key: "=", mod: true }, { key: "+", mod: true }, { key: "=", mod: true, shift: true }, { key: "+", mod: true, shift: true }],
      repeat: true,
      run: () => zoomStep(core, 1),
    },
    { id: "view.zoomOut", labelKey: "cmd.zoomOut", group: "view", icon: "zoom-out", shortcuts: [{ key: "-", mod: true }], repeat: true, run: () => zoomStep(core, -1) },
    { id: "view.zoomFit", labelKey: "cmd.zoomFit", group: "view", icon: "maximize", shortcuts: [{ key: "0", mod: true }], run: () => zoomFit(core) },
    panCommand(core, "view.panLeft", "cmd.panLeft", "ArrowLeft", -1, 0, false),
    panCommand(core, "view.panRight", "cmd.panRight", "ArrowRight", 1, 0, false),
    panCommand(core, "view.panUp", "cmd.panUp", "ArrowUp", 0, -1, true),
    panCommand(core, "view.panDown", "cmd.panDown", "ArrowDown", 0, 1, true),
    { id: "canvas.contextMenu", labelKey: "cmd.contextMenu", group: "view", hidden: true, run: () => openContextMenuAtCursor(core) },
  ];
}
