// Where a resized design lies on the new grid, and the old cell each new
// cell takes its entry from.
import { indexMap, resampleCells } from "./resample";

/** Where the scaled design lies on the new grid. */
export interface Placement {
  /** The new grid. */
  readonly cols: number;
  readonly rows: number;
  /** The design's top-left cell. */
  readonly col: number;
  readonly row: number;
  /** The scaled design's size. */
  readonly designCols: number;
  readonly designRows: number;
  /** One factor for sizes ("pad": 1), and the design's factors for positions. */
  readonly scale: number;
  readonly factorCols: number;
  readonly factorRows: number;
}

/**
 * Old cells resampled to the design's size and placed on the new grid over
 * `fill`. Cells of the design area that the design leaves empty stay empty.
 */
export function placeDesign(
  cells: ArrayLike<number>,
  oldCols: number,
  oldRows: number,
  placement: Placement,
  fill: number,
  protect?: ArrayLike<number>,
): Uint16Array {
  const out = new Uint16Array(placement.cols * placement.rows).fill(fill);
  const design = resampleCells(cells, oldCols, oldRows, placement.designCols, placement.designRows, { protect });
  for (let r = 0; r < placement.designRows; r++) {
    const from = r * placement.designCols;
    out.set(design.subarray(from, from + placement.designCols), (placement.row + r) * placement.cols + placement.col);
  }
  return out;
}

/**
 * The new cells that take their entry from each old cell, by `indexMap`:
 * for every old column and row, the first and the end of its new ones.
 */
export class CellMapping {
  private readonly colFrom: Int32Array;
  private readonly colTo: Int32Array;
  private readonly rowFrom: Int32Array;
  private readonly rowTo: Int32Array;

  constructor(
    private readonly oldCols: number,
    oldRows: number,
    private readonly placement: Placement,
  ) {
    [this.colFrom, this.colTo] = CellMapping.inverse(
      indexMap(placement.cols, placement.factorCols, placement.col, oldCols),
      oldCols,
    );
    [this.rowFrom, this.rowTo] = CellMapping.inverse(
      indexMap(placement.rows, placement.factorRows, placement.row, oldRows),
      oldRows,
    );
  }

  private static inverse(map: Int32Array, oldN: number): [Int32Array, Int32Array] {
    const from = new Int32Array(oldN).fill(-1);
    const to = new Int32Array(oldN).fill(-1);
    map.forEach((old, a) => {
      if (old < 0) return;
      if (from[old] < 0) from[old] = a;
      to[old] = a + 1;
    });
    return [from, to];
  }

  /** Calls `visit` with every new cell index that takes its entry from old cell `index`. */
  forEachNew(index: number, visit: (newIndex: number) => void): void {
    const col = index % this.oldCols;
    const row = (index - col) / this.oldCols;
    for (let r = this.rowFrom[row]; r < this.rowTo[row]; r++)
      for (let c = this.colFrom[col]; c < this.colTo[col]; c++) visit(r * this.placement.cols + c);
  }

  /** A per-cell byte array carried cell by cell. */
  pullBytes(bytes: Uint8Array): Uint8Array {
    const out = new Uint8Array(this.placement.cols * this.placement.rows);
    bytes.forEach((value, index) => {
      if (value !== 0) this.forEachNew(index, (to) => (out[to] = value));
    });
    return out;
  }
}
