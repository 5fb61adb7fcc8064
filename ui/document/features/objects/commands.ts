import type { BackstitchLine, FractionalCell } from "../../../base/vocabulary";
import { checkKeyInPalette } from "../../pattern/argument-checks";
import { composeEdits } from "../../edits/composite";
import type { DocumentCommand, DocumentEdit, DocumentState } from "../../edits/types";
import { CoreError } from "../../pattern/errors";
import type { PaletteKey, Pattern } from "../../pattern/types";
import { readBackstitch } from "./backstitch";
import { BackstitchEdit, FractionalStitchEdit, type BackstitchChange, type FractionalChange } from "./edits";
import {
  EMPTY_FRACTIONAL_CELL,
  fractionalCellsEqual,
  isEmptyFractionalCell,
  layFractionalStitch,
  readFractional,
  type FractionalKind,
  type Quadrant,
} from "./fractional";

const KINDS: readonly FractionalKind[] = ["half", "quarter", "threeQuarter"];

export interface SetFractionalCommand extends DocumentCommand {
  readonly type: "setFractional";
  readonly index: number;
  readonly kind: FractionalKind;
  readonly quadrant: Quadrant;
  readonly key: PaletteKey;
}

/**
 * Lays one part stitch into a cell; key 0 erases that slot. With `merge`
 * false the cell's other stitches are dropped first.
 */
export function setFractional(
  index: number,
  kind: FractionalKind,
  quadrant: Quadrant,
  key: PaletteKey,
  options: { readonly merge?: boolean } = {},
): SetFractionalCommand {
  const merge = options.merge ?? true;
  return {
    type: "setFractional",
    label: key === 0 ? "Erase fractional stitch" : "Fractional stitch",
    index,
    kind,
    quadrant,
    key,
    apply({ pattern }) {
      if (!KINDS.includes(kind))
        throw new CoreError("INVALID_ARGUMENT", `Unknown fractional stitch kind "${String(kind)}".`);
      if (![0, 1, 2, 3].includes(quadrant))
        throw new CoreError("INVALID_ARGUMENT", `Quadrant must be 0..3 (got ${quadrant}).`);
      checkKeyInPalette(pattern, key);
      if (!Number.isInteger(index) || index < 0 || index >= pattern.grid.cols * pattern.grid.rows) return undefined;
      const current = readFractional(pattern).get(index);
      const next = layFractionalStitch(
        merge ? (current ?? EMPTY_FRACTIONAL_CELL) : EMPTY_FRACTIONAL_CELL,
        kind,
        quadrant,
        key,
      );
      if (fractionalCellsEqual(current, next)) return undefined;
      return applyFractional(pattern, [
        { index, before: current, after: isEmptyFractionalCell(next) ? undefined : next },
      ]);
    },
  };
}

function applyFractional(pattern: Pattern, changes: FractionalChange[]): FractionalStitchEdit {
  const edit = new FractionalStitchEdit(pattern, changes);
  edit.reapply({ pattern, selection: undefined });
  return edit;
}

function applyBackstitch(pattern: Pattern, changes: BackstitchChange[]): BackstitchEdit {
  const edit = new BackstitchEdit(pattern, changes);
  edit.reapply({ pattern, selection: undefined });
  return edit;
}

/** Empties the listed cells' part stitches. */
export function clearFractional(indices: ArrayLike<number>): DocumentCommand {
  const copy = [...new Set(Array.from(indices))];
  return {
    type: "clearFractional",
    label: "Erase fractional stitches",
    apply({ pattern }) {
      const stitches = readFractional(pattern);
      if (stitches.isEmpty()) return undefined;
      const changes = copy
        .filter((i) => stitches.has(i))
        .map((index) => ({ index, before: stitches.get(index), after: undefined }));
      return changes.length === 0 ? undefined : applyFractional(pattern, changes);
    },
  };
}

/** Inside the chart: every end on the half-cell lattice of the grid. */
function onGrid(line: BackstitchLine, pattern: Pattern): boolean {
  const { cols, rows } = pattern.grid;
  const inside = (v: number, max: number) => v >= 0 && v <= max;
  return (
    inside(line.x0, 2 * cols) && inside(line.x1, 2 * cols) && inside(line.y0, 2 * rows) && inside(line.y1, 2 * rows)
  );
}

/**
 * Appends lines in a thread colour. Lines that are refused (zero length,
 * not finite, off the chart) or already there are skipped; none added
 * gives nothing.
 */
export function addBackstitch(lines: readonly BackstitchLine[]): DocumentCommand {
  const copy = lines.map((l) => ({ x0: l.x0, y0: l.y0, x1: l.x1, y1: l.y1, key: l.key }));
  return {
    type: "addBackstitch",
    label: "Backstitch",
    apply({ pattern }) {
      for (const line of copy) {
        if (line.key === 0) throw new CoreError("INVALID_ARGUMENT", "Backstitch needs a thread color.");
        checkKeyInPalette(pattern, line.key);
      }
      const current = readBackstitch(pattern);
      const changes: BackstitchChange[] = [];
      for (const line of copy) {
        const rounded = {
          ...line,
          x0: Math.round(line.x0),
          y0: Math.round(line.y0),
          x1: Math.round(line.x1),
          y1: Math.round(line.y1),
        };
        if (!onGrid(rounded, pattern) || !current.add(line)) continue;
        const index = current.size - 1;
        changes.push({ index, line: current.lines()[index], insert: true });
      }
      return changes.length === 0 ? undefined : applyBackstitch(pattern, changes);
    },
  };
}

function removalsOf(pattern: Pattern, indices: readonly number[]): BackstitchChange[] {
  const lines = readBackstitch(pattern).lines();
  const changes: BackstitchChange[] = [];
  for (let k = indices.length - 1; k >= 0; k--) {
    const index = indices[k];
    if (index < lines.length) changes.push({ index, line: lines[index], insert: false });
  }
  return changes;
}

/** Removes the lines at the listed positions. */
export function removeBackstitch(indices: ArrayLike<number>): DocumentCommand {
  const copy = [...new Set(Array.from(indices))].filter((i) => Number.isInteger(i) && i >= 0).sort((a, b) => a - b);
  return {
    type: "removeBackstitch",
    label: "Erase backstitch",
    apply({ pattern }) {
      const changes = removalsOf(pattern, copy);
      return changes.length === 0 ? undefined : applyBackstitch(pattern, changes);
    },
  };
}

const withoutKey = (cell: FractionalCell, key: number): FractionalCell => ({
  quarters: cell.quarters.map((k) => (k === key ? 0 : k)) as unknown as FractionalCell["quarters"],
  halves: cell.halves.map((k) => (k === key ? 0 : k)) as unknown as FractionalCell["halves"],
});

/** How many part-stitch slots and backstitch lines use a key. */
export function countObjectUses(pattern: Pattern, key: number): number {
  let count = readBackstitch(pattern).indicesOfKey(key).length;
  for (const [, cell] of readFractional(pattern).entries()) {
    for (const k of [...cell.quarters, ...cell.halves]) if (k === key) count++;
  }
  return count;
}

/**
 * Removes a key from the part stitches (the slots holding it are cleared)
 * and the backstitch (its lines are removed): the applied edit, which
 * applies both in order and reverts them in reverse, or nothing.
 */
export function clearKeyFromObjects(state: DocumentState, key: number): DocumentEdit | undefined {
  if (key === 0) return undefined;
  const { pattern } = state;
  const fractional: FractionalChange[] = [];
  for (const [index, cell] of readFractional(pattern).entries()) {
    const after = withoutKey(cell, key);
    if (!fractionalCellsEqual(cell, after))
      fractional.push({ index, before: cell, after: isEmptyFractionalCell(after) ? undefined : after });
  }
  const fractionalEdit = fractional.length > 0 ? applyFractional(pattern, fractional) : undefined;
  const removals = removalsOf(pattern, readBackstitch(pattern).indicesOfKey(key));
  const backstitchEdit = removals.length > 0 ? applyBackstitch(pattern, removals) : undefined;
  return composeEdits(fractionalEdit, backstitchEdit);
}

/** Takes a colour off the part stitches and backstitch lines, in one step. */
export function clearObjectLayers(key: PaletteKey): DocumentCommand & { readonly key: PaletteKey } {
  return {
    type: "clearObjectLayers",
    label: "Remove color from objects",
    key,
    apply: (state) => clearKeyFromObjects(state, key),
  };
}

/** Either record holds something. */
export function hasObjects(pattern: Pattern): boolean {
  return !readFractional(pattern).isEmpty() || !readBackstitch(pattern).isEmpty();
}
