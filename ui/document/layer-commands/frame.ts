import { composeEdits } from "../edits/composite";
import type { DocumentCommand } from "../edits/types";
import { followLayers, type LayerLettering } from "../lettering/follow-layers";
import { changeLayers, defaultStack } from "../features/layers/change-layers";
import { BACKGROUND_NAME } from "../features/layers/queries";
import { readLayers, setActiveLayerId } from "../features/layers/record";
import { layerOperationRefused } from "../features/layers/refusals";
import type { LayerStack } from "../features/layers/stack";
import type { Layer } from "../features/layers/types";

export const DEFAULT_MAX_LAYERS = 50;

/** Options of the commands that add or copy layers. */
export interface LayerCommandNames {
  readonly label?: string;
  /** Cleaned before use; a default name when empty. */
  readonly name?: string;
  /** The new layer goes right above this one; on top when absent or unknown. */
  readonly aboveId?: string;
  readonly pasted?: boolean;
  /** Most layers a stack may hold (the editor passes its remote setting). */
  readonly maxLayers?: number;
  /** The name of the default background layer. */
  readonly backgroundName?: string;
}

/** What a change did: false for nothing, else optionally the layer to make active. */
export type LayerChange = false | { readonly activate?: string } | void;

/**
 * What lettering must follow after a change, given the stack as it was and
 * the layer the change made active; nothing when it follows nothing.
 */
export type LetteringTracking = (before: LayerStack, activated: string | undefined) => LayerLettering | undefined;

/**
 * The frame of every layer command: the change runs on a copy of the stack
 * (the default stack for a chart without layers) and is installed by
 * `changeLayers`; refusals are thrown from the change, before anything is
 * installed. Making a layer active is not an undo step. A command that
 * moves, copies, merges or removes layers keeps the lettering note and
 * records in step in the same edit.
 */
export function layerCommand(
  type: string,
  label: string,
  change: (stack: LayerStack) => LayerChange,
  backgroundName = BACKGROUND_NAME,
  lettering?: LetteringTracking,
): DocumentCommand {
  return {
    type,
    label,
    apply(state) {
      const before = lettering ? (readLayers(state.pattern) ?? defaultStack(state, backgroundName)) : undefined;
      let activate: string | undefined;
      const edit = changeLayers(
        state,
        (s) => defaultStack(s, backgroundName),
        (stack) => {
          const result = change(stack);
          if (result === false) return false;
          activate = result?.activate;
        },
        backgroundName,
      );
      if (edit && activate !== undefined) setActiveLayerId(state.pattern, activate);
      const follow = edit && before ? lettering?.(before, activate) : undefined;
      return follow ? composeEdits(edit, followLayers(state, follow, before!)) : edit;
    },
  };
}

export function checkLimit(stack: LayerStack, maxLayers = DEFAULT_MAX_LAYERS): void {
  if (stack.layers.length >= maxLayers) throw layerOperationRefused("limit", { max: maxLayers });
}

export function layerOf(stack: LayerStack, id: string): Layer {
  const layer = stack.get(id);
  if (!layer) throw layerOperationRefused("unknownLayer", { layerId: id });
  return layer;
}

/** Puts a layer right above another, or on top. */
export function insertAbove(stack: LayerStack, layer: Layer, aboveId: string | undefined): void {
  const at = aboveId === undefined ? -1 : stack.indexOf(aboveId);
  if (at < 0) stack.layers.push(layer);
  else stack.layers.splice(at + 1, 0, layer);
}
