import { countKeys, type CellGrid } from "../../document";

/**
 * Cells per key, blanks (key 0) included. Cells marked "no stitch" hold 0
 * in the chart but are not blanks the maker must fill, so they leave the
 * blank count.
 */
export function colorCounts(grid: CellGrid, noStitchMask?: ArrayLike<number>): Map<number, number> {
  const counts: Map<number, number> = countKeys(grid, true);
  if (!noStitchMask) return counts;
  if (noStitchMask.length !== grid.cells.length) {
    throw new RangeError(`No-stitch mask length ${noStitchMask.length} does not equal the grid's ${grid.cells.length} cells.`);
  }
  let marked = 0;
  for (let i = 0; i < noStitchMask.length; i++) if (noStitchMask[i]) marked++;
  const blanks = (counts.get(0) ?? 0) - marked;
  if (blanks > 0) counts.set(0, blanks);
  else counts.delete(0);
  return counts;
}
