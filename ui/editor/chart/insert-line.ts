// The insert dialog's side of the controller: which line it inserts at,
// its title, and the count it may insert.
import type { EditorCore } from "../core/core";
import { displayCell } from "../core/status";
import type { EditorUiState } from "../core/ui-state";
import { insertLine, insertLineMax, type LineKind } from "./size";

export type InsertEdge = NonNullable<EditorUiState["pendingInsertLine"]>["edge"];

/** Opens the insert dialog for lines going in at `at`, on `edge` of their neighbour. */
export function requestInsertLine(core: EditorCore, kind: LineKind, at: number, edge: InsertEdge): void {
  core.store.set({ pendingInsertLine: { kind, at, edge } });
}

/** The dialog's title: the neighbouring line as the chart numbers it (from the bottom or the right on some charts). */
export function insertLineTitle(core: EditorCore): string {
  const pending = core.ui.pendingInsertLine;
  if (!pending) return "";
  const neighbour = pending.edge === "above" || pending.edge === "left" ? pending.at : pending.at - 1;
  const shown = displayCell(
    core.pattern,
    pending.kind === "row" ? { col: 0, row: neighbour } : { col: neighbour, row: 0 },
  );
  return core.t(`insertLine.title.${pending.edge}`, { n: pending.kind === "row" ? shown.row : shown.col });
}

/** The count typed in the dialog, as it will be inserted: rounded, 1 when not a number, at most the room left. */
export function clampInsertCount(value: number, max: number): number {
  const n = Number.isFinite(value) ? Math.round(value) : 1;
  return Math.max(1, Math.min(n, max));
}

export function confirmInsertLine(core: EditorCore, count: number): boolean {
  const pending = core.ui.pendingInsertLine;
  if (!pending) return false;
  core.store.set({ pendingInsertLine: null });
  return insertLine(core, pending.kind, pending.at, clampInsertCount(count, insertLineMax(core, pending.kind)));
}

export function cancelInsertLine(core: EditorCore): void {
  core.store.set({ pendingInsertLine: null });
}
