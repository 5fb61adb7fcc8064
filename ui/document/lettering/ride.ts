import type { CellRect } from "../../base/vocabulary";
import type { TransformOp } from "../cells/transform";
import { composeEdits } from "../edits/composite";
import { extensionValueEdit } from "../edits/extension-edit";
import type { DocumentEdit, DocumentState } from "../edits/types";
import { LETTERING_KEY, LETTERING_RECORDS_KEY } from "../features/keys";
import { activeLayerId } from "../features/layers/record";
import { transformBox } from "./follow-grid";
import { LetteringNote, DEFAULT_LETTERING_LAYER } from "./note";
import { readLetteringNote, writeLetteringNote } from "./note-record";
import { composeOrientation } from "./orientation";
import {
  freeRecordId,
  letteringRecordsReadable,
  readLetteringRecords,
  recordLayer,
  storeLetteringRecords,
  type LetteringRecord,
} from "./records";

/** One block cell as placed: where it came from (−1: nowhere), where it went (undefined: off the grid), its key and the key it covered. */
export interface PlacedCell {
  readonly origin: number;
  readonly destination: number | undefined;
  readonly key: number;
  readonly under: number;
}

export interface BlockRide {
  readonly placed: readonly PlacedCell[];
  /** True when the old place was kept (a duplicate). */
  readonly copy: boolean;
  readonly block: {
    readonly cols: number;
    readonly rows: number;
    readonly origin?: CellRect;
    readonly op?: TransformOp;
  };
  readonly col: number;
  readonly row: number;
}

/** Where each moved origin went, with the key carried there. */
interface Move {
  readonly destination: number;
  readonly key: number;
}

function noteAfter(note: LetteringNote, layer: string, moves: Map<number, Move>, touched: Set<number>): LetteringNote {
  const out = new LetteringNote();
  for (const [index, font] of note.entries()) {
    if (note.layerAt(index) === layer && touched.has(index)) continue;
    out.set(index, font, note.layerAt(index), note.wroteAt(index));
  }
  for (const patch of note.patchEntries()) {
    if (patch.layerId !== layer || !touched.has(patch.index)) out.addPatch(patch.index, patch.layerId, patch.key);
  }
  for (const [index, font] of note.entries()) {
    const move = moves.get(index);
    const wrote = note.wroteAt(index);
    if (note.layerAt(index) !== layer || !move || move.key === 0 || (wrote !== undefined && wrote !== move.key))
      continue;
    out.add([move.destination], font, layer, [move.key]);
  }
  for (const patch of note.patchEntries()) {
    const move = moves.get(patch.index);
    if (patch.layerId === layer && move && move.key === patch.key) out.addPatch(move.destination, layer, patch.key);
  }
  return out;
}

/** A record that moved entirely, re-based to where the block went (turned with the block when it was). */
function movedRecord(
  record: LetteringRecord,
  ride: BlockRide,
  moves: Map<number, Move>,
  under: Map<number, number>,
): LetteringRecord {
  const order = Array.from(record.cells, (index, k) => ({ to: moves.get(index)!.destination, k })).sort(
    (a, b) => a.to - b.to,
  );
  const origin = ride.block.origin ?? { col: 0, row: 0, cols: ride.block.cols, rows: ride.block.rows };
  let box: CellRect = { ...record.box, col: record.box.col - origin.col, row: record.box.row - origin.row };
  let orientation = record.orientation;
  const { op } = ride.block;
  if (op) {
    box = transformBox(box, op, origin.cols, origin.rows);
    orientation = composeOrientation(orientation, op);
  }
  return {
    ...record,
    cells: Uint32Array.from(order, (o) => o.to),
    wrote: Uint16Array.from(order, (o) => record.wrote[o.k]),
    under: Uint16Array.from(order, (o) => under.get(o.to) ?? 0),
    box: { ...box, col: box.col + ride.col, row: box.row + ride.row },
    orientation,
  };
}

/**
 * The lettering note and records after a lifted block was placed on the
 * active layer: claims and records travel with the cells that carried them;
 * lettering left half behind, or landed on, is kept as patches; a duplicate
 * leaves the source lettering and copies what moved entirely under a new id.
 * Returns the two record changes as one applied edit.
 */
export function rideWithBlock(state: DocumentState, ride: BlockRide): DocumentEdit | undefined {
  const { pattern } = state;
  const note = readLetteringNote(pattern);
  const readable = letteringRecordsReadable(pattern);
  const records = readable ? readLetteringRecords(pattern) : [];
  if (note.isEmpty() && records.length === 0) return undefined;
  const layer = activeLayerId(pattern) ?? DEFAULT_LETTERING_LAYER;

  const moves = new Map<number, Move>();
  const touched = new Set<number>();
  const under = new Map<number, number>();
  for (const cell of ride.placed) {
    if (cell.destination !== undefined) {
      touched.add(cell.destination);
      under.set(cell.destination, cell.under);
      if (cell.origin >= 0) moves.set(cell.origin, { destination: cell.destination, key: cell.key });
    }
    if (!ride.copy && cell.origin >= 0) touched.add(cell.origin);
  }

  const nextNote = noteAfter(note, layer, moves, touched);
  const kept: LetteringRecord[] = [];
  const added: LetteringRecord[] = [];
  const showsWritten = (record: LetteringRecord, k: number) => pattern.cells[record.cells[k]] === record.wrote[k];
  const leaveAsPatches = (record: LetteringRecord, skip: (k: number) => boolean) =>
    record.cells.forEach((index, k) => {
      if (!skip(k) && showsWritten(record, k)) nextNote.addPatch(index, layer, record.wrote[k]);
    });
  for (const record of records) {
    if (recordLayer(record) !== layer) {
      kept.push(record);
      continue;
    }
    const moved = Array.from(record.cells, (index) => moves.has(index));
    const count = moved.filter(Boolean).length;
    if (count === record.cells.length) {
      const next = movedRecord(record, ride, moves, under);
      if (ride.copy) {
        kept.push(record);
        added.push(next);
      } else kept.push(next);
    } else if (count === 0) {
      const landed = record.cells.some((index) => under.has(index));
      if (landed) leaveAsPatches(record, () => false);
      else kept.push(record);
    } else {
      record.cells.forEach((index) => {
        const move = moves.get(index);
        if (move && move.key !== 0) nextNote.addPatch(move.destination, layer, move.key);
      });
      if (ride.copy) kept.push(record);
      else leaveAsPatches(record, (k) => moved[k]);
    }
  }
  for (const record of added) kept.push({ ...record, id: freeRecordId(kept) });

  const noteBefore = pattern.extensions[LETTERING_KEY];
  const recordsBefore = pattern.extensions[LETTERING_RECORDS_KEY];
  writeLetteringNote(pattern, nextNote);
  if (readable) storeLetteringRecords(pattern, kept);
  const noteEdit = extensionValueEdit(LETTERING_KEY, noteBefore, pattern.extensions[LETTERING_KEY]);
  const recordsEdit = readable
    ? extensionValueEdit(LETTERING_RECORDS_KEY, recordsBefore, pattern.extensions[LETTERING_RECORDS_KEY])
    : undefined;
  return composeEdits(noteEdit, recordsEdit);
}
