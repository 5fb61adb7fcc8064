import type { DocumentCommand } from "../edits/types";
import type { Pattern } from "../pattern/types";
import { readLayers } from "../features/layers/record";
import { layerOperationRefused, type LayerOperationReason } from "../features/layers/refusals";
import { composites, layerValueAt, type LayerStack } from "../features/layers/stack";
import type { Layer, StitchLayer } from "../features/layers/types";
import { layerCommand } from "./frame";

type MergeCheck =
  | { readonly ok: true; readonly upper: Layer; readonly below: Layer }
  | { readonly ok: false; readonly reason: LayerOperationReason; readonly name?: string };

const drawsStitches = (layer: Layer) => layer.kind === "stitch" || layer.kind === "text";

/** Whether a layer can merge into the nearest layer beneath it that is not a photo. */
function checkMergeDown(stack: LayerStack, id: string): MergeCheck {
  const at = stack.indexOf(id);
  if (at < 0) return { ok: false, reason: "unknownLayer" };
  const upper = stack.layers[at];
  if (upper.kind === "reference") return { ok: false, reason: "photo" };
  const below = stack.layers
    .slice(0, at)
    .reverse()
    .find((l) => l.kind !== "reference");
  if (!below) return { ok: false, reason: "noBelow" };
  if (!upper.visible) return { ok: false, reason: "hidden", name: upper.name };
  if (!below.visible) return { ok: false, reason: "hidden", name: below.name };
  if (below.locked) return { ok: false, reason: "belowLocked", name: below.name };
  if (drawsStitches(upper) && below.kind === "text") return { ok: false, reason: "belowIsText", name: below.name };
  if (upper.kind !== below.kind && !(drawsStitches(upper) && drawsStitches(below)))
    return { ok: false, reason: "ownLayer" };
  return { ok: true, upper, below };
}

/** Why a layer cannot be merged down (`noBelow` for a chart without layers), or undefined when it can. */
export function mergeDownBlocker(
  pattern: Pattern,
  id: string,
): { readonly reason: LayerOperationReason; readonly name?: string } | undefined {
  const stack = readLayers(pattern);
  if (!stack) return { reason: "noBelow" };
  const check = checkMergeDown(stack, id);
  return check.ok ? undefined : { reason: check.reason, ...(check.name !== undefined ? { name: check.name } : {}) };
}

/** Paints a layer onto the stitch layer below it; the layer below becomes active. */
export function mergeLayerDown(id: string, label = "Merged layer down"): DocumentCommand {
  return layerCommand(
    "layer.mergeDown",
    label,
    (stack) => {
      const check = checkMergeDown(stack, id);
      if (!check.ok)
        throw layerOperationRefused(check.reason, {
          layerId: id,
          ...(check.name !== undefined ? { name: check.name } : {}),
        });
      const { upper, below } = check;
      if (below.kind === "stitch") {
        const cells = below.cells.slice();
        for (let i = 0; i < cells.length; i++) {
          const key = layerValueAt(upper, i, stack.cols, stack.rows);
          if (key !== 0) cells[i] = key;
        }
        below.cells = cells;
        delete below.pasted;
      }
      stack.layers.splice(stack.indexOf(id), 1);
      return { activate: below.id };
    },
    undefined,
    (_before, activated) =>
      activated === undefined ? undefined : { kind: "merge", targetId: activated, mergedIds: [activated, id] },
  );
}

/**
 * Merges every visible stitch and text layer into the lowest of them, which
 * keeps its id, name and lock and becomes a stitch layer holding the
 * composite; hidden layers, photos and the part-stitch and backstitch
 * layers stay where they are.
 */
export function mergeAllLayers(label = "Merged all layers"): DocumentCommand {
  return layerCommand(
    "layer.mergeAll",
    label,
    (stack) => {
      const merging = stack.layers.filter(composites);
      if (merging.length < 2) throw layerOperationRefused("onlyOne");
      const [lowest] = merging;
      const merged: StitchLayer = {
        id: lowest.id,
        kind: "stitch",
        name: lowest.name,
        visible: true,
        locked: lowest.locked,
        cells: stack.composite(),
      };
      const gone = new Set<Layer>(merging.slice(1));
      const kept = stack.layers.filter((l) => !gone.has(l)).map((l) => (l === lowest ? merged : l));
      stack.layers.splice(0, stack.layers.length, ...kept);
      return { activate: merged.id };
    },
    undefined,
    (before, activated) =>
      activated === undefined
        ? undefined
        : { kind: "merge", targetId: activated, mergedIds: before.layers.filter(composites).map((l) => l.id) },
  );
}

/** What merging all layers would merge and keep, as counts. */
export function mergeAllSummary(pattern: Pattern): {
  merging: number;
  keptHidden: number;
  keptPhotos: number;
  keptObjects: number;
} {
  const layers = readLayers(pattern)?.layers ?? [];
  return {
    merging: layers.filter(composites).length,
    keptHidden: layers.filter((l) => drawsStitches(l) && !l.visible).length,
    keptPhotos: layers.filter((l) => l.kind === "reference").length,
    keptObjects: layers.filter((l) => l.kind === "fractional" || l.kind === "backstitch").length,
  };
}
