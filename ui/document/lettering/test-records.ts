// A lettering record made in code for tests.
import type { LetteringRecord } from "./records";

/** A record of the given cells (all written with key 1 over empty cells). */
export function record(id: string, cells: number[], box = { col: 0, row: 0, cols: 2, rows: 1 }): LetteringRecord {
  return {
    id,
    words: "Hi",
    font: { id: "pixel", source: "marrowlace" },
    settings: { sizeRows: 1 },
    align: "left",
    box,
    orientation: { flip: false, turns: 0 },
    cells: Uint32Array.from(cells),
    wrote: new Uint16Array(cells.length).fill(1),
    under: new Uint16Array(cells.length),
  };
}
