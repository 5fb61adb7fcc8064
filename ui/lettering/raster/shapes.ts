import { columnShifted, rowShifted, type Mask, type OffsetGeometry } from "./geometry";

/** How a picture of cells reads: its separate shapes and its enclosed holes. */
export interface ShapeCounts {
  readonly components: number;
  readonly holes: number;
}

const EDGES = [-1, 0, 1, 0, 0, -1, 0, 1];
const CORNERS = [...EDGES, -1, -1, 1, -1, -1, 1, 1, 1];

/**
 * The neighbour steps (dc, dr pairs) of the cells of one parity: on
 * staggered grids the two along the stagger and the two nearest in each
 * shifted line; on plain grids the edges, and the corners when asked.
 */
function steps(g: OffsetGeometry, shifted: boolean, corners: boolean): Int8Array {
  const lo = shifted ? 0 : -1;
  if (g.offset === "rows") return Int8Array.from([-1, 0, 1, 0, lo, -1, lo + 1, -1, lo, 1, lo + 1, 1]);
  if (g.offset === "columns") return Int8Array.from([0, -1, 0, 1, -1, lo, -1, lo + 1, 1, lo, 1, lo + 1]);
  return Int8Array.from(corners ? CORNERS : EDGES);
}

/**
 * Components are filled cells connected through edges and corners (the
 * staggered neighbours on staggered grids); holes are empty regions
 * connected through edges only that do not reach the picture's border.
 */
export function countShapes(mask: Mask, g: OffsetGeometry): ShapeCounts {
  const { cols, rows, cells } = mask;
  const seen = new Uint8Array(cols * rows);
  const stack = new Int32Array(cols * rows);
  // [filled][parity of the cell's line]: the staggered sets differ by the line's shift
  const sets = [false, true].map((filled) => [false, true].map((shifted) => steps(g, shifted, filled)));
  const shiftedAt = (c: number, r: number): number =>
    g.offset === "rows" ? +rowShifted(g, r + mask.row) : g.offset === "columns" ? +columnShifted(g, c + mask.col) : 0;
  let components = 0;
  let holes = 0;
  for (let start = 0; start < cells.length; start++) {
    if (seen[start]) continue;
    const filled = cells[start] !== 0;
    const own = sets[+filled]!;
    let top = 0;
    let open = false;
    stack[top++] = start;
    seen[start] = 1;
    while (top > 0) {
      const at = stack[--top]!;
      const r = (at / cols) | 0;
      const c = at - r * cols;
      if (r === 0 || c === 0 || r === rows - 1 || c === cols - 1) open = true;
      const step = own[shiftedAt(c, r)]!;
      for (let k = 0; k < step.length; k += 2) {
        const nc = c + step[k]!;
        const nr = r + step[k + 1]!;
        if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) continue;
        const n = nr * cols + nc;
        if (seen[n] || (cells[n] !== 0) !== filled) continue;
        seen[n] = 1;
        stack[top++] = n;
      }
    }
    if (filled) components++;
    else if (!open) holes++;
  }
  return { components, holes };
}

export const shapeDifference = (a: ShapeCounts, b: ShapeCounts): number =>
  Math.abs(a.components - b.components) + Math.abs(a.holes - b.holes);
