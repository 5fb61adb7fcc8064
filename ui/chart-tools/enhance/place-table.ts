// A plan's places as the flat table the worker's reply carries.
import type { EnhancePlace, EnhancePlaceTable } from "./types";

const KINDS: readonly EnhancePlace["kind"][] = ["weld", "split"];

/** The places as a flat table (see `EnhancePlaceTable`), in their order. */
export function placeTable(places: readonly EnhancePlace[]): EnhancePlaceTable {
  const count = places.length;
  const kinds = new Uint8Array(count);
  const rects = new Uint32Array(count * 4);
  const starts = new Uint32Array(count + 1);
  const cells = new Uint32Array(places.reduce((n, p) => n + p.cells.length, 0));
  places.forEach((p, n) => {
    kinds[n] = KINDS.indexOf(p.kind);
    rects.set([p.col, p.row, p.cols, p.rows], n * 4);
    cells.set(p.cells, starts[n]);
    starts[n + 1] = starts[n] + p.cells.length;
  });
  return { count, kinds, rects, starts, cells };
}

/** Place n of the table, its cells a view into the table's. */
export function placeAt(table: EnhancePlaceTable, n: number): EnhancePlace {
  const at = n * 4;
  return {
    cells: table.cells.subarray(table.starts[n], table.starts[n + 1]),
    col: table.rects[at],
    row: table.rects[at + 1],
    cols: table.rects[at + 2],
    rows: table.rects[at + 3],
    kind: KINDS[table.kinds[n]],
  };
}
