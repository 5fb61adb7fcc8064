// Questions asked of a caret map: which line an index is on, where its
// caret is along the line and on the cells, which index a cell point is
// nearest to, and the shapes a selection covers.
import type { Point } from "../turn/caret-map";
import type { CaretLine, TextLayoutMap } from "./layout-map";

/** A value rounded when it is within 10⁻⁹ of a whole number, so whole cells stay whole. */
const tidy = (v: number): number => (Math.abs(v - Math.round(v)) < 1e-9 ? Math.round(v) + 0 : v);
const tidyPoint = (p: Point): Point => ({ x: tidy(p.x), y: tidy(p.y) });

/** The line of an index: the first whose end is at or after it, else the last. */
export function lineOf(map: TextLayoutMap, index: number): number {
  const k = map.lines.findIndex((l) => l.end >= index);
  return k < 0 ? map.lines.length - 1 : k;
}

/** The position along its line of the last caret whose index is at or before `index`. */
export function alongOn(line: CaretLine, index: number): number {
  let along = line.along[0]!;
  for (let k = 0; k < line.index.length && line.index[k]! <= index; k++) along = line.along[k]!;
  return along;
}

/** The caret's position along its line. */
export function caretAlong(map: TextLayoutMap, index: number): number {
  return alongOn(map.lines[lineOf(map, index)]!, index);
}

/** The caret of an index as cells from the anchor: from the line's top to its bottom at the caret. */
export function caretSegment(map: TextLayoutMap, index: number): readonly [Point, Point] {
  const line = map.lines[lineOf(map, index)]!;
  const along = alongOn(line, index);
  return [tidyPoint(map.toCell(along, line.top)), tidyPoint(map.toCell(along, line.bottom))];
}

/** The index of the caret on a line nearest to a position along it (the first of equals). */
export function indexNearest(line: CaretLine, along: number): number {
  let best = 0;
  for (let k = 1; k < line.along.length; k++)
    if (Math.abs(line.along[k]! - along) < Math.abs(line.along[best]! - along)) best = k;
  return line.index[best]!;
}

/** The index nearest a cell point (cells from the anchor): the nearest line across, then its nearest caret. */
export function indexAtPoint(map: TextLayoutMap, col: number, row: number): number {
  const p = map.fromCell(col, row);
  let best = map.lines[0]!;
  let bestDistance = Infinity;
  for (const line of map.lines) {
    const d = p.y < line.top ? line.top - p.y : p.y > line.bottom ? p.y - line.bottom : 0;
    if (d < bestDistance) [best, bestDistance] = [line, d];
  }
  return indexNearest(best, p.x);
}

/** The index on the line `delta` lines from the index's, nearest `along`; before the first line 0, past the last the end. */
export function indexOnLine(map: TextLayoutMap, index: number, delta: number, along: number): number {
  const k = lineOf(map, index) + delta;
  if (k < 0) return 0;
  if (k >= map.lines.length) return map.length;
  return indexNearest(map.lines[k]!, along);
}

/** One line's part of a selection, along the line, with the line's extent across. */
export interface SelectionSpan {
  readonly from: number;
  readonly to: number;
  readonly top: number;
  readonly bottom: number;
}

/** The parts of the selection a..b on every line it touches; a part running on past its line's end gains half a cell. */
export function selectionSpans(map: TextLayoutMap, a: number, b: number): SelectionSpan[] {
  const [lo, hi] = a <= b ? [a, b] : [b, a];
  const spans: SelectionSpan[] = [];
  for (const line of map.lines) {
    if (line.end < lo || line.start > hi) continue;
    const from = alongOn(line, Math.max(lo, line.start));
    const to = alongOn(line, Math.min(hi, line.end)) + (hi > line.end ? map.alongUnit / 2 : 0);
    if (to > from) spans.push({ from, to, top: line.top, bottom: line.bottom });
  }
  return spans;
}

/** The selection's quadrilaterals in cells from the anchor, one per line touched. */
export function selectionQuads(map: TextLayoutMap, a: number, b: number): Point[][] {
  return selectionSpans(map, a, b).map((s) =>
    [
      [s.from, s.top],
      [s.to, s.top],
      [s.to, s.bottom],
      [s.from, s.bottom],
    ].map(([x, y]) => tidyPoint(map.toCell(x!, y!))),
  );
}

/** The selection's rectangles (the quadrilaterals' bounds) for upright and quarter-turned text. */
export function selectionRects(
  map: TextLayoutMap,
  a: number,
  b: number,
): { col: number; row: number; cols: number; rows: number }[] {
  return selectionQuads(map, a, b).map((q) => {
    const xs = q.map((p) => p.x);
    const ys = q.map((p) => p.y);
    const col = Math.min(...xs);
    const row = Math.min(...ys);
    return { col, row, cols: tidy(Math.max(...xs) - col), rows: tidy(Math.max(...ys) - row) };
  });
}

/** The text's frame as four corners (cells from the anchor): every line's extent grown by `padding` cells. */
export function frameQuad(map: TextLayoutMap, padding: number): Point[] {
  const first = map.lines[0]!;
  const last = map.lines[map.lines.length - 1]!;
  const starts = map.lines.map((l) => l.along[0]!);
  const ends = map.lines.map((l) => l.along[l.along.length - 1]!);
  const pad = padding * map.alongUnit;
  const [x0, x1] = [Math.min(...starts) - pad, Math.max(...ends) + pad];
  const [y0, y1] = [first.top - padding, last.bottom + padding];
  return [
    [x0, y0],
    [x1, y0],
    [x1, y1],
    [x0, y1],
  ].map(([x, y]) => tidyPoint(map.toCell(x!, y!)));
}
