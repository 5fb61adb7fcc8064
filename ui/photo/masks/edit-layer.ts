/** The user's keep and remove brush strokes over a subject mask. */
import { PhotoInputError } from "../errors";
import type { PictureMask, Point } from "../types";
import { paintDisc } from "./mask";

/** The mark of one pixel of an edit layer. */
export const EditMark = Object.freeze({ none: 0, keep: 1, remove: 2 });

export type EditMode = "keep" | "remove";

function checkLayer(layer: Uint8Array, width: number, height: number): void {
  if (layer.length !== width * height) throw new PhotoInputError("mask", "Edit layer does not match the mask size.");
}

/**
 * Paints a brush stroke (points in pixels) of `value` into a mask or layer:
 * a dab of radius max(0.5, radius) at the first point and dabs close enough
 * along every segment to leave no gaps. Answers whether any pixel changed.
 */
export function paintStroke(
  data: Uint8Array,
  width: number,
  height: number,
  points: readonly Point[],
  radius: number,
  value: number,
): boolean {
  const s = Math.max(0.5, radius);
  let changed = false;
  const dab = (cx: number, cy: number): void => {
    if (paintDisc(data, width, height, cx, cy, s, value)) changed = true;
  };
  if (points.length === 1) dab(points[0][0], points[0][1]);
  for (let k = 1; k < points.length; k++) {
    const [ax, ay] = points[k - 1];
    const [bx, by] = points[k];
    const n = Math.max(1, Math.ceil(Math.hypot(bx - ax, by - ay) / Math.max(0.5, s / 2)));
    for (let j = 0; j <= n; j++) dab(ax + ((bx - ax) * j) / n, ay + ((by - ay) * j) / n);
  }
  return changed;
}

/** Paints a keep or remove stroke into an edit layer; answers whether any pixel changed. */
export function paintEditLayer(
  layer: Uint8Array,
  width: number,
  height: number,
  points: readonly Point[],
  radius: number,
  mode: EditMode,
): boolean {
  checkLayer(layer, width, height);
  return paintStroke(layer, width, height, points, radius, mode === "keep" ? EditMark.keep : EditMark.remove);
}

/** A new mask with the layer's keep pixels at 255 and remove pixels at 0; the mask itself without a layer. */
export function applyEditLayer(mask: PictureMask, layer: Uint8Array | null | undefined): PictureMask {
  if (!layer) return mask;
  checkLayer(layer, mask.width, mask.height);
  const data = Uint8Array.from(mask.data);
  for (let i = 0; i < layer.length; i++) {
    if (layer[i] === EditMark.keep) data[i] = 255;
    else if (layer[i] === EditMark.remove) data[i] = 0;
  }
  return { width: mask.width, height: mask.height, data };
}
