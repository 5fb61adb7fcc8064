// Palette keys resampled onto a grid of another size. Growing, a new cell
// takes the one old cell under its middle; shrinking, the old cells it covers
// vote by the area they cover, except that a one-cell line (or a protected
// cell) crossing the whole block wins it, so outlines and lettering stay
// whole when a design gets smaller.

/** Slack for sums of fractional overlaps that should be equal. */
const EPSILON = 1e-9;
/** Run lengths are stored in 16 bits. */
const MAX_RUN = 65535;

/**
 * For each new index, the old cells it covers: `first` and `count` of them,
 * with their overlap lengths from `weights[start[i]]` on.
 */
export interface AreaWeights {
  readonly first: Int32Array;
  readonly count: Int32Array;
  readonly start: Int32Array;
  readonly weights: Float64Array;
  /** The old cell under the middle of each new cell's interval. */
  readonly centre: Int32Array;
}

/**
 * The old cells behind each of `m` new cells along a side of `n` old ones:
 * the new cell i covers [i × n / m, (i + 1) × n / m). An interval of at most
 * one cell takes the one cell under its middle, weight 1; a longer one every
 * cell it overlaps, weighted by the overlap.
 */
export function areaWeights(n: number, m: number): AreaWeights {
  const first = new Int32Array(m);
  const count = new Int32Array(m);
  const start = new Int32Array(m);
  const centre = new Int32Array(m);
  const list: number[] = [];
  for (let i = 0; i < m; i++) {
    const from = (i * n) / m;
    const to = ((i + 1) * n) / m;
    const middle = Math.min(n - 1, Math.max(0, Math.floor((from + to) / 2)));
    centre[i] = middle;
    start[i] = list.length;
    if (to - from <= 1 + EPSILON) {
      first[i] = middle;
      count[i] = 1;
      list.push(1);
      continue;
    }
    const lo = Math.floor(from + EPSILON);
    const hi = Math.min(n, Math.ceil(to - EPSILON));
    first[i] = lo;
    count[i] = hi - lo;
    for (let j = lo; j < hi; j++) list.push(Math.min(to, j + 1) - Math.max(from, j));
  }
  return { first, count, start, weights: Float64Array.from(list), centre };
}

/** Per cell, the length of its run of equal keys across and down, and whether each run is bounded. */
export interface RunLengths {
  readonly across: Uint16Array;
  readonly down: Uint16Array;
  /** Bit 1: the run across neither starts at the first column nor ends at the last; bit 2: the same down. */
  readonly bounded: Uint8Array;
}

/** The runs of equal keys through every cell, across and down; lengths stop at 65,535. */
export function runLengths(cells: ArrayLike<number>, cols: number, rows: number): RunLengths {
  const across = new Uint16Array(cols * rows);
  const down = new Uint16Array(cols * rows);
  const bounded = new Uint8Array(cols * rows);
  for (let r = 0; r < rows; r++) {
    const base = r * cols;
    for (let c = 0; c < cols; ) {
      let end = c + 1;
      while (end < cols && cells[base + end] === cells[base + c]) end++;
      const length = Math.min(MAX_RUN, end - c);
      const inside = c > 0 && end < cols ? 1 : 0;
      for (let k = c; k < end; k++) {
        across[base + k] = length;
        bounded[base + k] = inside;
      }
      c = end;
    }
  }
  for (let c = 0; c < cols; c++) {
    for (let r = 0; r < rows; ) {
      let end = r + 1;
      while (end < rows && cells[end * cols + c] === cells[r * cols + c]) end++;
      const length = Math.min(MAX_RUN, end - r);
      const inside = r > 0 && end < rows ? 2 : 0;
      for (let k = r; k < end; k++) {
        down[k * cols + c] = length;
        bounded[k * cols + c] |= inside;
      }
      r = end;
    }
  }
  return { across, down, bounded };
}

export interface ResampleOptions {
  /** 1 on old cells that count as thin lines whatever their runs (lettering). */
  readonly protect?: ArrayLike<number>;
}

/**
 * Per-key tallies of one block, indexed by key, with the keys in the order
 * they were first seen. Kept for a whole resample and cleared key by key, so
 * a block costs the cells it covers.
 */
class BlockTally {
  readonly weight = new Float64Array(65536);
  readonly thin = new Float64Array(65536);
  readonly minCol = new Int32Array(65536);
  readonly maxCol = new Int32Array(65536);
  readonly minRow = new Int32Array(65536);
  readonly maxRow = new Int32Array(65536);
  readonly seen = new Uint8Array(65536);
  readonly thinSeen = new Uint8Array(65536);
  readonly keys: number[] = [];
  readonly thinKeys: number[] = [];

  add(key: number, weight: number): void {
    if (this.seen[key] === 0) {
      this.seen[key] = 1;
      this.keys.push(key);
    }
    this.weight[key] += weight;
  }

  addThin(key: number, weight: number, col: number, row: number): void {
    if (this.thinSeen[key] === 0) {
      this.thinSeen[key] = 1;
      this.thinKeys.push(key);
      this.minCol[key] = this.maxCol[key] = col;
      this.minRow[key] = this.maxRow[key] = row;
    } else {
      if (col < this.minCol[key]) this.minCol[key] = col;
      if (col > this.maxCol[key]) this.maxCol[key] = col;
      if (row < this.minRow[key]) this.minRow[key] = row;
      if (row > this.maxRow[key]) this.maxRow[key] = row;
    }
    this.thin[key] += weight;
  }

  clear(): void {
    for (const key of this.keys) {
      this.weight[key] = 0;
      this.seen[key] = 0;
    }
    for (const key of this.thinKeys) {
      this.thin[key] = 0;
      this.thinSeen[key] = 0;
    }
    this.keys.length = 0;
    this.thinKeys.length = 0;
  }
}

/** The old cells a block covers along one side. */
interface Span {
  first: number;
  count: number;
}

/**
 * The winner of one block: a thin-line candidate that spans every covered
 * column or every covered row (the heaviest of them), else the heaviest key,
 * the centre cell's key on a tie.
 */
function blockWinner(tally: BlockTally, cols: Span, rows: Span, centreKey: number): number {
  let line = -1;
  for (const key of tally.thinKeys) {
    const spansCols =
      cols.count > 1 && tally.minCol[key] === cols.first && tally.maxCol[key] === cols.first + cols.count - 1;
    const spansRows =
      rows.count > 1 && tally.minRow[key] === rows.first && tally.maxRow[key] === rows.first + rows.count - 1;
    if ((spansCols || spansRows) && (line < 0 || tally.thin[key] > tally.thin[line] + EPSILON)) line = key;
  }
  if (line >= 0) return line;
  let heaviest = 0;
  for (const key of tally.keys) heaviest = Math.max(heaviest, tally.weight[key]);
  if (tally.seen[centreKey] === 1 && tally.weight[centreKey] >= heaviest - EPSILON) return centreKey;
  for (const key of tally.keys) if (tally.weight[key] >= heaviest - EPSILON) return key;
  return 0;
}

/**
 * `cells` of `oldCols` × `oldRows` resampled to `newCols` × `newRows`. One
 * pass over the new cells; run lengths are found once, and only when a side
 * shrinks, since only then can a block hold a line.
 */
export function resampleCells(
  cells: ArrayLike<number>,
  oldCols: number,
  oldRows: number,
  newCols: number,
  newRows: number,
  options: ResampleOptions = {},
): Uint16Array {
  const out = new Uint16Array(newCols * newRows);
  if (oldCols * oldRows === 0 || out.length === 0) return out;
  const across = areaWeights(oldCols, newCols);
  const down = areaWeights(oldRows, newRows);
  const runs = newCols < oldCols || newRows < oldRows ? runLengths(cells, oldCols, oldRows) : undefined;
  const { protect } = options;
  // Made at the first block: a resample that only grows copies cells and needs none.
  let tally: BlockTally | undefined;
  const rowBlock: Span = { first: 0, count: 0 };
  const colBlock: Span = { first: 0, count: 0 };
  for (let r = 0; r < newRows; r++) {
    rowBlock.first = down.first[r];
    rowBlock.count = down.count[r];
    for (let c = 0; c < newCols; c++) {
      colBlock.first = across.first[c];
      colBlock.count = across.count[c];
      if (rowBlock.count === 1 && colBlock.count === 1) {
        out[r * newCols + c] = cells[rowBlock.first * oldCols + colBlock.first];
        continue;
      }
      tally ??= new BlockTally();
      for (let y = 0; y < rowBlock.count; y++) {
        const row = rowBlock.first + y;
        const rowWeight = down.weights[down.start[r] + y];
        for (let x = 0; x < colBlock.count; x++) {
          const col = colBlock.first + x;
          const index = row * oldCols + col;
          const key = cells[index];
          const weight = rowWeight * across.weights[across.start[c] + x];
          tally.add(key, weight);
          if (key === 0 || !runs) continue;
          const bounded = runs.bounded[index];
          const thin =
            (protect !== undefined && protect[index] === 1) ||
            ((bounded & 1) !== 0 && runs.across[index] <= colBlock.count) ||
            ((bounded & 2) !== 0 && runs.down[index] <= rowBlock.count);
          if (thin) tally.addThin(key, weight, col, row);
        }
      }
      const centreKey = cells[down.centre[r] * oldCols + across.centre[c]];
      out[r * newCols + c] = blockWinner(tally, colBlock, rowBlock, centreKey);
      tally.clear();
    }
  }
  return out;
}

/**
 * How much of a design is fine detail that shrinking to `newCols` × `newRows`
 * may lose: the share of its stitched cells that lie in a bounded run, across
 * or down, shorter than the old cells one new cell covers. 0 when no side
 * shrinks.
 */
export function thinShare(
  cells: ArrayLike<number>,
  cols: number,
  rows: number,
  newCols: number,
  newRows: number,
): number {
  const stepAcross = cols / newCols;
  const stepDown = rows / newRows;
  if (!(stepAcross > 1 || stepDown > 1)) return 0;
  const runs = runLengths(cells, cols, rows);
  let stitched = 0;
  let thin = 0;
  for (let i = 0; i < cols * rows; i++) {
    if (cells[i] === 0) continue;
    stitched++;
    const bounded = runs.bounded[i];
    if (((bounded & 1) !== 0 && runs.across[i] < stepAcross) || ((bounded & 2) !== 0 && runs.down[i] < stepDown))
      thin++;
  }
  return stitched === 0 ? 0 : thin / stitched;
}

/**
 * For each of `n` new indices, the old index it takes its entry from when a
 * side of `oldN` cells is scaled by `factor` and placed at `offset`; −1 where
 * the new index lies outside the placed design.
 */
export function indexMap(n: number, factor: number, offset: number, oldN: number): Int32Array {
  const out = new Int32Array(n).fill(-1);
  for (let a = offset; a < n; a++) {
    const old = Math.floor((a - offset + 0.5) / factor);
    if (old >= 0 && old < oldN) out[a] = old;
  }
  return out;
}
