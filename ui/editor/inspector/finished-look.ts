// Changing the chart's finished-look record from the finished-look panel.
import { setFinishedLook, type FinishedLookChanges } from "../../print";
import type { EditorCore } from "../core/core";
import { performCommand } from "../gateway/run";

/**
 * Lays the changes over the record as one undo step, labelled as a fabric
 * change for the fabric toggle and as an edge change for everything else;
 * a change that leaves the record as it is adds no step.
 */
export function changeFinishedLook(core: EditorCore, changes: FinishedLookChanges): boolean {
  const fabricOnly = Object.keys(changes).every((key) => key === "fabric");
  const label = core.t(fabricOnly ? "fl.change.fabric" : "fl.change.edges");
  return performCommand(core, setFinishedLook(changes, label), label);
}
