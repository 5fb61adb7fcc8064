// The layer rules, in one place: which layers each tool may draw on and
// what the user is told when it may not, and which layer actions a layer
// allows, with the reason when it does not. The layer commands, the layers
// panel's menus, the paint routing and its hints, and the reopening of a
// layer as a piece all read them; the document refuses the same paint
// (`notPaintableReason`) when it is asked anyway.
import {
  layerAtCell,
  listLayers,
  mergeAllSummary,
  mergeDownBlocker,
  notPaintableReason,
  readLayers,
  type Layer,
  type LayerSummary,
  type NotPaintableReason,
} from "../../document";
import type { EditorCore } from "../core/core";
import { accessCanEdit, canEdit, editBlockedReasonKey } from "../gateway/editability";
import type { ToolId } from "../core/tool-state";

/** How a tool meets the layers: it paints into the active layer, writes a layer of its own, or changes no layer's stitches. */
export type ToolLayerUse = "activeLayer" | "ownLayer" | "none";

export const TOOL_LAYER_USE: Readonly<Record<ToolId, ToolLayerUse>> = {
  draw: "activeLayer",
  fill: "activeLayer",
  erase: "activeLayer",
  shapes: "activeLayer",
  fractional: "ownLayer",
  backstitch: "ownLayer",
  gradient: "ownLayer",
  text: "ownLayer",
  border: "ownLayer",
  noStitch: "none",
  select: "none",
  pick: "none",
};

export const drawsOnActiveLayer = (tool: ToolId): boolean => TOOL_LAYER_USE[tool] === "activeLayer";

type LayerState = Pick<Layer, "kind" | "locked" | "visible">;

/** Why the tool may not draw on the layer, or null when it may; a tool that does not paint into the active layer is refused nowhere. */
export function toolLayerRefusal(tool: ToolId, layer: LayerState | undefined): NotPaintableReason | null {
  return drawsOnActiveLayer(tool) ? (notPaintableReason(layer) ?? null) : null;
}

/** A layer that takes paint, or would once it is shown: where paint is routed when the active layer takes none. */
export function takesPaintOnceShown(layer: LayerState | undefined): boolean {
  const reason = notPaintableReason(layer);
  return layer !== undefined && (reason === undefined || reason === "hidden");
}

/** The text layer above the active one that shows at a cell: paint there would stay hidden under its words. */
export function textLayerOver(core: EditorCore, index: number): LayerSummary | undefined {
  const stack = readLayers(core.pattern);
  if (!stack) return undefined;
  const top = layerAtCell(core.pattern, index);
  if (!top || top.kind !== "text") return undefined;
  return stack.indexOf(top.id) > stack.indexOf(core.doc.activeLayerId ?? "") ? top : undefined;
}

/** The one-tap way out a paint refusal offers. */
export type WayOut = "unlock" | "show" | "drawBelow";

/** What the user is told for each paint refusal (the text names the layer), and the way out it offers. */
export const PAINT_REFUSALS: Readonly<
  Record<NotPaintableReason, { readonly hintKey: string; readonly wayOut: WayOut | null }>
> = {
  locked: { hintKey: "layers.hint.locked", wayOut: "unlock" },
  hidden: { hintKey: "layers.hint.hidden", wayOut: "show" },
  text: { hintKey: "layers.hint.text", wayOut: null },
  reference: { hintKey: "layers.hint.photo", wayOut: "drawBelow" },
  objects: { hintKey: "layers.hint.photo", wayOut: "drawBelow" },
};

/** A refusal's hint by the reason a document error carries; a reason this build does not know reads as the tracing photo's. */
export const paintRefusal = (reason: string): (typeof PAINT_REFUSALS)[NotPaintableReason] =>
  Object.hasOwn(PAINT_REFUSALS, reason) ? PAINT_REFUSALS[reason as NotPaintableReason] : PAINT_REFUSALS.reference;

/** The nearest layer below a layer (below the top without one) the paint tools may draw on. */
export function nearestPaintableBelow(core: EditorCore, id: string | undefined): Layer | undefined {
  const layers = readLayers(core.pattern)?.layers ?? [];
  const at = id === undefined ? layers.length : layers.findIndex((l) => l.id === id);
  return layers
    .slice(0, at < 0 ? layers.length : at)
    .reverse()
    .find((l) => notPaintableReason(l) === undefined);
}

/** What a layer action needs of the chart: that it may be edited, or only that it is not read-only (hiding and showing work while tracking). */
type Access = "edit" | "show";

interface ActionRule {
  readonly access: Access;
  /** The action works on one layer and is refused without one. */
  readonly onLayer: boolean;
  /** The layer's (or the stack's) own refusal, as a text key that needs no name. */
  readonly refuses?: (core: EditorCore, layer: LayerSummary | undefined) => string | null;
  /** The same refusal as a text naming the layers involved, where the menus say more than the commands. */
  readonly says?: (core: EditorCore, layer: LayerSummary) => string | null;
}

export type LayerAction =
  | "add"
  | "rename"
  | "duplicate"
  | "moveUp"
  | "moveDown"
  | "mergeDown"
  | "transform"
  | "toggleVisible"
  | "toggleLocked"
  | "showOnly"
  | "showAll"
  | "delete"
  | "mergeAll";

const ACTIONS: Readonly<Record<LayerAction, ActionRule>> = {
  add: { access: "edit", onLayer: false },
  rename: { access: "edit", onLayer: true },
  duplicate: {
    access: "edit",
    onLayer: true,
    refuses: (_, layer) =>
      layer?.kind === "backstitch" || layer?.kind === "fractional" ? "layers.why.ownLayer" : null,
  },
  moveUp: { access: "edit", onLayer: true, refuses: (core, layer) => moveReasonKey(core, layer!.id, 1) },
  moveDown: { access: "edit", onLayer: true, refuses: (core, layer) => moveReasonKey(core, layer!.id, -1) },
  mergeDown: {
    access: "edit",
    onLayer: true,
    refuses: (core, layer) => mergeDownReasonKey(core, layer!.id),
    says: (core, layer) => mergeDownReason(core, layer.id),
  },
  transform: { access: "edit", onLayer: false, refuses: pieceReopenBlockerKey },
  toggleVisible: { access: "show", onLayer: true },
  toggleLocked: { access: "edit", onLayer: true },
  showOnly: { access: "show", onLayer: true },
  showAll: {
    access: "show",
    onLayer: false,
    refuses: (core) => (listLayers(core.pattern).some((l) => !l.visible) ? null : "layers.why.allShown"),
  },
  delete: { access: "edit", onLayer: true, refuses: (core, layer) => deleteReasonKey(core, layer!.id) },
  mergeAll: {
    access: "edit",
    onLayer: false,
    refuses: (core) => (mergeAllSummary(core.pattern).merging < 2 ? "layers.why.onlyOne" : null),
  },
};

/** Why the chart does not allow the action now (read-only, or locked by tracking), as a text key, or null. */
export function layerAccessReasonKey(core: EditorCore, action: LayerAction): string | null {
  const allowed = ACTIONS[action].access === "edit" ? canEdit(core) : accessCanEdit(core);
  return allowed ? null : editBlockedReasonKey(core);
}

/** Why the layer (or the stack) refuses the action, as a text key, or null; what the chart allows is not asked. */
export function layerRuleReasonKey(
  core: EditorCore,
  action: LayerAction,
  layer: LayerSummary | undefined,
): string | null {
  const rule = ACTIONS[action];
  if (rule.onLayer && !layer) return "layers.why.cant";
  return rule.refuses?.(core, layer) ?? null;
}

/**
 * Why the action cannot be done to the layer now, as a text key, or null:
 * a missing layer first, then what the chart allows, then the layer's own
 * refusal. The commands show it as their disabled reason.
 */
export function layerActionReasonKey(
  core: EditorCore,
  action: LayerAction,
  layer: LayerSummary | undefined,
): string | null {
  if (ACTIONS[action].onLayer && !layer) return "layers.why.cant";
  return layerAccessReasonKey(core, action) ?? layerRuleReasonKey(core, action, layer);
}

/** The same reason as the text the layers panel's menus show, naming the layers where the rule can. */
export function layerActionReasonText(core: EditorCore, action: LayerAction, layer: LayerSummary): string | null {
  const access = layerAccessReasonKey(core, action);
  if (access) return core.t(access);
  const says = ACTIONS[action].says;
  if (says) return says(core, layer);
  const key = layerRuleReasonKey(core, action, layer);
  return key === null ? null : core.t(key);
}

/** Why a layer cannot move one place up (+1) or down (−1), or null. */
export function moveReasonKey(core: EditorCore, id: string, step: 1 | -1): string | null {
  const list = listLayers(core.pattern);
  const to = list.findIndex((l) => l.id === id) + step;
  if (to < list.length && to >= 0) return null;
  return step > 0 ? "layers.why.top" : "layers.why.bottom";
}

/** Refusals that name a layer, as keys that need no name (for the command table's disabled reasons). */
const UNNAMED_REASON: Readonly<Record<string, string>> = {
  hidden: "layers.cmd.hidden",
  belowLocked: "layers.cmd.belowLocked",
  belowIsText: "layers.cmd.belowIsText",
};

/** Why the layer's merge down is refused, as a text key that needs no name, or null. */
export function mergeDownReasonKey(core: EditorCore, id: string): string | null {
  if (!readLayers(core.pattern)) return "layers.why.noBelow";
  const blocker = mergeDownBlocker(core.pattern, id);
  if (!blocker) return null;
  return UNNAMED_REASON[blocker.reason] ?? `layers.why.${blocker.reason}`;
}

/** Why the layer cannot merge into the one below, as a text naming the layer in the way, or null when it can. */
export function mergeDownReason(core: EditorCore, id: string): string | null {
  if (!readLayers(core.pattern)) return core.t("layers.why.noBelow");
  const blocker = mergeDownBlocker(core.pattern, id);
  if (!blocker) return null;
  const key = `layers.why.${blocker.reason}`;
  const text = core.t(key, { name: blocker.name ?? "" });
  return text === key ? core.t("layers.why.cant") : text;
}

/** Why a layer cannot be deleted, as a text key, or null: the chart keeps at least one stitch layer. */
export function deleteReasonKey(core: EditorCore, id: string): string | null {
  const list = listLayers(core.pattern);
  const layer = list.find((l) => l.id === id);
  if (!layer) return "layers.why.cant";
  return layer.kind === "stitch" && list.filter((l) => l.kind === "stitch").length === 1
    ? "layers.why.lastLayer"
    : null;
}

/** Why a layer cannot be reopened as a piece to move, turn or flip, as a text key, or null. */
export function pieceReopenBlockerKey(core: EditorCore, layer: LayerSummary | undefined): string | null {
  if (!layer || layer.kind !== "stitch") return "piece.why.notStitches";
  if (listLayers(core.pattern).find((l) => l.kind === "stitch")?.id === layer.id) return "piece.why.bottom";
  const paint = notPaintableReason(layer);
  if (paint === "locked") return "piece.why.locked";
  if (paint === "hidden") return "piece.why.hidden";
  if (!layer.hasContent) return "layers.empty";
  return null;
}
