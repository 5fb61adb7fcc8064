// The crop that keeps the chart's chosen shape, and how a picture of
// another shape fills a chart whose both sides are fixed.
import { fitPlace, projectCellAspect, type Place } from "../../../photo";
import { clampCrop, cropPixels, WHOLE_CROP } from "../settings/crop";
import { canMatchShape, chartShape, shapeCrop, shapeLocked, type PhotoSettings } from "../settings/state";

export { canMatchShape, shapeLocked } from "../settings/state";

/** The frame's width over its height, in fractions of the picture, while it keeps the chart's shape; null while it is free. */
export function frameAspect(s: PhotoSettings, width: number, height: number): number | null {
  const shape = shapeLocked(s) ? chartShape(s) : null;
  return shape === null ? null : (shape * height) / width;
}

/** "Keep the {name} shape": on, the crop takes the preset's shape around the picture's centre; off, the whole picture is used. */
export function withMatchShape(s: PhotoSettings, on: boolean, width: number, height: number): PhotoSettings {
  if (!on) return { ...s, matchShape: false, crop: WHOLE_CROP };
  return { ...s, matchShape: true, crop: shapeCrop(s, width, height) };
}

/**
 * A size or project change while the crop keeps the preset's shape: the
 * crop takes the new preset's shape around its old centre; a custom size
 * lets go of the shape and keeps the crop as it is. `width` and `height`
 * are the picture's after the turn.
 */
export function followShape(before: PhotoSettings, after: PhotoSettings, width: number, height: number): PhotoSettings {
  if (!before.matchShape) return after;
  if (!canMatchShape(after)) return { ...after, matchShape: false };
  if (chartShape(before) === chartShape(after)) return after;
  const { width: w, height: h } = shapeCrop(after, width, height);
  const { x, y, width: cw, height: ch } = before.crop;
  return { ...after, crop: clampCrop({ x: x + cw / 2 - w / 2, y: y + ch / 2 - h / 2, width: w, height: h }) };
}

/** The fit applies when the chart's shape is its own rather than the picture's. */
export function fitApplies(s: PhotoSettings): boolean {
  if (s.pixelArt) return false;
  return shapeLocked(s) || (s.size.kind === "custom" && !!s.size.free && s.size.rows !== undefined);
}

/**
 * Where the crop lands in a cols × rows chart with its proportions kept:
 * null when it fills the chart anyway or the chart follows the picture.
 * `width` and `height` are the picture's after the turn.
 */
export function fitPlaceFor(s: PhotoSettings, cols: number, rows: number, width: number, height: number): Place | null {
  if (!fitApplies(s)) return null;
  const px = cropPixels(s.crop, width, height);
  return fitPlace(cols, rows, px.width, px.height, projectCellAspect(s.project));
}
