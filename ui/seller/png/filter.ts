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
 * Filters `row` with type `type` (0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth)
 * into `out`, stopping as soon as the running cost reaches `limit`; answers
 * the cost (at least `limit` when it stopped early).
 */
function filterRow(type: number, row: Uint8Array, above: Uint8Array, bpp: number, out: Uint8Array, limit: number): number {
  let total = 0;
  const n = row.length;
  for (let i = 0; i < n && total < limit; i++) {
    const a = i >= bpp ? row[i - bpp] : 0;
    const b = above[i];
    let predictor: number;
    if (type === 0) predictor = 0;
    else if (type === 1) predictor = a;
    else if (type === 2) predictor = b;
    else if (type === 3) predictor = (a + b) >>> 1;
    else predictor = paeth(a, b, i >= bpp ? above[i - bpp] : 0);
    const d = (row[i] - predictor) & 0xff;
    out[i] = d;
    total += cost(d);
  }
  return total;
}

/**
 * The filtered image data: per row the filter type byte and its filtered
 * bytes. `readRow(y, into)` fills the raw bytes of row y (top to bottom).
 * On equal cost the lower filter type wins, so an all-zero row takes None.
 */
export function filterRows(height: number, rowLength: number, bpp: number, readRow: (y: number, into: Uint8Array) => void): Uint8Array {
  const out = new Uint8Array(height * (rowLength + 1));
  let above = new Uint8Array(rowLength);
  let row = new Uint8Array(rowLength);
  let candidate = new Uint8Array(rowLength);
  let best = new Uint8Array(rowLength);
  for (let y = 0; y < height; y++) {
    readRow(y, row);
    let bestType = 0;
    let bestCost = Infinity;
    for (let type = 0; type <= 4; type++) {
      const c = filterRow(type, row, above, bpp, candidate, bestCost);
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
