/**
 * The places a reviewer should look at: tidied cells that joined two areas
 * of a colour ("weld") or cut one apart ("split"), judged in a window around
 * each cell on the chart as it was, and grouped by nearness.
 */
import type { EnhanceChange, EnhancePlace } from "./types";

/** Takes an unseen window cell of the key onto the stack; answers the new stack height. */
function push(seen: Uint8Array, stack: Int32Array, top: number, u: number): number {
  if (seen[u] !== 0) return top;
  seen[u] = 1;
  stack[top] = u;
  return top + 1;
}

/** Counts 4-connected areas of `key` in a window, with the cell at `at` read as `atKey`. */
class WindowAreas {
  private seen: Uint8Array;
  private stack: Int32Array;

  constructor(side: number) {
    this.seen = new Uint8Array(side * side);
    this.stack = new Int32Array(side * side);
  }

  count(
    cells: Uint16Array,
    cols: number,
    r0: number,
    c0: number,
    h: number,
    w: number,
    key: number,
    at: number,
    atKey: number,
  ): number {
    const { seen, stack } = this;
    const n = w * h;
    // The window's keys with the cell at `at` read as `atKey`: 1 where they equal `key`.
    for (let s = 0; s < n; s++) {
      const wr = (s / w) | 0;
      const i = (r0 + wr) * cols + c0 + s - wr * w;
      seen[s] = (i === at ? atKey : cells[i]) === key ? 0 : 2;
    }
    let areas = 0;
    for (let s = 0; s < n; s++) {
      if (seen[s] !== 0) continue;
      areas++;
      seen[s] = 1;
      let top = 0;
      stack[top++] = s;
      while (top > 0) {
        const v = stack[--top];
        const wc = v % w;
        if (v >= w) top = push(seen, stack, top, v - w);
        if (v + w < n) top = push(seen, stack, top, v + w);
        if (wc > 0) top = push(seen, stack, top, v - 1);
        if (wc < w - 1) top = push(seen, stack, top, v + 1);
      }
    }
    return areas;
  }
}

export type Flag = "weld" | "split" | null;

/** Judges each change against the input cells alone. */
export function flagChange(
  areas: WindowAreas,
  cells: Uint16Array,
  cols: number,
  rows: number,
  change: EnhanceChange,
  radius: number,
): Flag {
  const row = Math.floor(change.index / cols);
  const col = change.index - row * cols;
  const r0 = Math.max(0, row - radius);
  const c0 = Math.max(0, col - radius);
  const h = Math.min(rows - 1, row + radius) - r0 + 1;
  const w = Math.min(cols - 1, col + radius) - c0 + 1;
  const { index, from, to } = change;
  const areasOf = (key: number, atKey: number) => areas.count(cells, cols, r0, c0, h, w, key, index, atKey);
  if (to !== 0 && areasOf(to, to) < areasOf(to, from)) return "weld";
  if (from !== 0 && areasOf(from, to) > areasOf(from, from)) return "split";
  return null;
}

export function windowAreas(radius: number): WindowAreas {
  return new WindowAreas(2 * radius + 1);
}

/** Groups flagged cells lying at most `radius` apart in rows and in columns (transitively). */
export function groupPlaces(
  flagged: readonly { index: number; flag: "weld" | "split" }[],
  cols: number,
  radius: number,
): EnhancePlace[] {
  const n = flagged.length;
  const parent = Int32Array.from({ length: n }, (_, i) => i);
  const find = (i: number): number => {
    while (parent[i] !== i) i = parent[i] = parent[parent[i]];
    return i;
  };
  const rowOf = (i: number) => Math.floor(flagged[i].index / cols);
  const colOf = (i: number) => flagged[i].index % cols;
  // Flagged cells come in ascending index, so rows ascend: look ahead only while rows are near.
  for (let i = 0; i < n; i++) {
    for (let j = i + 1; j < n && rowOf(j) - rowOf(i) <= radius; j++) {
      if (Math.abs(colOf(j) - colOf(i)) <= radius) parent[find(j)] = find(i);
    }
  }
  const groups = new Map<number, number[]>();
  for (let i = 0; i < n; i++) {
    const root = find(i);
    const list = groups.get(root);
    if (list) list.push(i);
    else groups.set(root, [i]);
  }
  const places: EnhancePlace[] = [];
  for (const members of groups.values()) {
    let [row, col, lastRow, lastCol] = [Infinity, Infinity, -1, -1];
    for (const m of members) {
      row = Math.min(row, rowOf(m));
      col = Math.min(col, colOf(m));
      lastRow = Math.max(lastRow, rowOf(m));
      lastCol = Math.max(lastCol, colOf(m));
    }
    places.push({
      cells: Uint32Array.from(members, (m) => flagged[m].index),
      col,
      row,
      cols: lastCol - col + 1,
      rows: lastRow - row + 1,
      kind: members.some((m) => flagged[m].flag === "weld") ? "weld" : "split",
    });
  }
  return places.sort((a, b) => b.cells.length - a.cells.length || a.row - b.row || a.col - b.col);
}
