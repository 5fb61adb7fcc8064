// The score by which the mask is chosen: lower is easier to read.

const FINDER_LIKE = [1, 0, 1, 1, 1, 0, 1];

/** Runs and finder-like patterns along one line of n modules read through `at`. */
function linePenalty(n: number, at: (k: number) => number): number {
  let score = 0;
  let run = 1;
  for (let k = 1; k <= n; k++) {
    if (k < n && at(k) === at(k - 1)) {
      run++;
      continue;
    }
    if (run >= 5) score += 3 + (run - 5);
    run = 1;
  }
  const lightSpan = (from: number) => {
    if (from < 0 || from + 4 > n) return false;
    for (let k = from; k < from + 4; k++) if (at(k)) return false;
    return true;
  };
  for (let p = 0; p + 7 <= n; p++) {
    let matches = true;
    for (let k = 0; k < 7 && matches; k++) matches = at(p + k) === FINDER_LIKE[k];
    if (matches && (lightSpan(p - 4) || lightSpan(p + 7))) score += 40;
  }
  return score;
}

/**
 * The penalty of modules (1 dark, 0 light), row-major, rows × cols. Modules
 * outside count as absent, not light: there is no quiet zone.
 */
export function penaltyOf(dark: Uint8Array, rows: number, cols: number): number {
  let score = 0;
  for (let r = 0; r < rows; r++) score += linePenalty(cols, (k) => dark[r * cols + k]);
  for (let c = 0; c < cols; c++) score += linePenalty(rows, (k) => dark[k * cols + c]);
  for (let r = 0; r + 1 < rows; r++) {
    for (let c = 0; c + 1 < cols; c++) {
      const v = dark[r * cols + c];
      if (dark[r * cols + c + 1] === v && dark[(r + 1) * cols + c] === v && dark[(r + 1) * cols + c + 1] === v)
        score += 3;
    }
  }
  let d = 0;
  for (const v of dark) d += v;
  const t = rows * cols;
  if (t > 0) {
    const k = Math.ceil(Math.abs(20 * d - 10 * t) / t) - 1;
    score += 10 * Math.max(0, k);
  }
  return score;
}

/** The mask penalty of a module matrix ([row][column], true dark): runs, finder-like patterns, 2 × 2 blocks and balance. */
export function qrMaskPenalty(matrix: readonly (readonly boolean[])[]): number {
  const rows = matrix.length;
  const cols = rows ? matrix[0].length : 0;
  const dark = new Uint8Array(rows * cols);
  matrix.forEach((row, r) => row.forEach((v, c) => (dark[r * cols + c] = v ? 1 : 0)));
  return penaltyOf(dark, rows, cols);
}
