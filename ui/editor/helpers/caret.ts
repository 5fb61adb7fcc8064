// Caret and selection geometry of a text's caret map in chart cells: the
// map's own answers (cells from the text's anchor) offset by the anchor
// cell, and rounded to cells the way a caret is drawn in each direction.
import {
  caretAlong as alongOf,
  caretSegment as segmentOf,
  frameQuad,
  indexAtPoint,
  indexOnLine as indexOnLineOf,
  selectionQuads,
  type CellPoint,
  type TextLayoutMap,
} from "../../lettering";
import type { CellRect } from "../../base/vocabulary";

/** Rounding that keeps whole cells whole: within 10⁻⁹ of a whole number counts as it. */
const snap = (v: number): number => Math.round(v + 1e-9);
const down = (v: number): number => Math.floor(v + 1e-9);
const up = (v: number): number => Math.ceil(v - 1e-9);

const at = (origin: CellPoint, p: { readonly x: number; readonly y: number }): CellPoint => ({
  col: p.x + origin.col,
  row: p.y + origin.row,
});

/** Which way the caret stands: across a free angle, lying for lines running down, else upright. */
const directionOf = (layout: TextLayoutMap): "free" | "lying" | "upright" =>
  layout.degrees % 90 !== 0 ? "free" : layout.quarterTurns % 2 === 1 ? "lying" : "upright";

/** A box of cells around points; at least `least` cells each way, upright spans snapped across, lying ones down. */
function cellBox(layout: TextLayoutMap, points: readonly CellPoint[], least: number): CellRect {
  const cols = points.map((p) => p.col);
  const rows = points.map((p) => p.row);
  const dir = directionOf(layout);
  const [c0, c1] =
    dir === "upright"
      ? [snap(Math.min(...cols)), snap(Math.max(...cols))]
      : [down(Math.min(...cols)), up(Math.max(...cols))];
  const [r0, r1] =
    dir === "lying"
      ? [snap(Math.min(...rows)), snap(Math.max(...rows))]
      : [down(Math.min(...rows)), up(Math.max(...rows))];
  return { col: c0, row: r0, cols: Math.max(least, c1 - c0), rows: Math.max(least, r1 - r0) };
}

/**
 * The caret of an index in cells: a box spanning it (at least 1 × 1) for a
 * free angle; for lines running down, a caret lying across (height 0);
 * otherwise an upright caret (width 0).
 */
export function caretCell(layout: TextLayoutMap, origin: CellPoint, index: number): CellRect {
  const seg = caretSegment(layout, origin, index);
  return cellBox(layout, seg, directionOf(layout) === "free" ? 1 : 0);
}

/** A cell box (at least 1 × 1) for each line part of the selection from..to, rounded like the caret. */
export function selectionCells(layout: TextLayoutMap, origin: CellPoint, from: number, to: number): CellRect[] {
  return selectionOutlines(layout, origin, from, to).map((quad) => cellBox(layout, quad, 1));
}

/** The caret's two ends, from the line's top to its bottom. */
export function caretSegment(layout: TextLayoutMap, origin: CellPoint, index: number): [CellPoint, CellPoint] {
  const [p, q] = segmentOf(layout, index);
  return [at(origin, p), at(origin, q)];
}

/** The selection's outlines, one four-cornered shape per line part. */
export function selectionOutlines(layout: TextLayoutMap, origin: CellPoint, from: number, to: number): CellPoint[][] {
  return selectionQuads(layout, from, to).map((quad) => quad.map((p) => at(origin, p)));
}

/** The outline of the whole text grown by `padding` cells, or none for a map without lines. */
export function textOutline(layout: TextLayoutMap, origin: CellPoint, padding = 1): CellPoint[] | null {
  return layout.lines.length > 0 ? frameQuad(layout, padding).map((p) => at(origin, p)) : null;
}

/** The index nearest a chart point. */
export function indexAtCell(layout: TextLayoutMap, origin: CellPoint, col: number, row: number): number {
  return indexAtPoint(layout, col - origin.col, row - origin.row);
}

/**
 * Two corners spanning from the caret of the smaller index to that of the
 * larger: for lines running down, from the first's right end to the
 * second's left; otherwise from the first's top to the second's bottom.
 */
export function caretEnds(layout: TextLayoutMap, origin: CellPoint, a: number, b: number): [CellPoint, CellPoint] {
  const first = caretSegment(layout, origin, Math.min(a, b));
  const second = caretSegment(layout, origin, Math.max(a, b));
  if (directionOf(layout) === "lying") {
    const byCol = (s: CellPoint[]) => [...s].sort((p, q) => p.col - q.col);
    return [byCol(first)[1]!, byCol(second)[0]!];
  }
  const byRow = (s: CellPoint[]) => [...s].sort((p, q) => p.row - q.row);
  return [byRow(first)[0]!, byRow(second)[1]!];
}

/** The index `lineDelta` lines away nearest `along`: 0 before the first line, the text's length past the last. */
export function indexOnLine(layout: TextLayoutMap, index: number, lineDelta: number, along: number): number {
  return indexOnLineOf(layout, index, lineDelta, along);
}

/** The caret's position along its line. */
export function caretAlong(layout: TextLayoutMap, index: number): number {
  return alongOf(layout, index);
}
