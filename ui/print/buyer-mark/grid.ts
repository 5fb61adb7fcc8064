// Which grid bit a chart line carries, and how far it moves: the one
// definition the chart grid drawing and the mark's readers share.

/** The number of bits the grid channel carries: the copy id, its CRC-8 and a parity bit. */
export const GRID_BITS = 41;

/**
 * The grid bit a page's line carries: vertical lines ("v") count from bit 0,
 * horizontal lines ("h") from bit 20, both wrapping at 41.
 */
export function gridBitFor(axis: "v" | "h", index: number): number {
  const r = (index + (axis === "h" ? 20 : 0)) % GRID_BITS;
  return r < 0 ? r + GRID_BITS : r;
}

/** How far a minor line moves for its bit, in points: 3 % of the cell, at most 0.2. */
export const gridNudge = (cellSize: number): number => Math.min(0.2, Math.max(0, cellSize) * 0.03);
