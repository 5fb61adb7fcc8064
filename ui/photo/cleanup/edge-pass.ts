/**
 * The edge pass: a cell whose colour lies on the line between the colours of
 * the cells on either side of it is a blend made by shrinking the picture
 * (anti-aliasing), and takes the colour of the nearer side. Runs on cell
 * colours before the palette is built, so blends never become colours.
 */
import type { Steps } from "../types";
import type { EdgeCleanSettings } from "./edge-settings";

/** The four line directions as [row step, column step]; each is looked at on both sides of a cell. */
export const DIRECTIONS: readonly (readonly [number, number])[] = [
  [0, 1],
  [1, 0],
  [1, 1],
  [1, -1],
];

const EMPTY = 0;
const OPAQUE = 1;
const REMOVED = 2;

/** Rows between two yields of a cell pass over a grid this wide. */
export const passRowStride = (cols: number): number => Math.max(1, Math.floor(65_536 / cols));

/**
 * Rewrites blended cells of `colors` and `lab` (three values per cell) to the
 * colour of the nearer side, reading only the colours as they were when it
 * started; marks them in `changed` and answers how many changed. Held cells
 * and thin details (a line one cell wide) are left alone; with `emptyIsEdge`
 * a transparent neighbour counts as a side, so a contrasting rim along
 * transparency stays. Step-wise.
 */
export function* cleanEdgeCells(
  colors: Uint8Array,
  lab: Float32Array,
  opaque: Uint8Array,
  removed: Uint8Array,
  cols: number,
  rows: number,
  settings: EdgeCleanSettings,
  held: Uint8Array,
  changed: Uint8Array,
  emptyIsEdge: boolean,
): Steps<number> {
  const snapRgb = colors.slice();
  const snapLab = lab.slice();
  const n = cols * rows;
  const state = new Uint8Array(n);
  for (let i = 0; i < n; i++) state[i] = opaque[i] ? OPAQUE : removed[i] ? REMOVED : EMPTY;
  const contrast2 = settings.minContrast * settings.minContrast;
  const half2 = contrast2 / 4;
  const offLine2 = settings.maxOffLine * settings.maxOffLine;
  const { reach, flatness } = settings;
  const L = snapLab;
  // Squared distance between cells i and j (the hot path: no closures over arrays, no square roots).
  const d2 = (i: number, j: number): number => {
    const x = i * 3;
    const y = j * 3;
    const dl = L[x] - L[y];
    const da = L[x + 1] - L[y + 1];
    const db = L[x + 2] - L[y + 2];
    return dl * dl + da * da + db * db;
  };
  // (p - q) . (r - s) over the three Oklab values.
  const dot = (p: number, q: number, r: number, t: number): number => {
    const P = p * 3;
    const Q = q * 3;
    const R = r * 3;
    const T = t * 3;
    return (
      (L[P] - L[Q]) * (L[R] - L[T]) +
      (L[P + 1] - L[Q + 1]) * (L[R + 1] - L[T + 1]) +
      (L[P + 2] - L[Q + 2]) * (L[R + 2] - L[T + 2])
    );
  };
  const inside = (row: number, col: number): boolean => row >= 0 && row < rows && col >= 0 && col < cols;
  // Row and column steps of the directions, and their index steps.
  const DR = Int32Array.from(DIRECTIONS, (d) => d[0]);
  const DC = Int32Array.from(DIRECTIONS, (d) => d[1]);
  const STEP = Int32Array.from(DIRECTIONS, (d) => d[0] * cols + d[1]);

  // Every non-empty neighbour within half the contrast of c.
  const isFlat = (row: number, col: number, c: number): boolean => {
    const r0 = row > 0 ? row - 1 : 0;
    const r1 = row < rows - 1 ? row + 1 : rows - 1;
    const q0 = col > 0 ? col - 1 : 0;
    const q1 = col < cols - 1 ? col + 1 : cols - 1;
    const x = c * 3;
    const cl = L[x];
    const ca = L[x + 1];
    const cb = L[x + 2];
    for (let r = r0; r <= r1; r++) {
      for (let q = q0, j = r * cols + q0; q <= q1; q++, j++) {
        if (j === c || state[j] === EMPTY) continue;
        const y = j * 3;
        const dl = cl - L[y];
        const da = ca - L[y + 1];
        const db = cb - L[y + 2];
        if (dl * dl + da * da + db * db >= half2) return false;
      }
    }
    return true;
  };

  const isDetail = (row: number, col: number, c: number): boolean => {
    for (let d = 0; d < 4; d++) {
      const dr = DR[d];
      const dc = DC[d];
      if (!inside(row - dr, col - dc) || !inside(row + dr, col + dc)) continue;
      const step = STEP[d];
      const a = c - step;
      const b = c + step;
      if (state[a] === OPAQUE && state[b] === OPAQUE) {
        if (d2(a, b) < half2 && d2(c, a) >= contrast2 && d2(c, b) >= contrast2) return true;
      } else if (emptyIsEdge && state[a] + state[b] === OPAQUE) {
        if (d2(c, state[a] === OPAQUE ? a : b) >= contrast2) return true;
      }
    }
    return false;
  };

  const stride = passRowStride(cols);
  let count = 0;
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      const c = row * cols + col;
      if (state[c] !== OPAQUE || held[c]) continue;
      if (reach === 1 && isFlat(row, col, c)) continue;
      if (isDetail(row, col, c)) continue;
      let best = -1;
      let bestD = 0;
      for (let d = 0; d < 4; d++) {
        const dr = DR[d];
        const dc = DC[d];
        const step = STEP[d];
        for (let k = 1; k <= reach; k++) {
          if (!inside(row - dr * k, col - dc * k) || !inside(row + dr * k, col + dc * k)) break;
          const a = c - step * k;
          const b = c + step * k;
          if (state[a] === EMPTY || state[b] === EMPTY) break;
          if (state[a] === REMOVED && state[b] === REMOVED) continue;
          const D = d2(a, b);
          if (D < contrast2 || D <= bestD) continue;
          const t = dot(c, a, b, a) / D;
          if (t < 0 || t > 1) continue;
          // Squared distance from the segment point: |c - a|^2 - t^2 D.
          if (d2(c, a) - t * t * D > offLine2 * D) continue;
          if (flatness > 0) {
            const beyondA = inside(row - dr * (k + 1), col - dc * (k + 1)) ? a - step : -1;
            const beyondB = inside(row + dr * (k + 1), col + dc * (k + 1)) ? b + step : -1;
            if (beyondA >= 0 && state[beyondA] !== EMPTY && dot(beyondA, a, a, b) > flatness * D) continue;
            if (beyondB >= 0 && state[beyondB] !== EMPTY && dot(beyondB, b, b, a) > flatness * D) continue;
          }
          let pick = t <= 0.5 ? a : b;
          if (state[pick] === REMOVED) pick = pick === a ? b : a;
          best = pick;
          bestD = D;
        }
      }
      if (best < 0) continue;
      const s3 = best * 3;
      const c3 = c * 3;
      if (snapRgb[s3] === snapRgb[c3] && snapRgb[s3 + 1] === snapRgb[c3 + 1] && snapRgb[s3 + 2] === snapRgb[c3 + 2])
        continue;
      colors[c3] = snapRgb[s3];
      colors[c3 + 1] = snapRgb[s3 + 1];
      colors[c3 + 2] = snapRgb[s3 + 2];
      lab[c3] = L[s3];
      lab[c3 + 1] = L[s3 + 1];
      lab[c3 + 2] = L[s3 + 2];
      changed[c] = 1;
      count++;
    }
    if ((row + 1) % stride === 0 && row + 1 < rows) yield (row + 1) / rows;
  }
  return count;
}
