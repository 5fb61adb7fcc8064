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

/** Non-empty cells in ascending index order, six slot keys each: four quarters, then two halves. */
interface PackedCells {
  readonly indices: Int32Array;
  readonly slots: Uint16Array;
}

/** Gives a new, empty set the decoder's packed cells, which nothing else holds. */
let adoptPacked: (stitches: FractionalStitches, packed: PackedCells) => void;

/** Part stitches by cell index; empty cells are never stored. */
export class FractionalStitches {
  private readonly cells = new Map<number, FractionalCell>();
  /**
   * A decoded record's cells, not yet built. Building a cell object and its
   * map entry for every group costs tens of milliseconds on a big chart, and
   * many readers only ask whether there are any, how many, or which keys they
   * hold; the first use that needs the cells themselves builds them all.
   */
  private packed: PackedCells | undefined;

  static {
    adoptPacked = (stitches, packed) => {
      stitches.packed = packed;
    };
  }

  /** The cells, built from the packed form first when there is one. */
  private built(): Map<number, FractionalCell> {
    const packed = this.packed;
    if (packed) {
      this.packed = undefined;
      const { indices, slots } = packed;
      for (let n = 0, s = 0; n < indices.length; n++, s += 6) {
        this.cells.set(indices[n], {
          quarters: [slots[s], slots[s + 1], slots[s + 2], slots[s + 3]],
          halves: [slots[s + 4], slots[s + 5]],
        });
      }
    }
    return this.cells;
  }

  get size(): number {
    return this.packed ? this.packed.indices.length : this.cells.size;
  }

  isEmpty(): boolean {
    return this.size === 0;
  }

  get(index: number): FractionalCell | undefined {
    return this.built().get(index);
  }

  has(index: number): boolean {
    return this.built().has(index);
  }

  /** Setting an empty cell deletes the entry. */
  set(index: number, cell: FractionalCell): void {
    if (isEmptyFractionalCell(cell)) this.built().delete(index);
    else
      this.built().set(index, {
        quarters: [...cell.quarters] as FractionalCell["quarters"],
        halves: [...cell.halves] as FractionalCell["halves"],
      });
  }

  delete(index: number): void {
    this.built().delete(index);
  }

  clear(): void {
    this.packed = undefined;
    this.cells.clear();
  }

  entries(): [number, FractionalCell][] {
    const cells = this.built();
    return this.indices().map((i) => [i, cells.get(i)!]);
  }

  indices(): number[] {
    return [...this.built().keys()].sort((a, b) => a - b);
  }

  /**
   * How many quarter slots and how many half slots hold each key, indexed by
   * key (index 0 counts the empty slots). Leaves a decoded record's cells
   * unbuilt.
   */
  slotCounts(): { readonly quarters: Uint32Array; readonly halves: Uint32Array } {
    const quarters = new Uint32Array(65536);
    const halves = new Uint32Array(65536);
    if (this.packed) {
      const { slots } = this.packed;
      for (let s = 0; s < slots.length; s += 6) {
        quarters[slots[s]]++;
        quarters[slots[s + 1]]++;
        quarters[slots[s + 2]]++;
        quarters[slots[s + 3]]++;
        halves[slots[s + 4]]++;
        halves[slots[s + 5]]++;
      }
    } else {
      for (const { quarters: q, halves: h } of this.cells.values()) {
        quarters[q[0]]++;
        quarters[q[1]]++;
        quarters[q[2]]++;
        quarters[q[3]]++;
        halves[h[0]]++;
        halves[h[1]]++;
      }
    }
    return { quarters, halves };
  }

  clone(): FractionalStitches {
    const copy = new FractionalStitches();
    for (const [i, cell] of this.built()) copy.set(i, cell);
    return copy;
  }
}

const keyOrZero = (v: unknown): number =>
  Number.isInteger(v) && (v as number) >= 0 && (v as number) <= 65535 ? (v as number) : 0;

const isCellIndex = (v: unknown, total: number): v is number =>
  Number.isInteger(v) && (v as number) >= 0 && (v as number) < total;

/**
 * The stored record read against the grid: empty when it is not a version-1
 * object of this grid's size or `cells` is no list. Each complete group of
 * seven numbers is read; groups with an index off the grid are skipped and
 * keys that are not 0..65535 read as 0. A later group for the same index
 * replaces the earlier one (an empty group removes the cell).
 */
export function decodeFractional(value: unknown, cols: number, rows: number): FractionalStitches {
  const out = new FractionalStitches();
  if (!value || typeof value !== "object") return out;
  const record = value as Record<string, unknown>;
  if (record.version !== 1 || record.cols !== cols || record.rows !== rows || !Array.isArray(record.cells)) return out;
  const list: unknown[] = record.cells;
  const total = cols * rows;
  // The writer stores cells in ascending index order, each once: such a list
  // is packed as it stands. Any other order is read cell by cell.
  const groups = Math.floor(list.length / 7);
  const indices = new Int32Array(groups);
  const slots = new Uint16Array(6 * groups);
  let cells = 0;
  let last = -1;
  for (let k = 0; k < 7 * groups; k += 7) {
    const index = list[k];
    if (!isCellIndex(index, total)) continue;
    if (index <= last) return decodeInAnyOrder(list, total);
    last = index;
    let used = 0;
    for (let j = 0; j < 6; j++) {
      const key = keyOrZero(list[k + 1 + j]);
      slots[6 * cells + j] = key;
      used |= key;
    }
    if (used !== 0) indices[cells++] = index;
  }
  adoptPacked(out, { indices: indices.subarray(0, cells), slots: slots.subarray(0, 6 * cells) });
  return out;
}

function decodeInAnyOrder(list: readonly unknown[], total: number): FractionalStitches {
  const out = new FractionalStitches();
  for (let k = 0; k + 7 <= list.length; k += 7) {
    const index = list[k];
    if (!isCellIndex(index, total)) continue;
    const key = (j: number) => keyOrZero(list[k + j]);
    out.set(index, { quarters: [key(1), key(2), key(3), key(4)], halves: [key(5), key(6)] });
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
