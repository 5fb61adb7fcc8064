// The embroidery hoop round a cross-stitch piece: a wooden ring lit from the
// upper left with grain and a groove, its drop shadow, and the screw block.
import type { Rgb } from "../../base/vocabulary";
import { toLinear, toSrgbByte } from "../raster/linear";
import { blendPixel, type RgbaPicture } from "../raster/picture";
import { smoothstep, valueNoise } from "../raster/random";
import { LIGHT } from "../yarn/shading";
import { hoopShape, type HoopShape, type PieceGeometry, type PixelBox } from "./geometry";

export const HOOP_WOOD: Rgb = { r: 201, g: 152, b: 98 };
export const HOOP_SCREW: Rgb = { r: 172, g: 168, b: 158 };

const clamp01 = (v: number): number => Math.min(1, Math.max(0, v));

/** The hoop of a piece in its picture: centred on the chart, the cell height its unit. */
export function pieceHoop(g: PieceGeometry): HoopShape & { readonly cx: number; readonly cy: number } {
  return { ...hoopShape(g.chartW, g.chartH, g.ch), cx: g.ox + g.chartW / 2, cy: g.oy + g.chartH / 2 };
}

/** Signed distance of (x, y) (from the centre) to the ellipse a, b, outward positive. */
function ellipseDistance(x: number, y: number, a: number, b: number): number {
  const r = Math.hypot(x, y);
  if (r === 0) return -Math.min(a, b);
  const q = Math.hypot(x / a, y / b);
  return ((q - 1) * r) / q;
}

/** The fabric's row span inside the hoop (semi-axes grown by half the ring), in piece pixels. */
export function hoopFabricSpan(g: PieceGeometry, py: number): readonly [number, number] | null {
  const h = pieceHoop(g);
  const a = h.a + 0.5 * h.t;
  const b = h.b + 0.5 * h.t;
  const q = (py + 0.5 - h.cy) / b;
  if (Math.abs(q) >= 1) return null;
  const half = a * Math.sqrt(1 - q * q);
  return [Math.round(h.cx - half), Math.round(h.cx + half)];
}

/** Draws the hoop's drop shadow, ring and screw block into `box` (target pixels; the piece at offX, offY). */
export function paintHoop(
  picture: RgbaPicture,
  g: PieceGeometry,
  offX: number,
  offY: number,
  box: PixelBox,
  seed: number,
): void {
  const { a, b, t, cx, cy } = pieceHoop(g);
  const wood = [toLinear(HOOP_WOOD.r), toLinear(HOOP_WOOD.g), toLinear(HOOP_WOOD.b)];
  const [Lx, Ly, Lz] = LIGHT;
  const deepest = -(t + 0.8 * t + 0.35 * t + 0.55 * t);
  const grainSeed = (seed ^ 24589) >>> 0;
  for (let py = box[1]; py < box[3]; py++) {
    const y = py - offY + 0.5 - cy;
    for (let px = box[0]; px < box[2]; px++) {
      const x = px - offX + 0.5 - cx;
      const d = ellipseDistance(x, y, a, b);
      if (d < deepest) continue;
      const at = (py * picture.width + px) * 4;
      const cover = clamp01(d + 0.5) * clamp01(t - d + 0.5);
      if (cover <= 0) {
        const s = ellipseDistance(x - 0.35 * t, y - 0.55 * t, a, b);
        const shadow = smoothstep(-0.8 * t, 0.8 * t, s) * (1 - smoothstep(0.2 * t, 1.8 * t, s));
        const dark = (d < 0 ? 0.34 : 0.4) * shadow;
        if (dark > 0) blendPixel(picture.data, at, 0, 0, 0, dark);
        continue;
      }
      const r = clamp01(d / t) * 2 - 1;
      const gx = x / (a * a);
      const gy = y / (b * b);
      const gl = Math.hypot(gx, gy) || 1;
      const nx = (gx / gl) * 0.85 * r;
      const ny = (gy / gl) * 0.85 * r;
      const nz = Math.sqrt(Math.max(0.02, 1 - nx * nx - ny * ny));
      const nl = Math.hypot(nx, ny, nz);
      const [ux, uy, uz] = [nx / nl, ny / nl, nz / nl];
      const k = Math.max(0, ux * Lx + uy * Ly + uz * Lz);
      const theta = Math.atan2(y, x);
      const grain =
        1 +
        0.07 * (valueNoise(40 * theta, 0.25 * d, grainSeed) - 0.5) +
        0.03 * Math.sin(1.3 * d + 6 * valueNoise(9 * theta, 0.5, seed));
      const groove = 1 - 0.38 * (1 - smoothstep(0, 0.08, Math.abs(r + 0.1)));
      const light = (0.36 + 0.78 * k) * grain * groove;
      const [mx, my, mz] = [ux + Lx, uy + Ly, uz + Lz + 1];
      const highlight = 0.14 * Math.max(0, (ux * mx + uy * my + uz * mz) / Math.hypot(mx, my, mz)) ** 24;
      blendPixel(
        picture.data,
        at,
        toSrgbByte(wood[0] * light + highlight),
        toSrgbByte(wood[1] * light + highlight),
        toSrgbByte(wood[2] * light + highlight),
        cover,
      );
    }
  }
  paintScrewBlock(
    picture,
    [cx - 1.25 * t + offX, cy - b - 2.05 * t + offY, cx + 1.25 * t + offX, cy - b - 0.1 * t + offY],
    box,
  );
}

/** The screw block: a rounded metal bar, lit across and darker downward, with soft edges. */
function paintScrewBlock(picture: RgbaPicture, block: PixelBox, box: PixelBox): void {
  const [x0, y0, x1, y1] = block;
  for (let py = Math.max(box[1], Math.floor(y0)); py < Math.min(box[3], Math.ceil(y1)); py++) {
    const coverY = Math.min(py + 1, y1) - Math.max(py, y0);
    const v = (py + 0.5 - y0) / (y1 - y0);
    for (let px = Math.max(box[0], Math.floor(x0)); px < Math.min(box[2], Math.ceil(x1)); px++) {
      const cover = coverY * (Math.min(px + 1, x1) - Math.max(px, x0));
      if (cover <= 0) continue;
      const u = (px + 0.5 - x0) / (x1 - x0);
      const bright = (0.55 + 0.45 * Math.sin(Math.PI * u)) * (1.08 - 0.3 * v) * (u < 0.35 ? 1.08 : 1);
      blendPixel(
        picture.data,
        (py * picture.width + px) * 4,
        Math.min(255, HOOP_SCREW.r * bright),
        Math.min(255, HOOP_SCREW.g * bright),
        Math.min(255, HOOP_SCREW.b * bright),
        cover,
      );
    }
  }
}
