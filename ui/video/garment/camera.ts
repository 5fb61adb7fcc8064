// Cameras and poses of the scene painter. A garment point (x, y), y up, lands
// at pixel (width / 2 + (x − cx) × scale, height / 2 − (y − cy) × scale); a
// placement's frame point p lands at the garment point turned by the pose's
// angle and moved by its x, y. Both together are one affine map, worked out
// once per placement.
import { MAX_RGBA_PIXELS, MAX_RGBA_SIDE, type Matrix, type RgbaPicture } from "../../render";
import type { PiecePlacement } from "./types";

export interface SceneCamera {
  /** The garment point at the picture's centre. */
  readonly cx: number;
  readonly cy: number;
  /** Pixels per garment unit. */
  readonly scale: number;
  readonly width: number;
  readonly height: number;
}

export interface PlacementPose {
  readonly angle: number;
  readonly x: number;
  readonly y: number;
}

export interface SceneBox {
  readonly minX: number;
  readonly minY: number;
  readonly maxX: number;
  readonly maxY: number;
}

/** A placement's own pose. */
export const poseOf = (placement: PiecePlacement): PlacementPose => ({
  angle: placement.theta,
  x: placement.fx,
  y: placement.fy,
});

/** Whether a camera can paint: a scale that is finite and above 0 on a finite picture. */
export const usableCamera = (camera: SceneCamera): boolean =>
  Number.isFinite(camera.scale) &&
  camera.scale > 0 &&
  [camera.cx, camera.cy, camera.width, camera.height].every(Number.isFinite);

/** Refuses a picture past the largest size painted, before any pixel is touched. */
export function checkPicture(picture: RgbaPicture): void {
  const { width, height } = picture;
  if (!(width <= MAX_RGBA_SIDE && height <= MAX_RGBA_SIDE && width * height <= MAX_RGBA_PIXELS))
    throw new RangeError(
      `A picture of ${width} × ${height} is larger than ${MAX_RGBA_SIDE} a side or ${MAX_RGBA_PIXELS} pixels`,
    );
}

/** A placement's frame point to its pixel, as the renderer's affine matrix. */
export type PixelMap = Matrix;

export function pixelMap(camera: SceneCamera, pose: PlacementPose): PixelMap {
  const { scale: s } = camera;
  const [cos, sin] = [Math.cos(pose.angle), Math.sin(pose.angle)];
  return {
    a: s * cos,
    b: -s * sin,
    e: camera.width / 2 + (pose.x - camera.cx) * s,
    c: -s * sin,
    d: -s * cos,
    f: camera.height / 2 - (pose.y - camera.cy) * s,
  };
}

/** A ring of frame x, y pairs as pixel x, y pairs. */
export function ringToPixels(ring: ArrayLike<number>, m: PixelMap): number[] {
  const out = new Array<number>(ring.length - (ring.length & 1));
  for (let i = 0; i + 1 < ring.length; i += 2) {
    out[i] = m.a * ring[i] + m.c * ring[i + 1] + m.e;
    out[i + 1] = m.b * ring[i] + m.d * ring[i + 1] + m.f;
  }
  return out;
}

/** The garment-point box of every placement's outer ring under its pose (its own by default); 0..1 by 0..1 when there is nothing. */
export function placementBounds(
  placements: readonly PiecePlacement[],
  poses: readonly PlacementPose[] = placements.map(poseOf),
): SceneBox {
  let [minX, minY, maxX, maxY] = [Infinity, Infinity, -Infinity, -Infinity];
  placements.forEach((placement, k) => {
    const pose = poses[k] ?? poseOf(placement);
    const [cos, sin] = [Math.cos(pose.angle), Math.sin(pose.angle)];
    const { ring } = placement;
    for (let i = 0; i + 1 < ring.length; i += 2) {
      const x = ring[i] * cos - ring[i + 1] * sin + pose.x;
      const y = ring[i + 1] * cos + ring[i] * sin + pose.y;
      if (!Number.isFinite(x) || !Number.isFinite(y)) continue;
      [minX, maxX, minY, maxY] = [Math.min(minX, x), Math.max(maxX, x), Math.min(minY, y), Math.max(maxY, y)];
    }
  });
  return minX <= maxX ? { minX, minY, maxX, maxY } : { minX: 0, minY: 0, maxX: 1, maxY: 1 };
}

const boxWidth = (box: SceneBox) => Math.max(0.001, box.maxX - box.minX);
const boxHeight = (box: SceneBox) => Math.max(0.001, box.maxY - box.minY);

/** The box fitted into the picture, a margin of min(width, height) × `margin` all round, centred. */
export function fitCamera(box: SceneBox, width: number, height: number, margin = 0.07): SceneCamera {
  const m = Math.min(width, height) * margin;
  const scale = Math.min((width - 2 * m) / boxWidth(box), (height - 2 * m) / boxHeight(box));
  return { cx: (box.minX + box.maxX) / 2, cy: (box.minY + box.maxY) / 2, scale, width, height };
}

export interface PairedCamera {
  readonly camera: SceneCamera;
  /** How far the back view is moved; it is drawn with the camera moved by minus this. */
  readonly shift: { readonly x: number; readonly y: number };
  readonly stacked: boolean;
}

const joined = (a: SceneBox, b: SceneBox, dx: number, dy: number): SceneBox => ({
  minX: Math.min(a.minX, b.minX + dx),
  minY: Math.min(a.minY, b.minY + dy),
  maxX: Math.max(a.maxX, b.maxX + dx),
  maxY: Math.max(a.maxY, b.maxY + dy),
});

/**
 * The back beside the front: stacked (centred under it, its top `gap` below
 * the front's bottom) or side by side (`gap` right of it, centres level),
 * whichever fits larger; stacked wins a tie. `besideOnly` always puts it beside.
 */
export function pairViewsCamera(
  front: SceneBox,
  back: SceneBox,
  width: number,
  height: number,
  gap = 3,
  margin = 0.07,
  besideOnly = false,
): PairedCamera {
  const under = { x: (front.minX + front.maxX - back.minX - back.maxX) / 2, y: front.minY - gap - back.maxY };
  const beside = { x: front.maxX + gap - back.minX, y: (front.minY + front.maxY - back.minY - back.maxY) / 2 };
  const stackedCamera = fitCamera(joined(front, back, under.x, under.y), width, height, margin);
  const sideCamera = fitCamera(joined(front, back, beside.x, beside.y), width, height, margin);
  return stackedCamera.scale >= sideCamera.scale && !besideOnly
    ? { camera: stackedCamera, shift: under, stacked: true }
    : { camera: sideCamera, shift: beside, stacked: false };
}

/** The camera the back view is drawn with. */
export const shiftedCamera = (paired: PairedCamera): SceneCamera => ({
  ...paired.camera,
  cx: paired.camera.cx - paired.shift.x,
  cy: paired.camera.cy - paired.shift.y,
});
