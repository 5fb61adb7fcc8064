// A double click on a gradient layer with another tool opens that layer
// with the gradient tool. The first press has already done what the tool
// does there (a drawn stitch, say); when it left exactly one step, the
// second press takes that step back before opening the layer.
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { canEditGradients, editGradientLayer, gradientLayerAtCell } from "./tool";

/** The second press must come this soon after the first, and this close to it. */
const DOUBLE_MS = 500;
const DOUBLE_PX = 12;

const platformNow = (): number => (typeof performance !== "undefined" ? performance.now() : Date.now());

/** The id of the history entry on top (the one an undo takes back), -1 when there is none. */
export function historyTopId(core: EditorCore): number {
  const { entries, position } = core.doc.history;
  return position > 0 ? entries[position - 1].id : -1;
}

/** The entry just below the top, -1 when there is none. */
function belowTopId(core: EditorCore): number {
  const { entries, position } = core.doc.history;
  return position > 1 ? entries[position - 2].id : -1;
}

/**
 * A press on the chart with a tool other than the gradient tool: true when
 * it is the second press of a double click on a gradient layer, which is
 * then open for editing (the press does nothing else). Otherwise the press
 * is remembered as a possible first one.
 */
export function tryDoubleClickGradient(
  core: EditorCore,
  cell: CellPoint,
  press: { readonly clientX: number; readonly clientY: number },
  at = platformNow(),
): boolean {
  if (core.ui.tool === "gradient" || core.ui.draftOpen || !canEditGradients(core)) {
    core.tools.lastPress = null;
    return false;
  }
  const first = core.tools.lastPress;
  const id =
    first && at - first.at <= DOUBLE_MS && Math.hypot(press.clientX - first.x, press.clientY - first.y) <= DOUBLE_PX
      ? first.layerId
      : undefined;
  if (!first || id === undefined) {
    core.tools.lastPress = {
      layerId: gradientLayerAtCell(core, cell),
      at,
      x: press.clientX,
      y: press.clientY,
      topBefore: historyTopId(core),
    };
    return false;
  }
  core.tools.lastPress = null;
  if (historyTopId(core) !== first.topBefore && belowTopId(core) === first.topBefore) core.doc.undo();
  return editGradientLayer(core, id);
}
