// The crop frame of the photo screen: fractions of the turned picture that
// never leave it and are never thinner than MIN_CROP_SIDE of either side.
import type { Crop } from "../../photo";

export const WHOLE_CROP: Crop = Object.freeze({ x: 0, y: 0, width: 1, height: 1 });
/** The smallest side of a crop frame, as a fraction of the picture's side. */
export const MIN_CROP_SIDE = 0.04;
/** "Just part of it" without a preset shape to follow. */
export const PART_CROP: Crop = Object.freeze({ x: 0.1, y: 0.1, width: 0.8, height: 0.8 });

/** Which of a frame's sides a handle moves; the frame itself moves every side. */
export type CropHandle = "n" | "s" | "e" | "w" | "ne" | "nw" | "se" | "sw" | "frame";
export const CROP_HANDLES: readonly Exclude<CropHandle, "frame">[] = ["nw", "n", "ne", "e", "se", "s", "sw", "w"];

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));
const finite = (v: number, fallback: number) => (Number.isFinite(v) ? v : fallback);

export const isWholeCrop = (c: Crop): boolean => c.x <= 0 && c.y <= 0 && c.x + c.width >= 1 && c.y + c.height >= 1;

/** A frame brought inside the picture: sides at least the minimum, moved (not shrunk) back in when it hangs out. */
export function clampCrop(c: Crop): Crop {
  const width = clamp(finite(c.width, 1), MIN_CROP_SIDE, 1);
  const height = clamp(finite(c.height, 1), MIN_CROP_SIDE, 1);
  return { x: clamp(finite(c.x, 0), 0, 1 - width), y: clamp(finite(c.y, 0), 0, 1 - height), width, height };
}

/** The frame moved by (dx, dy), stopping at the picture's edges without changing its size. */
export function moveCrop(c: Crop, dx: number, dy: number): Crop {
  return clampCrop({ ...c, x: c.x + dx, y: c.y + dy });
}

/**
 * The frame with the handle's sides dragged by (dx, dy). A side stops at
 * the picture's edge and at the minimum distance from the opposite side,
 * which stays where it was.
 */
export function resizeCrop(c: Crop, handle: CropHandle, dx: number, dy: number): Crop {
  if (handle === "frame") return moveCrop(c, dx, dy);
  let left = c.x;
  let top = c.y;
  let right = c.x + c.width;
  let bottom = c.y + c.height;
  if (handle.includes("w")) left = clamp(left + dx, 0, right - MIN_CROP_SIDE);
  if (handle.includes("e")) right = clamp(right + dx, left + MIN_CROP_SIDE, 1);
  if (handle.includes("n")) top = clamp(top + dy, 0, bottom - MIN_CROP_SIDE);
  if (handle.includes("s")) bottom = clamp(bottom + dy, top + MIN_CROP_SIDE, 1);
  return { x: left, y: top, width: right - left, height: bottom - top };
}

/** The frame grown (or, with a negative step, shrunk) on every side around its centre, within the picture. */
export function growCrop(c: Crop, step: number): Crop {
  const cx = c.x + c.width / 2;
  const cy = c.y + c.height / 2;
  const width = clamp(c.width + 2 * step, MIN_CROP_SIDE, 1);
  const height = clamp(c.height + 2 * step, MIN_CROP_SIDE, 1);
  return clampCrop({ x: cx - width / 2, y: cy - height / 2, width, height });
}

/** The frame's position in whole percents, for the announcement after a key moved it. */
export function cropPercents(c: Crop): { left: number; top: number; width: number; height: number } {
  const pct = (v: number) => Math.round(v * 100);
  return { left: pct(c.x), top: pct(c.y), width: pct(c.width), height: pct(c.height) };
}

/** The crop in whole pixels of a picture of that size, at least one pixel a side. */
export function cropPixels(c: Crop, width: number, height: number): { width: number; height: number } {
  return { width: Math.max(1, Math.round(c.width * width)), height: Math.max(1, Math.round(c.height * height)) };
}

/** What a key does to the frame; null for keys it leaves alone. */
export function cropForKey(c: Crop, key: string, shift: boolean): Crop | null {
  const step = 0.01;
  const arrows: Record<string, [number, number]> = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
  const arrow = arrows[key];
  if (arrow) return shift ? resizeCrop(c, "se", arrow[0], arrow[1]) : moveCrop(c, arrow[0], arrow[1]);
  if (key === "+" || key === "=") return growCrop(c, step);
  if (key === "-") return growCrop(c, -step);
  return null;
}
