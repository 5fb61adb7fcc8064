// Rounded appliqués: lettering and patches sewn on top, drawn as one rounded
// shape per colour over a soft shadow, each stitch marked by a short bar.
import type { Rgb } from "../../base/vocabulary";
import { fillPolygonGroups, fillPolygons, IDENTITY_TRANSFORM, type RgbaPicture } from "../../render";
import { ringToPixels, type PixelMap, type SceneCamera } from "./camera";
import { APPLIQUE_SHADOW_RGB, rgbKey, timesRgb } from "./paint-colour";
import { stitchQuad } from "./quad";
import { barPolygon } from "./stroke";
import type { PiecePlacement } from "./types";
import { edgeKey, outerEdges, unionOutline } from "./union-outline";

/** Paints stitches [start, end) of a rounded appliqué placement. */
export function paintRoundedApplique(
  picture: RgbaPicture,
  placement: PiecePlacement,
  camera: SceneCamera,
  m: PixelMap,
  start: number,
  end: number,
  alpha: number,
  shade: number,
): void {
  const quads: number[][] = [];
  let l = Infinity;
  for (let i = start; i < end; i++) {
    const q = stitchQuad(placement.quads, i, IDENTITY_TRANSFORM);
    quads.push(q);
    l = Math.min(l, Math.hypot(q[2] - q[0], q[3] - q[1]), Math.hypot(q[6] - q[0], q[7] - q[1]));
  }
  const { scale } = camera;
  const [dx, dy] = [0.045 * scale, 0.075 * scale];
  const shadow = unionOutline(quads, 0.8 * l).map((loop) => ringToPixels(loop, m).map((v, k) => v + (k & 1 ? dy : dx)));
  fillPolygons(picture, shadow, APPLIQUE_SHADOW_RGB, 0.4 * alpha, "evenodd");

  const boundary = new Set(outerEdges(quads).map((e) => edgeKey(e.x0, e.y0, e.x1, e.y1)));
  const byColour = new Map<number, { rgb: Rgb; quads: number[][] }>();
  for (let i = start; i < end; i++) {
    const rgb = { r: placement.rgb[i * 3], g: placement.rgb[i * 3 + 1], b: placement.rgb[i * 3 + 2] };
    const key = rgbKey(rgb);
    const group = byColour.get(key) ?? { rgb, quads: [] };
    byColour.set(key, group);
    group.quads.push(quads[i - start]);
  }
  const groups = [...byColour.values()];
  fillPolygonGroups(
    picture,
    groups.map((g) => ({
      polys: unionOutline(g.quads, 0.8 * l, boundary).map((loop) => ringToPixels(loop, m)),
      rgb: timesRgb(g.rgb, shade),
    })),
    alpha,
  );
  const width = Math.max(0.6, scale * l * 0.08);
  for (const g of groups) {
    const bars = g.quads.map((q) => {
      const [cx, cy] = [(q[0] + q[2] + q[4] + q[6]) / 4, (q[1] + q[3] + q[5] + q[7]) / 4];
      const len = Math.hypot(q[2] - q[0], q[3] - q[1]);
      const [ux, uy] = len > 0 ? [(q[2] - q[0]) / len, (q[3] - q[1]) / len] : [1, 0];
      const ends = ringToPixels([cx - 0.16 * l * ux, cy - 0.16 * l * uy, cx + 0.16 * l * ux, cy + 0.16 * l * uy], m);
      return barPolygon(ends[0], ends[1], ends[2], ends[3], width / 2);
    });
    fillPolygons(
      picture,
      bars.filter((b) => b.length),
      timesRgb(timesRgb(g.rgb, shade), 0.72),
      0.6 * alpha,
    );
  }
}
