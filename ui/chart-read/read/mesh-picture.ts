import type { Homography, Quad } from "../types";
import { applyHomography } from "../../base/page-geometry/homography";

/** The frame mesh mapped into the picture; null when a point does not map to a finite place. */
export function mapMesh(mesh: Float32Array, h: Homography): Float32Array | null {
  const out = new Float32Array(mesh.length);
  for (let i = 0; i < mesh.length; i += 2) {
    const p = applyHomography(h, mesh[i], mesh[i + 1]);
    if (!Number.isFinite(p.x) || !Number.isFinite(p.y)) return null;
    out[i] = p.x;
    out[i + 1] = p.y;
  }
  return out;
}

/** Mesh points (0, 0), (0, cols), (rows, cols) and (rows, 0). */
export function meshCorners(mesh: Float32Array, cols: number, rows: number): Quad {
  const at = (r: number, c: number) => {
    const i = (r * (cols + 1) + c) * 2;
    return { x: mesh[i], y: mesh[i + 1] };
  };
  return [at(0, 0), at(0, cols), at(rows, cols), at(rows, 0)];
}
