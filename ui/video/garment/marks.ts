// Buttons, snaps and zippers drawn over the pieces, at their garment points.
import type { Rgb } from "../../base/vocabulary";
import { fillPolygons, type RgbaPicture } from "../../render";
import { checkPicture, usableCamera, type SceneCamera } from "./camera";
import {
  BUTTON_RIM_RGB,
  PLAIN_BUTTON_RGB,
  WOOD_BUTTON_RGB,
  WOOD_FINISH_BUTTON_RGB,
  WOOD_FINISH_HOLE_RGB,
  WOOD_HOLE_RGB,
  ZIPPER_TAPE_RGB,
  ZIPPER_TEETH_RGB,
} from "./paint-colour";
import { strokePolyline } from "./stroke";
import type { GarmentMark, ScenePoint } from "./types";

/** A regular polygon of `sides` round (x, y). */
export function discPolygon(x: number, y: number, radius: number, sides: number): number[] {
  const out: number[] = [];
  for (let k = 0; k < sides; k++) {
    const angle = (2 * Math.PI * k) / sides;
    out.push(x + radius * Math.cos(angle), y + radius * Math.sin(angle));
  }
  return out;
}

const rect = (x0: number, y0: number, x1: number, y1: number): number[] => [x0, y0, x1, y0, x1, y1, x0, y1];

const finitePoint = (p: ScenePoint | undefined): p is ScenePoint =>
  Array.isArray(p) && Number.isFinite(p[0]) && Number.isFinite(p[1]);

/** Paints the marks; one whose position or radius is not a finite number is skipped. */
export function drawGarmentMarks(
  picture: RgbaPicture,
  marks: readonly GarmentMark[],
  camera: SceneCamera,
  alpha = 1,
): void {
  checkPicture(picture);
  if (!usableCamera(camera)) return;
  const { scale } = camera;
  const toPixel = ([x, y]: ScenePoint): [number, number] => [
    camera.width / 2 + (x - camera.cx) * scale,
    camera.height / 2 - (y - camera.cy) * scale,
  ];
  for (const mark of marks) {
    if (![mark.x, mark.y, mark.r].every(Number.isFinite)) continue;
    const [x, y] = toPixel([mark.x, mark.y]);
    const teeth: Rgb = mark.zipperColor ?? ZIPPER_TEETH_RGB;
    if (mark.zipperPath) {
      const path = mark.zipperPath.filter(finitePoint).flatMap(toPixel);
      const a = Math.max(1.2, 2 * mark.r * scale);
      const u = Math.max(2, 0.14 * scale);
      strokePolyline(picture, path, false, a, ZIPPER_TAPE_RGB, alpha);
      strokePolyline(picture, path, false, 0.55 * a, teeth, alpha, 1, [0.45 * u, 0.55 * u]);
      if (finitePoint(mark.zipperPull)) {
        const [px, py] = toPixel(mark.zipperPull);
        const o = Math.max(2, 0.3 * scale);
        const k = Math.max(5, 0.85 * scale);
        fillPolygons(picture, [rect(px - o, py, px + o, py + 0.3 * k)], teeth, alpha);
        const tab = rect(px - 0.65 * o, py + 0.22 * k, px + 0.65 * o, py + k);
        fillPolygons(picture, [tab], ZIPPER_TAPE_RGB, alpha);
        strokePolyline(picture, tab, true, Math.max(1, 0.45 * o), teeth, alpha);
      }
    } else if (mark.zipperTop !== undefined && Number.isFinite(mark.zipperTop)) {
      const [, t] = toPixel([mark.x, mark.zipperTop]);
      const s = Math.max(0.6, mark.r * scale);
      const u = Math.max(2, 0.14 * scale);
      fillPolygons(picture, [rect(x - s, Math.min(t, y), x + s, Math.max(t, y))], ZIPPER_TAPE_RGB, alpha);
      const rows: number[][] = [];
      // Teeth off the picture are not walked: a far mark would otherwise cost a step per tooth.
      const first = t < -u ? t + Math.floor((-u - t) / u) * u : t;
      for (let step = first; step < Math.min(y, picture.height); step += u)
        rows.push(rect(x - s, step, x + s, step + 0.45 * u));
      fillPolygons(picture, rows, teeth, alpha);
      fillPolygons(picture, [rect(x - 1.6 * s, t, x + 1.6 * s, t + 5 * s)], teeth, alpha);
    } else {
      const o = Math.max(1.2, mark.r * scale);
      const wood = mark.material === "wood";
      const finish = !wood && mark.finish === "wood";
      fillPolygons(picture, [discPolygon(x, y, o, 20)], BUTTON_RIM_RGB, 0.55 * alpha);
      const face = wood ? WOOD_BUTTON_RGB : finish ? WOOD_FINISH_BUTTON_RGB : PLAIN_BUTTON_RGB;
      fillPolygons(picture, [discPolygon(x, y, 0.78 * o, 20)], face, alpha);
      if (wood || finish) {
        const [r, at] = wood ? [0.1 * o, 0.22 * o] : [0.09 * o, 0.25 * o];
        fillPolygons(
          picture,
          [discPolygon(x - at, y, r, 12), discPolygon(x + at, y, r, 12)],
          wood ? WOOD_HOLE_RGB : WOOD_FINISH_HOLE_RGB,
          alpha,
        );
      }
    }
  }
}
