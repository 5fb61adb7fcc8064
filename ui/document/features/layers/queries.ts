import type { Pattern } from "../../pattern/types";
import { readBackstitch } from "../objects/backstitch";
import { readFractional } from "../objects/fractional";
import { readLayers } from "./record";
import { layerValueAt } from "./stack";
import {
  OBJECT_LAYERS,
  type Layer,
  type LayerKind,
  type LayerSummary,
  type ReferenceContent,
  type TextContent,
} from "./types";

export const BACKGROUND_NAME = "Background";
export const FIRST_LAYER_ID = "L1";

function hasContent(layer: Layer): boolean {
  if (layer.kind === "stitch") return layer.cells.some((k) => k !== 0);
  if (layer.kind === "text") return layer.text.render.stamp.cells.some((k) => k !== 0);
  return true;
}

export function summarizeLayer(layer: Layer): LayerSummary {
  const out: { -readonly [K in keyof LayerSummary]: LayerSummary[K] } = {
    id: layer.id,
    kind: layer.kind,
    name: layer.name,
    visible: layer.visible,
    locked: layer.locked,
    hasContent: hasContent(layer),
  };
  if (layer.kind === "stitch") {
    if (layer.pasted) out.pasted = true;
    if (layer.outline) out.outline = structuredClone(layer.outline);
    if (layer.gradient) out.gradient = structuredClone(layer.gradient);
  } else if (layer.kind === "text") {
    const { settings, font } = layer.text;
    out.text = {
      words: typeof settings.text === "string" ? settings.text : "",
      font: structuredClone(font),
      sizeRows: settings.sizeRows ?? 1,
    };
  } else if (layer.kind === "reference") {
    out.opacity = layer.reference.opacity;
  }
  return out;
}

/** The pseudo-layers a chart without a stack shows, for its part-stitch and backstitch records. */
export function objectLayersOf(pattern: Pattern): Layer[] {
  const out: Layer[] = [];
  for (const kind of ["fractional", "backstitch"] as const) {
    const present = kind === "fractional" ? !readFractional(pattern).isEmpty() : !readBackstitch(pattern).isEmpty();
    if (present)
      out.push({ id: OBJECT_LAYERS[kind].id, kind, name: OBJECT_LAYERS[kind].name, visible: true, locked: false });
  }
  return out;
}

/**
 * The layers bottom first. A chart without a stack shows one stitch layer
 * "L1" "Background" followed by the pseudo-layers of its part-stitch and
 * backstitch records.
 */
export function listLayers(pattern: Pattern): LayerSummary[] {
  const stack = readLayers(pattern);
  if (stack) return stack.layers.map(summarizeLayer);
  const background: LayerSummary = {
    id: FIRST_LAYER_ID,
    kind: "stitch",
    name: BACKGROUND_NAME,
    visible: true,
    locked: false,
    hasContent: pattern.cells.some((k) => k !== 0),
  };
  return [background, ...objectLayersOf(pattern).map(summarizeLayer)];
}

/** Hidden layers other than tracing photos. */
export function hiddenLayers(pattern: Pattern): LayerSummary[] {
  return listLayers(pattern).filter((l) => !l.visible && l.kind !== "reference");
}

/** The layer that shows a cell, or undefined. */
export function layerAtCell(pattern: Pattern, index: number): LayerSummary | undefined {
  const stack = readLayers(pattern);
  if (!stack) return pattern.cells[index] ? listLayers(pattern)[0] : undefined;
  const at = stack.sourceIndexAt(index);
  return at < 0 ? undefined : summarizeLayer(stack.layers[at]);
}

/** A copy of one layer's own values over the whole grid; without a stack "L1" is the chart's cells. */
export function layerCells(pattern: Pattern, id: string): Uint16Array | undefined {
  const stack = readLayers(pattern);
  if (!stack) return id === FIRST_LAYER_ID ? pattern.cells.slice() : undefined;
  const layer = stack.get(id);
  if (!layer) return undefined;
  const out = new Uint16Array(stack.cols * stack.rows);
  for (let i = 0; i < out.length; i++) out[i] = layerValueAt(layer, i, stack.cols, stack.rows);
  return out;
}

/** A deep copy of a text layer's text record. */
export function textOf(pattern: Pattern, id: string): TextContent | undefined {
  const layer = readLayers(pattern)?.get(id);
  return layer?.kind === "text" ? structuredClone(layer.text) : undefined;
}

/** Tracing photos, top first, with their reference records. */
export function tracingPhotos(pattern: Pattern): (LayerSummary & { readonly reference: ReferenceContent })[] {
  const stack = readLayers(pattern);
  if (!stack) return [];
  const out: (LayerSummary & { readonly reference: ReferenceContent })[] = [];
  for (let k = stack.layers.length - 1; k >= 0; k--) {
    const layer = stack.layers[k];
    if (layer.kind === "reference") out.push({ ...summarizeLayer(layer), reference: structuredClone(layer.reference) });
  }
  return out;
}

/** False only when the stack has a layer of that kind that is hidden. */
export function isPseudoLayerVisible(pattern: Pattern, kind: Extract<LayerKind, "fractional" | "backstitch">): boolean {
  const stack = readLayers(pattern);
  return !stack || !stack.layers.some((l) => l.kind === kind && !l.visible);
}
