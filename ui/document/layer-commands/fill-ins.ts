import { compositeCommand } from "../edits/composite";
import type { DocumentCommand } from "../edits/types";
import { CoreError } from "../pattern/errors";
import type { Pattern } from "../pattern/types";
import { readLayers } from "../features/layers/record";
import type { Layer, TextContent, TextLayer } from "../features/layers/types";
import { updateTextLayer } from "./edit";

const isFillIn = (layer: Layer | undefined): layer is TextLayer =>
  layer?.kind === "text" && layer.visible && !!layer.text.placeholder;

/** The visible text layers with a fill-in slot. */
export function fillInLayers(
  pattern: Pattern,
): { readonly id: string; readonly name: string; readonly text: TextContent }[] {
  const layers = readLayers(pattern)?.layers ?? [];
  return layers.filter(isFillIn).map((l) => ({ id: l.id, name: l.name, text: structuredClone(l.text) }));
}

export interface FillIn {
  readonly id: string;
  readonly text: TextContent;
}

/** The composite with the given lettering in place of the fill-in layers' own. */
export function previewFillIns(pattern: Pattern, fills: readonly FillIn[]): Uint16Array {
  const stack = readLayers(pattern);
  if (!stack) return pattern.cells.slice();
  const copy = stack.shallowClone();
  for (const fill of fills) {
    const layer = copy.get(fill.id);
    if (isFillIn(layer)) layer.text = fill.text;
  }
  return copy.composite();
}

/**
 * Fills in the words of fill-in layers, each from finished lettering, as one
 * step. A layer that is no longer a fill-in refuses the whole step.
 */
export function fillPlaceholders(fills: readonly FillIn[], label = "Filled in your words"): DocumentCommand {
  const parts = fills.map((fill): DocumentCommand => {
    const text = { ...fill.text } as Record<string, unknown>;
    // A fill never takes a layer's slot away: nothing given keeps the layer's own.
    if (text.placeholder == null) delete text.placeholder;
    const update = updateTextLayer(fill.id, text as unknown as TextContent, label);
    return {
      type: "layer.fillPlaceholder",
      label,
      apply(state, context) {
        const layer = readLayers(state.pattern)?.get(fill.id);
        if (layer?.kind !== "text" || !layer.text.placeholder) {
          throw new CoreError("INVALID_ARGUMENT", `Layer "${fill.id}" is not a fill-in.`, { layerId: fill.id });
        }
        return update.apply(state, context);
      },
    };
  });
  return compositeCommand("layer.fillPlaceholders", label, parts);
}
