// Records kept cell by cell, carried onto a resized grid: each new cell takes
// the entry of the old cell it maps to (`indexMap` in both directions).
import {
  FractionalStitches,
  LetteringNote,
  letteringNoteCopy,
  readFractional,
  readLetteringRecords,
  storeLetteringNote,
  storeLetteringRecords,
  writeFractional,
  type LetteringRecord,
  type Pattern,
} from "../../document";
import type { CellMapping, Placement } from "./placement";

function carryFractional(source: Pattern, target: Pattern, mapping: CellMapping): void {
  const fractional = readFractional(source);
  if (fractional.isEmpty()) return;
  const moved = new FractionalStitches();
  for (const [index, cell] of fractional.entries()) mapping.forEachNew(index, (to) => moved.set(to, cell));
  writeFractional(target, moved);
}

/** The lettering note: which font wrote each cell, from which layer, with which key, and its patches. */
function carryNote(source: Pattern, target: Pattern, mapping: CellMapping): void {
  const note = letteringNoteCopy(source);
  if (note.isEmpty()) return;
  const moved = new LetteringNote();
  for (const [index, font] of note.entries()) {
    const layer = note.layerAt(index);
    const wrote = note.wroteAt(index);
    mapping.forEachNew(index, (to) => moved.set(to, font, layer, wrote));
  }
  for (const { index, layerId, key } of note.patchEntries())
    mapping.forEachNew(index, (to) => moved.addPatch(to, layerId, key));
  storeLetteringNote(target, moved);
}

/**
 * The placed lettering kept for editing again: its box scaled and moved, its
 * size scaled like a text layer's, its cells (with the keys written and
 * under) taken cell by cell.
 */
function carryLetteringRecords(source: Pattern, target: Pattern, placement: Placement, mapping: CellMapping): void {
  const records = readLetteringRecords(source);
  if (records.length === 0) return;
  const moved = records.map((record): LetteringRecord => {
    const taken: [index: number, wrote: number, under: number][] = [];
    record.cells.forEach((index, k) =>
      mapping.forEachNew(index, (to) => taken.push([to, record.wrote[k], record.under[k]])),
    );
    taken.sort((a, b) => a[0] - b[0]);
    const { box, settings } = record;
    return {
      ...record,
      settings:
        settings.sizeRows === undefined
          ? settings
          : { ...settings, sizeRows: Math.max(1, Math.round(settings.sizeRows * placement.scale)) },
      box: {
        col: placement.col + Math.round(box.col * placement.factorCols),
        row: placement.row + Math.round(box.row * placement.factorRows),
        cols: Math.max(1, Math.round(box.cols * placement.factorCols)),
        rows: Math.max(1, Math.round(box.rows * placement.factorRows)),
      },
      cells: Uint32Array.from(taken, (t) => t[0]),
      wrote: Uint16Array.from(taken, (t) => t[1]),
      under: Uint16Array.from(taken, (t) => t[2]),
    };
  });
  storeLetteringRecords(target, moved);
}

/** Part stitches, the lettering note and the lettering records on the new grid. */
export function carryCellEntries(source: Pattern, target: Pattern, placement: Placement, mapping: CellMapping): void {
  carryFractional(source, target, mapping);
  carryNote(source, target, mapping);
  carryLetteringRecords(source, target, placement, mapping);
}
