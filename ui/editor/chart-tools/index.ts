// The chart tools from the editor: the colour check, the Tidy rows and
// colors review, close lines and region shading, one each per editor, made
// when first used.
// Opening one tool closes the others' panels.
import type { EditorCore } from "../controller/core";
import { CloseLinesReview } from "./close-lines";
import { ColorCheckController } from "./color-check";
import { EnhanceReview } from "./enhance";
import { ShadingReview } from "./shading";

export { ColorCheckController, type ColorCheckState } from "./color-check";
export { EnhanceReview, type EnhanceReviewState } from "./enhance";
export { CloseLinesReview, closeLinesPath, type CloseLinesState, type CloseLinesPatch } from "./close-lines";
export { ShadingReview, type ShadingState, type ShadingPatch } from "./shading";

export interface ChartTools {
  readonly colorCheck: ColorCheckController;
  readonly enhance: EnhanceReview;
  readonly closeLines: CloseLinesReview;
  readonly shading: ShadingReview;
}

const made = new WeakMap<EditorCore, ChartTools>();

/** The editor's chart tools; opening one closes the others' panels. */
export function chartTools(core: EditorCore): ChartTools {
  let tools = made.get(core);
  if (!tools) {
    // Each tool closes every other one when it opens.
    const others = (but: keyof ChartTools) => () => {
      if (but !== "colorCheck") colorCheck.closePanel();
      if (but !== "enhance") enhance.close();
      if (but !== "closeLines") closeLines.cancel();
      if (but !== "shading") shading.close();
    };
    const colorCheck: ColorCheckController = new ColorCheckController(core, undefined, others("colorCheck"));
    const enhance: EnhanceReview = new EnhanceReview(core, undefined, others("enhance"));
    const closeLines: CloseLinesReview = new CloseLinesReview(core, undefined, others("closeLines"));
    const shading: ShadingReview = new ShadingReview(core, undefined, others("shading"));
    tools = { colorCheck, enhance, closeLines, shading };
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
  tools.shading.dispose();
  made.delete(core);
}
