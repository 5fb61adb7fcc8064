// Work progress following structural chart edits: rows inserted, deleted or
// cut keep the right rows done. A worked row is known by the chart row (or,
// side to side, the chart column) it is written from, carried through the
// edit's row and column maps; when the rows cannot be matched the tracking
// is reset with a way back, and undoing the edit brings the marks back.
import {
  remap as remapRecord,
  type ProgressRecord,
  type ProgressStore,
  type ProgressSubject,
} from "../../app/progress";
import {
  restructureIn,
  type DocumentChange,
  type DocumentEdit,
  type EditDirection,
  type ProgressRemap,
} from "../../document";
import type { InstructionRow } from "../../instructions";
import type { EditorCore } from "../core/core";
import { undoToast } from "../gateway/undo";
import { instructionStatus } from "./rows";

interface Remembered {
  readonly before: ProgressRecord | null;
  readonly after: ProgressRecord | null;
}

const sideways = (rows: readonly InstructionRow[]) =>
  rows.length > 0 && rows.every((row) => row.chartCol !== undefined && row.chartRow === undefined);

/** A row's identity: where on the chart it is written from (through the edit's maps), its pass and column parity. */
function identity(row: InstructionRow, index: number, side: boolean, through?: ProgressRemap): string | undefined {
  const line = side ? row.chartCol : (row.chartRow ?? index);
  if (line === undefined) return undefined;
  const moved = through ? (side ? through.col(line) : through.row(line)) : line;
  if (moved === undefined) return undefined;
  return `${moved}|${row.pass ?? ""}|${row.columnParity ?? ""}`;
}

/**
 * Where each old row went among the new rows (null when its line was
 * removed), or undefined when the rows cannot be matched: an identity
 * missing or repeated, a change between side to side and not, or a worked
 * row that neither maps nor lost its line.
 */
export function matchRows(
  before: readonly InstructionRow[],
  after: readonly InstructionRow[],
  worked: readonly number[],
  through?: ProgressRemap,
): (number | null)[] | undefined {
  const side = sideways(before);
  if (before.length === 0 || after.length === 0 || side !== sideways(after)) return undefined;
  const newIndex = new Map<string, number>();
  for (const [i, row] of after.entries()) {
    const id = identity(row, i, side);
    if (id === undefined || newIndex.has(id)) return undefined;
    newIndex.set(id, i);
  }
  const seen = new Set<string>();
  const map: (number | null)[] = [];
  for (const [i, row] of before.entries()) {
    const own = identity(row, i, side);
    if (own === undefined || seen.has(own)) return undefined;
    seen.add(own);
    const id = identity(row, i, side, through);
    map.push(id === undefined ? null : (newIndex.get(id) ?? null));
  }
  // A worked row whose line is still there must be found again.
  if (worked.some((i) => map[i] === null && identity(before[i] as InstructionRow, i, side, through) !== undefined))
    return undefined;
  return map;
}

const rowsOf = (core: EditorCore): readonly InstructionRow[] => {
  const status = instructionStatus(core.pattern);
  return status.kind === "ok" ? status.result.rows : [];
};

const sameRecord = (a: ProgressRecord | null, b: ProgressRecord | null) =>
  a === b ||
  (a !== null && b !== null && a.total === b.total && a.current === b.current && a.done.join() === b.done.join());

/**
 * Keeps the chart's progress record in step with its structural edits and
 * with changes of its instruction settings, for as long as the returned
 * function is not called. Rows are written only while there is a record.
 */
export function followProgress(core: EditorCore, store: ProgressStore, subject: ProgressSubject): () => void {
  const doc = core.doc;
  const remembered = new WeakMap<DocumentEdit, Remembered>();
  let rows: readonly InstructionRow[] | null = store.get(subject) ? rowsOf(core) : null;

  const onEdit = (edit: DocumentEdit, direction: EditDirection) => {
    const restructure = restructureIn(edit);
    const changes: DocumentChange[] = [];
    edit.describe(changes);
    const settings = changes.some((c) => c.kind === "settings");
    const record = store.get(subject);
    // The history may hand back a wrapper of the edit; the restructure inside is the same object.
    const key: DocumentEdit = restructure ?? edit;
    const pair = remembered.get(key);
    if (direction !== "do" && pair && sameRecord(record, direction === "undo" ? pair.after : pair.before)) {
      // Nothing was marked since: the record goes back to what it was on this side of the edit.
      const target = direction === "undo" ? pair.before : pair.after;
      if (target) store.set(subject, target, core.pattern.meta.title);
      else store.clear(subject);
      rows = target ? rowsOf(core) : null;
      return;
    }
    if (!record) {
      rows = null;
      return;
    }
    const before = rows ?? [];
    if (!restructure && !settings && !changes.some((c) => c.kind === "cells" || c.kind === "layers")) return;
    const after = rowsOf(core);
    rows = after;
    if (!restructure && !settings) return;
    const through = restructure?.progressRemap(direction);
    const map =
      record.unit === "rows" && core.pattern.craft !== "c2c"
        ? matchRows(before, after, [...record.done, ...(record.current === null ? [] : [record.current])], through)
        : undefined;
    if (map) {
      const moved = remapRecord(record, (i) => map[i] ?? null, after.length);
      if (moved !== record) store.remap(subject, (i) => map[i] ?? null, after.length);
      if (direction === "do") remembered.set(key, { before: record, after: store.get(subject) });
      return;
    }
    if (direction === "do") remembered.set(key, { before: record, after: null });
    store.clear(subject);
    undoToast(core, core.t("progress.resetByEdit"));
  };

  const offEdit = doc.onEdit(onEdit);
  const offStore = store.subscribe(() => {
    if (rows === null && store.get(subject)) rows = rowsOf(core);
  });
  return () => {
    offEdit();
    offStore();
  };
}
