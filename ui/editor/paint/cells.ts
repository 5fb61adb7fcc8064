/**
 * The cells of a list that a write of `key` would change: those not holding
 * the key already and, with an only-this-colour filter, those holding that
 * colour. A copy in the list's order.
 */
export function cellsToWrite(chart: Uint16Array, indices: Uint32Array, key: number, only: number | null): Uint32Array {
  const out = new Uint32Array(indices.length);
  let n = 0;
  for (let i = 0; i < indices.length; i++) {
    const value = chart[indices[i]];
    if (value !== key && (only === null || value === only)) out[n++] = indices[i];
  }
  return out.slice(0, n);
}

export function cellIndex(cols: number, col: number, row: number): number {
  return row * cols + col;
}
