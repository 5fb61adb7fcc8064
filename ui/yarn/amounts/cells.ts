/**
 * Cells per palette key (index 0 counts the empty cells). Neighbouring cells
 * mostly share a key, and one table would make each count wait for the one
 * before it to be stored; four tables, each taking every fourth cell, let
 * the counts run side by side.
 */
export function countCells(cells: Uint16Array): Uint32Array {
  const counts = new Uint32Array(65536);
  const c1 = new Uint32Array(65536);
  const c2 = new Uint32Array(65536);
  const c3 = new Uint32Array(65536);
  const end = cells.length - (cells.length % 4);
  for (let i = 0; i < end; i += 4) {
    counts[cells[i]]++;
    c1[cells[i + 1]]++;
    c2[cells[i + 2]]++;
    c3[cells[i + 3]]++;
  }
  for (let i = end; i < cells.length; i++) counts[cells[i]]++;
  for (let key = 0; key < 65536; key++) counts[key] += c1[key] + c2[key] + c3[key];
  return counts;
}
