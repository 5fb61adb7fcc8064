import { GradientLineView } from "../gradients/GradientLine";
import { useEditor } from "../view-kit/context";
import { useUiState, useViewRevision } from "../view-kit/use-store";
import { textGradientLine } from "./gradient-line";

/** The open text's gradient line, its ends dragged to set where the gradient runs. */
export function TextGradientLineOverlay() {
  const { core } = useEditor();
  useUiState(core);
  useViewRevision(core);
  return <GradientLineView target={textGradientLine(core)} stops={false} />;
}
