// A photograph-like test picture made in code: a sky and a field in smooth
// gradients, shaded discs, buildings, a leaning ellipse, dark branches, a
// striped awning and sensor-like noise. Deterministic for a seed.
import type { RgbaPicture } from "../types";
import { seeded } from "../testing/pictures";

type Paint = (x: number, y: number, rgb: Float32Array) => boolean;

const clamp = (v: number) => (v < 0 ? 0 : v > 255 ? 255 : v);
const setRgb = (rgb: Float32Array, c: readonly number[]) => {
  rgb[0] = c[0];
  rgb[1] = c[1];
  rgb[2] = c[2];
};
const WINDOW = [250, 220, 140];
const KITE_A = [120, 40, 160];
const KITE_B = [40, 170, 120];
const AWNING_A = [230, 230, 225];
const AWNING_B = [40, 110, 70];
const BRANCH = [45, 35, 30];

export function photographLike(width: number, height: number, seed = 20240611): RgbaPicture {
  const random = seeded(seed);
  const data = new Uint8ClampedArray(width * height * 4);
  const horizon = Math.round(height * 0.58);
  const s = width / 4000;

  const shapes: { box: [number, number, number, number]; paint: Paint }[] = [];
  const disc = (cx: number, cy: number, r: number, base: readonly number[], light: number) =>
    shapes.push({
      box: [cx - r, cy - r, cx + r, cy + r],
      paint: (x, y, rgb) => {
        const d2 = ((x - cx) ** 2 + (y - cy) ** 2) / (r * r);
        if (d2 > 1) return false;
        const shade = 1 + light * (0.6 - Math.sqrt(d2)) - 0.5 * Math.max(0, (y - cy) / r) * light;
        for (let k = 0; k < 3; k++) rgb[k] = base[k] * shade;
        return true;
      },
    });
  const rect = (x0: number, y0: number, x1: number, y1: number, base: readonly number[], windows: boolean) =>
    shapes.push({
      box: [x0, y0, x1, y1],
      paint: (x, y, rgb) => {
        const lit = windows && (x - x0) % (60 * s) > 30 * s && (y - y0) % (90 * s) > 40 * s;
        const side = 0.85 + (0.3 * (x - x0)) / (x1 - x0);
        for (let k = 0; k < 3; k++) rgb[k] = lit ? WINDOW[k] : base[k] * side;
        return true;
      },
    });

  disc(3100 * s, 520 * s, 260 * s, [255, 226, 150], 0.15);
  rect(300 * s, 900 * s, 900 * s, horizon, [150, 90, 70], true);
  rect(950 * s, 1150 * s, 1400 * s, horizon, [120, 130, 150], true);
  rect(2500 * s, 1300 * s, 2700 * s, horizon, [90, 80, 110], false);
  disc(1800 * s, 2350 * s, 380 * s, [200, 40, 45], 0.5);
  disc(2450 * s, 2550 * s, 230 * s, [40, 120, 200], 0.5);
  disc(700 * s, 2500 * s, 300 * s, [240, 200, 60], 0.45);
  // A leaning ellipse (a kite) with a striped awning below the buildings.
  const [kx, ky, ka, kb, turn] = [2000 * s, 700 * s, 320 * s, 140 * s, 0.5];
  shapes.push({
    box: [kx - ka, ky - ka, kx + ka, ky + ka],
    paint: (x, y, rgb) => {
      const u = ((x - kx) * Math.cos(turn) + (y - ky) * Math.sin(turn)) / ka;
      const v = (-(x - kx) * Math.sin(turn) + (y - ky) * Math.cos(turn)) / kb;
      if (u * u + v * v > 1) return false;
      setRgb(rgb, u > 0 ? KITE_A : KITE_B);
      return true;
    },
  });
  shapes.push({
    box: [300 * s, horizon - 140 * s, 1400 * s, horizon - 60 * s],
    paint: (x, _y, rgb) => {
      setRgb(rgb, Math.floor(x / (40 * s)) % 2 ? AWNING_A : AWNING_B);
      return true;
    },
  });
  // Dark branches: thick strokes a few pixels wide, thinner than a chart cell.
  for (let b = 0; b < 6; b++) {
    const x0 = (3200 + b * 90) * s;
    const y0 = horizon;
    const x1 = (2900 + b * 180) * s;
    const y1 = (1100 + b * 60) * s;
    const w = (6 + b) * s;
    const len2 = (x1 - x0) ** 2 + (y1 - y0) ** 2;
    shapes.push({
      box: [Math.min(x0, x1) - w, Math.min(y0, y1) - w, Math.max(x0, x1) + w, Math.max(y0, y1) + w],
      paint: (x, y, rgb) => {
        const t = Math.max(0, Math.min(1, ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / len2));
        if ((x - x0 - t * (x1 - x0)) ** 2 + (y - y0 - t * (y1 - y0)) ** 2 > w * w) return false;
        setRgb(rgb, BRANCH);
        return true;
      },
    });
  }

  const rgb = new Float32Array(3);
  for (let y = 0; y < height; y++) {
    const sky = y < horizon;
    const t = sky ? y / horizon : (y - horizon) / (height - horizon);
    for (let x = 0; x < width; x++) {
      if (sky) {
        rgb[0] = 70 + 120 * t;
        rgb[1] = 130 + 90 * t;
        rgb[2] = 220 + 20 * t;
      } else {
        rgb[0] = 90 + 60 * t + (20 * x) / width;
        rgb[1] = 140 - 40 * t;
        rgb[2] = 50 + 20 * Math.sin(x / (90 * s));
      }
      for (const shape of shapes) {
        const [bx0, by0, bx1, by1] = shape.box;
        if (x >= bx0 && x <= bx1 && y >= by0 && y <= by1) shape.paint(x, y, rgb);
      }
      const p = (y * width + x) * 4;
      const noise = (random() + random() - 1) * 14;
      data[p] = clamp(rgb[0] + noise);
      data[p + 1] = clamp(rgb[1] + noise * 0.9);
      data[p + 2] = clamp(rgb[2] + noise * 1.1);
      data[p + 3] = 255;
    }
  }
  return { width, height, data };
}
