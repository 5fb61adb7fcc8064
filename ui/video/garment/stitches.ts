// The stitches of a placement in the order they are worked: every laid cell
// joins its worked row, each row runs the way it is worked, and the rows
// follow one another from the first. Stored flat, so that a frame walks the
// memory in order and a placement crosses to a worker as a few blocks.
import { pieceCellFor } from "../../document";
import { rowDirection } from "../../instructions";
import { toByte } from "../../render";
import type { PieceChart, PiecePlacement } from "./types";

export type StoredStitches = Pick<PiecePlacement, "n" | "quads" | "rgb" | "patch" | "rowEnds" | "rows">;

/** Worked rows of a chart: its columns when it is a band worked sideways. */
const workedRowsOf = (chart: PieceChart): number =>
  chart.constructionDirection?.kind === "sidewaysBand" ? chart.cols : chart.rows;

/** Collects the laid stitches of one chart, then stores them worked row by worked row. */
export class StitchSink {
  readonly rows: number;
  private count = 0;
  /** Per chart cell, its stitch's colour as 0xRRGGBB, or −1 for a cell that gives no stitch. */
  private readonly colours: Int32Array;
  private readonly quads: Float32Array;
  private readonly cells: Uint32Array;
  private readonly worked: Uint32Array;
  private readonly along: Uint32Array;

  constructor(private readonly chart: PieceChart) {
    this.rows = workedRowsOf(chart);
    // A cell gives a stitch when it is worked and its key has a colour; each is laid at most once.
    const packed = new Map<number, number>();
    for (const [key, rgb] of chart.rgb) packed.set(key, (toByte(rgb.r) << 16) | (toByte(rgb.g) << 8) | toByte(rgb.b));
    const size = chart.cols * chart.rows;
    this.colours = new Int32Array(size);
    let capacity = 0;
    for (let cell = 0; cell < size; cell++) {
      const key = chart.cells[cell];
      const colour = chart.place[cell] === 1 && key !== 0 ? packed.get(key) : undefined;
      this.colours[cell] = colour ?? -1;
      if (colour !== undefined) capacity++;
    }
    this.quads = new Float32Array(capacity * 8);
    this.cells = new Uint32Array(capacity);
    this.worked = new Uint32Array(capacity);
    this.along = new Uint32Array(capacity);
  }

  /** Lays chart cell `cell` as the quad of corners top-left, top-right, bottom-right, bottom-left; nothing for a cell that gives no stitch. */
  add(cell: number, corners: Float64Array): void {
    const { chart } = this;
    const k = this.count;
    if (!(this.colours[cell] >= 0) || k === this.cells.length) return;
    this.count = k + 1;
    const cols = chart.cols;
    const row = Math.floor(cell / cols);
    const col = cell - row * cols;
    const direction = chart.constructionDirection;
    if (direction?.kind === "sidewaysBand") {
      const piece = pieceCellFor(direction, cols, chart.rows, row, col);
      this.worked[k] = piece.row;
      this.along[k] = piece.col;
    } else {
      this.worked[k] = chart.numbering === "bottomUp" ? chart.rows - 1 - row : row;
      this.along[k] = col;
    }
    this.cells[k] = cell;
    const quads = this.quads;
    for (let j = 0, at = k * 8; j < 8; j++) quads[at + j] = corners[j];
  }

  /** The stitches sorted into worked rows, each row in its working direction. */
  store(): StoredStitches {
    const { rows, count, colours, cells, worked } = this;
    const laid = this.quads;
    const marks = this.chart.patch;
    const order = this.workedOrder();
    const quads = new Float32Array(count * 8);
    const rgb = new Uint8Array(count * 3);
    const patch = new Uint8Array(marks ? count : 0);
    let patched = false;
    for (let i = 0; i < count; i++) {
      const k = order[i];
      for (let j = 0, from = k * 8, to = i * 8; j < 8; j++) quads[to + j] = laid[from + j];
      const cell = cells[k];
      const colour = colours[cell];
      rgb[i * 3] = colour >> 16;
      rgb[i * 3 + 1] = (colour >> 8) & 255;
      rgb[i * 3 + 2] = colour & 255;
      if (marks && marks[cell] === 1) {
        patch[i] = 1;
        patched = true;
      }
    }
    const rowEnds = new Uint32Array(rows + 1);
    for (let k = 0; k < count; k++) rowEnds[worked[k] + 1]++;
    for (let r = 0; r < rows; r++) rowEnds[r + 1] += rowEnds[r];
    return { n: count, quads, rgb, ...(patched ? { patch } : {}), rowEnds, rows };
  }

  /** Stitch indices by worked row, then by place along the row: two stable counting passes. */
  private workedOrder(): Uint32Array {
    const { count, worked, along, rows, chart } = this;
    let longest = 0;
    for (let k = 0; k < count; k++) longest = Math.max(longest, along[k] + 1);
    const identity = new Uint32Array(count);
    for (let k = 0; k < count; k++) identity[k] = k;
    const order = countingSort(countingSort(identity, along, longest), worked, rows);
    // Rows worked right to left run from the highest place down.
    let start = 0;
    for (let r = 0; r < rows && start < count; r++) {
      let end = start;
      while (end < count && worked[order[end]] === r) end++;
      if (rowDirection(r + 1, chart.rowOrder, chart.leftHanded) === "rightToLeft") order.subarray(start, end).reverse();
      start = end;
    }
    return order;
  }
}

/** `items` stably sorted by `keyOf[item]`, keys 0 … size − 1. */
function countingSort(items: Uint32Array, keyOf: Uint32Array, size: number): Uint32Array {
  const starts = new Uint32Array(size + 1);
  for (let i = 0; i < items.length; i++) starts[keyOf[items[i]] + 1]++;
  for (let key = 0; key < size; key++) starts[key + 1] += starts[key];
  const out = new Uint32Array(items.length);
  for (let i = 0; i < items.length; i++) out[starts[keyOf[items[i]]]++] = items[i];
  return out;
}

/**
 * How many of a placement's stitches are done after `rowsDone` worked rows
 * (a fraction counts part of the next row, rounded down).
 */
export function stitchesInRows(placement: Pick<PiecePlacement, "n" | "rows" | "rowEnds">, rowsDone: number): number {
  const { rows, rowEnds, n } = placement;
  const done = Number.isNaN(rowsDone) ? 0 : Math.min(rows, Math.max(0, rowsDone));
  const r = Math.floor(done);
  if (r >= rows) return n;
  return rowEnds[r] + Math.floor((done - r) * (rowEnds[r + 1] - rowEnds[r]) + 1e-9);
}
