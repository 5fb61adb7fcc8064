import { type CellRect, EMPTY_RECT, isEmptyRect, unionRect } from "../../../base/vocabulary";
import { SwapEdit } from "../../edits/swap-edit";
import type { DocumentChange, DocumentEdit, DocumentState } from "../../edits/types";
import { writable } from "../../edits/types";
import { LAYERS_KEY } from "../keys";
import { readLayers, stackOfView } from "./record";
import type { LayerStack } from "./stack";

/**
 * Runs an action with the chart's `cells` standing in for a stitch layer's
 * cells, and puts the chart's cells back afterwards. When the action
 * replaced the array by one of the same length, its values go into the
 * layer.
 */
export function withLayerCells<T>(state: DocumentState, stack: LayerStack, id: string, action: () => T): T {
  const layer = stack.get(id);
  if (layer?.kind !== "stitch") throw new Error(`withLayerCells: ${id} is not a stitch layer`);
  const pattern = writable(state.pattern);
  const own = pattern.cells;
  pattern.cells = layer.cells;
  try {
    return action();
  } finally {
    const now = pattern.cells;
    if (now !== layer.cells && now.length === layer.cells.length) layer.cells.set(now);
    pattern.cells = own;
  }
}

/** Rewrites a rectangle of the chart's cells (the whole grid when none) from its layers. */
export function recomposite(state: DocumentState, rect?: CellRect): void {
  readLayers(state.pattern)?.compositeInto(state.pattern.cells, rect);
}

/** The union of the cell rectangles an edit reports, or undefined when it reports none. */
export function dirtyOf(edit: DocumentEdit): CellRect | undefined {
  const changes: DocumentChange[] = [];
  edit.describe(changes);
  let rect: CellRect = EMPTY_RECT;
  let any = false;
  for (const change of changes) {
    if (change.kind !== "cells") continue;
    rect = unionRect(rect, change.dirty);
    any = true;
  }
  return any && !isEmptyRect(rect) ? rect : undefined;
}

/** An edit made inside one stitch layer's cells; the chart's cells follow as its composite. */
export class LayerEdit implements DocumentEdit {
  readonly structural = false;
  readonly dirty: CellRect | undefined;

  constructor(
    readonly layerId: string,
    readonly inner: DocumentEdit,
  ) {
    this.dirty = dirtyOf(inner);
  }

  private run(state: DocumentState, step: (s: DocumentState) => void): void {
    const stack = readLayers(state.pattern);
    if (!stack) return;
    withLayerCells(state, stack, this.layerId, () => step(state));
    if (this.dirty) recomposite(state, this.dirty);
  }

  reapply(state: DocumentState): void {
    this.run(state, (s) => this.inner.reapply(s));
  }

  revert(state: DocumentState): void {
    this.run(state, (s) => this.inner.revert(s));
  }

  describe(changes: DocumentChange[]): void {
    this.inner.describe(changes);
    changes.push({ kind: "layers" });
  }
}

/** One side of a change of the layers record: the record's value and the chart's cells to put back with it. */
export interface LayersRecordSide {
  /** A live view, or undefined for a chart without layers. */
  readonly value: unknown;
  /** Without a stack: the chart's cells (none when a stack remains). */
  readonly cells: Uint16Array | undefined;
}

function putLayersRecord(state: DocumentState, side: LayersRecordSide): void {
  const { pattern } = state;
  if (side.value === undefined) {
    delete pattern.extensions[LAYERS_KEY];
    if (side.cells) pattern.cells.set(side.cells);
    return;
  }
  pattern.extensions[LAYERS_KEY] = side.value;
  stackOfView(side.value)?.compositeInto(pattern.cells);
}

/**
 * The layers record replaced. Leaving layers puts the side's cells (the
 * chart's cells while it had no stack, or the single layer's cells when the
 * change collapses the stack) into the chart; entering them recomposites
 * the chart.
 */
export function layersRecordEdit(
  before: LayersRecordSide,
  after: LayersRecordSide,
  grid: { readonly cols: number; readonly rows: number },
): SwapEdit<LayersRecordSide> {
  return new SwapEdit({
    before,
    after,
    put: putLayersRecord,
    changes: [{ kind: "layers" }, { kind: "cells", dirty: { col: 0, row: 0, cols: grid.cols, rows: grid.rows } }],
  });
}
