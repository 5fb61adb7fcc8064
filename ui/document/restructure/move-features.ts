import type { ArrayTransformOp } from "../cells/transform";
import { writable } from "../edits/types";
import type { GridMaps } from "../features/grid-maps";
import { BACKSTITCH_KEY, FRACTIONAL_KEY } from "../features/keys";
import { readLayers, writeLayers } from "../features/layers/record";
import type { LayerStack } from "../features/layers/stack";
import { readNoStitch, writeNoStitch, type NoStitchMask } from "../features/no-stitch/record";
import { restructureBackstitch, restructureFractional } from "../features/objects/restructure";
import {
  restructureLetteringNote,
  restructureLetteringRecords,
  transformLetteringNote,
  transformLetteringRecord,
} from "../lettering/follow-grid";
import type { LetteringNote } from "../lettering/note";
import { readLetteringNote, writeLetteringNote } from "../lettering/note-record";
import {
  letteringRecordsReadable,
  readLetteringRecords,
  storeLetteringRecords,
  type LetteringRecord,
} from "../lettering/records";
import type { Grid, Pattern } from "../pattern/types";
import { restructureLayers, transformLayers, type MovedLayers } from "./follow-layers";
import { restructureNoStitch, transformNoStitch } from "./follow-no-stitch";
import { transformBackstitch, transformFractional } from "./transform-objects";

/** How each chart-shaped record follows one change of the grid. */
export interface FeatureMove {
  readonly fractional: (value: unknown) => object | undefined;
  readonly backstitch: (value: unknown) => object | undefined;
  readonly note: (note: LetteringNote) => LetteringNote;
  readonly records: (records: readonly LetteringRecord[]) => LetteringRecord[];
  readonly layers: (stack: LayerStack) => MovedLayers;
  readonly noStitch: (mask: NoStitchMask) => NoStitchMask;
}

export function restructureMove(maps: GridMaps): FeatureMove {
  return {
    fractional: (value) => restructureFractional(value, maps),
    backstitch: (value) => restructureBackstitch(value, maps),
    note: (note) => restructureLetteringNote(note, maps),
    records: (records) => restructureLetteringRecords(records, maps),
    layers: (stack) => restructureLayers(stack, maps),
    noStitch: (mask) => restructureNoStitch(mask, maps),
  };
}

export function transformMove(op: ArrayTransformOp, cols: number, rows: number): FeatureMove {
  return {
    fractional: (value) => transformFractional(value, op, cols, rows),
    backstitch: (value) => transformBackstitch(value, op, cols, rows),
    note: (note) => transformLetteringNote(note, op, cols, rows),
    records: (records) => records.map((r) => transformLetteringRecord(r, op, cols, rows)),
    layers: (stack) => transformLayers(stack, op),
    noStitch: (mask) => transformNoStitch(mask, op),
  };
}

function put(pattern: Pattern, key: string, value: object | undefined): void {
  if (value === undefined) delete pattern.extensions[key];
  else pattern.extensions[key] = value;
}

/**
 * Gives the chart its new cells and grid and moves every chart-shaped record
 * with them. Everything is read against the old grid first (the layers and
 * no-stitch records only when readable, the lettering records only when
 * absent or readable; part stitches, backstitch and the lettering note are
 * always rewritten from their decoded form), then installed on the new one.
 * Text layers that had to become stitches leave their cells as lettering
 * patches, so the lettering stays identifiable.
 */
export function moveChart(pattern: Pattern, cells: Uint16Array, grid: Grid, move: FeatureMove): void {
  const { extensions } = pattern;
  const fractional = move.fractional(extensions[FRACTIONAL_KEY]);
  const backstitch = move.backstitch(extensions[BACKSTITCH_KEY]);
  const note = move.note(readLetteringNote(pattern));
  const records = letteringRecordsReadable(pattern) ? move.records(readLetteringRecords(pattern)) : undefined;
  const stack = readLayers(pattern);
  const layers = stack ? move.layers(stack) : undefined;
  const mask = readNoStitch(pattern);
  const marks = mask ? move.noStitch(mask) : undefined;

  const target = writable(pattern);
  target.cells = cells;
  target.grid = grid;
  put(pattern, FRACTIONAL_KEY, fractional);
  put(pattern, BACKSTITCH_KEY, backstitch);
  for (const layer of layers?.rasterized ?? []) {
    layer.cells.forEach((key, index) => {
      if (key !== 0) note.addPatch(index, layer.id, key);
    });
  }
  writeLetteringNote(pattern, note);
  if (records) storeLetteringRecords(pattern, records);
  if (layers) {
    writeLayers(pattern, layers.stack);
    // Text that moved as a whole may now show stamp cells that lay off the old grid.
    layers.stack.compositeInto(pattern.cells);
  }
  if (marks) writeNoStitch(pattern, marks);
}
