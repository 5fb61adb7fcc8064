// Behaviours of the edit and selection groups: history, clipboard,
// selection, transforms, no-stitch marks, the keyboard cursor and the cell
// commands of the context menu.
import type { EditorCore } from "../core/core";
import { openContextMenuAtCursor } from "../controller/menus";
import { canEdit, editBlockedReasonKey } from "../gateway/editability";
import { escape } from "../gateway/escape";
import { canRedo, canUndo, routeRedo, routeUndo } from "../gateway/undo";
import { applyAtCursor } from "../cursor/apply";
import { fillAt } from "../paint";
import { noStitchBehaviours } from "../stitches/commands";
import { guarded, type Behaviours, type CommandBehaviour } from "../gateway/behaviour";
import { editable, targetCell } from "../gateway/conditions";
import { missing } from "../gateway/missing";
import { cursorBehaviours } from "../cursor/commands";

/** The clip-art dialog's source: {source: "packs"} asks for the graphics packs, anything else the free clip art. */
const clipArtSource = (args: unknown): "free" | "packs" =>
  typeof args === "object" && args !== null && (args as { source?: unknown }).source === "packs" ? "packs" : "free";

/** Undo or redo: while tracking locks the chart they step the tracker's history. */
const historyStep = (core: EditorCore, can: () => boolean, nothingKey: string, run: () => void): CommandBehaviour => ({
  isEnabled: can,
  disabledReasonKey: () => (canEdit(core) || core.ui.progressOpen ? nothingKey : editBlockedReasonKey(core)),
  run,
});

export function editBehaviours(core: EditorCore): Behaviours {
  return {
    "edit.undo": historyStep(
      core,
      () => canUndo(core),
      "cp.disabled.nothingToUndo",
      () => routeUndo(core),
    ),
    "edit.redo": historyStep(
      core,
      () => canRedo(core),
      "cp.disabled.nothingToRedo",
      () => routeRedo(core),
    ),
    "edit.clipArt": guarded(editable(core), (args) => core.store.set({ clipArt: { source: clipArtSource(args) } })),
    "edit.fillSelectionNewColor": missing("fillNewColor"),
    "edit.commitFloat": { isEnabled: () => core.live.float !== null, run: () => core.commitFloat() },
    "edit.escape": { run: () => escape(core) },
    ...noStitchBehaviours(core),
    "canvas.apply": {
      isEnabled: () => core.hooks.isCanvasFocused() && core.live.float === null,
      run: () => applyAtCursor(core),
    },
    "canvas.contextMenu": { run: () => openContextMenuAtCursor(core) },
    "canvas.fillHere": guarded(editable(core), (args) => {
      const cell = targetCell(core, args);
      if (cell) fillAt(core, cell, false);
    }),
    ...cursorBehaviours(core),
  };
}
