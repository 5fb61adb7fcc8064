// Row filtering: each row takes the one of the five filters whose output
// has the smallest sum of magnitudes, which deflate then packs best.

/** The cost of one filtered byte: its magnitude read as a signed value. */
function cost(d: number): number {
  return d < 128 ? d : 256 - d;
}

function paeth(a: number, b: number, c: number): number {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

/**
 * Each filter writes `row` filtered into `out` and answers its cost, stopping
 * as soon as the running cost reaches `limit` (the answer is then at least
 * `limit`). The first pixel's left and upper-left neighbours count as 0.
 */
type RowFilter = (row: Uint8Array, above: Uint8Array, bpp: number, out: Uint8Array, limit: number) => number;

const none: RowFilter = (row, _above, _bpp, out, limit) => {
  let total = 0;
  for (let i = 0; i < row.length && total < limit; i++) total += cost((out[i] = row[i]));
  return total;
};

// The first pixel has no left neighbour: its bytes are filtered before the
// main loop, which then needs no per-byte test for the edge.

const sub: RowFilter = (row, _above, bpp, out, limit) => {
  let total = none(row.subarray(0, bpp), row, bpp, out, limit);
  for (let i = bpp; i < row.length && total < limit; i++) total += cost((out[i] = (row[i] - row[i - bpp]) & 0xff));
  return total;
};

const up: RowFilter = (row, above, _bpp, out, limit) => {
  let total = 0;
  for (let i = 0; i < row.length && total < limit; i++) total += cost((out[i] = (row[i] - above[i]) & 0xff));
  return total;
};

const average: RowFilter = (row, above, bpp, out, limit) => {
  let total = 0;
  for (let i = 0; i < bpp; i++) total += cost((out[i] = (row[i] - (above[i] >>> 1)) & 0xff));
  for (let i = bpp; i < row.length && total < limit; i++)
    total += cost((out[i] = (row[i] - ((row[i - bpp] + above[i]) >>> 1)) & 0xff));
  return total;
};

const paethFilter: RowFilter = (row, above, bpp, out, limit) => {
  // With a and c both 0 the predictor is the byte above.
  let total = up(row.subarray(0, bpp), above, bpp, out, limit);
  for (let i = bpp; i < row.length && total < limit; i++)
    total += cost((out[i] = (row[i] - paeth(row[i - bpp], above[i], above[i - bpp])) & 0xff));
  return total;
};

/** By filter type: 0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth. */
const FILTERS: readonly RowFilter[] = [none, sub, up, average, paethFilter];

/**
 * The filtered image data: per row the filter type byte and its filtered
 * bytes. `readRow(y, into)` fills the raw bytes of row y (top to bottom).
 * On equal cost the lower filter type wins, so an all-zero row takes None.
 */
export function filterRows(
  height: number,
  rowLength: number,
  bpp: number,
  readRow: (y: number, into: Uint8Array) => void,
): Uint8Array {
  const out = new Uint8Array(height * (rowLength + 1));
  let above = new Uint8Array(rowLength);
  let row = new Uint8Array(rowLength);
  let candidate = new Uint8Array(rowLength);
  let best = new Uint8Array(rowLength);
  for (let y = 0; y < height; y++) {
    readRow(y, row);
    let bestType = 0;
    let bestCost = Infinity;
    for (let type = 0; type < FILTERS.length; type++) {
      const c = FILTERS[type](row, above, bpp, candidate, bestCost);
      if (c < bestCost) {
        [best, candidate] = [candidate, best];
        bestCost = c;
        bestType = type;
      }
    }
    const at = y * (rowLength + 1);
    out[at] = bestType;
    out.set(best, at + 1);
    [above, row] = [row, above];
  }
  return out;
}
