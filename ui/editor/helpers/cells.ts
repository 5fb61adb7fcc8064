/** A block of palette keys in row-major order; 0 is nothing. */
export interface KeyBlock {
  readonly cols: number;
  readonly rows: number;
  readonly cells: ArrayLike<number>;
}

export interface CellPosition {
  readonly col: number;
  readonly row: number;
}

/**
 * How many filled cells of the block land inside a cols × rows grid when its
 * top-left cell is at (col, row). A draft that would place none is refused
 * rather than recorded as an empty step.
 */
export function stampCellsInGrid(block: KeyBlock, col: number, row: number, cols: number, rows: number): number {
  let count = 0;
  const fromRow = Math.max(0, -row);
  const toRow = Math.min(block.rows, rows - row);
  const fromCol = Math.max(0, -col);
  const toCol = Math.min(block.cols, cols - col);
  for (let r = fromRow; r < toRow; r++) {
    for (let c = fromCol; c < toCol; c++) if (block.cells[r * block.cols + c] !== 0) count++;
  }
  return count;
}

/** Both absent, or both present on the same cell. */
export function sameCell(a: CellPosition | null | undefined, b: CellPosition | null | undefined): boolean {
  if (!a || !b) return !a && !b;
  return a.col === b.col && a.row === b.row;
}
