/**
 * Shading must not leave a lone cell of a colour behind: a change that
 * strands a cell (the changed one, or a neighbour that lost its last mate)
 * is taken back, and the check runs again around it.
 */
import type { ShadingChange } from "./types";

export function repairStrays(original: Uint16Array, cols: number, planned: readonly ShadingChange[]): ShadingChange[] {
  const cells = original.slice();
  const active = new Map<number, ShadingChange>();
  for (const change of planned) {
    cells[change.index] = change.to;
    active.set(change.index, change);
  }
  const rows = original.length / cols;
  const around = (i: number): number[] => {
    const c = i % cols;
    const r = (i - c) / cols;
    // Left, right, up, down: the order a neighbour's change is taken back in.
    return [c > 0 ? i - 1 : -1, c + 1 < cols ? i + 1 : -1, r > 0 ? i - cols : -1, r + 1 < rows ? i + cols : -1].filter(
      (j) => j >= 0,
    );
  };
  const queue: number[] = [];
  const enqueue = (i: number) => queue.push(i, ...around(i));
  for (const change of planned) enqueue(change.index);
  const undo = (i: number) => {
    cells[i] = original[i]!;
    active.delete(i);
    enqueue(i);
  };
  for (let head = 0; head < queue.length; head++) {
    const i = queue[head]!;
    const key = cells[i]!;
    if (key === 0 || around(i).some((j) => cells[j] === key)) continue;
    if (active.has(i)) {
      undo(i);
      continue;
    }
    if (!around(i).some((j) => original[j] === key)) continue;
    const culprit = around(i).find((j) => active.has(j) && original[j] === key);
    if (culprit !== undefined) undo(culprit);
  }
  return planned.filter((c) => active.has(c.index));
}
