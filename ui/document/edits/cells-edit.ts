import { type CellRect, EMPTY_RECT } from "../../base/vocabulary";
import { boundsOfIndices } from "../cells/rect";
import type { DocumentChange, DocumentEdit, DocumentState } from "./types";

/** One key for every cell, or a 16-bit array parallel to the indices. */
export type CellKeys = number | Uint16Array;

/**
 * How many cells each key gains (or, negative, loses) when an edit is
 * applied, keys with no net change left out: `keys[n]` moves by `by[n]`.
 */
export interface KeyMoves {
  readonly keys: readonly number[];
  readonly by: readonly number[];
}

/** Keys written into listed cells. */
export class CellsEdit implements DocumentEdit {
  readonly structural = false;
  readonly dirty: CellRect;

  constructor(
    readonly indices: Uint32Array,
    readonly before: CellKeys,
    readonly after: CellKeys,
    readonly cols: number,
    dirty?: CellRect,
    /** Given by a command that counted them in the pass that wrote the cells, so that cell counts need not read a million cells again. */
    readonly keyMoves?: KeyMoves,
  ) {
    this.dirty = dirty ?? boundsOfIndices(indices, cols) ?? EMPTY_RECT;
  }

  beforeAt(i: number): number {
    return typeof this.before === "number" ? this.before : this.before[i];
  }

  afterAt(i: number): number {
    return typeof this.after === "number" ? this.after : this.after[i];
  }

  reapply(state: DocumentState): void {
    writeKeys(state.pattern.cells, this.indices, this.after);
  }

  revert(state: DocumentState): void {
    writeKeys(state.pattern.cells, this.indices, this.before);
  }

  describe(changes: DocumentChange[]): void {
    changes.push({ kind: "cells", dirty: this.dirty });
  }
}

function writeKeys(cells: Uint16Array, indices: Uint32Array, keys: CellKeys): void {
  if (typeof keys === "number") {
    for (let i = 0; i < indices.length; i++) cells[indices[i]] = keys;
  } else {
    for (let i = 0; i < indices.length; i++) cells[indices[i]] = keys[i];
  }
}

/**
 * Writes keys into a cell array and records what it changed as one
 * `CellsEdit`. Each caller writes a cell at most once per writer (rewriting
 * it with the key it now holds records nothing), so the buffers never need
 * more than one slot per grid cell.
 */
export class CellWriter {
  private indices: Uint32Array;
  private olds: Uint16Array;
  private recorded = 0;
  private firstOld = 0;
  private firstNew = 0;
  private oldsEqual = true;
  private newsEqual = true;
  private minCol = Infinity;
  private maxCol = -Infinity;
  private minRow = Infinity;
  private maxRow = -Infinity;

  constructor(
    private readonly cells: Uint16Array,
    private readonly cols: number,
    capacityHint = 64,
  ) {
    const size = Math.max(16, Math.min(capacityHint, cells.length));
    this.indices = new Uint32Array(size);
    this.olds = new Uint16Array(size);
  }

  /** Number of recorded cells. */
  get count(): number {
    return this.recorded;
  }

  set(index: number, key: number): void {
    const old = this.cells[index];
    if (old === key) return;
    const n = this.recorded;
    if (n === this.indices.length) this.grow();
    this.indices[n] = index;
    this.olds[n] = old;
    this.cells[index] = key;
    if (n === 0) {
      this.firstOld = old;
      this.firstNew = key;
    } else {
      if (old !== this.firstOld) this.oldsEqual = false;
      if (key !== this.firstNew) this.newsEqual = false;
    }
    this.recorded = n + 1;
    const row = Math.floor(index / this.cols);
    const col = index - row * this.cols;
    if (col < this.minCol) this.minCol = col;
    if (col > this.maxCol) this.maxCol = col;
    if (row < this.minRow) this.minRow = row;
    if (row > this.maxRow) this.maxRow = row;
  }

  private grow(): void {
    const size = Math.min(this.indices.length * 2, Math.max(this.cells.length, 16));
    const indices = new Uint32Array(size);
    indices.set(this.indices);
    const olds = new Uint16Array(size);
    olds.set(this.olds);
    this.indices = indices;
    this.olds = olds;
  }

  finish(): CellsEdit | undefined {
    const n = this.recorded;
    if (n === 0) return undefined;
    const indices = n === this.indices.length ? this.indices : this.indices.slice(0, n);
    const before = this.oldsEqual ? this.firstOld : this.olds.slice(0, n);
    let after: CellKeys = this.firstNew;
    if (!this.newsEqual) {
      const keys = new Uint16Array(n);
      for (let i = 0; i < n; i++) keys[i] = this.cells[indices[i]];
      after = keys;
    }
    const dirty = {
      col: this.minCol,
      row: this.minRow,
      cols: this.maxCol - this.minCol + 1,
      rows: this.maxRow - this.minRow + 1,
    };
    return new CellsEdit(indices, before, after, this.cols, dirty);
  }
}
