import { clipMask, maskIndices, type CellMask } from "../cells/mask";
import { boundsOfAscending } from "../cells/rect";
import { CellsEdit, CellWriter, type KeyMoves } from "../edits/cells-edit";
import type { DocumentCommand } from "../edits/types";
import { CoreError } from "../pattern/errors";
import type { PaletteKey } from "../pattern/types";
import { checkKeyInPalette } from "../pattern/argument-checks";

export interface SetCellsCommand extends DocumentCommand {
  readonly type: "setCells";
  readonly indices: Uint32Array;
  readonly key: PaletteKey;
}

/** Paints listed cells (indices past the chart are skipped); key 0 erases. */
export function setCells(indices: ArrayLike<number>, key: PaletteKey): SetCellsCommand {
  const copy = Uint32Array.from(indices);
  return {
    type: "setCells",
    label: key === 0 ? "Erase" : "Draw",
    indices: copy,
    key,
    apply({ pattern }) {
      checkKeyInPalette(pattern, key);
      const { cells } = pattern;
      const writer = new CellWriter(cells, pattern.grid.cols, copy.length);
      for (let i = 0; i < copy.length; i++) if (copy[i] < cells.length) writer.set(copy[i], key);
      return writer.finish();
    },
  };
}

export interface CellChange {
  readonly index: number;
  readonly from: number;
  readonly to: number;
}

/**
 * A plan as parallel columns, for plans of a million cells that should
 * never become an object per cell: cell `indices[n]` holds `before[n]` and
 * becomes `after[n]`.
 */
export interface CellPlanTable {
  readonly indices: Uint32Array;
  readonly before: Uint16Array;
  readonly after: Uint16Array;
}

export interface CellPlanOptions {
  readonly type: string;
  readonly label: string;
  /** Said when a cell no longer holds its `from` key. */
  readonly staleMessage?: string;
  /**
   * The columns become the command's as they are when already in cell
   * order, for a plan nobody writes afterwards (a worker's reply): copying a
   * million-cell plan was a good part of applying it.
   */
  readonly handOver?: boolean;
}

export interface CellPlanCommand extends DocumentCommand, CellPlanTable {}

const LARGEST_INDEX = 0xffff_ffff;

/** The changes as columns in list order; an index a column cannot hold is refused here, before it would wrap. */
function tableOfChanges(changes: readonly CellChange[]): CellPlanTable {
  const n = changes.length;
  const table = { indices: new Uint32Array(n), before: new Uint16Array(n), after: new Uint16Array(n) };
  changes.forEach((change, position) => {
    if (!Number.isInteger(change.index) || change.index < 0 || change.index > LARGEST_INDEX) {
      throw new CoreError("INVALID_ARGUMENT", `Change ${position} has a non-index ${change.index}.`);
    }
    table.indices[position] = change.index;
    table.before[position] = change.from;
    table.after[position] = change.to;
  });
  return table;
}

/** The plan in ascending cell order, copied unless handed over in that order; two changes of one cell are refused. */
function sortedColumns(plan: CellPlanTable, handOver: boolean): CellPlanTable {
  const { indices, before, after } = plan;
  const n = indices.length;
  if (before.length !== n || after.length !== n) {
    throw new CoreError(
      "INVALID_ARGUMENT",
      `A plan's columns differ in length (${n} cells, ${before.length} keys before, ${after.length} after).`,
    );
  }
  let ascending = true;
  for (let k = 1; k < n && ascending; k++) ascending = indices[k - 1] < indices[k];
  if (ascending)
    return handOver
      ? { indices, before, after }
      : { indices: indices.slice(), before: before.slice(), after: after.slice() };
  const order = new Uint32Array(n);
  for (let k = 0; k < n; k++) order[k] = k;
  order.sort((a, b) => indices[a] - indices[b]);
  const sorted = { indices: new Uint32Array(n), before: new Uint16Array(n), after: new Uint16Array(n) };
  for (let k = 0; k < n; k++) {
    const from = order[k];
    sorted.indices[k] = indices[from];
    sorted.before[k] = before[from];
    sorted.after[k] = after[from];
    if (k > 0 && sorted.indices[k - 1] === sorted.indices[k])
      throw new CoreError("INVALID_ARGUMENT", `Two changes for cell ${sorted.indices[k]}.`);
  }
  return sorted;
}

/** The keys whose count moved, with how far. */
function keyMovesOf(moved: Int32Array): KeyMoves {
  const keys: number[] = [];
  const by: number[] = [];
  for (let key = 0; key < moved.length; key++) {
    if (moved[key] === 0) continue;
    keys.push(key);
    by.push(moved[key]);
  }
  return { keys, by };
}

/**
 * Applies a precomputed plan of cell changes, all or nothing: every cell must
 * still hold its `from` key and every `to` key must be in the palette. The
 * plan comes as a list of changes or as columns (copied, in any order); both
 * make the same command and the same undo step.
 */
export function cellPlanCommand(
  plan: readonly CellChange[] | CellPlanTable,
  options: CellPlanOptions,
): CellPlanCommand {
  const { indices, before, after } = Array.isArray(plan)
    ? sortedColumns(tableOfChanges(plan), true)
    : sortedColumns(plan as CellPlanTable, options.handOver === true);
  const stale = options.staleMessage ?? "The chart changed since this plan was made";
  return {
    type: options.type,
    label: options.label,
    indices,
    before,
    after,
    apply({ pattern }) {
      if (indices.length === 0) return undefined;
      const { cells } = pattern;
      // One pass over a plan of a million cells checks each cell, writes it
      // and counts what each key gains or loses; the keys written are
      // checked against the palette after it. A failed check puts back the
      // cells already written, so the chart is left as it was.
      const seen = new Uint8Array(0x10000);
      const written: number[] = [];
      const moved = new Int32Array(0x10000);
      let k = 0;
      try {
        for (; k < indices.length; k++) {
          const index = indices[k];
          if (index >= cells.length) {
            throw new CoreError(
              "INVALID_ARGUMENT",
              `Change targets cell ${index}, outside a ${cells.length}-cell chart.`,
            );
          }
          if (cells[index] !== before[k]) throw new CoreError("INVALID_ARGUMENT", `${stale} (cell ${index}).`);
          const key = after[k];
          if (seen[key] === 0) {
            seen[key] = 1;
            written.push(key);
          }
          moved[before[k]]--;
          moved[key]++;
          cells[index] = key;
        }
        for (const key of written) checkKeyInPalette(pattern, key);
      } catch (error) {
        for (let j = 0; j < k; j++) cells[indices[j]] = before[j];
        throw error;
      }
      const { cols } = pattern.grid;
      return new CellsEdit(indices, before, after, cols, boundsOfAscending(indices, cols), keyMovesOf(moved));
    },
  };
}

/** The result of the Tidy rows and colors or shading tools. */
export function enhanceCommand(
  plan: readonly CellChange[] | CellPlanTable,
  label = "Enhance",
  options: Pick<CellPlanOptions, "handOver"> = {},
): CellPlanCommand {
  return cellPlanCommand(plan, {
    type: "enhance",
    label,
    staleMessage: "The chart changed since Enhance looked at it",
    ...options,
  });
}

export interface ReplaceColorCommand extends DocumentCommand {
  readonly type: "replaceColor";
  readonly from: PaletteKey;
  readonly to: PaletteKey;
  readonly selection: CellMask | undefined;
}

/** Every cell holding `from` (inside the selection, when given) becomes `to`. */
export function replaceColor(
  from: PaletteKey,
  to: PaletteKey,
  options: { readonly selection?: CellMask } = {},
): ReplaceColorCommand {
  const selection = options.selection ? { ...options.selection, mask: options.selection.mask.slice() } : undefined;
  return {
    type: "replaceColor",
    label: "Replace color",
    from,
    to,
    selection,
    apply({ pattern }) {
      checkKeyInPalette(pattern, to);
      if (from === to) return undefined;
      const { cells } = pattern;
      const { cols, rows } = pattern.grid;
      const found: number[] = [];
      if (selection) {
        for (const i of maskIndices(clipMask(selection, cols, rows), cols, rows)) if (cells[i] === from) found.push(i);
      } else {
        for (let i = 0; i < cells.length; i++) if (cells[i] === from) found.push(i);
      }
      if (found.length === 0) return undefined;
      const indices = Uint32Array.from(found);
      for (const i of indices) cells[i] = to;
      return new CellsEdit(indices, from, to, cols);
    },
  };
}
