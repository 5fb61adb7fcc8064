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
  const d2 = (i: number, j: number): number => {
    const dl = snapLab[i * 3] - snapLab[j * 3];
    const da = snapLab[i * 3 + 1] - snapLab[j * 3 + 1];
    const db = snapLab[i * 3 + 2] - snapLab[j * 3 + 2];
    return dl * dl + da * da + db * db;
  };
  const at = (row: number, col: number): number => (row < 0 || row >= rows || col < 0 || col >= cols ? -1 : row * cols + col);
  // (beyond - end) . (end - other): how far the colour keeps moving past an end, away from the other end.
  const keepsChanging = (beyond: number, end: number, other: number): number => {
    let dot = 0;
    for (let k = 0; k < 3; k++) {
      dot += (snapLab[beyond * 3 + k] - snapLab[end * 3 + k]) * (snapLab[end * 3 + k] - snapLab[other * 3 + k]);
    }
    return dot;
  };

  const isFlat = (row: number, col: number, c: number): boolean => {
    for (let dr = -1; dr <= 1; dr++) {
      for (let dc = -1; dc <= 1; dc++) {
        const j = at(row + dr, col + dc);
        if ((dr || dc) && j >= 0 && state[j] !== EMPTY && d2(c, j) >= half2) return false;
      }
    }
    return true;
  };

  const isDetail = (row: number, col: number, c: number): boolean => {
    for (const [dr, dc] of DIRECTIONS) {
      const a = at(row - dr, col - dc);
      const b = at(row + dr, col + dc);
      if (a < 0 || b < 0) continue;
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
      for (const [dr, dc] of DIRECTIONS) {
        for (let k = 1; k <= reach; k++) {
          const a = at(row - dr * k, col - dc * k);
          const b = at(row + dr * k, col + dc * k);
          if (a < 0 || b < 0 || state[a] === EMPTY || state[b] === EMPTY) break;
          if (state[a] === REMOVED && state[b] === REMOVED) continue;
          const D = d2(a, b);
          if (D < contrast2 || D <= bestD) continue;
          let dot = 0;
          for (let q = 0; q < 3; q++) dot += (snapLab[c * 3 + q] - snapLab[a * 3 + q]) * (snapLab[b * 3 + q] - snapLab[a * 3 + q]);
          const t = dot / D;
          if (t < 0 || t > 1) continue;
          let off = 0;
          for (let q = 0; q < 3; q++) {
            const p = snapLab[a * 3 + q] + t * (snapLab[b * 3 + q] - snapLab[a * 3 + q]);
            off += (snapLab[c * 3 + q] - p) ** 2;
          }
          if (off > offLine2 * D) continue;
          if (flatness > 0) {
            const beyondA = at(row - dr * (k + 1), col - dc * (k + 1));
            const beyondB = at(row + dr * (k + 1), col + dc * (k + 1));
            if (beyondA >= 0 && state[beyondA] !== EMPTY && keepsChanging(beyondA, a, b) > flatness * D) continue;
            if (beyondB >= 0 && state[beyondB] !== EMPTY && keepsChanging(beyondB, b, a) > flatness * D) continue;
          }
          let pick = t <= 0.5 ? a : b;
          if (state[pick] === REMOVED) pick = pick === a ? b : a;
          best = pick;
          bestD = D;
        }
      }
      if (best < 0) continue;
      if (snapRgb[best * 3] === snapRgb[c * 3] && snapRgb[best * 3 + 1] === snapRgb[c * 3 + 1] && snapRgb[best * 3 + 2] === snapRgb[c * 3 + 2]) {
        continue;
      }
      colors.set(snapRgb.subarray(best * 3, best * 3 + 3), c * 3);
      lab.set(snapLab.subarray(best * 3, best * 3 + 3), c * 3);
      changed[c] = 1;
      count++;
    }
    if ((row + 1) % stride === 0 && row + 1 < rows) yield (row + 1) / rows;
  }
  return count;
}
