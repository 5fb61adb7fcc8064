// The undoable step that brings an imported chart into a document: grid,
// cells, palette, fabric and the chart-shaped feature records at once.
import { SwapEdit } from "../edits/swap-edit";
import type { CommandContext, DocumentCommand, DocumentState } from "../edits/types";
import { writable } from "../edits/types";
import { featureSnapshot, restoreFeatures, type FeatureSnapshot } from "../features/snapshot";
import type { Fabric, PaletteEntry, Pattern } from "../pattern/types";

export interface ChartImportPayload {
  readonly cols: number;
  readonly rows: number;
  /** One key per cell, row by row. */
  readonly cells: ArrayLike<number>;
  readonly palette: readonly PaletteEntry[];
  readonly fabric?: Fabric;
  /** The chart-shaped feature records of the imported chart. */
  readonly layers: FeatureSnapshot;
}

interface ChartState {
  readonly grid: Pattern["grid"];
  readonly cells: Uint16Array;
  readonly palette: readonly PaletteEntry[];
  readonly fabric: Fabric | undefined;
  readonly features: FeatureSnapshot;
  readonly imported: boolean;
}

function write(state: DocumentState, chart: ChartState): void {
  const pattern = writable(state.pattern);
  pattern.grid = chart.grid;
  pattern.cells = chart.cells.slice() as Pattern["cells"];
  pattern.palette = structuredClone(chart.palette) as PaletteEntry[];
  if (chart.fabric) pattern.fabric = { ...chart.fabric };
  else delete pattern.fabric;
  // The chart's own values go back as they were (they may be live views);
  // imported records are stored forms, copied on every write.
  restoreFeatures(state.pattern, chart.imported ? structuredClone(chart.features) : chart.features);
  state.selection = undefined;
}

export function importChartCommand(payload: ChartImportPayload, label: string): DocumentCommand {
  const cells = Uint16Array.from(payload.cells);
  const palette = structuredClone(payload.palette) as PaletteEntry[];
  const fabric = payload.fabric ? { ...payload.fabric } : undefined;
  const layers = structuredClone(payload.layers);
  const { cols, rows } = payload;
  return {
    type: "chartImport",
    label,
    apply(state: DocumentState, context: CommandContext) {
      if (cells.length !== cols * rows)
        throw new RangeError("importChartCommand: cells length does not match the grid.");
      const keys = new Set(palette.map((e) => e.key as number));
      for (const key of cells)
        if (key !== 0 && !keys.has(key))
          throw new RangeError(`importChartCommand: cell key ${key} is not in the palette.`);
      const p = state.pattern;
      const before: ChartState = {
        grid: { ...p.grid },
        cells: Uint16Array.from(p.cells),
        palette: structuredClone(p.palette) as PaletteEntry[],
        fabric: p.fabric ? { ...p.fabric } : undefined,
        features: featureSnapshot(p),
        imported: false,
      };
      const grid = { ...p.grid, cols, rows };
      const after: ChartState = { grid, cells, palette, fabric, features: layers, imported: true };
      for (const key of keys) context.notePaletteKey(key);
      // Structural; the time-lapse journal shows the whole chart appearing in this one step.
      const edit = new SwapEdit({
        before,
        after,
        put: write,
        changes: [{ kind: "grid" }, { kind: "palette" }],
        structural: true,
        timelapseReveal: true,
      });
      edit.reapply(state);
      return edit;
    },
  };
}
