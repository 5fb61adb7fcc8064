import type { Homography, Point, Quad } from "./types";

/** The homography applied to a point. */
export function applyHomography(h: Homography, x: number, y: number): Point {
  const w = h[6] * x + h[7] * y + h[8];
  return { x: (h[0] * x + h[1] * y + h[2]) / w, y: (h[3] * x + h[4] * y + h[5]) / w };
}

/**
 * The homography taking the rectangle (0, 0)-(width, height) to the quad,
 * corner to corner; null when the system is singular (pivot below 1e-12)
 * or any entry is not finite.
 */
export function homographyFromRect(width: number, height: number, quad: Quad): Homography | null {
  const src: [number, number][] = [
    [0, 0],
    [width, 0],
    [width, height],
    [0, height],
  ];
  const a: number[][] = [];
  for (let i = 0; i < 4; i++) {
    const [x, y] = src[i];
    const { x: u, y: v } = quad[i];
    a.push([x, y, 1, 0, 0, 0, -x * u, -y * u, u]);
    a.push([0, 0, 0, x, y, 1, -x * v, -y * v, v]);
  }
  const solved = solveLinear(a);
  if (!solved) return null;
  const h = [...solved, 1];
  return h.every(Number.isFinite) ? h : null;
}

/** Gaussian elimination with partial pivoting on an augmented n x (n + 1) matrix. */
function solveLinear(a: number[][]): number[] | null {
  const n = a.length;
  for (let col = 0; col < n; col++) {
    let best = col;
    for (let r = col + 1; r < n; r++) if (Math.abs(a[r][col]) > Math.abs(a[best][col])) best = r;
    if (!(Math.abs(a[best][col]) >= 1e-12)) return null;
    [a[col], a[best]] = [a[best], a[col]];
    for (let r = col + 1; r < n; r++) {
      const f = a[r][col] / a[col][col];
      for (let c = col; c <= n; c++) a[r][c] -= f * a[col][c];
    }
  }
  const x = new Array<number>(n).fill(0);
  for (let r = n - 1; r >= 0; r--) {
    let s = a[r][n];
    for (let c = r + 1; c < n; c++) s -= a[r][c] * x[c];
    x[r] = s / a[r][r];
  }
  return x;
}

const normalised = (m: number[]): Homography | null => {
  const out = m.map((v) => v / m[8]);
  return out.every(Number.isFinite) ? out : null;
};

/** The inverse by the adjugate, normalised; null when singular. */
export function invertHomography(h: Homography): Homography | null {
  const [a, b, c, d, e, f, g, i, j] = h;
  const adj = [
    e * j - f * i,
    c * i - b * j,
    b * f - c * e,
    f * g - d * j,
    a * j - c * g,
    c * d - a * f,
    d * i - e * g,
    b * g - a * i,
    a * e - b * d,
  ];
  const det = a * adj[0] + b * adj[3] + c * adj[6];
  if (det === 0 || adj[8] === 0) return null;
  return normalised(adj);
}

/** a after b: the point goes through b first. */
export function multiplyHomographies(a: Homography, b: Homography): Homography | null {
  const m: number[] = [];
  for (let r = 0; r < 3; r++)
    for (let c = 0; c < 3; c++) m.push(a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c]);
  return normalised(m);
}

export const translation = (dx: number, dy: number): Homography => [1, 0, dx, 0, 1, dy, 0, 0, 1];

export const mapQuad = (h: Homography, q: Quad): Quad => q.map((p) => applyHomography(h, p.x, p.y)) as unknown as Quad;
