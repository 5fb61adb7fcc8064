/** Thinning of line cells to one cell wide, the corner rule for diagonal steps, and closing the lines. */
import { planCloseLines, type DiagonalRule } from "../../close-lines";

export type { DiagonalRule };

const INK = [{ key: 1, rgb: { r: 0, g: 0, b: 0 } }];

/**
 * Line flags (1 = line) with their lines closed as a one-colour drawing:
 * gaps between facing line ends bridged (with `closeGaps`), corner-only
 * steps joined through an edge (with diagonals `connect`), only inside the
 * mask when one is given. Letter holes and dots stay. Answers a new array.
 */
export function closeLineFlags(
  flags: Uint8Array,
  cols: number,
  rows: number,
  options: { readonly diagonal: DiagonalRule; readonly closeGaps: boolean; readonly mask?: Uint8Array | undefined },
): Uint8Array {
  const plan = planCloseLines({
    cols,
    rows,
    cells: Uint16Array.from(flags),
    palette: INK,
    outlineKey: 1,
    mergeDarks: false,
    ...options,
  });
  return Uint8Array.from(plan.cells, (key) => (key === 1 ? 1 : 0));
}

/** The 8 neighbours round the ring: N, NE, E, SE, S, SW, W, NW as [dx, dy]. */
const RING: readonly (readonly [number, number])[] = [
  [0, -1],
  [1, -1],
  [1, 0],
  [1, 1],
  [0, 1],
  [-1, 1],
  [-1, 0],
  [-1, -1],
];

/**
 * Thins line flags (1 = line) to lines one cell wide. The diagonal rule
 * `corner` keeps corner-only joins and drops the elbow cell of an L step;
 * `connect` turns corner-only steps into edge-connected ones. Answers a new
 * array.
 */
export function thinLines(flags: Uint8Array, cols: number, rows: number, mode: DiagonalRule): Uint8Array {
  const before = flags;
  const out = zhangSuen(flags, cols, rows);
  clearBorderSpurs(out, before, cols, rows);
  if (mode === "connect") return closeLineFlags(out, cols, rows, { diagonal: "connect", closeGaps: false });
  clearElbows(out, cols, rows);
  return out;
}

/** The published two-sub-iteration thinning over the cells off the grid's border, until a full iteration removes nothing. */
function zhangSuen(flags: Uint8Array, cols: number, rows: number): Uint8Array {
  const out = flags.slice();
  const remove: number[] = [];
  const at = (i: number) => out[i];
  for (let changed = true; changed; ) {
    changed = false;
    for (const pass of [0, 1]) {
      remove.length = 0;
      for (let row = 1; row < rows - 1; row++) {
        for (let col = 1; col < cols - 1; col++) {
          const i = row * cols + col;
          if (!out[i]) continue;
          const p = RING.map(([dx, dy]) => at(i + dy * cols + dx));
          const [n, , e, , s, , w] = p;
          const set = p.reduce((sum, v) => sum + v, 0);
          if (set < 2 || set > 6) continue;
          let transitions = 0;
          for (let k = 0; k < 8; k++) if (!p[k] && p[(k + 1) % 8]) transitions++;
          if (transitions !== 1) continue;
          const keep = pass === 0 ? n * e * s !== 0 || e * s * w !== 0 : n * e * w !== 0 || n * s * w !== 0;
          if (!keep) remove.push(i);
        }
      }
      for (const i of remove) out[i] = 0;
      if (remove.length) changed = true;
    }
  }
  return out;
}

/**
 * A border cell left as a one-cell spur after thinning: its inward neighbour
 * was a line and is not now, exactly one of its two neighbours along the
 * border is a line, and that neighbour's inward neighbour is a line too.
 * Visited in place: top and bottom rows by column, then left and right
 * columns by row.
 */
function clearBorderSpurs(out: Uint8Array, before: Uint8Array, cols: number, rows: number): void {
  if (cols < 3 || rows < 3) return;
  // [index, inward step, step along the border]
  const check = (i: number, inward: number, along: number) => {
    if (!out[i] || !before[i + inward] || out[i + inward]) return;
    const a = out[i - along];
    const b = out[i + along];
    if (a + b !== 1) return;
    const neighbour = a ? i - along : i + along;
    if (out[neighbour + inward]) out[i] = 0;
  };
  for (let col = 1; col < cols - 1; col++) {
    check(col, cols, 1);
    check((rows - 1) * cols + col, -cols, 1);
  }
  for (let row = 1; row < rows - 1; row++) {
    check(row * cols, 1, cols);
    check(row * cols + cols - 1, -1, cols);
  }
}

/** Whether ring positions a and b are linked: beside each other round the ring, or two orthogonal positions beside each other. */
const linked = (a: number, b: number): boolean => {
  const d = Math.abs(a - b);
  return d === 1 || d === 7 || (a % 2 === 0 && b % 2 === 0 && (d === 2 || d === 6));
};

/**
 * The elbow of an L step (one vertical and one horizontal 4-neighbour, its
 * other line neighbours all one group) is cleared so the step joins at the
 * corner, unless the line goes on two cells in both directions (a real
 * corner of a shape). In place, row by row.
 */
function clearElbows(out: Uint8Array, cols: number, rows: number): void {
  const get = (col: number, row: number) =>
    col >= 0 && row >= 0 && col < cols && row < rows ? out[row * cols + col] : 0;
  for (let row = 0; row < rows; row++) {
    for (let col = 0; col < cols; col++) {
      if (!out[row * cols + col]) continue;
      const p = RING.map(([dx, dy]) => get(col + dx, row + dy));
      const vertical = p[0] + p[4];
      const horizontal = p[2] + p[6];
      if (vertical !== 1 || horizontal !== 1) continue;
      if (groups(p) !== 1) continue;
      const dy = p[0] ? -1 : 1;
      const dx = p[6] ? -1 : 1;
      if (get(col, row + 2 * dy) && get(col + 2 * dx, row)) continue;
      out[row * cols + col] = 0;
    }
  }
}

/** Connected groups among the set ring positions. */
function groups(p: readonly number[]): number {
  const seen = new Array<boolean>(8).fill(false);
  let count = 0;
  for (let start = 0; start < 8; start++) {
    if (!p[start] || seen[start]) continue;
    count++;
    const stack = [start];
    seen[start] = true;
    while (stack.length) {
      const a = stack.pop()!;
      for (let b = 0; b < 8; b++) {
        if (p[b] && !seen[b] && linked(a, b)) {
          seen[b] = true;
          stack.push(b);
        }
      }
    }
  }
  return count;
}
