import type { EditorCore } from "../core/core";
import { guarded, type Behaviours } from "../gateway/behaviour";
import { editable } from "../gateway/conditions";
import { PANEL_RESET } from "../tools/tools";
import { chooseBorderTool } from "./border";
import { ensureLibrary, saveSelectionAsMotif } from "./library";

/** Shows the Library panel alone (the other panels closed), with the inspector open, and loads the library. */
export function openLibrary(core: EditorCore): void {
  core.store.set({ ...PANEL_RESET, libraryOpen: true, inspectorOpen: true, inspectorHidden: false });
  void ensureLibrary(core);
}

/** What the border tool's and the library's commands do. */
export function objectBehaviours(core: EditorCore): Behaviours {
  return {
    "tool.border": {
      isChecked: () => core.ui.tool === "border",
      run: () => chooseBorderTool(core),
    },
    "objects.library": {
      isChecked: () => core.ui.libraryOpen,
      run: () => openLibrary(core),
    },
    "objects.saveMotif": guarded(editable(core), () => void saveSelectionAsMotif(core, "")),
  };
}
