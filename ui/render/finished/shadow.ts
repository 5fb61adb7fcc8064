// The soft contact shadow a presented piece casts on the backdrop: two
// blurred copies of its outline, one wide and faint, one close and dark.
import { blendPixel, type RgbaPicture } from "../raster/picture";
import { smoothstep } from "../raster/random";
import { cellX, type PieceGeometry, type PixelBox } from "./geometry";

interface SoftShadow {
  readonly x: number;
  readonly y: number;
  readonly blur: number;
  readonly alpha: number;
}

const SHADOWS: readonly SoftShadow[] = [
  { x: 0.25, y: 0.5, blur: 1.4, alpha: 0.26 },
  { x: 0.04, y: 0.12, blur: 0.3, alpha: 0.3 },
];

export interface ShadowPlan {
  /** The piece's outline in piece pixels. */
  readonly outline: PixelBox;
  /** Inside the piece box only empty cells show the shadow; fabric shows none. */
  readonly fabric: boolean;
  /** A cell that shows nothing: empty, or a key without a colour. */
  readonly bare: (col: number, row: number) => boolean;
}

/** Darkens `box` (target pixels; the piece at offX, offY) by the contact shadow. */
export function paintContactShadow(
  picture: RgbaPicture,
  g: PieceGeometry,
  offX: number,
  offY: number,
  box: PixelBox,
  plan: ShadowPlan,
): void {
  const along = (s: SoftShadow, from: number, to: number, shift: number, p: number): number => {
    const b = s.blur * g.ch;
    return smoothstep(-b, b, p - (from + shift)) * smoothstep(-b, b, to + shift - p);
  };
  const [X0, Y0, X1, Y1] = [g.box[0] + offX, g.box[1] + offY, g.box[2] + offX, g.box[3] + offY];
  const o = plan.outline;
  const w = box[2] - box[0];
  const fx = SHADOWS.map((s) => {
    const f = new Float64Array(w);
    for (let i = 0; i < w; i++) f[i] = along(s, o[0] + offX, o[2] + offX, s.x * g.ch, box[0] + i + 0.5);
    return f;
  });
  const inside = new Uint8Array(w);
  for (let y = box[1]; y < box[3]; y++) {
    const fy = SHADOWS.map((s) => s.alpha * along(s, o[1] + offY, o[3] + offY, s.y * g.ch, y + 0.5));
    if (fy[0] <= 0 && fy[1] <= 0) continue;
    const inRows = y >= Y0 && y < Y1;
    if (inRows) markEmptySpans(inside, g, plan, box, offX, y - offY);
    for (let x = box[0]; x < box[2]; x++) {
      const i = x - box[0];
      if (inRows && x >= X0 && x < X1 && !inside[i]) continue;
      const t = 1 - (1 - fy[0] * fx[0][i]) * (1 - fy[1] * fx[1][i]);
      if (t >= 0.002) blendPixel(picture.data, (y * picture.width + x) * 4, 0, 0, 0, t);
    }
  }
}

/** Marks the columns of piece row `py` where the shadow shows inside the piece box: empty cells, or whole rows on staggered grids. */
function markEmptySpans(
  mark: Uint8Array,
  g: PieceGeometry,
  plan: ShadowPlan,
  box: PixelBox,
  offX: number,
  py: number,
): void {
  mark.fill(0);
  if (plan.fabric) return;
  const staggered = g.offset !== undefined;
  const c0 = Math.max(0, Math.floor((box[0] - offX - g.ox) / g.cw) - 1);
  const c1 = Math.min(g.cols - 1, Math.ceil((box[2] - offX - g.ox) / g.cw) + 1);
  for (const row of rowsCovering(g, py)) {
    for (let col = c0; col <= c1; col++) {
      if (!plan.bare(col, row)) continue;
      if (staggered) {
        mark.fill(1);
        return;
      }
      const x0 = Math.max(box[0], cellX(g, col, row) + offX);
      const x1 = Math.min(box[2], cellX(g, col + 1, row) + offX);
      for (let x = x0; x < x1; x++) mark[x - box[0]] = 1;
    }
  }
}

/** The chart rows a piece pixel row touches (two on grids staggered by columns). */
function rowsCovering(g: PieceGeometry, py: number): number[] {
  const f = (py + 0.5 - g.oy) / g.ch;
  const rows = g.offset === "columns" ? [Math.floor(f - 0.5), Math.floor(f)] : [Math.floor(f)];
  return rows.filter((r, k) => r >= 0 && r < g.rows && rows.indexOf(r) === k);
}
