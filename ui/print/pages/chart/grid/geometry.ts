import { segmentShareInBox } from "../../../../render";

/** Spacings that row and column numbers step by, smallest first. */
const STEPS = [1, 5, 10, 20, 50, 100, 200, 500];

/** The first step whose run of cells is at least `minSpacing` long, else 1000. */
export function numberStep(cellSize: number, minSpacing: number): number {
  return STEPS.find((s) => s * cellSize >= minSpacing) ?? 1000;
}

/**
 * The part of the segment inside the box (parametric clipping), or null; a
 * segment that only touches the box's edge is kept.
 */
export function clipSegment(
  x0: number,
  y0: number,
  x1: number,
  y1: number,
  left: number,
  top: number,
  right: number,
  bottom: number,
): [number, number, number, number] | null {
  const share = segmentShareInBox(x0, y0, x1, y1, left, top, right, bottom);
  if (!share) return null;
  const [t0, t1] = share;
  const dx = x1 - x0;
  const dy = y1 - y0;
  return [x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy];
}

/** Runs of equal values in `values[from, to)`: [start, end, value], skipping runs for which `skip` holds. */
export function runsOf(
  values: ArrayLike<number>,
  from: number,
  to: number,
  skip: (value: number) => boolean,
): [number, number, number][] {
  const runs: [number, number, number][] = [];
  let start = from;
  for (let i = from + 1; i <= to; i++) {
    if (i < to && values[i] === values[start]) continue;
    if (!skip(values[start])) runs.push([start - from, i - from, values[start]]);
    start = i;
  }
  return runs;
}
