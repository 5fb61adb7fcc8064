import type { Plane } from "./types";

export interface ScaledPlane extends Plane {
  /** Source width over this plane's width. */
  readonly scale: number;
}

/** The grey plane (floats, or the bytes of a grey picture) averaged in blocks so that the longer side is at most `maxSide`. */
export function blockDownsample(
  picture: Omit<Plane, "data"> & { readonly data: ArrayLike<number> },
  maxSide: number,
): ScaledPlane {
  const { width: w, height: h, data } = picture;
  const f = Math.max(1, Math.max(w, h) / maxSide);
  const W = Math.max(1, Math.round(w / f));
  const H = Math.max(1, Math.round(h / f));
  const out = new Float32Array(W * H);
  const colFrom = new Int32Array(W);
  const colTo = new Int32Array(W);
  for (let c = 0; c < W; c++) {
    colFrom[c] = Math.floor((c * w) / W);
    colTo[c] = Math.max(colFrom[c] + 1, Math.floor(((c + 1) * w) / W));
  }
  const rowSum = new Float64Array(W);
  for (let r = 0; r < H; r++) {
    const y0 = Math.floor((r * h) / H);
    const y1 = Math.max(y0 + 1, Math.floor(((r + 1) * h) / H));
    rowSum.fill(0);
    for (let y = y0; y < y1; y++) {
      const base = y * w;
      for (let c = 0; c < W; c++) {
        let s = 0;
        for (let x = colFrom[c]; x < colTo[c]; x++) s += data[base + x];
        rowSum[c] += s;
      }
    }
    for (let c = 0; c < W; c++) out[r * W + c] = rowSum[c] / ((y1 - y0) * (colTo[c] - colFrom[c]));
  }
  return { width: W, height: H, data: out, scale: w / W };
}
