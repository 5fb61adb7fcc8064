/** A mask of cell values (0 empty) whose top-left cell is at (`col`, `row`) from the anchor. */
export interface Mask {
  readonly cols: number;
  readonly rows: number;
  readonly col: number;
  readonly row: number;
  readonly cells: Uint8Array;
}

export const emptyMask = (col = 0, row = 0): Mask => ({ cols: 0, rows: 0, col, row, cells: new Uint8Array(0) });
