// The stitched stretches of each worked chart row and the holes inside them.

/** A maximal stretch of unmarked cells in one chart row; `holes` are marked stretches inside it worked as skipped stitches. */
export interface Segment {
  readonly lo: number;
  readonly hi: number;
  readonly holes: readonly (readonly [number, number])[];
  /** Segments side by side, separated only by a divider: this one's place and how many there are. */
  readonly lane?: number;
  readonly lanes?: number;
}

/** One chart row in working order with its segments, left to right. */
export interface Step {
  readonly chartRow: number;
  segments: Segment[];
}

/** A divider mark of a garment piece: 1-based, a split before column `col` of row `row`. */
export interface DividerMark {
  readonly row: number;
  readonly col: number;
}

/** Split columns per chart row, from 1-based divider marks; marks outside the chart are ignored. */
export function dividerSplits(
  marks: readonly DividerMark[],
  rows: number,
  cols: number,
  fromBottom: boolean,
): Map<number, Set<number>> {
  const splits = new Map<number, Set<number>>();
  for (const { row, col } of marks) {
    if (!Number.isInteger(row) || !Number.isInteger(col) || row < 1 || row > rows || col < 1 || col > cols - 1)
      continue;
    const chartRow = fromBottom ? rows - row : row - 1;
    if (!splits.has(chartRow)) splits.set(chartRow, new Set());
    splits.get(chartRow)!.add(col);
  }
  return splits;
}

const overlapping = (a: Segment, b: Segment) => a.lo <= b.hi && b.lo <= a.hi;

/** Segments overlap; lanes only meet the same lane of an equally divided row. */
export function overlaps(a: Segment, b: Segment): boolean {
  if (a.lanes !== undefined && b.lanes !== undefined && (a.lanes !== b.lanes || a.lane !== b.lane)) return false;
  return overlapping(a, b);
}

function rowSegments(
  mask: ArrayLike<number>,
  cols: number,
  chartRow: number,
  splits: ReadonlySet<number> | undefined,
): Segment[] {
  const segments: Segment[] = [];
  let lo = -1;
  for (let col = 0; col <= cols; col++) {
    const stitched = col < cols && !mask[chartRow * cols + col];
    if (lo >= 0 && (!stitched || splits?.has(col))) {
      segments.push({ lo, hi: col - 1, holes: [] });
      lo = -1;
    }
    if (stitched && lo < 0) lo = col;
  }
  // Segments that touch across a divider are lanes of one group.
  const laned: Segment[] = [];
  for (let i = 0; i < segments.length; ) {
    let j = i;
    while (j + 1 < segments.length && segments[j + 1].lo === segments[j].hi + 1) j++;
    const lanes = j - i + 1;
    for (let k = i; k <= j; k++) laned.push(lanes > 1 ? { ...segments[k], lane: k - i, lanes } : segments[k]);
    i = j + 1;
  }
  return laned;
}

/**
 * The steps of a marked chart in working order (the bottom row first
 * unless rows run from the top). With one worked row per chart row, a
 * row whose segments one segment below and one above both bridge becomes
 * one segment with holes: a buttonhole or eyelet, not a split.
 */
export function buildSteps(
  mask: ArrayLike<number>,
  rows: number,
  cols: number,
  fromBottom: boolean,
  splits: ReadonlyMap<number, ReadonlySet<number>>,
  cellRows: number,
): Step[] {
  const steps: Step[] = [];
  for (let s = 0; s < rows; s++) {
    const chartRow = fromBottom ? rows - 1 - s : s;
    steps.push({ chartRow, segments: rowSegments(mask, cols, chartRow, splits.get(chartRow)) });
  }
  if (cellRows !== 1) return steps;
  const original = steps.map((step) => step.segments);
  for (let s = 1; s < steps.length - 1; s++) {
    const here = original[s];
    const above = original[s + 1];
    let merged = steps[s].segments;
    for (const below of steps[s - 1].segments) {
      const group = here.filter((segment) => overlapping(segment, below));
      if (group.length < 2) continue;
      const apart = group.every((segment, i) => i === 0 || group[i - 1].hi + 1 < segment.lo);
      const onlyThisBelow = group.every(
        (segment) => steps[s - 1].segments.filter((other) => overlapping(segment, other)).length === 1,
      );
      const bridges = above.filter((segment) => group.some((g) => overlapping(segment, g)));
      const bridge = bridges.length === 1 ? bridges[0] : undefined;
      const bridgesAll =
        bridge &&
        group.every((g) => overlapping(bridge, g)) &&
        here.every((h) => group.includes(h) || !overlapping(bridge, h));
      if (!apart || !onlyThisBelow || !bridgesAll) continue;
      const holes = group.slice(1).map((segment, i) => [group[i].hi + 1, segment.lo - 1] as const);
      const joined: Segment = { lo: group[0].lo, hi: group[group.length - 1].hi, holes };
      merged = [...merged.filter((segment) => !group.includes(segment)), joined].sort((a, b) => a.lo - b.lo);
    }
    steps[s].segments = merged;
  }
  return steps;
}

/** The stitched stretches of a segment, left to right. */
export function stretches(segment: Segment): [number, number][] {
  const out: [number, number][] = [];
  let lo = segment.lo;
  for (const [a, b] of segment.holes) {
    out.push([lo, a - 1]);
    lo = b + 1;
  }
  out.push([lo, segment.hi]);
  return out;
}

/** Stitched cells of a segment. */
export const stitchedWidth = (segment: Segment) =>
  segment.hi - segment.lo + 1 - segment.holes.reduce((sum, [a, b]) => sum + b - a + 1, 0);

/** Cells the mask leaves stitched. */
export function countUnmarked(mask: ArrayLike<number>): number {
  let count = 0;
  for (let i = 0; i < mask.length; i++) if (!mask[i]) count++;
  return count;
}
