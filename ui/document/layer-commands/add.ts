import { CoreError } from "../pattern/errors";
import type { DocumentCommand } from "../edits/types";
import { layerOperationRefused } from "../features/layers/refusals";
import type { LayerStack } from "../features/layers/stack";
import type {
  GradientFill,
  Layer,
  OutlineSettings,
  ReferenceContent,
  StitchLayer,
  TextContent,
} from "../features/layers/types";
import { checkLimit, insertAbove, layerCommand, layerOf, type LayerCommandNames } from "./frame";
import { cleanLayerName, firstLineOf, nextNumberedName } from "./names";
import { copyTextRecord } from "./text-record";

function newStitchLayer(stack: LayerStack, name: string, cells: Uint16Array): StitchLayer {
  return { id: stack.newId(), kind: "stitch", name, visible: true, locked: false, cells };
}

/** The next "Layer {n}" name, counting the stack's number on. */
function numberedName(stack: LayerStack, names: LayerCommandNames): string {
  stack.lastNumber++;
  return cleanLayerName(names.name) || `Layer ${stack.lastNumber}`;
}

function checkCells(stack: LayerStack, cells: Uint16Array, id?: string): void {
  if (cells.length !== stack.cols * stack.rows) throw layerOperationRefused("unknownLayer", { layerId: id });
}

/** A new empty stitch layer, made active. A pasted layer does not count on the "Layer {n}" numbers. */
export function addLayer(names: LayerCommandNames = {}): DocumentCommand {
  const options = { ...names };
  return layerCommand(
    "layer.add",
    options.label ?? "Added layer",
    (stack) => {
      checkLimit(stack, options.maxLayers);
      const name = options.pasted
        ? cleanLayerName(options.name) || `Layer ${stack.lastNumber}`
        : numberedName(stack, options);
      const layer = newStitchLayer(stack, name, new Uint16Array(stack.cols * stack.rows));
      if (options.pasted) layer.pasted = true;
      insertAbove(stack, layer, options.aboveId);
      return { activate: layer.id };
    },
    options.backgroundName,
  );
}

/** A new text layer holding a copy of rendered lettering, made active. */
export function addTextLayer(names: LayerCommandNames & { readonly text: TextContent }): DocumentCommand {
  const { text, ...options } = names;
  const copy = copyTextRecord(text);
  return layerCommand(
    "layer.addText",
    options.label ?? "Added text",
    (stack) => {
      checkLimit(stack, options.maxLayers);
      const name = cleanLayerName(options.name) || firstLineOf(copy.settings.text);
      const layer: Layer = {
        id: stack.newId(),
        kind: "text",
        name,
        visible: true,
        locked: false,
        text: structuredClone(copy),
      };
      insertAbove(stack, layer, options.aboveId);
      return { activate: layer.id };
    },
    options.backgroundName,
  );
}

/** A tracing photo on top, locked so that painting passes it by. */
export function addPhotoLayer(names: LayerCommandNames & { readonly reference: ReferenceContent }): DocumentCommand {
  const { reference, ...options } = names;
  if (typeof reference?.image?.dataUrl !== "string" || !reference.placement) {
    throw new CoreError("INVALID_ARGUMENT", "A tracing photo needs an image and a placement.");
  }
  const copy = structuredClone(reference);
  return layerCommand(
    "layer.addPhoto",
    options.label ?? "Added tracing photo",
    (stack) => {
      checkLimit(stack, options.maxLayers);
      const name = cleanLayerName(options.name);
      stack.layers.push({
        id: stack.newId(),
        kind: "reference",
        name,
        visible: true,
        locked: true,
        reference: structuredClone(copy),
      });
    },
    options.backgroundName,
  );
}

/** A new stitch layer of given cells (with what a tool needs to redraw it), made active. */
function addDrawnLayer(
  type: string,
  label: string,
  options: LayerCommandNames,
  cells: Uint16Array,
  nameOf: (stack: LayerStack) => string,
  set: (layer: StitchLayer) => void,
): DocumentCommand {
  const copy = cells.slice();
  return layerCommand(
    type,
    label,
    (stack) => {
      checkCells(stack, copy);
      checkLimit(stack, options.maxLayers);
      const layer = newStitchLayer(stack, nameOf(stack), copy.slice());
      set(layer);
      insertAbove(stack, layer, options.aboveId);
      return { activate: layer.id };
    },
    options.backgroundName,
  );
}

/** A new stitch layer holding an outline the outline tool can redraw, made active. */
export function addOutlineLayer(
  names: LayerCommandNames & { readonly cells: Uint16Array; readonly spec: OutlineSettings },
): DocumentCommand {
  const { cells, spec, ...options } = names;
  const outline = structuredClone(spec);
  return addDrawnLayer(
    "layer.addOutline",
    options.label ?? "Added outline",
    options,
    cells,
    (stack) => numberedName(stack, options),
    (layer) => {
      layer.outline = structuredClone(outline);
    },
  );
}

/** A new stitch layer holding a gradient fill, named "Gradient {n}" unless named, made active. */
export function addGradientLayer(
  names: LayerCommandNames & { readonly cells: Uint16Array; readonly spec: GradientFill },
): DocumentCommand {
  const { cells, spec, ...options } = names;
  const gradient = structuredClone(spec);
  const nameOf = (stack: LayerStack) =>
    cleanLayerName(options.name) ||
    nextNumberedName(
      stack.layers.map((l) => l.name),
      "Gradient {n}",
    );
  return addDrawnLayer("layer.addGradient", options.label ?? "Added gradient", options, cells, nameOf, (layer) => {
    layer.gradient = structuredClone(gradient);
  });
}

function updateDrawnLayer(
  type: string,
  label: string,
  id: string,
  cells: Uint16Array,
  set: (layer: StitchLayer) => void,
): DocumentCommand {
  const copy = cells.slice();
  return layerCommand(
    type,
    label,
    (stack) => {
      const layer = layerOf(stack, id);
      if (layer.kind !== "stitch") throw layerOperationRefused("notStitch", { layerId: id });
      checkCells(stack, copy, id);
      layer.cells = copy.slice();
      delete layer.pasted;
      set(layer);
    },
    undefined,
    () => ({ kind: "drop", layerId: id }),
  );
}

/** Redraws an outline layer: new cells and settings; it no longer counts as pasted. */
export function updateOutline(
  id: string,
  cells: Uint16Array,
  spec: OutlineSettings,
  label = "Changed outline",
): DocumentCommand {
  const outline = structuredClone(spec);
  return updateDrawnLayer("layer.updateOutline", label, id, cells, (layer) => {
    layer.outline = structuredClone(outline);
  });
}

/** Redraws a gradient layer: new cells and fill; it no longer counts as pasted. */
export function updateGradient(
  id: string,
  cells: Uint16Array,
  spec: GradientFill,
  label = "Changed gradient",
): DocumentCommand {
  const gradient = structuredClone(spec);
  return updateDrawnLayer("layer.updateGradient", label, id, cells, (layer) => {
    layer.gradient = structuredClone(gradient);
  });
}
