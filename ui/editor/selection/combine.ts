import { isMaskEmpty, subtractMask, unionMask, type CellMask } from "../../document";
import type { SelectMode } from "../core/tool-state";

/**
 * A new cell set met with the selection before: "new" (or no selection
 * before) takes the new cells, except that "remove" of nothing is nothing;
 * "add" joins them, "remove" takes them away. An empty result is no
 * selection.
 */
export function combineSelection(
  previous: CellMask | undefined,
  cells: CellMask | undefined,
  mode: SelectMode,
): CellMask | undefined {
  const fresh = cells && !isMaskEmpty(cells) ? cells : undefined;
  if (mode === "new" || !previous) return mode === "remove" ? previous : fresh;
  if (!fresh) return previous;
  const out = mode === "add" ? unionMask(previous, fresh) : subtractMask(previous, fresh);
  return isMaskEmpty(out) ? undefined : out;
}
