/**
 * What the chart tools read of the layer they work on: the active layer's
 * cells (the chart's without layers), the cells a visible layer above it
 * covers (a preview never shows through them), and previews of planned
 * changes over the chart.
 */
import { composites, layerValueAt, noStitchOf, readLayers, type PaletteEntry } from "../../document";
import type { EditorCore, PreviewOwner } from "../core/core";

export function activeLayerKey(core: EditorCore): string | null {
  return readLayers(core.pattern) ? (core.doc.activeLayerId ?? null) : null;
}

/** A copy of the cells the tools plan on. */
export function activeCells(core: EditorCore): Uint16Array {
  const stack = readLayers(core.pattern);
  const layer = stack?.get(core.doc.activeLayerId);
  return layer?.kind === "stitch" ? layer.cells.slice() : core.pattern.cells.slice();
}

/**
 * What a plan is asked about: a copy of the cells it plans on, and a copy
 * of the chart as it shows when that is not the same (the active layer is
 * one stitch layer of several), which the planner makes the preview from.
 */
export function planningCells(core: EditorCore): { readonly cells: Uint16Array; readonly shownCells?: Uint16Array } {
  const layer = readLayers(core.pattern)?.get(core.doc.activeLayerId);
  return layer?.kind === "stitch"
    ? { cells: layer.cells.slice(), shownCells: core.pattern.cells.slice() }
    : { cells: core.pattern.cells.slice() };
}

/** 1 where a visible layer above the active one shows a stitch; null when nothing covers. */
export function coveredAbove(core: EditorCore): Uint8Array | null {
  const stack = readLayers(core.pattern);
  if (!stack) return null;
  const { cols, rows } = core.pattern.grid;
  const at = stack.layers.findIndex((l) => l.id === core.doc.activeLayerId);
  const above = stack.layers.slice(at + 1).filter(composites);
  if (at < 0 || above.length === 0) return null;
  const covered = new Uint8Array(cols * rows);
  for (const layer of above)
    for (let i = 0; i < covered.length; i++) if (layerValueAt(layer, i, cols, rows) !== 0) covered[i] = 1;
  return covered;
}

/** The colours the visible layers other than the active one show; none without layers. */
export function keysShownByOtherLayers(core: EditorCore): number[] {
  const stack = readLayers(core.pattern);
  if (!stack) return [];
  const { cols, rows } = core.pattern.grid;
  const keys = new Set<number>();
  for (const layer of stack.layers) {
    if (layer.id === core.doc.activeLayerId || !composites(layer)) continue;
    for (let i = 0; i < cols * rows; i++) keys.add(layerValueAt(layer, i, cols, rows));
  }
  keys.delete(0);
  return [...keys].sort((a, b) => a - b);
}

/** Cells the tools must not change: no-stitch marks and covered cells. */
export function frozenCells(core: EditorCore): Uint8Array {
  const frozen = coveredAbove(core) ?? new Uint8Array(core.pattern.cells.length);
  const marks = noStitchOf(core.pattern);
  if (marks) for (const i of marks.marked()) frozen[i] = 1;
  return frozen;
}

/** Shows the chart with planned changes, except where a layer above covers the cell; `palette` (the chart's with the colours the plan adds) draws it. */
export function previewChanges(
  core: EditorCore,
  changes: readonly { readonly index: number; readonly to: number }[],
  owner: PreviewOwner,
  palette?: readonly PaletteEntry[],
): void {
  const table = { indices: Uint32Array.from(changes, (c) => c.index), after: Uint16Array.from(changes, (c) => c.to) };
  previewChangeTable(core, table, owner, { palette, covered: coveredAbove(core) });
}

/** Planned changes as parallel columns: cell `indices[n]` becomes `after[n]`. */
export interface ChangeTable {
  readonly indices: Uint32Array;
  readonly after: Uint16Array;
}

/**
 * `previewChanges` straight from the columns, for plans of a million
 * changes that are never turned into objects; `covered` is `coveredAbove`,
 * passed in by a caller that needs it too.
 */
export function previewChangeTable(
  core: EditorCore,
  table: ChangeTable,
  owner: PreviewOwner,
  options: { readonly palette?: readonly PaletteEntry[] | undefined; readonly covered: Uint8Array | null },
): void {
  const { indices, after } = table;
  if (indices.length === 0) {
    core.setPreviewCells(null, owner);
    core.markViewDirty();
    return;
  }
  const { covered } = options;
  const cells = core.pattern.cells.slice();
  for (let n = 0; n < indices.length; n++) {
    const index = indices[n];
    if (!covered?.[index]) cells[index] = after[n];
  }
  core.setPreviewCells(cells, owner, options.palette);
  core.markViewDirty();
}

/** The cells of `indices` that no layer above covers: the same array when nothing covers. */
export function uncoveredCells(indices: Uint32Array, covered: Uint8Array | null): Uint32Array {
  return covered ? indices.filter((i) => !covered[i]) : indices;
}
