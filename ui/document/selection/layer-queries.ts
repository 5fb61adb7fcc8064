import { activeLayerId, readLayers } from "../features/layers/record";
import { layerValueAt } from "../features/layers/stack";
import type { CellGrid, Pattern } from "../pattern/types";

/** The cells painting goes into: the active stitch layer's, the chart's without layers, all zeros otherwise. */
export function activeLayerGrid(pattern: Pattern): CellGrid {
  const { cols, rows } = pattern.grid;
  const stack = readLayers(pattern);
  if (!stack) return { cols, rows, cells: pattern.cells };
  const layer = stack.get(activeLayerId(pattern));
  return { cols, rows, cells: layer?.kind === "stitch" ? layer.cells : new Uint16Array(cols * rows) };
}

/** A test for cells where a layer above the active one shows a key; nothing without layers or on the top layer. */
export function coveredAbove(pattern: Pattern): ((index: number) => boolean) | undefined {
  const stack = readLayers(pattern);
  const id = activeLayerId(pattern);
  if (!stack || id === undefined) return undefined;
  const position = stack.indexOf(id);
  if (position === stack.layers.length - 1) return undefined;
  return (index) => stack.sourceIndexAt(index) > position;
}

/** The keys the chart shows from layers other than the active one; nothing without layers. */
export function keysFromOtherLayers(pattern: Pattern): Set<number> | undefined {
  const stack = readLayers(pattern);
  if (!stack) return undefined;
  const position = stack.indexOf(activeLayerId(pattern) ?? "");
  const keys = new Set<number>();
  for (let i = 0; i < pattern.cells.length; i++) {
    const source = stack.sourceIndexAt(i);
    if (source >= 0 && source !== position) keys.add(layerValueAt(stack.layers[source], i, stack.cols, stack.rows));
  }
  return keys;
}
