// The crop frame of the photo screen: fractions of the turned picture that
// never leave it and are never thinner than MIN_CROP_SIDE of either side.
import type { Crop } from "../../../photo";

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

/**
 * The frame grown (or, with a negative step, shrunk) on every side around
 * its centre, within the picture. With an `aspect` (width over height, in
 * fractions) the frame keeps that shape: its width changes by the step on
 * each side and its height follows.
 */
export function growCrop(c: Crop, step: number, aspect: number | null = null): Crop {
  const cx = c.x + c.width / 2;
  const cy = c.y + c.height / 2;
  if (aspect !== null) {
    const width = keptWidth(c.width + 2 * step, aspect, Math.min(1, aspect));
    return clampCrop({ x: cx - width / 2, y: cy - width / aspect / 2, width, height: width / aspect });
  }
  const width = clamp(c.width + 2 * step, MIN_CROP_SIDE, 1);
  const height = clamp(c.height + 2 * step, MIN_CROP_SIDE, 1);
  return clampCrop({ x: cx - width / 2, y: cy - height / 2, width, height });
}

/** A width for a frame of that aspect: neither side under the minimum, none over `room`. */
function keptWidth(width: number, aspect: number, room: number): number {
  return Math.min(room, Math.max(width, MIN_CROP_SIDE, MIN_CROP_SIDE * aspect));
}

/**
 * The frame resized by a handle while it keeps its `aspect` (width over
 * height, in fractions): a corner drag holds the opposite corner, an edge
 * drag holds the opposite edge and the frame's centre line across it; the
 * frame shrinks to stay inside the picture.
 */
export function resizeCropKeeping(c: Crop, handle: CropHandle, dx: number, dy: number, aspect: number): Crop {
  if (handle === "frame") return moveCrop(c, dx, dy);
  const across = handle.includes("e") || handle.includes("w");
  const down = handle.includes("n") || handle.includes("s");
  const wantW = c.width + (handle.includes("e") ? dx : handle.includes("w") ? -dx : 0);
  const wantH = c.height + (handle.includes("s") ? dy : handle.includes("n") ? -dy : 0);
  const want = across && down ? Math.max(wantW, wantH * aspect) : across ? wantW : wantH * aspect;
  // The point that stays put, and the room the frame has from it.
  const ax = handle.includes("w") ? c.x + c.width : handle.includes("e") ? c.x : c.x + c.width / 2;
  const ay = handle.includes("n") ? c.y + c.height : handle.includes("s") ? c.y : c.y + c.height / 2;
  const roomX = handle.includes("w") ? ax : handle.includes("e") ? 1 - ax : 2 * Math.min(ax, 1 - ax);
  const roomY = handle.includes("n") ? ay : handle.includes("s") ? 1 - ay : 2 * Math.min(ay, 1 - ay);
  const width = keptWidth(want, aspect, Math.min(roomX, roomY * aspect));
  const height = width / aspect;
  const x = handle.includes("w") ? ax - width : handle.includes("e") ? ax : ax - width / 2;
  const y = handle.includes("n") ? ay - height : handle.includes("s") ? ay : ay - height / 2;
  return { x, y, width, height };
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

/** What a key does to the frame (keeping its `aspect` when it has one); null for keys it leaves alone. */
export function cropForKey(c: Crop, key: string, shift: boolean, aspect: number | null = null): Crop | null {
  const step = 0.01;
  const arrows: Record<string, [number, number]> = {
    ArrowLeft: [-step, 0],
    ArrowRight: [step, 0],
    ArrowUp: [0, -step],
    ArrowDown: [0, step],
  };
  const arrow = arrows[key];
  if (arrow && !shift) return moveCrop(c, arrow[0], arrow[1]);
  if (arrow) {
    if (aspect === null) return resizeCrop(c, "se", arrow[0], arrow[1]);
    return resizeCropKeeping(c, arrow[0] === 0 ? "s" : "e", arrow[0], arrow[1], aspect);
  }
  if (key === "+" || key === "=") return growCrop(c, step, aspect);
  if (key === "-") return growCrop(c, -step, aspect);
  return null;
}
