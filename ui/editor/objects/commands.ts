import type { EditorCore } from "../core/core";
import { guarded, type Behaviours } from "../gateway/behaviour";
import { editable } from "../gateway/conditions";
import { PANEL_RESET } from "../tools/tools";
import { chooseBorderTool } from "./border";
import { builtinAlphabets } from "../../lettering";
import { changeFontLab, editFont, exportFont, importFont, newFont, requestCloseFontLab, saveFont } from "./font-lab";
import { currentFont, ensureLibrary, saveSelectionAsMotif } from "./library";

/** Shows the Library panel alone (the other panels closed), with the inspector open, and loads the library. */
export function openLibrary(core: EditorCore): void {
  core.store.set({ ...PANEL_RESET, libraryOpen: true, inspectorOpen: true, inspectorHidden: false });
  void ensureLibrary(core);
}

/** The font maker is open; otherwise why its commands wait. */
const labOpen = (core: EditorCore) => () => (core.ui.fontLab ? null : "cp.disabled.fontLabClosed");
const both =
  (...rules: (() => string | null)[]) =>
  () =>
    rules.reduce<string | null>((reason, rule) => reason ?? rule(), null);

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
    "objects.newFont": guarded(editable(core), (args) => {
      const template = builtinAlphabets().find((a) => a.id === args?.templateId);
      void newFont(core, template);
    }),
    "objects.editFont": guarded(editable(core), (args) => {
      const id = typeof args?.alphabetId === "string" ? args.alphabetId : currentFont(core)?.id;
      if (id) void editFont(core, id);
    }),
    "objects.saveFont": guarded(both(labOpen(core), editable(core)), () => void saveFont(core)),
    "objects.closeFont": guarded(labOpen(core), () => requestCloseFontLab(core)),
    "objects.undoFont": guarded(
      () => (core.ui.fontLab?.past.length ? null : "cp.disabled.nothingToUndo"),
      () => changeFontLab(core, { op: "undo" }),
    ),
    "objects.redoFont": guarded(
      () => (core.ui.fontLab?.future.length ? null : "cp.disabled.nothingToRedo"),
      () => changeFontLab(core, { op: "redo" }),
    ),
    "objects.exportFont": guarded(editable(core), () => void exportFont(core)),
    "objects.importFont": guarded(editable(core), () => void importFont(core)),
  };
}
