// The chart tools from the editor: the colour check, the Tidy rows and
// colors review, close lines, region shading and Add outline, one each per
// editor, made when first used.
// Opening one tool closes the others' panels; a review planned on one layer
// closes when another layer becomes active; a tool's panel closes the
// reviews (Tidy rows and colors and Add outline offer to open again).
import type { EditorCore } from "../core/core";
import { CloseLinesReview } from "./close-lines";
import { ColorCheckController } from "./color-check";
import { EnhanceReview } from "./enhance";
import { OutlineReview } from "./outline";
import { ShadingReview } from "./shading";

export { ColorCheckController, type ColorCheckState } from "./color-check";
export { hardForText } from "./wording";
export { EnhanceReview, type EnhanceReviewState } from "./enhance";
export { CloseLinesReview, closeLinesPath, type CloseLinesState, type CloseLinesPatch } from "./close-lines";
export { ShadingReview, type ShadingState, type ShadingPatch } from "./shading";
export { OutlineReview, type OutlineState, type OutlinePatch } from "./outline";

export interface ChartTools {
  readonly colorCheck: ColorCheckController;
  readonly enhance: EnhanceReview;
  readonly closeLines: CloseLinesReview;
  readonly shading: ShadingReview;
  readonly outline: OutlineReview;
}

declare module "../core/slices" {
  interface FeatureSlice {
    /** The chart tools once made, with the document subscription that ends with them. */
    chartTools?: { readonly tools: ChartTools; readonly off: () => void };
  }
}

/** The editor's chart tools; opening one closes the others' panels. */
export function chartTools(core: EditorCore): ChartTools {
  let tools = core.features.chartTools?.tools;
  if (!tools) {
    // Each tool closes every other one when it opens.
    const others = (but: keyof ChartTools) => () => {
      if (but !== "colorCheck") colorCheck.closePanel();
      if (but !== "enhance") enhance.close();
      if (but !== "closeLines") closeLines.cancel();
      if (but !== "shading") shading.close();
      if (but !== "outline") outline.cancel();
    };
    const colorCheck: ColorCheckController = new ColorCheckController(core, undefined, others("colorCheck"));
    const enhance: EnhanceReview = new EnhanceReview(core, undefined, others("enhance"));
    const closeLines: CloseLinesReview = new CloseLinesReview(core, undefined, others("closeLines"));
    const shading: ShadingReview = new ShadingReview(core, undefined, others("shading"));
    const outline: OutlineReview = new OutlineReview(core, others("outline"));
    tools = { colorCheck, enhance, closeLines, shading, outline };
    const off = core.doc.subscribe((changes) => {
      if (!changes.some((c) => c.kind === "layers")) return;
      closeLines.closeForOtherLayer();
      outline.closeForOtherLayer();
    });
    core.hooks.leaveReviewsForTool = (toolThen) => {
      enhance.leaveForTool(toolThen);
      outline.leaveForTool(toolThen);
    };
    core.hooks.reviewShown = () =>
      enhance.state.open ||
      colorCheck.state.showing !== null ||
      closeLines.state !== null ||
      shading.state !== null ||
      outline.state !== null;
    core.features.chartTools = { tools, off };
  }
  return tools;
}

/** Ends the tools' workers; the next use makes them again. */
export function disposeChartTools(core: EditorCore): void {
  const entry = core.features.chartTools;
  if (!entry) return;
  const { tools } = entry;
  entry.off();
  core.hooks.leaveReviewsForTool = null;
  core.hooks.reviewShown = null;
  tools.colorCheck.dispose();
  tools.enhance.dispose();
  tools.closeLines.dispose();
  tools.shading.dispose();
  tools.outline.cancel();
  delete core.features.chartTools;
}
