// ImageMagick's barrel distortion ("-distort Barrel '0 0 c (1 − c)'") as a
// map of points, for the photo-like copies tests and benchmarks make: the
// distortion takes each output radius r to the source radius r (c r + 1 − c),
// radii in units of half the picture's shorter side, about its centre.
import type { Point } from "../base/page-geometry";

export interface MagickBarrel {
  /** A point of the picture before the distortion, in the distorted picture. */
  readonly forward: (p: Point) => Point;
  /** A point of the distorted picture, in the picture before it. */
  readonly back: (p: Point) => Point;
}

export function magickBarrel(width: number, height: number, c: number): MagickBarrel {
  const R = Math.min(width, height) / 2;
  const polar = (p: Point) => {
    const dx = (p.x - width / 2) / R;
    const dy = (p.y - height / 2) / R;
    return { dx, dy, r: Math.hypot(dx, dy) };
  };
  const scaled = (dx: number, dy: number, k: number): Point => ({
    x: width / 2 + dx * k * R,
    y: height / 2 + dy * k * R,
  });
  return {
    forward(p) {
      if (c === 0) return p;
      const { dx, dy, r: rs } = polar(p);
      let r = rs;
      for (let i = 0; i < 30; i++) r -= (r * (c * r + 1 - c) - rs) / (2 * c * r + 1 - c);
      return scaled(dx, dy, rs > 0 ? r / rs : 1);
    },
    back(p) {
      const { dx, dy, r } = polar(p);
      return scaled(dx, dy, c * r + 1 - c);
    },
  };
}
