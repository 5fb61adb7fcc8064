// The tool open over the photo pane that its keys reach: the first of the
// picker, the remove card, the keep brush and touch-up.
import type { Ready } from "./ready";
import type { PaneTool } from "./remove/remove-tool";

export function paneToolOf({ thing, remove, keep, background }: Ready): PaneTool | null {
  const { subject, touchUp, onTouchUp } = background;
  if (thing?.open) return { undo: thing.pick.undo, redo: thing.pick.redo, close: thing.onClose };
  if (remove?.open) return { undo: remove.remove.undo, redo: remove.remove.redo, close: () => remove.onOpen(false) };
  if (keep.brush && !touchUp)
    return { undo: keep.keep.undo, redo: keep.keep.redo, close: () => keep.onView((v) => ({ ...v, open: false })) };
  if (touchUp)
    return { undo: subject.undo, redo: subject.redo, close: () => onTouchUp((v) => ({ ...v, open: false })) };
  return null;
}
