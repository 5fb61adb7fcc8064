import { useEditor } from "../component/context";
import { useUiState } from "../component/use-store";
import { InstructionsPanel } from "./InstructionsPanel";
import { ProgressPanel } from "./ProgressPanel";
import "./panels.css";

/** The side of the editor that holds the instruction or the progress panel while one is open. */
export function SidePanels() {
  const { ctl } = useEditor();
  const ui = useUiState(ctl);
  if (!ui.progressOpen && !ui.instructionsOpen) return null;
  return <aside className="vqe-side-panel">{ui.progressOpen ? <ProgressPanel /> : <InstructionsPanel />}</aside>;
}
