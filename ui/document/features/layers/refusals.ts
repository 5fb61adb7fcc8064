import { assertNever } from "../../../base/never";
import { CoreError } from "../../pattern/errors";
import type { Layer } from "./types";

/** Why a layer cannot take stitches. */
export type NotPaintableReason = "hidden" | "text" | "reference" | "locked" | "objects";

/**
 * Why painting into a layer is refused, or undefined when it can take
 * stitches: only a stitch layer, unlocked and shown, can. A locked layer is
 * named before a hidden one; no layer at all counts as hidden.
 */
export function notPaintableReason(
  layer: Pick<Layer, "kind" | "locked" | "visible"> | undefined,
): NotPaintableReason | undefined {
  if (!layer) return "hidden";
  switch (layer.kind) {
    case "text":
      return "text";
    case "reference":
      return "reference";
    case "stitch":
      return layer.locked ? "locked" : layer.visible ? undefined : "hidden";
    case "fractional":
    case "backstitch":
      return "objects";
    default:
      return assertNever(layer.kind, "layer kind");
  }
}

export function layerNotPaintable(layer: Layer | undefined, reason: NotPaintableReason): CoreError {
  const name = layer?.name ?? "?";
  return new CoreError("LAYER_NOT_PAINTABLE", `Layer ${name} can't take stitches (${reason}).`, {
    reason,
    layerId: layer?.id,
    layerName: layer?.name,
  });
}

/** Why a layer command is refused. */
export type LayerOperationReason =
  | "unknownLayer"
  | "limit"
  | "notStitch"
  | "notText"
  | "notPhoto"
  | "lastLayer"
  | "ownLayer"
  | "onlyOne"
  | "photo"
  | "noBelow"
  | "hidden"
  | "belowLocked"
  | "belowIsText";

export function layerOperationRefused(reason: LayerOperationReason, details: Record<string, unknown> = {}): CoreError {
  return new CoreError("LAYER_OPERATION", `Layer operation refused: ${reason}`, { reason, ...details });
}
