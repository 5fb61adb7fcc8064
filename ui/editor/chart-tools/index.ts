// The chart tools from the editor: one colour check and one Tidy rows and
// colors review per editor, made when first used.
import type { EditorCore } from "../controller/core";
import { ColorCheckController } from "./color-check";
import { EnhanceReview } from "./enhance";

export { ColorCheckController, type ColorCheckState } from "./color-check";
export { EnhanceReview, type EnhanceReviewState } from "./enhance";

export interface ChartTools {
  readonly colorCheck: ColorCheckController;
  readonly enhance: EnhanceReview;
}

const made = new WeakMap<EditorCore, ChartTools>();

/** The editor's chart tools; opening one closes the other's panel. */
export function chartTools(core: EditorCore): ChartTools {
  let tools = made.get(core);
  if (!tools) {
    const colorCheck: ColorCheckController = new ColorCheckController(core, undefined, () => enhance.close());
    const enhance: EnhanceReview = new EnhanceReview(core, undefined, () => colorCheck.closePanel());
    tools = { colorCheck, enhance };
    made.set(core, tools);
  }
  return tools;
}

/** Ends both tools' workers; the next use makes them again. */
export function disposeChartTools(core: EditorCore): void {
  const tools = made.get(core);
  if (!tools) return;
  tools.colorCheck.dispose();
  tools.enhance.dispose();
  made.delete(core);
}
