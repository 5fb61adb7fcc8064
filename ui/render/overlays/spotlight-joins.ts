import type { CellRect } from "../../base/vocabulary";

/**
 * Corners where the spotlit colour meets itself only diagonally: in a 2 × 2
 * block the corner (row r + 1, col c + 1) is a join when the key sits on one
 * diagonal pair and on neither cell of the other. Joins are keyed by
 * row × (cols + 1) + col, so an edit recounts only the blocks around it.
 */
export class SpotlightJoins {
  readonly joins = new Map<number, { readonly col: number; readonly row: number }>();

  constructor(
    private cells: Uint16Array,
    private cols: number,
    private rows: number,
    private key: number,
  ) {
    this.recount();
  }

  get count(): number {
    return this.joins.size;
  }

  /** Full recount: a new spotlight or a new cells array. */
  reset(cells: Uint16Array, cols: number, rows: number, key: number): void {
    this.cells = cells;
    this.cols = cols;
    this.rows = rows;
    this.key = key;
    this.recount();
  }

  recount(): void {
    this.joins.clear();
    this.scan(0, 0, this.cols - 1, this.rows - 1);
  }

  /** Finds the joins again for the blocks from one row and column before a changed rectangle to one after it. */
  update(rect: CellRect): void {
    const c0 = Math.max(0, rect.col - 1);
    const r0 = Math.max(0, rect.row - 1);
    const c1 = Math.min(this.cols - 1, rect.col + rect.cols);
    const r1 = Math.min(this.rows - 1, rect.row + rect.rows);
    for (let r = r0; r < r1; r++) for (let c = c0; c < c1; c++) this.joins.delete((r + 1) * (this.cols + 1) + c + 1);
    this.scan(c0, r0, c1, r1);
  }

  /** Blocks whose top-left cell lies in [c0, c1) × [r0, r1). */
  private scan(c0: number, r0: number, c1: number, r1: number): void {
    const { cells, cols, key } = this;
    if (key <= 0 || cols < 2 || this.rows < 2) return;
    for (let r = r0; r < r1; r++) {
      for (let c = c0; c < c1; c++) {
        const i = r * cols + c;
        const a = cells[i] === key;
        const b = cells[i + 1] === key;
        const d = cells[i + cols] === key;
        const e = cells[i + cols + 1] === key;
        // a b
        // d e
        if ((a && e && !b && !d) || (b && d && !a && !e))
          this.joins.set((r + 1) * (cols + 1) + c + 1, { col: c + 1, row: r + 1 });
      }
    }
  }
}
