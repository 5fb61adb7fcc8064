import type { FractionalCell } from "../../../base/vocabulary";
import type { Pattern } from "../../pattern/types";
import { FRACTIONAL_KEY } from "../keys";

/** Slots of a cell: quarters 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left. */
export type Quadrant = 0 | 1 | 2 | 3;

export type FractionalKind = "half" | "quarter" | "threeQuarter";

export const EMPTY_FRACTIONAL_CELL: FractionalCell = Object.freeze({
  quarters: Object.freeze([0, 0, 0, 0]) as FractionalCell["quarters"],
  halves: Object.freeze([0, 0]) as FractionalCell["halves"],
});

export function isEmptyFractionalCell(cell: FractionalCell): boolean {
  return cell.quarters.every((k) => k === 0) && cell.halves.every((k) => k === 0);
}

export function fractionalCellsEqual(a: FractionalCell | undefined, b: FractionalCell | undefined): boolean {
  const x = a ?? EMPTY_FRACTIONAL_CELL;
  const y = b ?? EMPTY_FRACTIONAL_CELL;
  return x.quarters.every((k, i) => k === y.quarters[i]) && x.halves.every((k, i) => k === y.halves[i]);
}

/** The half a quadrant lies on. */
export function halfOfQuadrant(quadrant: Quadrant): 0 | 1 {
  return quadrant % 2 === 0 ? 0 : 1;
}

/**
 * One stitch laid into a cell. A half clears the quarters on its diagonal; a
 * quarter (unless it erases) clears the half it lies on; a three-quarter
 * stitch is the other half plus the quarter, clearing its own half and the
 * quarters on the other half.
 */
export function layFractionalStitch(
  base: FractionalCell,
  kind: FractionalKind,
  quadrant: Quadrant,
  key: number,
): FractionalCell {
  const quarters = [...base.quarters] as [number, number, number, number];
  const halves = [...base.halves] as [number, number];
  const own = halfOfQuadrant(quadrant);
  const other = own === 0 ? 1 : 0;
  const clearQuartersOn = (half: 0 | 1) => {
    quarters[half] = 0;
    quarters[half + 2] = 0;
  };
  if (kind === "half") {
    halves[own] = key;
    clearQuartersOn(own);
  } else if (kind === "quarter") {
    quarters[quadrant] = key;
    if (key !== 0) halves[own] = 0;
  } else {
    halves[own] = 0;
    clearQuartersOn(other);
    halves[other] = key;
    quarters[quadrant] = key;
  }
  return { quarters, halves };
}

/** Part stitches by cell index; empty cells are never stored. */
export class FractionalStitches {
  private readonly cells = new Map<number, FractionalCell>();

  get size(): number {
    return this.cells.size;
  }

  isEmpty(): boolean {
    return this.cells.size === 0;
  }

  get(index: number): FractionalCell | undefined {
    return this.cells.get(index);
  }

  has(index: number): boolean {
    return this.cells.has(index);
  }

  /** Setting an empty cell deletes the entry. */
  set(index: number, cell: FractionalCell): void {
    if (isEmptyFractionalCell(cell)) this.cells.delete(index);
    else
      this.cells.set(index, {
        quarters: [...cell.quarters] as FractionalCell["quarters"],
        halves: [...cell.halves] as FractionalCell["halves"],
      });
  }

  delete(index: number): void {
    this.cells.delete(index);
  }

  clear(): void {
    this.cells.clear();
  }

  entries(): [number, FractionalCell][] {
    return this.indices().map((i) => [i, this.cells.get(i)!]);
  }

  indices(): number[] {
    return [...this.cells.keys()].sort((a, b) => a - b);
  }

  clone(): FractionalStitches {
    const copy = new FractionalStitches();
    for (const [i, cell] of this.cells) copy.set(i, cell);
    return copy;
  }
}

const keyOrZero = (v: unknown): number =>
  Number.isInteger(v) && (v as number) >= 0 && (v as number) <= 65535 ? (v as number) : 0;

/**
 * The stored record read against the grid: empty when it is not a version-1
 * object of this grid's size or `cells` is no list. Each complete group of
 * seven numbers is read; groups with an index off the grid are skipped and
 * keys that are not 0..65535 read as 0.
 */
export function decodeFractional(value: unknown, cols: number, rows: number): FractionalStitches {
  const out = new FractionalStitches();
  if (!value || typeof value !== "object") return out;
  const record = value as Record<string, unknown>;
  if (record.version !== 1 || record.cols !== cols || record.rows !== rows || !Array.isArray(record.cells)) return out;
  const list = record.cells;
  const total = cols * rows;
  for (let k = 0; k + 7 <= list.length; k += 7) {
    const index = list[k];
    if (!Number.isInteger(index) || index < 0 || index >= total) continue;
    const slots = list.slice(k + 1, k + 7).map(keyOrZero);
    out.set(index, { quarters: [slots[0], slots[1], slots[2], slots[3]], halves: [slots[4], slots[5]] });
  }
  return out;
}

export function encodeFractional(stitches: FractionalStitches, cols: number, rows: number): object {
  const cells: number[] = [];
  for (const [i, cell] of stitches.entries()) cells.push(i, ...cell.quarters, ...cell.halves);
  return { version: 1, cols, rows, cells };
}

/** The chart's part stitches (empty when absent or unreadable). Each read decodes afresh. */
export function readFractional(pattern: Pattern): FractionalStitches {
  return decodeFractional(pattern.extensions[FRACTIONAL_KEY], pattern.grid.cols, pattern.grid.rows);
}

/** Stores the encoded form, or removes the record when there is nothing to store. */
export function writeFractional(pattern: Pattern, stitches: FractionalStitches): void {
  if (stitches.isEmpty()) delete pattern.extensions[FRACTIONAL_KEY];
  else pattern.extensions[FRACTIONAL_KEY] = encodeFractional(stitches, pattern.grid.cols, pattern.grid.rows);
}
