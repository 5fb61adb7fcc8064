import type { CellGrid } from "../../document";

/**
 * Cells per key, blanks (key 0) included, in ascending key order. Cells
 * marked "no stitch" hold 0 in the chart but are not blanks the maker must
 * fill, so they leave the blank count.
 */
export function colorCounts(grid: CellGrid, noStitchMask?: ArrayLike<number>): Map<number, number> {
  const { cells } = grid;
  const histogram = new Uint32Array(65536);
  for (let i = 0; i < cells.length; i++) histogram[cells[i]]++;
  if (noStitchMask) {
    if (noStitchMask.length !== cells.length) {
      throw new RangeError(
        `No-stitch mask length ${noStitchMask.length} does not equal the grid's ${cells.length} cells.`,
      );
    }
    for (let i = 0; i < noStitchMask.length; i++) if (noStitchMask[i] && histogram[0] > 0) histogram[0]--;
  }
  const counts = new Map<number, number>();
  for (let key = 0; key < histogram.length; key++) if (histogram[key] > 0) counts.set(key, histogram[key]);
  return counts;
}
