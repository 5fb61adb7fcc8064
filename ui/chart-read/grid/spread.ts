import type { Plane } from "../types";

/** One axis of a uniform grid: outer lines and count. */
export interface AxisSpan {
  readonly first: number;
  readonly last: number;
  readonly n: number;
}

/**
 * How uneven the cells are: the mean standard deviation of the grey values
 * in the middle 60% of every d-th cell row and column; 0 when none.
 */
export function spread(frame: Plane, x: AxisSpan, y: AxisSpan): number {
  const d = Math.max(1, Math.round(Math.sqrt((x.n * y.n) / 1500)));
  const px = (x.last - x.first) / x.n;
  const py = (y.last - y.first) / y.n;
  const sx = Math.max(1, Math.floor(px / 12));
  const sy = Math.max(1, Math.floor(py / 12));
  const { width, height, data } = frame;
  let total = 0;
  let cells = 0;
  for (let r = 0; r < y.n; r += d) {
    const y0 = Math.max(0, Math.round(y.first + (r + 0.2) * py));
    const y1 = Math.min(height - 1, Math.round(y.first + (r + 0.8) * py));
    for (let c = 0; c < x.n; c += d) {
      const x0 = Math.max(0, Math.round(x.first + (c + 0.2) * px));
      const x1 = Math.min(width - 1, Math.round(x.first + (c + 0.8) * px));
      let n = 0;
      let s = 0;
      let ss = 0;
      for (let yy = y0; yy <= y1; yy += sy)
        for (let xx = x0; xx <= x1; xx += sx) {
          const v = data[yy * width + xx];
          n++;
          s += v;
          ss += v * v;
        }
      if (n < 2) continue;
      total += Math.sqrt(Math.max(0, ss / n - (s / n) ** 2));
      cells++;
    }
  }
  return cells ? total / cells : 0;
}
