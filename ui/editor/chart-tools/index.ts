// The chart tools from the editor: the colour check, the Tidy rows and
// colors review and close lines, one each per editor, made when first used.
// Opening one tool closes the others' panels.
import type { EditorCore } from "../controller/core";
import { CloseLinesReview } from "./close-lines";
import { ColorCheckController } from "./color-check";
import { EnhanceReview } from "./enhance";

export { ColorCheckController, type ColorCheckState } from "./color-check";
export { EnhanceReview, type EnhanceReviewState } from "./enhance";
export { CloseLinesReview, closeLinesPath, type CloseLinesState, type CloseLinesPatch } from "./close-lines";

export interface ChartTools {
  readonly colorCheck: ColorCheckController;
  readonly enhance: EnhanceReview;
  readonly closeLines: CloseLinesReview;
}

const made = new WeakMap<EditorCore, ChartTools>();

/** The editor's chart tools; opening one closes the others' panels. */
export function chartTools(core: EditorCore): ChartTools {
  let tools = made.get(core);
  if (!tools) {
    const colorCheck: ColorCheckController = new ColorCheckController(core, undefined, () => {
      enhance.close();
      closeLines.cancel();
    });
    const enhance: EnhanceReview = new EnhanceReview(core, undefined, () => {
      colorCheck.closePanel();
      closeLines.cancel();
    });
    const closeLines: CloseLinesReview = new CloseLinesReview(core, undefined, () => {
      colorCheck.closePanel();
      enhance.close();
    });
    tools = { colorCheck, enhance, closeLines };
    made.set(core, tools);
  }
  return tools;
}

/** Ends the tools' workers; the next use makes them again. */
export function disposeChartTools(core: EditorCore): void {
  const tools = made.get(core);
  if (!tools) return;
  tools.colorCheck.dispose();
  tools.enhance.dispose();
  tools.closeLines.dispose();
  made.delete(core);
}
