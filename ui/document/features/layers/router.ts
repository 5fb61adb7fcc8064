import { CellsEdit, CellWriter } from "../../edits/cells-edit";
import { composeEdits, CompositeEdit } from "../../edits/composite";
import type { CommandContext, DocumentCommand, DocumentEdit, DocumentState } from "../../edits/types";
import { CoreError } from "../../pattern/errors";
import { backgroundLayer, changeLayers, defaultStack } from "./change-layers";
import { LayerEdit, recomposite, withLayerCells } from "./edits";
import { activeLayerId, readLayers } from "./record";
import { layerNotPaintable, notPaintableReason } from "./refusals";
import type { LayerStack } from "./stack";
import type { Layer, TextContent } from "./types";

/** How a command meets the layers. */
export type LayerScope = "active" | "visible" | "all" | "replace" | "structural" | "none";

const SCOPE_BY_TYPE: Readonly<Record<string, LayerScope>> = {
  setCells: "active",
  clearSelection: "active",
  pasteBlock: "active",
  moveSelection: "active",
  stampCells: "active",
  stampText: "active",
  placeLettering: "active",
  enhance: "active",
  autoOutline: "active",
  replaceLettering: "none",
  removeLettering: "none",
  fillPlaceholders: "none",
  setLetteringPlaceholder: "none",
  selectNone: "none",
  revert: "none",
  loadOther: "none",
  floodFill: "visible",
  replaceColor: "all",
  clearColor: "all",
  removePaletteEntry: "all",
  resizeCanvas: "structural",
  cropToContent: "structural",
  insertRows: "structural",
  deleteRows: "structural",
  insertCols: "structural",
  deleteCols: "structural",
  photo: "replace",
  chartImport: "replace",
};

/**
 * The scope of a command: flips and turns paint into the active layer when
 * they carry a selection and restructure otherwise; layer and no-stitch
 * commands run unchanged; anything not listed works on what the user sees.
 */
export function layerScopeByCommand(command: { readonly type: string; readonly selection?: unknown }): LayerScope {
  const { type } = command;
  if (type === "flipH" || type === "flipV" || type === "rotate90") return command.selection ? "active" : "structural";
  if (type.startsWith("layer.") || type.startsWith("noStitch.")) return "none";
  return SCOPE_BY_TYPE[type] ?? "visible";
}

function paintableActive(state: DocumentState, stack: LayerStack): Layer {
  const layer = stack.get(activeLayerId(state.pattern));
  const reason = notPaintableReason(layer);
  if (reason) throw layerNotPaintable(layer, reason);
  return layer!;
}

/** Wraps an edit made inside a layer and recomposites what it touched. */
function layerEdit(state: DocumentState, layerId: string, inner: DocumentEdit | undefined): LayerEdit | undefined {
  if (!inner) return undefined;
  const edit = new LayerEdit(layerId, inner);
  if (edit.dirty) recomposite(state, edit.dirty);
  return edit;
}

function routeActive(
  state: DocumentState,
  command: DocumentCommand,
  context: CommandContext,
  stack: LayerStack,
): DocumentEdit | undefined {
  const layer = paintableActive(state, stack);
  return layerEdit(
    state,
    layer.id,
    withLayerCells(state, stack, layer.id, () => command.apply(state, context)),
  );
}

function flatten(edit: DocumentEdit, out: DocumentEdit[] = []): DocumentEdit[] {
  if (edit instanceof CompositeEdit) for (const part of edit.edits) flatten(part, out);
  else out.push(edit);
  return out;
}

/**
 * The command works on the composite; its cell changes are then moved into
 * the active layer, except where a layer above shows a key.
 */
function routeVisible(
  state: DocumentState,
  command: DocumentCommand,
  context: CommandContext,
  stack: LayerStack,
): DocumentEdit | undefined {
  const result = command.apply(state, context);
  if (!result) return undefined;
  const parts = flatten(result);
  const cellEdits = parts.filter((e): e is CellsEdit => e instanceof CellsEdit);
  const others = parts.filter((e) => !(e instanceof CellsEdit));
  if (cellEdits.length === 0) return result;
  for (let k = cellEdits.length - 1; k >= 0; k--) cellEdits[k].revert(state);
  const layer = stack.get(activeLayerId(state.pattern));
  const reason = notPaintableReason(layer);
  if (reason) {
    for (let k = others.length - 1; k >= 0; k--) others[k].revert(state);
    throw layerNotPaintable(layer, reason);
  }
  const wanted = new Map<number, number>();
  for (const edit of cellEdits) edit.indices.forEach((index, k) => wanted.set(index, edit.afterAt(k)));
  const position = stack.indexOf(layer!.id);
  const target = (layer as Extract<Layer, { kind: "stitch" }>).cells;
  const writer = new CellWriter(target, stack.cols, wanted.size);
  for (const index of [...wanted.keys()].sort((a, b) => a - b)) {
    if (stack.sourceIndexAt(index) > position) continue;
    writer.set(index, wanted.get(index)!);
  }
  return composeEdits(...others, layerEdit(state, layer!.id, writer.finish()));
}

/** A stitch layer holds the key, or a text layer draws it or names it among its colours. */
function layerUsesKey(layer: Layer, key: number): boolean {
  if (layer.kind === "stitch") return layer.cells.includes(key);
  if (layer.kind !== "text") return false;
  const { settings, render } = layer.text;
  return (
    [settings.key, settings.accentKey, settings.outlineKey, settings.boxKey].includes(key) ||
    render.stamp.cells.includes(key)
  );
}

/** Layers that use a key; removing its colour must deal with each of them first. */
export function layersUsingKey(stack: LayerStack, key: number): Layer[] {
  return stack.layers.filter((l) => layerUsesKey(l, key));
}

function recolorText(text: TextContent, from: number, to: number): TextContent {
  const settings: Record<string, unknown> = { ...text.settings };
  if (settings.key === from) settings.key = to;
  for (const name of ["accentKey", "outlineKey", "boxKey"]) {
    if (settings[name] !== from) continue;
    if (to === 0) delete settings[name];
    else settings[name] = to;
  }
  const cells = text.render.stamp.cells.map((k) => (k === from ? to : k));
  return { ...text, settings, render: { ...text.render, stamp: { ...text.render.stamp, cells } } };
}

/** A command with a colour to replace: `from` and `to`, or the `key` a removal takes away. */
interface RecolorFields {
  readonly from?: number;
  readonly to?: number;
  readonly key?: number;
  readonly clearCells?: boolean;
}

/**
 * Recolouring and palette removal reach every layer: text layers are
 * rewritten in one layers change, then each stitch layer is recoloured
 * (or cleared of the removed key) inside its own cells. A removal that may
 * not clear cells is refused while any layer uses the key.
 */
function routeAll(
  state: DocumentState,
  command: DocumentCommand & RecolorFields,
  context: CommandContext,
  stack: LayerStack,
): DocumentEdit | undefined {
  const removal = command.type === "removePaletteEntry";
  const from = (removal ? command.key : command.from) ?? 0;
  const to = removal ? 0 : (command.to ?? 0);
  const users = layersUsingKey(stack, from);
  if (removal && !command.clearCells && users.length > 0) {
    throw new CoreError("PALETTE_ENTRY_IN_USE", `Palette key ${from} is used on ${users.length} layer(s).`, {
      key: from,
      count: users.length,
    });
  }
  const done: DocumentEdit[] = [];
  try {
    const texts = new Set(users.filter((l) => l.kind === "text").map((l) => l.id));
    if (texts.size > 0 && from !== to) {
      const edit = changeLayers(state, defaultStack, (copy) => {
        for (const layer of copy.layers)
          if (layer.kind === "text" && texts.has(layer.id)) layer.text = recolorText(layer.text, from, to);
      });
      if (edit) done.push(edit);
    }
    const current = readLayers(state.pattern)!;
    for (const layer of current.layers) {
      if (layer.kind !== "stitch") continue;
      let inner: DocumentEdit | undefined;
      if (removal) {
        const writer = new CellWriter(layer.cells, current.cols);
        layer.cells.forEach((k, i) => {
          if (k === from) writer.set(i, 0);
        });
        inner = writer.finish();
      } else {
        inner = withLayerCells(state, current, layer.id, () => command.apply(state, context));
      }
      if (inner) done.push(new LayerEdit(layer.id, inner));
    }
    recomposite(state);
    if (removal) {
      const edit = command.apply(state, context);
      if (edit) done.push(edit);
    }
  } catch (error) {
    for (let k = done.length - 1; k >= 0; k--) done[k].revert(state);
    throw error;
  }
  return composeEdits(...done);
}

/** Whole-chart replacements first flatten the layers into the chart's own cells. */
function routeReplace(
  state: DocumentState,
  command: DocumentCommand,
  context: CommandContext,
): DocumentEdit | undefined {
  const flattening = changeLayers(state, defaultStack, (copy) => {
    copy.layers.splice(0, copy.layers.length, backgroundLayer(state.pattern.cells));
  });
  let result: DocumentEdit | undefined;
  try {
    result = command.apply(state, context);
  } catch (error) {
    flattening?.revert(state);
    throw error;
  }
  if (!result) {
    flattening?.revert(state);
    return undefined;
  }
  return composeEdits(flattening, result);
}

/**
 * Runs a command on a chart with layers by its scope; charts without a
 * stack, and the scopes `none` and `structural`, run it unchanged.
 */
export function routeByLayerScope(
  state: DocumentState,
  command: DocumentCommand,
  context: CommandContext,
): DocumentEdit | undefined {
  const stack = readLayers(state.pattern);
  const scope = layerScopeByCommand(command as DocumentCommand & { selection?: unknown });
  if (!stack || scope === "none" || scope === "structural") return command.apply(state, context);
  switch (scope) {
    case "active":
      return routeActive(state, command, context, stack);
    case "visible":
      return routeVisible(state, command, context, stack);
    case "all":
      return routeAll(state, command as DocumentCommand & RecolorFields, context, stack);
    case "replace":
      return routeReplace(state, command, context);
  }
}

/**
 * The innermost step of a document's `execute`. It runs the command's apply
 * step itself, once per layer where a command recolours every layer, so it
 * never calls `next`.
 */
export function layerScopeStep(
  state: DocumentState,
  command: DocumentCommand,
  context: CommandContext,
  _next: () => DocumentEdit | undefined,
): DocumentEdit | undefined {
  return routeByLayerScope(state, command, context);
}
