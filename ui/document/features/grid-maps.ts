/**
 * How a grid restructure moves rows and columns. `rowMap` has one entry per
 * new row giving the old row it takes (−1 for a new blank row); `invRow`
 * gives, per old row, its new index (−1 when removed). Columns likewise.
 */
export interface GridMaps {
  readonly oldCols: number;
  readonly oldRows: number;
  readonly newCols: number;
  readonly newRows: number;
  readonly rowMap: Int32Array;
  readonly colMap: Int32Array;
  readonly invRow: Int32Array;
  readonly invCol: Int32Array;
}

/** The inverse of a map from new to old indices over `oldLength` old indices. */
export function invertIndexMap(map: Int32Array, oldLength: number): Int32Array {
  const inverse = new Int32Array(oldLength).fill(-1);
  map.forEach((old, index) => {
    if (old >= 0 && old < oldLength) inverse[old] = index;
  });
  return inverse;
}
