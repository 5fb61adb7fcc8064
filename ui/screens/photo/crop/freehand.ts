// The freehand outline of the photo screen: drawn point by point or in one
// drag over the turned picture (fractions of it), closed into an outline
// outside which everything becomes background.
import { isValidLasso, lassoCrop, smoothLasso, type Point } from "../../../photo";
import { isWholeCrop } from "../settings/crop";
import { outlineInUse, type PhotoSettings } from "../settings/state";
import { chooseCrop } from "../settings/crop-choice";

export { outlineInUse, runCrop } from "../settings/state";

/** Outlines with more points than this (a drag) are smoothed when closed. */
export const SMOOTH_ABOVE = 24;
/** A drag adds a point once it has moved this far (the sum of the two fraction differences). */
export const DRAG_STEP = 0.002;
/** A pointer press must move farther than this many pixels to become a drag. */
export const DRAG_START_PX = 6;
/** A press this close (pixels) to the first point closes the outline. */
export const CLOSE_NEAR_PX = 14;

/** "Draw freehand": the kept shape let go, a free custom size linked to the picture, and a new outline to draw. */
export function startFreehand(s: PhotoSettings): PhotoSettings {
  const size = s.size.kind === "custom" && s.size.free ? { kind: "custom" as const, cols: s.size.cols } : s.size;
  return { ...s, size, matchShape: false, freehand: true, lasso: null };
}

/**
 * The points drawn, closed: smoothed when there are many (a drag), and
 * refused (null) when they do not enclose anything.
 */
export function closeOutline(points: readonly Point[]): readonly Point[] | null {
  const outline = points.length > SMOOTH_ABOVE ? smoothLasso(points) : points;
  return isValidLasso(outline) ? outline : null;
}

/** A point added by a drag only once the pointer has moved far enough from the last one. */
export function farEnough(last: Point | undefined, next: Point): boolean {
  return !last || Math.abs(next[0] - last[0]) + Math.abs(next[1] - last[1]) >= DRAG_STEP;
}

/** The cross that places points from the keyboard, moved by an arrow key (0.01, or 0.05 with Shift) within the picture. */
export function moveCross(cross: Point, key: string, shift: boolean): Point | null {
  const step = shift ? 0.05 : 0.01;
  const moves: Record<string, Point> = {
    ArrowLeft: [-step, 0],
    ArrowRight: [step, 0],
    ArrowUp: [0, -step],
    ArrowDown: [0, step],
  };
  const move = moves[key];
  if (!move) return null;
  const unit = (v: number) => Math.min(1, Math.max(0, v));
  return [unit(cross[0] + move[0]), unit(cross[1] + move[1])];
}

/**
 * "Back to rectangle": freehand off, the frame around a valid outline, or
 * (with none) the "Just part of it" frame where the whole picture was in
 * use. `width` and `height` are the picture's after the turn.
 */
export function backToRectangle(s: PhotoSettings, width: number, height: number): PhotoSettings {
  const outline = outlineInUse(s);
  const off = { ...s, freehand: false };
  if (outline) return { ...off, crop: lassoCrop(outline) };
  return isWholeCrop(s.crop) && !s.matchShape ? chooseCrop(off, "part", width, height) : off;
}
