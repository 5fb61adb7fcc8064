import type { Extensions, Pattern } from "../../pattern/types";
import { LAYERS_KEY } from "../keys";
import { LiveViews } from "../live-view";
import { flattenedCells } from "../no-stitch/record";
import { decodeStack, storedFields } from "./codec";
import { rasterizeText, layerValueAt, LayerStack } from "./stack";
import type { StitchLayer, TextLayer } from "./types";

export const CHANGES_LAYER_NAME = "Changes from an older version";

const views = new LiveViews<LayerStack>();

/** A live view of a stack: its fields compute the stored form when read. */
export function layersView(stack: LayerStack): object {
  return views.create(stack, storedFields(stack));
}

/** The stack behind a value of the layers record, when it is a live view. */
export function stackOfView(value: unknown): LayerStack | undefined {
  return views.decoded(value);
}

/** Installs a stack as the chart's live layers record. */
export function writeLayers(pattern: Pattern, stack: LayerStack): void {
  if (views.decoded(pattern.extensions[LAYERS_KEY]) !== stack) pattern.extensions[LAYERS_KEY] = layersView(stack);
}

/**
 * Brings a stack that no longer matches the plain cells (the chart was
 * edited by a version that ignores layers) back in line with them. Where
 * a cell was cleared, it is cleared in every stitch layer, after turning
 * into stitches each text layer that draws on such a cell; cells painted
 * with another key go into a new top layer.
 */
function repairStack(stack: LayerStack, plain: Uint16Array, composite: Uint16Array): void {
  const { cols, rows } = stack;
  const cleared: number[] = [];
  const recorded = new Uint16Array(plain.length);
  let anyRecorded = false;
  for (let i = 0; i < plain.length; i++) {
    if (plain[i] === composite[i]) continue;
    if (plain[i] === 0) cleared.push(i);
    else {
      recorded[i] = plain[i];
      anyRecorded = true;
    }
  }
  if (cleared.length > 0) {
    for (const layer of stack.layers) {
      if (layer.kind === "text" && cleared.some((i) => layerValueAt(layer, i, cols, rows) !== 0))
        rasterizeText(layer as TextLayer, cols, rows);
    }
    for (const layer of stack.layers) {
      if (layer.kind === "stitch") for (const i of cleared) layer.cells[i] = 0;
    }
  }
  if (anyRecorded) {
    const changes: StitchLayer = {
      id: stack.newId(),
      kind: "stitch",
      name: CHANGES_LAYER_NAME,
      visible: true,
      locked: false,
      cells: recorded,
    };
    stack.layers.push(changes);
  }
}

/**
 * The chart's layer stack, or undefined when it has none. The first read
 * decodes the stored record and installs its live view; a record that
 * cannot be read is removed at once (the chart then shows its plain
 * cells), and a stack whose composite differs from the plain cells is
 * repaired so that the two agree again.
 */
export function readLayers(pattern: Pattern): LayerStack | undefined {
  const value = pattern.extensions[LAYERS_KEY];
  if (value === undefined) return undefined;
  const live = views.decoded(value);
  if (live) return live;
  const stack = decodeStack(value, pattern.grid.cols, pattern.grid.rows);
  if (!stack) {
    delete pattern.extensions[LAYERS_KEY];
    return undefined;
  }
  const plain = flattenedCells(pattern);
  const composite = stack.composite();
  if (!composite.every((key, i) => key === plain[i])) repairStack(stack, plain, composite);
  writeLayers(pattern, stack);
  return stack;
}

/** The active layer of each open chart, by its `extensions` object; never saved. */
const remembered = new WeakMap<Extensions, string>();

/**
 * The remembered active layer while it exists, else the topmost stitch
 * layer, else the top layer; undefined for a chart without layers.
 */
export function activeLayerId(pattern: Pattern): string | undefined {
  const stack = readLayers(pattern);
  if (!stack) return undefined;
  const id = remembered.get(pattern.extensions);
  if (id !== undefined && stack.get(id)) return id;
  for (let k = stack.layers.length - 1; k >= 0; k--) if (stack.layers[k].kind === "stitch") return stack.layers[k].id;
  return stack.layers[stack.layers.length - 1]?.id;
}

/** Remembers the active layer; false when the id names no layer. */
export function setActiveLayerId(pattern: Pattern, id: string): boolean {
  const stack = readLayers(pattern);
  if (!stack?.get(id)) return false;
  remembered.set(pattern.extensions, id);
  return true;
}
