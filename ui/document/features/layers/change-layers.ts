import type { SwapEdit } from "../../edits/swap-edit";
import type { DocumentState } from "../../edits/types";
import { LAYERS_KEY } from "../keys";
import { layersRecordEdit, type LayersRecordSide } from "./edits";
import { objectLayersOf, BACKGROUND_NAME, FIRST_LAYER_ID } from "./queries";
import { layersView, readLayers } from "./record";
import { LayerStack } from "./stack";
import type { StitchLayer } from "./types";

/** The background layer a chart without layers is taken to have: its own cells. */
export function backgroundLayer(cells: Uint16Array, name = BACKGROUND_NAME): StitchLayer {
  return { id: FIRST_LAYER_ID, kind: "stitch", name, visible: true, locked: false, cells: cells.slice() };
}

/**
 * The stack a chart without layers gets from its first layer command: the
 * chart's cells as layer "L1", then the pseudo-layers of its part-stitch and
 * backstitch records.
 */
export function defaultStack(state: DocumentState, backgroundName = BACKGROUND_NAME): LayerStack {
  const { pattern } = state;
  const layers = [backgroundLayer(pattern.cells, backgroundName), ...objectLayersOf(pattern)];
  return new LayerStack(pattern.grid.cols, pattern.grid.rows, layers, { lastNumber: 1 });
}

/** Only the default background is left: the chart needs no layers record. */
function isBareBackground(stack: LayerStack, backgroundName: string): StitchLayer | undefined {
  if (stack.layers.length !== 1) return undefined;
  const [layer] = stack.layers;
  const bare =
    layer.kind === "stitch" &&
    layer.visible &&
    !layer.locked &&
    layer.id === FIRST_LAYER_ID &&
    layer.name === backgroundName;
  return bare ? (layer as StitchLayer) : undefined;
}

/**
 * Changes the layers through a copy: the current stack cloned (or `make`'s
 * stack for a chart without one) is handed to `mutate`, which returns false
 * when it changed nothing. A copy reduced to the default background removes
 * the record and leaves that layer's cells in the chart; any other copy is
 * installed. The edit comes back applied.
 */
export function changeLayers(
  state: DocumentState,
  make: (state: DocumentState) => LayerStack,
  mutate: (stack: LayerStack) => boolean | void,
  backgroundName = BACKGROUND_NAME,
): SwapEdit<LayersRecordSide> | undefined {
  const { pattern } = state;
  const current = readLayers(pattern);
  const copy = current ? current.shallowClone() : make(state);
  if (mutate(copy) === false) return undefined;
  const bare = isBareBackground(copy, backgroundName);
  // Without layers before or after, only the cells can have changed.
  if (!current && bare && bare.cells.every((key, i) => key === pattern.cells[i])) return undefined;
  const before = current ? pattern.extensions[LAYERS_KEY] : undefined;
  const beforeCells = current ? undefined : pattern.cells.slice();
  const after = bare ? { value: undefined, cells: bare.cells.slice() } : { value: layersView(copy), cells: undefined };
  const edit = layersRecordEdit({ value: before, cells: beforeCells }, after, pattern.grid);
  edit.reapply(state);
  return edit;
}
