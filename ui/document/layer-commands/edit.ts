import { checkInteger } from "../pattern/argument-checks";
import type { DocumentCommand } from "../edits/types";
import { clamp } from "../features/layers/content-readers";
import { layerOperationRefused } from "../features/layers/refusals";
import { rasterizeText, type LayerStack } from "../features/layers/stack";
import type { Layer, ReferenceContent, TextContent, TextLayer } from "../features/layers/types";
import { checkLimit, insertAbove, layerCommand, layerOf, type LayerCommandNames } from "./frame";
import { cleanLayerName, firstLineOf } from "./names";
import { copyTextRecord } from "./text-record";

/** Renames a layer; a text layer stops following its words. Empty or unchanged names change nothing. */
export function renameLayer(id: string, name: string, label = "Renamed layer"): DocumentCommand {
  return layerCommand("layer.rename", label, (stack) => {
    const layer = layerOf(stack, id);
    const clean = cleanLayerName(name);
    if (!clean || clean === layer.name) return false;
    layer.name = clean;
    if (layer.kind === "text") layer.text = { ...layer.text, nameFollowsWords: false };
  });
}

/** Shows or hides the listed layers; ids of no layer are passed by. */
export function setLayersVisible(
  visible: Readonly<Record<string, boolean>>,
  label = "Changed which layers show",
): DocumentCommand {
  const copy = { ...visible };
  return layerCommand("layer.visible", label, (stack) => {
    let changed = false;
    for (const [id, show] of Object.entries(copy)) {
      const layer = stack.get(id);
      if (!layer || layer.visible === show) continue;
      layer.visible = show;
      changed = true;
    }
    return changed ? undefined : false;
  });
}

export function setLayerVisible(
  id: string,
  visible: boolean,
  label = visible ? "Showed layer" : "Hid layer",
): DocumentCommand {
  return setLayersVisible({ [id]: visible }, label);
}

export function lockLayer(
  id: string,
  locked: boolean,
  label = locked ? "Locked layer" : "Unlocked layer",
): DocumentCommand {
  return layerCommand("layer.lock", label, (stack) => {
    const layer = layerOf(stack, id);
    if (layer.locked === locked) return false;
    layer.locked = locked;
  });
}

/** Moves a layer to a place in the stack (bottom 0), clamped to the stack. */
export function reorderLayer(id: string, index: number, label = "Moved layer"): DocumentCommand {
  return layerCommand("layer.reorder", label, (stack) => {
    const layer = layerOf(stack, id);
    const from = stack.indexOf(id);
    const to = clamp(Math.trunc(index) || 0, 0, stack.layers.length - 1);
    if (to === from) return false;
    stack.layers.splice(from, 1);
    stack.layers.splice(to, 0, layer);
  });
}

/** Deletes a layer; the chart keeps at least one stitch layer. The layer below becomes active. */
export function deleteLayer(id: string, label = "Deleted layer"): DocumentCommand {
  return layerCommand(
    "layer.delete",
    label,
    (stack) => {
      const layer = layerOf(stack, id);
      if (layer.kind === "stitch" && stack.layers.filter((l) => l.kind === "stitch").length === 1) {
        throw layerOperationRefused("lastLayer", { layerId: id });
      }
      const at = stack.indexOf(id);
      stack.layers.splice(at, 1);
      return { activate: (stack.layers[at - 1] ?? stack.layers[at])?.id };
    },
    undefined,
    () => ({ kind: "drop", layerId: id }),
  );
}

function copyOf(stack: LayerStack, layer: Layer, name: string): Layer {
  const id = stack.newId();
  switch (layer.kind) {
    case "stitch":
      return { ...layer, id, name, cells: layer.cells.slice() };
    case "text":
      return { ...layer, id, name, text: { ...structuredClone(layer.text), nameFollowsWords: false } };
    case "reference":
      return { ...layer, id, name, reference: structuredClone(layer.reference) };
    default:
      return { ...layer, id, name };
  }
}

/** A copy right above the layer, made active; the part-stitch and backstitch layers have no copies. */
export function duplicateLayer(id: string, names: LayerCommandNames = {}): DocumentCommand {
  const options = { ...names };
  return layerCommand(
    "layer.duplicate",
    options.label ?? "Duplicated layer",
    (stack) => {
      checkLimit(stack, options.maxLayers);
      const layer = layerOf(stack, id);
      if (layer.kind === "fractional" || layer.kind === "backstitch")
        throw layerOperationRefused("ownLayer", { layerId: id });
      const copy = copyOf(stack, layer, cleanLayerName(options.name) || layer.name);
      insertAbove(stack, copy, id);
      return { activate: copy.id };
    },
    options.backgroundName,
    (_before, activated) =>
      activated === undefined ? undefined : { kind: "duplicate", sourceId: id, copyId: activated },
  );
}

function textLayerOf(stack: LayerStack, id: string): TextLayer {
  const layer = stack.get(id);
  if (layer?.kind !== "text") throw layerOperationRefused("notText", { layerId: id });
  return layer;
}

/**
 * Gives a text layer new lettering. It keeps following (or not) its words;
 * a placeholder missing from the new record stays, one given as nothing is
 * removed.
 */
export function updateTextLayer(id: string, text: TextContent, label = "Changed text"): DocumentCommand {
  const givesPlaceholder = Object.prototype.hasOwnProperty.call(text, "placeholder");
  const copy = copyTextRecord(text);
  return layerCommand("layer.updateText", label, (stack) => {
    const layer = textLayerOf(stack, id);
    const next: { -readonly [K in keyof TextContent]: TextContent[K] } = {
      ...structuredClone(copy),
      nameFollowsWords: layer.text.nameFollowsWords,
    };
    if (!givesPlaceholder && layer.text.placeholder) next.placeholder = layer.text.placeholder;
    layer.text = next;
    if (next.nameFollowsWords) layer.name = firstLineOf(next.settings.text);
  });
}

function shiftCells(cells: Uint16Array, cols: number, rows: number, dx: number, dy: number): Uint16Array {
  const out = new Uint16Array(cells.length);
  for (let r = 0; r < rows; r++) {
    const to = r + dy;
    if (to < 0 || to >= rows) continue;
    for (let c = 0; c < cols; c++) {
      const col = c + dx;
      if (col >= 0 && col < cols) out[to * cols + col] = cells[r * cols + c];
    }
  }
  return out;
}

/** Moves a layer's content: stitches shift (those leaving the grid are lost), text and photos move their anchor. */
export function moveLayer(id: string, dx: number, dy: number, label = "Moved layer"): DocumentCommand {
  return layerCommand(
    "layer.move",
    label,
    (stack) => {
      checkInteger("dx", dx);
      checkInteger("dy", dy);
      if (dx === 0 && dy === 0) return false;
      const layer = layerOf(stack, id);
      if (layer.kind === "stitch") layer.cells = shiftCells(layer.cells, stack.cols, stack.rows, dx, dy);
      else if (layer.kind === "text")
        layer.text = { ...layer.text, col: layer.text.col + dx, row: layer.text.row + dy };
      else if (layer.kind === "reference") {
        const { placement } = layer.reference;
        layer.reference = { ...layer.reference, placement: { ...placement, x: placement.x + dx, y: placement.y + dy } };
      } else return false;
    },
    undefined,
    () => ({ kind: "move", layerId: id, dx, dy }),
  );
}

/** A text layer becomes a stitch layer of the cells it draws. */
export function textToStitches(id: string, label = "Made text into stitches"): DocumentCommand {
  return layerCommand(
    "layer.toStitches",
    label,
    (stack) => {
      rasterizeText(textLayerOf(stack, id), stack.cols, stack.rows);
    },
    undefined,
    () => ({ kind: "merge", targetId: id, mergedIds: [id] }),
  );
}

/** Changes a tracing photo's picture, placement, opacity or turn. */
export function updatePhoto(
  id: string,
  changes: Partial<ReferenceContent>,
  label = "Changed tracing photo",
): DocumentCommand {
  const copy = structuredClone(changes);
  return layerCommand("layer.updatePhoto", label, (stack) => {
    const layer = stack.get(id);
    if (layer?.kind !== "reference") throw layerOperationRefused("notPhoto", { layerId: id });
    const next = { ...layer.reference, ...structuredClone(copy) };
    layer.reference = {
      ...next,
      opacity: clamp(Number.isFinite(next.opacity) ? next.opacity : layer.reference.opacity, 0, 1),
    };
  });
}
