import { useEffect } from "react";
import { GradientEditorDialog } from "../gradients/GradientEditor";
import { GradientLineView } from "../gradients/GradientLine";
import { useEditor } from "../view-kit/context";
import { useUiState, useViewRevision } from "../view-kit/use-store";
import { editTextGradient, fillGradient, textGradientFill, textGradientLine, textGradientStops } from "./gradient-line";
import { letteringOf } from "./state";

/** The open text's gradient line: its ends dragged to set where the gradient runs, its stops added, moved, removed and recoloured. */
export function TextGradientLineOverlay() {
  const { core } = useEditor();
  useUiState(core);
  useViewRevision(core);
  return <GradientLineView target={textGradientLine(core)} stops={textGradientStops(core)} />;
}

/** The Gradient Editor on the open text's gradient fill, opened from a stop of its line. */
export function TextGradientEditor() {
  const { core } = useEditor();
  const ui = useUiState(core);
  const gradient = fillGradient(textGradientFill(core));
  const stop = ui.textGradientEditorStop;
  const showing = stop !== null && gradient !== null && letteringOf(core).draft !== null;
  // Closed with the text or its gradient fill, so it does not open again with the next one.
  useEffect(() => {
    if (!showing && stop !== null) core.store.set({ textGradientEditorStop: null });
  }, [core, showing, stop]);
  if (!showing) return null;
  return (
    <GradientEditorDialog
      gradient={gradient}
      focusStop={stop}
      apply={(patch) => void editTextGradient(core, patch)}
      close={() => core.store.set({ textGradientEditorStop: null })}
    />
  );
}
