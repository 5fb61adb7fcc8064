/**
 * The one undoable step that writes a shading plan: the new shades join the
 * palette under real keys, then the cells change, all or nothing, and only
 * on the chart the plan was made from.
 */
import {
  addPaletteEntry,
  cellPlanCommand,
  compositeCommand,
  CoreError,
  type DocumentCommand,
  type Pattern,
} from "../../document";
import type { ShadingResult } from "./types";

const STALE = "The chart changed since Enhance looked at it";

function sameSource(pattern: Pattern, result: ShadingResult, noStitch: (index: number) => boolean): boolean {
  const { source } = result;
  if (pattern.grid.cols !== source.grid.cols || pattern.grid.rows !== source.grid.rows) return false;
  if (JSON.stringify(pattern.palette) !== JSON.stringify(source.palette)) return false;
  const { cells } = pattern;
  if (cells.length !== source.cells.length) return false;
  for (let i = 0; i < cells.length; i++) if ((noStitch(i) ? 0 : cells[i]) !== source.cells[i]) return false;
  return true;
}

/**
 * Shading as one command of type "enhance" on the active layer. `noStitch`
 * tells the cells marked as not stitched, which the plan saw as empty.
 */
export function shadingCommand(
  result: ShadingResult,
  label = "Enhance",
  noStitch: (pattern: Pattern) => (index: number) => boolean = () => () => false,
): DocumentCommand {
  const plan = structuredClone({ changes: result.changes, entries: result.newPaletteEntries });
  const real = new Map<number, number>();
  const check: DocumentCommand = {
    type: "enhance",
    label,
    apply(state) {
      if (!sameSource(state.pattern, result, noStitch(state.pattern))) throw new CoreError("INVALID_ARGUMENT", STALE);
      real.clear();
      return undefined;
    },
  };
  // Each new shade takes a real key as it is added, so the keys follow one another.
  const entries = plan.entries.map<DocumentCommand>((entry) => ({
    type: "addPaletteEntry",
    label,
    apply(state, context) {
      const key = context.allocatePaletteKey();
      real.set(entry.key, key);
      return addPaletteEntry({ ...entry, key }).apply(state, context);
    },
  }));
  const cells: DocumentCommand = {
    type: "enhance",
    label,
    apply(state, context) {
      const changes = plan.changes.map((c) => ({ ...c, to: real.get(c.to) ?? c.to }));
      return cellPlanCommand(changes, { type: "enhance", label, staleMessage: STALE }).apply(state, context);
    },
  };
  return compositeCommand("enhance", label, plan.changes.length === 0 ? [check] : [check, ...entries, cells]);
}
