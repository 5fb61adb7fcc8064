// The picture step's choices of what the chart is made from: the turn, and
// all of the picture, part of it or one thing in it.
import { rotateLasso, type ChartSizeChoice } from "../../../photo";
import { isWholeCrop, PART_CROP, WHOLE_CROP } from "./crop";
import { shapeCrop, shapeLocked, turnedSize, type PhotoSettings } from "./state";

/**
 * "Rotate 90°": a quarter turn clockwise, after which the whole turned
 * picture is used, or, while the crop keeps the chart's shape, the largest
 * centred crop of that shape in it. `width` and `height` are the picture's
 * before any turn.
 */
export function rotated(s: PhotoSettings, width: number, height: number): PhotoSettings {
  const turned = { ...s, rotation: (s.rotation + 1) % 4, lasso: s.lasso && rotateLasso(s.lasso, 1) };
  const size = turnedSize(turned.rotation, width, height);
  return { ...turned, crop: shapeLocked(s) ? shapeCrop(s, size.width, size.height) : WHOLE_CROP };
}

export type CropChoice = "all" | "part" | "thing";
export const cropChoice = (s: PhotoSettings): CropChoice =>
  s.smartSelect ? "thing" : isWholeCrop(s.crop) && !s.matchShape && !s.freehand ? "all" : "part";

/**
 * "All of it", "Just part of it" (the centred crop of a preset's shape,
 * else a frame inside the picture's edges) or "Just one thing" (the picked
 * thing's crop); each lets go of the preset's shape and of freehand, and a
 * free custom size becomes one linked to the picture's shape. `width` and
 * `height` are the picture's after the turn.
 */
export function chooseCrop(s: PhotoSettings, choice: CropChoice, width: number, height: number): PhotoSettings {
  const size: ChartSizeChoice =
    s.size.kind === "custom" && s.size.free ? { kind: "custom", cols: s.size.cols } : s.size;
  const linked = { ...s, size, matchShape: false, freehand: false, smartSelect: choice === "thing" };
  if (choice === "thing") return linked;
  if (choice === "all") return { ...linked, crop: WHOLE_CROP };
  const shaped = shapeCrop(linked, width, height);
  return { ...linked, crop: isWholeCrop(shaped) ? PART_CROP : shaped };
}
