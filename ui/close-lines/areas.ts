/** Neighbourhoods and connected areas of a cell grid, shared by the chart tools. */

/** Offsets of the 8 neighbours: up-left, up, up-right, left, right, down-left, down, down-right. */
export const NEIGHBOURS8: readonly (readonly [number, number])[] = [
  [-1, -1],
  [0, -1],
  [1, -1],
  [-1, 0],
  [1, 0],
  [-1, 1],
  [0, 1],
  [1, 1],
];

export const NEIGHBOURS4: readonly (readonly [number, number])[] = [
  [-1, 0],
  [1, 0],
  [0, -1],
  [0, 1],
];

/**
 * Labels connected cells that `member` accepts (4 or 8 neighbours); -1 for
 * the others. Answers the labels and each label's cells.
 */
export function labelAreas(
  cols: number,
  rows: number,
  member: (index: number) => boolean,
  neighbours: readonly (readonly [number, number])[],
  sameArea: (a: number, b: number) => boolean = () => true,
): { labels: Int32Array; areas: number[][] } {
  const labels = new Int32Array(cols * rows).fill(-1);
  const areas: number[][] = [];
  for (let start = 0; start < labels.length; start++) {
    if (labels[start] !== -1 || !member(start)) continue;
    const label = areas.length;
    const area = [start];
    labels[start] = label;
    for (let k = 0; k < area.length; k++) {
      const i = area[k]!;
      const col = i % cols;
      const row = (i - col) / cols;
      for (let d = 0; d < neighbours.length; d++) {
        const c = col + neighbours[d]![0];
        const r = row + neighbours[d]![1];
        if (c < 0 || r < 0 || c >= cols || r >= rows) continue;
        const j = r * cols + c;
        if (labels[j] === -1 && member(j) && sameArea(i, j)) {
          labels[j] = label;
          area.push(j);
        }
      }
    }
    areas.push(area);
  }
  return { labels, areas };
}
