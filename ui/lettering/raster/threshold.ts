import { coverageRuns, type CellBox, type Polygon } from "./coverage";
import { columnShifted, rowShifted, type Mask, type OffsetGeometry } from "./geometry";
import { groupPolygons } from "./groups";
import { closeRows } from "./runs";
import type { LetteringKeep } from "./keep";
import { StampTooBig } from "../cells/limits";
import { countRowRuns, countShapes, shapeDifference, type ShapeCounts } from "./shapes";

/** The thresholds the automatic choice tries, in order. */
export const AUTO_THRESHOLDS = [0.5, 0.45, 0.55, 0.4, 0.6, 0.35, 0.65, 0.3, 0.7, 0.25, 0.75, 0.2] as const;
/** From this size up the automatic threshold is 0.5 without a search. */
export const AUTO_THRESHOLD_MAX_ROWS = 40;

/** The threshold from the `edges` setting: 0.8 − 0.6 × clamp(edges, 0, 1); a value that is not a number gives 0.5. */
export function edgesThreshold(edges: number): number {
  return Number.isFinite(edges) ? 0.8 - 0.6 * Math.min(1, Math.max(0, edges)) : 0.5;
}

/** The cells whose share of covered samples is at least the threshold, as a mask of 1s. */
export function thresholdMask(counts: Uint8Array, box: CellBox, samples: number, threshold: number): Mask {
  const need = Math.max(1, Math.ceil(threshold * samples - 1e-9));
  const cells = new Uint8Array(counts.length);
  for (let k = 0; k < counts.length; k++) if (counts[k]! >= need) cells[k] = 1;
  return { cols: box.cols, rows: box.rows, col: box.col, row: box.row, cells };
}

/** The fineness of the reference picture for a size: 64 / size rounded up, kept within 3 to 12. */
export const referenceScale = (size: number): number => Math.min(12, Math.max(3, Math.ceil(64 / size)));

/** The shape counts of a picture (each row's filled runs), closed with a square window of `radius`. */
const closedShapes = (picture: readonly Int32Array[], cols: number, radius: number): ShapeCounts =>
  countRowRuns(closeRows(picture, cols, radius), cols);

const addCounts = (a: ShapeCounts, b: ShapeCounts): ShapeCounts => ({
  components: a.components + b.components,
  holes: a.holes + b.holes,
});

/**
 * The shape counts of the outline drawn r times finer (r from the size):
 * 4 × 4 samples per cell on an unstaggered grid of the chart's cell width,
 * threshold 0.5, then closed (dilate, erode) with a square window of radius
 * max(1, round(0.2 r)) after padding by that radius.
 *
 * With a keep, groups of letters far enough apart that closing cannot join
 * them are pictured and counted alone, in columns reaching well past their
 * closed picture, and their counts added; the groups kept from before are
 * not pictured again.
 */
export function referenceShapes(
  polygons: readonly Polygon[],
  size: number,
  g: OffsetGeometry,
  keep?: LetteringKeep,
): ShapeCounts {
  const r = referenceScale(size);
  const scaled = polygons.map((p) => p.map((v) => v * r));
  let maxX = 0;
  let maxY = 0;
  for (const p of scaled)
    for (let k = 0; k < p.length; k += 2) {
      maxX = Math.max(maxX, p[k]!);
      maxY = Math.max(maxY, p[k + 1]!);
    }
  const radius = Math.max(1, Math.round(0.2 * r));
  const box = {
    col: -radius,
    row: -radius,
    cols: Math.ceil(maxX / g.cellW) + 2 * radius + 1,
    rows: Math.ceil(maxY) + 2 * radius + 1,
  };
  StampTooBig.check(box.cols, box.rows);
  if (!keep) return closedShapes(coverageRuns(scaled, box, g.cellW, 4, 8), box.cols, radius);
  // a group's closed picture stays within a cell of its outline, its dilation within radius + 1 more
  const margin = 2 * radius + 4;
  let total: ShapeCounts = { components: 0, holes: 0 };
  for (const group of groupPolygons(scaled, (2 * margin + 3) * g.cellW)) {
    const from = Math.max(0, Math.floor(group.minX / g.cellW) - box.col - margin);
    const to = Math.min(box.cols, Math.ceil(group.maxX / g.cellW) - box.col + margin + 1);
    if (to <= from) continue;
    const key = [group.print, box.row, box.rows, from - box.col, to - box.col, radius, g.cellW].join("|");
    let counts = keep.references.get(key);
    if (!counts) {
      counts = closedShapes(coverageRuns(group.polygons, box, g.cellW, 4, 8, { from, to }), to - from, radius);
      keep.references.set(key, counts);
    }
    total = addCounts(total, counts);
  }
  return total;
}

/** A picture's columns between empty ones: each piece's first column and its width. */
function pieces(counts: Uint8Array, box: CellBox): { readonly from: number; readonly width: number }[] {
  const filled = new Uint8Array(box.cols);
  for (let r = 0; r < box.rows; r++) {
    const base = r * box.cols;
    for (let c = 0; c < box.cols; c++) if (counts[base + c]) filled[c] = 1;
  }
  const out: { from: number; width: number }[] = [];
  for (let c = 0; c < box.cols; c++) {
    if (!filled[c]) continue;
    const from = c;
    while (c < box.cols && filled[c]) c++;
    out.push({ from, width: c - from });
  }
  return out;
}

const ASCII = new TextDecoder("latin1");

/**
 * The automatic threshold's picture counted piece by piece: an empty
 * column parts shapes and holes, so the pieces between empty columns are
 * counted alone (each with an empty column either side) and added, and a
 * piece the keep has counted at a threshold before is not counted again.
 */
function keptShapeCounter(counts: Uint8Array, box: CellBox, samples: number, g: OffsetGeometry, keep: LetteringKeep) {
  const parts = pieces(counts, box).map(({ from, width }) => {
    const cols = width + 2;
    const cells = new Uint8Array(cols * box.rows);
    for (let r = 0; r < box.rows; r++)
      cells.set(counts.subarray(r * box.cols + from, r * box.cols + from + width), r * cols + 1);
    const pieceBox = { col: box.col + from - 1, row: box.row, cols, rows: box.rows };
    const stagger = g.offset === "none" ? "" : `${rowShifted(g, pieceBox.row)}${columnShifted(g, pieceBox.col)}`;
    const key = `${g.offset}${stagger}|${samples}|${cols}|${ASCII.decode(cells)}`;
    return { cells, pieceBox, key };
  });
  return (threshold: number): ShapeCounts => {
    let total: ShapeCounts = { components: 0, holes: 0 };
    for (const part of parts) {
      let known = keep.shapes.get(part.key);
      if (!known) keep.shapes.set(part.key, (known = new Map()));
      let found = known.get(threshold);
      if (!found) {
        found = countShapes(thresholdMask(part.cells, part.pieceBox, samples, threshold), g);
        known.set(threshold, found);
      }
      total = addCounts(total, found);
    }
    return total;
  };
}

/**
 * The automatic threshold: the first of `AUTO_THRESHOLDS` whose picture's
 * shapes differ least from the reference's (|Δcomponents| + |Δholes|),
 * stopping at the first with no difference. With a keep, pictures are
 * counted piece by piece and pieces counted before are not counted again.
 */
export function autoThreshold(
  counts: Uint8Array,
  box: CellBox,
  samples: number,
  g: OffsetGeometry,
  reference: ShapeCounts,
  keep?: LetteringKeep,
): { readonly threshold: number; readonly difference: number } {
  const shapesAt = keep
    ? keptShapeCounter(counts, box, samples, g, keep)
    : (threshold: number) => countShapes(thresholdMask(counts, box, samples, threshold), g);
  let best = { threshold: 0.5, difference: Infinity };
  for (const threshold of AUTO_THRESHOLDS) {
    const difference = shapeDifference(shapesAt(threshold), reference);
    if (difference < best.difference) best = { threshold, difference };
    if (difference === 0) break;
  }
  return best;
}
