import { brushFootprint, brushWidth } from "./brush";
import { allocateIndices, doubled, type IndexAllocator } from "./growable";
import type { MirrorMode } from "./mirror-mode";
import { visitLine } from "./shapes";

export interface StrokeRasterizerOptions {
  readonly cols: number;
  readonly rows: number;
  /** Default 1. */
  readonly brushSize?: number;
  /** Default "off". */
  readonly mirror?: MirrorMode;
  /** Makes the index buffer (256 entries at first, then twice as many each time it is full). */
  readonly allocate?: IndexAllocator;
}

const FIRST_CAPACITY = 256;

/**
 * The marks array of the latest rasterizer and that rasterizer. Strokes come
 * one after another, and a byte per grid cell made for each of them (4 MB on
 * a 2000 × 2000 chart) is garbage the web engine is slow to collect, so the
 * array passes to the next rasterizer of the same grid size, which clears the
 * previous holder's own cells in it first.
 */
let lent: { readonly marks: Uint8Array; holder: StrokeRasterizer } | null = null;

/**
 * Accumulates the cells of a freehand stroke, each once, with its mirror
 * copies. Samples are joined by straight lines so fast motion leaves no gaps;
 * the brush is stamped at every cell of each segment. A byte per grid cell
 * marks the cells taken, so a stroke over the whole grid costs one check per
 * stamped cell and allocates only when its index buffer doubles. The marks
 * array is shared with the rasterizers made after it (see `lent`); one whose
 * array was taken marks its cells in a new one if it is used again.
 */
export class StrokeRasterizer {
  readonly cols: number;
  readonly rows: number;
  brushSize: number;
  mirror: MirrorMode;
  /** Null until the first cell, and after a later rasterizer has taken the array. */
  private visited: Uint8Array | null = null;
  private readonly allocate: IndexAllocator;
  private buf: Uint32Array;
  private count = 0;
  private pendingFrom = 0;
  private hasAnchor = false;
  private anchorCol = 0;
  private anchorRow = 0;
  private fx = 0.5;
  private fy = 0.5;

  constructor(options: StrokeRasterizerOptions) {
    this.cols = Math.max(0, Math.floor(options.cols));
    this.rows = Math.max(0, Math.floor(options.rows));
    this.brushSize = options.brushSize ?? 1;
    this.mirror = options.mirror ?? "off";
    this.allocate = options.allocate ?? allocateIndices;
    this.buf = this.allocate(FIRST_CAPACITY);
  }

  /** A pointer sample in a cell, with its position inside the cell. */
  addSample(col: number, row: number, fx = 0.5, fy = 0.5): void {
    this.fx = fx;
    this.fy = fy;
    if (!this.hasAnchor) {
      this.setAnchor(col, row);
      this.stamp(col, row);
      return;
    }
    if (col === this.anchorCol && row === this.anchorRow) return;
    this.stampLine(this.anchorCol, this.anchorRow, col, row);
    this.setAnchor(col, row);
  }

  /** Stamps the brush along a line with the latest sub-cell position and makes its end the anchor. */
  addLine(col0: number, row0: number, col1: number, row1: number): void {
    this.stampLine(col0, row0, col1, row1);
    this.setAnchor(col1, row1);
  }

  /** The cells accepted since the last call, as a copy; they count as handed out. */
  takePending(): Uint32Array {
    const out = this.buf.slice(this.pendingFrom, this.count);
    this.pendingFrom = this.count;
    return out;
  }

  hasPending(): boolean {
    return this.pendingFrom < this.count;
  }

  /** Every cell accepted so far, in acceptance order (a copy). */
  cells(): Uint32Array {
    return this.buf.slice(0, this.count);
  }

  get size(): number {
    return this.count;
  }

  /** The last sample's cell, or null before the first. */
  get anchor(): { col: number; row: number } | null {
    return this.hasAnchor ? { col: this.anchorCol, row: this.anchorRow } : null;
  }

  /** Forgets the cells and the anchor; clears only the marks of the stroke's own cells. */
  reset(): void {
    this.clearMarks();
    this.count = 0;
    this.pendingFrom = 0;
    this.hasAnchor = false;
  }

  private setAnchor(col: number, row: number): void {
    this.hasAnchor = true;
    this.anchorCol = col;
    this.anchorRow = row;
  }

  private stampLine(col0: number, row0: number, col1: number, row1: number): void {
    visitLine(col0, row0, col1, row1, (col, row) => this.stamp(col, row));
  }

  private stamp(col: number, row: number): void {
    // A one-cell brush covers the hit cell: no footprint records for each cell of a stroke.
    if (brushWidth(this.brushSize) === 1) {
      this.addMirrored(col, row);
      return;
    }
    const f = brushFootprint(this.brushSize, { col, row, fx: this.fx, fy: this.fy });
    for (let r = f.row; r < f.row + f.rows; r++) {
      for (let c = f.col; c < f.col + f.cols; c++) this.addMirrored(c, r);
    }
  }

  private addMirrored(col: number, row: number): void {
    this.add(col, row);
    const m = this.mirror;
    if (m === "off") return;
    const mc = this.cols - 1 - col;
    const mr = this.rows - 1 - row;
    if (m === "leftRight" || m === "both") this.add(mc, row);
    if (m === "topBottom" || m === "both") this.add(col, mr);
    if (m === "both") this.add(mc, mr);
  }

  private add(col: number, row: number): void {
    if (col < 0 || col >= this.cols || row < 0 || row >= this.rows) return;
    const index = row * this.cols + col;
    const visited = this.visited ?? this.takeMarks();
    if (visited[index] !== 0) return;
    visited[index] = 1;
    if (this.count === this.buf.length) this.buf = doubled(this.buf, this.count, this.allocate);
    this.buf[this.count++] = index;
  }

  /** Takes the lent marks array (or makes one) and marks the cells already accepted in it. */
  private takeMarks(): Uint8Array {
    const size = this.cols * this.rows;
    let marks: Uint8Array;
    if (lent && lent.marks.length === size) {
      lent.holder.clearMarks();
      lent.holder.visited = null;
      marks = lent.marks;
      lent.holder = this;
    } else {
      marks = new Uint8Array(size);
      lent = { marks, holder: this };
    }
    for (let i = 0; i < this.count; i++) marks[this.buf[i]] = 1;
    this.visited = marks;
    return marks;
  }

  /** Clears the marks of the stroke's own cells. */
  private clearMarks(): void {
    const visited = this.visited;
    if (visited) for (let i = 0; i < this.count; i++) visited[this.buf[i]] = 0;
  }
}
