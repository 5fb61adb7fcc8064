import { composeEdits } from "../edits/composite";
import { extensionValueEdit } from "../edits/extension-edit";
import type { DocumentEdit, DocumentState } from "../edits/types";
import { LETTERING_KEY, LETTERING_RECORDS_KEY } from "../features/keys";
import { layerValueAt, type LayerStack } from "../features/layers/stack";
import type { Layer } from "../features/layers/types";
import { DEFAULT_LETTERING_LAYER, LetteringNote } from "./note";
import { readLetteringNote, writeLetteringNote } from "./note-record";
import {
  freeRecordId,
  letteringRecordsReadable,
  readLetteringRecords,
  recordLayer,
  storeLetteringRecords,
  type LetteringRecord,
} from "./records";

/** What a layer command did to the layers that lettering must follow. */
export type LayerLettering =
  /** The layer is gone, or was redrawn: its lettering goes. */
  | { readonly kind: "drop"; readonly layerId: string }
  /** A stitch layer shifted by whole cells. */
  | { readonly kind: "move"; readonly layerId: string; readonly dx: number; readonly dy: number }
  | { readonly kind: "duplicate"; readonly sourceId: string; readonly copyId: string }
  /** Layers (bottom first) merged into one, or a text layer made stitches (merged into itself). */
  | { readonly kind: "merge"; readonly targetId: string; readonly mergedIds: readonly string[] };

interface Lettering {
  note: LetteringNote;
  records: LetteringRecord[];
}

const layerFor = (id: string): string | undefined => (id === DEFAULT_LETTERING_LAYER ? undefined : id);

function withLayer(record: LetteringRecord, id: string): LetteringRecord {
  const { layerId: _old, ...rest } = record;
  const layerId = layerFor(id);
  return layerId === undefined ? rest : { ...rest, layerId };
}

/** Everything but the lettering of the given layers. */
function without(current: Lettering, layers: ReadonlySet<string>): Lettering {
  const note = new LetteringNote();
  for (const [index, font] of current.note.entries()) {
    if (!layers.has(current.note.layerAt(index)))
      note.set(index, font, current.note.layerAt(index), current.note.wroteAt(index));
  }
  for (const p of current.note.patchEntries()) if (!layers.has(p.layerId)) note.addPatch(p.index, p.layerId, p.key);
  return { note, records: current.records.filter((r) => !layers.has(recordLayer(r))) };
}

function move(current: Lettering, before: LayerStack, change: Extract<LayerLettering, { kind: "move" }>): Lettering {
  const { cols, rows } = before;
  const layer = before.get(change.layerId);
  if (layer?.kind !== "stitch") return current;
  const out = without(current, new Set([change.layerId]));
  const shift = (index: number): number | undefined => {
    const r = Math.floor(index / cols) + change.dy;
    const c = (index % cols) + change.dx;
    return r >= 0 && r < rows && c >= 0 && c < cols ? r * cols + c : undefined;
  };
  const { note } = current;
  for (const [index, font] of note.entries()) {
    const value = layer.cells[index];
    const wrote = note.wroteAt(index);
    const to = shift(index);
    if (
      note.layerAt(index) === change.layerId &&
      value !== 0 &&
      (wrote === undefined || wrote === value) &&
      to !== undefined
    ) {
      out.note.add([to], font, change.layerId, [value]);
    }
  }
  for (const p of note.patchEntries()) {
    const to = shift(p.index);
    if (p.layerId === change.layerId && layer.cells[p.index] === p.key && to !== undefined)
      out.note.addPatch(to, p.layerId, p.key);
  }
  for (const record of current.records) {
    if (recordLayer(record) !== change.layerId) continue;
    const cells = Array.from(record.cells, shift);
    if (cells.some((i) => i === undefined)) continue;
    record.cells.forEach((index, k) => {
      if (layer.cells[index] === record.wrote[k]) out.note.addPatch(cells[k]!, change.layerId, record.wrote[k]);
    });
    const box = { ...record.box, col: record.box.col + change.dx, row: record.box.row + change.dy };
    out.records.push({ ...record, box, cells: Uint32Array.from(cells as number[]) });
  }
  return out;
}

function duplicate(
  current: Lettering,
  before: LayerStack,
  change: Extract<LayerLettering, { kind: "duplicate" }>,
): Lettering {
  const source = before.get(change.sourceId);
  const { note } = current;
  const out: Lettering = { note: note.clone(), records: [...current.records] };
  for (const index of note.indices()) {
    if (note.layerAt(index) !== change.sourceId) continue;
    const key = note.wroteAt(index) ?? (source ? layerValueAt(source, index, before.cols, before.rows) : 0);
    if (key !== 0) out.note.addPatch(index, change.copyId, key);
  }
  for (const p of note.patchEntries())
    if (p.layerId === change.sourceId) out.note.addPatch(p.index, change.copyId, p.key);
  for (const record of current.records) {
    if (recordLayer(record) === change.sourceId)
      out.records.push({ ...withLayer(record, change.copyId), id: freeRecordId(out.records) });
  }
  return out;
}

function merge(current: Lettering, before: LayerStack, change: Extract<LayerLettering, { kind: "merge" }>): Lettering {
  const { cols, rows } = before;
  const merged = change.mergedIds.map((id) => before.get(id)).filter((l): l is Layer => !!l);
  const mergedIds = new Set(merged.map((l) => l.id));
  /** The topmost merged layer showing a key at the cell (below `limit` in the list when given). */
  const topAt = (index: number, limit = merged.length): { layer: Layer; value: number } | undefined => {
    for (let k = limit - 1; k >= 0; k--) {
      const value = layerValueAt(merged[k], index, cols, rows);
      if (value !== 0) return { layer: merged[k], value };
    }
    return undefined;
  };
  const out = without(current, mergedIds);
  const { note } = current;
  for (const [index, font] of note.entries()) {
    const layerId = note.layerAt(index);
    const top = topAt(index);
    const wrote = note.wroteAt(index);
    if (mergedIds.has(layerId) && top?.layer.id === layerId && (wrote === undefined || wrote === top.value))
      out.note.set(index, font, change.targetId, wrote);
  }
  for (const p of note.patchEntries()) {
    const top = topAt(p.index);
    if (mergedIds.has(p.layerId) && top?.layer.id === p.layerId && top.value === p.key)
      out.note.addPatch(p.index, change.targetId, p.key);
  }
  for (const record of current.records) {
    const layerId = recordLayer(record);
    if (!mergedIds.has(layerId)) continue;
    const position = merged.findIndex((l) => l.id === layerId);
    const kept = Array.from(record.cells.keys()).filter((k) => {
      const top = topAt(record.cells[k]);
      return top?.layer.id === layerId && top.value === record.wrote[k];
    });
    if (kept.length === 0) continue;
    out.records.push({
      ...withLayer(record, change.targetId),
      cells: Uint32Array.from(kept, (k) => record.cells[k]),
      wrote: Uint16Array.from(kept, (k) => record.wrote[k]),
      under: Uint16Array.from(kept, (k) => topAt(record.cells[k], position)?.value ?? 0),
    });
  }
  for (let index = 0; index < cols * rows; index++) {
    const top = topAt(index);
    if (top && (top.layer.kind === "text" || (top.layer.kind === "stitch" && top.layer.pasted)))
      out.note.addPatch(index, change.targetId, top.value);
  }
  return out;
}

/**
 * Keeps the lettering note and records in step with a layer command that
 * moved, copied, merged or removed layers. `before` is the stack as it was
 * (the default stack for a chart that had none). Returns the two record
 * changes as applied edits; a record is only touched when it had or gets a
 * value.
 */
export function followLayers(
  state: DocumentState,
  change: LayerLettering,
  before: LayerStack,
): DocumentEdit | undefined {
  const { pattern } = state;
  const readable = letteringRecordsReadable(pattern);
  const current: Lettering = {
    note: readLetteringNote(pattern),
    records: readable ? readLetteringRecords(pattern) : [],
  };
  if (change.kind !== "merge" && current.note.isEmpty() && current.records.length === 0) return undefined;
  let next: Lettering;
  switch (change.kind) {
    case "drop":
      next = without(current, new Set([change.layerId]));
      break;
    case "move":
      next = move(current, before, change);
      break;
    case "duplicate":
      next = duplicate(current, before, change);
      break;
    case "merge":
      next = merge(current, before, change);
      break;
  }
  const noteBefore = pattern.extensions[LETTERING_KEY];
  const recordsBefore = pattern.extensions[LETTERING_RECORDS_KEY];
  if (noteBefore !== undefined || !next.note.isEmpty()) writeLetteringNote(pattern, next.note);
  if (readable && (recordsBefore !== undefined || next.records.length > 0))
    storeLetteringRecords(pattern, next.records);
  const edit = (key: string, value: unknown) => {
    const after = pattern.extensions[key];
    return value === after ? undefined : extensionValueEdit(key, value, after);
  };
  return composeEdits(edit(LETTERING_KEY, noteBefore), edit(LETTERING_RECORDS_KEY, recordsBefore));
}
