// The pictures' frames on the photo pane: each place is shown on the
// picture as turned, and every edit made there is turned back onto the
// combined picture's own places (never under 0.04 a side, never outside).
import { clampPlace, rotatePlace, type LayerPlace } from "../../../photo";
import { cropForKey, cropPercents, resizeCrop, type CropHandle } from "../settings/crop";

/** The corners the selected frame is resized by. */
export const FRAME_HANDLES = ["nw", "ne", "se", "sw"] as const;

/** A place as seen on the picture turned by `rotation` quarter turns. */
export const seenPlace = (place: LayerPlace, rotation: number): LayerPlace => rotatePlace(place, rotation);

/** A place edited as seen, turned back and kept inside. */
export const unturnedPlace = (seen: LayerPlace, rotation: number): LayerPlace =>
  clampPlace(rotatePlace(seen, (4 - (rotation % 4)) % 4));

/** The place after a drag of the frame or one of its corners by (dx, dy) fractions of the turned picture. */
export function draggedPlace(
  start: LayerPlace,
  rotation: number,
  handle: CropHandle,
  dx: number,
  dy: number,
): LayerPlace {
  return unturnedPlace(resizeCrop(seenPlace(start, rotation), handle, dx, dy), rotation);
}

/**
 * What a key does to a frame: arrows move it by 0.01, Shift+arrows change
 * its width or height, + (or =) and - grow and shrink it on every side;
 * null for other keys.
 */
export function placeForKey(place: LayerPlace, rotation: number, key: string, shift: boolean): LayerPlace | null {
  const seen = cropForKey(seenPlace(place, rotation), key, shift);
  return seen && unturnedPlace(seen, rotation);
}

/** The place as seen, in whole percents, for its announcement. */
export const placePercents = (place: LayerPlace, rotation: number) => cropPercents(seenPlace(place, rotation));
