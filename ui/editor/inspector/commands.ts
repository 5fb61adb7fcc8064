// Behaviours of the commands that show the inspector and its history panel.
import type { EditorCore } from "../core/core";
import type { Behaviours } from "../gateway/behaviour";
import { inspectorVisible, toggleHistory, toggleInspector } from "./panel";

export function inspectorBehaviours(core: EditorCore): Behaviours {
  const history = { isChecked: () => core.ui.historyOpen, run: () => toggleHistory(core) };
  return {
    "view.inspector": {
      isChecked: () => inspectorVisible(core, core.hooks.isInspectorDocked()),
      run: () => toggleInspector(core, core.hooks.isInspectorDocked()),
    },
    "view.history": history,
    "edit.undoHistory": history,
  };
}
