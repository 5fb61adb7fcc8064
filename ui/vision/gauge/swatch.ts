// Finding the swatch: the largest patch of textured 12-pixel cells, kept
// clear of the ruler.
import type { Point } from "../../base/page-geometry";
import type { SwatchBox } from "../protocol";
import { toAnalysis, type GreyPicture } from "./grey";

const CELL = 12;
/** How far a textured cell's centre must be from the ruler's line, in analysis pixels. */
const RULER_CLEARANCE = 36;
const MIN_CELLS = 6;

/** Each cell's mean absolute difference between horizontally neighbouring pixels. */
function cellTextures(grey: GreyPicture, cols: number, rows: number): Float64Array {
  const texture = new Float64Array(cols * rows);
  const { width, data } = grey;
  for (let r = 0; r < rows; r++)
    for (let q = 0; q < cols; q++) {
      let sum = 0;
      for (let y = r * CELL; y < (r + 1) * CELL; y++)
        for (let x = q * CELL; x < (q + 1) * CELL - 1; x++)
          sum += Math.abs(data[y * width + x + 1] - data[y * width + x]);
      texture[r * cols + q] = sum / (CELL * (CELL - 1));
    }
  return texture;
}

/** The distance from (x, y) to the line through a and b (to a when they meet). */
function distanceToLine(a: Point, b: Point, x: number, y: number): number {
  const length = Math.hypot(b.x - a.x, b.y - a.y);
  if (length < 1e-9) return Math.hypot(x - a.x, y - a.y);
  return Math.abs((b.x - a.x) * (a.y - y) - (a.x - x) * (b.y - a.y)) / length;
}

/**
 * The swatch's box in photo pixels: the bounding cells of the largest
 * 4-connected group of textured cells (at least 6), a cell being textured
 * when its texture is at least max(3, 1.2 × the median) and it lies more
 * than 36 pixels from the ruler's line. Null when there is no such group or
 * the picture has fewer than 3 × 3 cells.
 */
export function findSwatch(grey: GreyPicture, near: readonly [Point, Point] | null): SwatchBox | null {
  const cols = Math.floor(grey.width / CELL);
  const rows = Math.floor(grey.height / CELL);
  if (cols < 3 || rows < 3) return null;
  const texture = cellTextures(grey, cols, rows);
  const sorted = Float64Array.from(texture).sort();
  const mid = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
  const floor = Math.max(3, 1.2 * median);
  const ruler = near && ([toAnalysis(grey, near[0].x, near[0].y), toAnalysis(grey, near[1].x, near[1].y)] as const);
  const textured = new Uint8Array(cols * rows);
  for (let i = 0; i < textured.length; i++) {
    const cx = (i % cols) * CELL + CELL / 2;
    const cy = Math.floor(i / cols) * CELL + CELL / 2;
    textured[i] =
      texture[i] >= floor && (!ruler || distanceToLine(ruler[0], ruler[1], cx, cy) > RULER_CLEARANCE) ? 1 : 0;
  }
  let best: { size: number; q0: number; q1: number; r0: number; r1: number } | null = null;
  const seen = new Uint8Array(cols * rows);
  const stack: number[] = [];
  for (let start = 0; start < textured.length; start++) {
    if (!textured[start] || seen[start]) continue;
    const group = { size: 0, q0: cols, q1: -1, r0: rows, r1: -1 };
    seen[start] = 1;
    stack.push(start);
    while (stack.length) {
      const i = stack.pop()!;
      const q = i % cols;
      const r = (i - q) / cols;
      group.size++;
      group.q0 = Math.min(group.q0, q);
      group.q1 = Math.max(group.q1, q);
      group.r0 = Math.min(group.r0, r);
      group.r1 = Math.max(group.r1, r);
      for (const j of [
        q > 0 ? i - 1 : -1,
        q < cols - 1 ? i + 1 : -1,
        r > 0 ? i - cols : -1,
        r < rows - 1 ? i + cols : -1,
      ])
        if (j >= 0 && textured[j] && !seen[j]) {
          seen[j] = 1;
          stack.push(j);
        }
    }
    if (!best || group.size > best.size) best = group;
  }
  if (!best || best.size < MIN_CELLS) return null;
  const x = (best.q0 * CELL) / grey.scaleX;
  const y = (best.r0 * CELL) / grey.scaleY;
  return {
    x,
    y,
    width: ((best.q1 + 1) * CELL) / grey.scaleX - x,
    height: ((best.r1 + 1) * CELL) / grey.scaleY - y,
  };
}
