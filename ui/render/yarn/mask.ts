// The mask rasteriser: primitives shaded per subpixel, later ones on top,
// averaged into a grey mask of coverage, light, specular and cast shadow that
// is later coloured per palette colour. Masks are trimmed to what they cover.
import type { YarnPrimitive } from "./primitives";
import { measureTube, newShade, shadeBead, shadeDrill, shadeTube, type Shade } from "./shading";

/**
 * A rasterised stitch: `a` coverage, `l` light × coverage, `s` specular ×
 * coverage per pixel, `shadow` the cast shadow as a byte; (ox, oy) is the
 * mask's offset in cell pixels.
 */
export interface YarnMask {
  readonly w: number;
  readonly h: number;
  readonly ox: number;
  readonly oy: number;
  readonly a: Float32Array;
  readonly l: Float32Array;
  readonly s: Float32Array;
  readonly shadow: Uint8Array;
}

/** A box in cell pixels: x0, y0, x1, y1. */
export type Box = readonly [number, number, number, number];

/** Subpixels per pixel side for a cell whose smaller side is `z` pixels, at most `max`. */
export function supersamplingFor(z: number, max = 4): number {
  const n = z < 10 ? 4 : z < 22 ? 3 : z < 44 ? 2 : 1;
  return Math.min(n, Math.max(1, max));
}

/** The box a primitive can touch: its body, its cast shadow and fuzz. */
export function primitiveBounds(p: YarnPrimitive): Box {
  if (p.kind === "bead") {
    const f = Math.min(p.hx, p.hy);
    return [p.cx - p.hx - 2, p.cy - p.hy - 2, p.cx + p.hx + 0.5 * f + 2, p.cy + p.hy + 0.6 * f + 2];
  }
  if (p.kind === "drill") return [p.cx - 1.5 * p.half, p.cy - 1.5 * p.half, p.cx + 1.8 * p.half, p.cy + 1.8 * p.half];
  let rMax = p.r;
  if (p.taper) {
    rMax = 0;
    for (let i = 0; i <= 16; i++) rMax = Math.max(rMax, p.r * p.taper(i / 16));
  }
  let x0 = Infinity;
  let y0 = Infinity;
  let x1 = -Infinity;
  let y1 = -Infinity;
  for (let i = 0; i + 1 < p.points.length; i += 2) {
    x0 = Math.min(x0, p.points[i]);
    x1 = Math.max(x1, p.points[i]);
    y0 = Math.min(y0, p.points[i + 1]);
    y1 = Math.max(y1, p.points[i + 1]);
  }
  const grow = 1.9 * rMax;
  return [x0 - grow, y0 - grow, x1 + grow, y1 + grow];
}

type Shader = (x: number, y: number, p: number, out: Shade) => void;

function shaderOf(p: YarnPrimitive): Shader {
  if (p.kind === "bead") return (x, y, px, out) => shadeBead(p, x, y, px, out);
  if (p.kind === "drill") return (x, y, px, out) => shadeDrill(p, x, y, px, out);
  const shape = measureTube(p);
  return (x, y, px, out) => shadeTube(shape, x, y, px, out);
}

/** Rasterises primitives (drawn in order, later on top) with n × n subpixels per pixel. */
export function rasterizeMask(primitives: readonly YarnPrimitive[], n: number): YarnMask {
  const boxes = primitives.map(primitiveBounds);
  const finite = boxes.filter((b) => b.every(Number.isFinite));
  const x0 = finite.length ? Math.floor(Math.min(...finite.map((b) => b[0]))) : 0;
  const y0 = finite.length ? Math.floor(Math.min(...finite.map((b) => b[1]))) : 0;
  const x1 = finite.length ? Math.ceil(Math.max(...finite.map((b) => b[2]))) : 0;
  const y1 = finite.length ? Math.ceil(Math.max(...finite.map((b) => b[3]))) : 0;
  const w = Math.max(1, x1 - x0);
  const h = Math.max(1, y1 - y0);
  const sw = w * n;
  const sh = h * n;
  const A = new Float32Array(sw * sh);
  const L = new Float32Array(sw * sh);
  const S = new Float32Array(sw * sh);
  const Z = new Float32Array(sw * sh);
  const px = 1 / n;
  const shade = newShade();

  primitives.forEach((prim, k) => {
    const box = boxes[k];
    if (!box.every(Number.isFinite)) return;
    const shader = shaderOf(prim);
    const i0 = Math.max(0, Math.ceil((box[0] - x0) * n - 0.5));
    const i1 = Math.min(sw - 1, Math.floor((box[2] - x0) * n - 0.5));
    const j0 = Math.max(0, Math.ceil((box[1] - y0) * n - 0.5));
    const j1 = Math.min(sh - 1, Math.floor((box[3] - y0) * n - 0.5));
    for (let j = j0; j <= j1; j++) {
      const y = y0 + (j + 0.5) * px;
      for (let i = i0; i <= i1; i++) {
        shader(x0 + (i + 0.5) * px, y, px, shade);
        const at = j * sw + i;
        const c = shade.shadow;
        if (c > 0) {
          L[at] *= 1 - 0.62 * c;
          S[at] *= 1 - 0.62 * c;
          if (c > Z[at]) Z[at] = c;
        }
        const a = shade.a;
        if (a > 0) {
          L[at] = shade.light * a + L[at] * (1 - a);
          S[at] = shade.spec * a + S[at] * (1 - a);
          A[at] = a + A[at] * (1 - a);
        }
      }
    }
  });
  return trimMask(averageSubpixels({ A, L, S, Z }, w, h, n, x0, y0));
}

function averageSubpixels(
  sub: { A: Float32Array; L: Float32Array; S: Float32Array; Z: Float32Array },
  w: number,
  h: number,
  n: number,
  ox: number,
  oy: number,
): YarnMask {
  const a = new Float32Array(w * h);
  const l = new Float32Array(w * h);
  const s = new Float32Array(w * h);
  const shadow = new Uint8Array(w * h);
  const sw = w * n;
  const inv = 1 / (n * n);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      let sa = 0;
      let sl = 0;
      let ss = 0;
      let sz = 0;
      for (let j = 0; j < n; j++) {
        const row = (y * n + j) * sw + x * n;
        for (let i = 0; i < n; i++) {
          sa += sub.A[row + i];
          sl += sub.L[row + i];
          ss += sub.S[row + i];
          sz += sub.Z[row + i];
        }
      }
      const at = y * w + x;
      a[at] = sa * inv;
      l[at] = sl * inv;
      s[at] = ss * inv;
      shadow[at] = Math.round(Math.min(1, sz * inv) * 255);
    }
  }
  return { w, h, ox, oy, a, l, s, shadow };
}

/** Crops a mask to its pixels with coverage above 0.001 or any shadow; an empty mask becomes 1 × 1 at the same offset. */
export function trimMask(mask: YarnMask): YarnMask {
  let x0 = mask.w;
  let y0 = mask.h;
  let x1 = -1;
  let y1 = -1;
  for (let y = 0; y < mask.h; y++) {
    for (let x = 0; x < mask.w; x++) {
      const at = y * mask.w + x;
      if (mask.a[at] > 0.001 || mask.shadow[at] > 0) {
        x0 = Math.min(x0, x);
        x1 = Math.max(x1, x);
        y0 = Math.min(y0, y);
        y1 = Math.max(y1, y);
      }
    }
  }
  if (x1 < 0)
    return {
      w: 1,
      h: 1,
      ox: mask.ox,
      oy: mask.oy,
      a: new Float32Array(1),
      l: new Float32Array(1),
      s: new Float32Array(1),
      shadow: new Uint8Array(1),
    };
  if (x0 === 0 && y0 === 0 && x1 === mask.w - 1 && y1 === mask.h - 1) return mask;
  const w = x1 - x0 + 1;
  const h = y1 - y0 + 1;
  const crop = <T extends Float32Array | Uint8Array>(src: T, make: (size: number) => T): T => {
    const out = make(w * h);
    for (let y = 0; y < h; y++) out.set(src.subarray((y0 + y) * mask.w + x0, (y0 + y) * mask.w + x1 + 1), y * w);
    return out;
  };
  const floats = (size: number): Float32Array => new Float32Array(size);
  return {
    w,
    h,
    ox: mask.ox + x0,
    oy: mask.oy + y0,
    a: crop(mask.a, floats),
    l: crop(mask.l, floats),
    s: crop(mask.s, floats),
    shadow: crop(mask.shadow, (size) => new Uint8Array(size)),
  };
}
