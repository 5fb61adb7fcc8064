import type { EditorCore } from "../core/core";
import { guarded, type Behaviours } from "../gateway/behaviour";
import { editable, targetCell } from "../gateway/conditions";
import { cancelDraft, commitDraft } from "./place";
import { chooseTextTool, editTextLayer, textBoxAt } from "./open";
import { letteringOf } from "./state";

/** A text draft is open; otherwise the reason. */
const draftOpen =
  (core: EditorCore): (() => string | null) =>
  () =>
    editable(core)() ?? (letteringOf(core).draft ? null : "text.noDraft");

/** What the text tool's commands do: choosing the tool, opening a text's words, placing and cancelling the draft. */
export function letteringBehaviours(core: EditorCore): Behaviours {
  return {
    "tool.text": {
      isChecked: () => core.ui.tool === "text",
      run: () => chooseTextTool(core),
    },
    "text.editWords": guarded(editable(core), (args) => {
      const id = typeof args?.layerId === "string" ? args.layerId : undefined;
      const cell = id ? null : targetCell(core, args);
      const layer = id ?? (cell ? textBoxAt(core, cell)?.id : undefined);
      if (layer && layer !== core.ui.textSpec.layerId) editTextLayer(core, layer);
      else if (letteringOf(core).draft)
        core.store.set({ textTab: "words", wordsFocusRequest: core.ui.wordsFocusRequest + 1 });
    }),
    "text.place": guarded(draftOpen(core), () => void commitDraft(core)),
    "objects.placeDraft": guarded(draftOpen(core), () => void commitDraft(core)),
    "objects.cancelDraft": guarded(draftOpen(core), () => cancelDraft(core, true)),
  };
}
