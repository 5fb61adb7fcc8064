import type { FractionalCell } from "../../base/vocabulary";

/** One part stitch of a cell, in fractions of the cell. */
export interface FractionalPiece {
  readonly key: number;
  readonly kind: "half" | "quarter";
  readonly slot: number;
  /** Polygon corners as x, y pairs. */
  readonly points: readonly number[];
  /** The stitch's line: x0, y0, x1, y1. */
  readonly line: readonly [number, number, number, number];
  /** Where its symbol goes: x, y, w, h. */
  readonly symbolBox: readonly [number, number, number, number];
}

const QUARTER_ORIGIN = [
  [0, 0],
  [0.5, 0],
  [0.5, 0.5],
  [0, 0.5],
] as const;
const OUTER_CORNER = [
  [0, 0],
  [1, 0],
  [1, 1],
  [0, 1],
] as const;

/**
 * A half stitch is drawn as the triangle of its diagonal and one corner; the
 * corner goes away from a filled quarter beside it, so the two stay visible.
 */
function halfTriangle(half: 0 | 1, cell: FractionalCell): number[] {
  const q = cell.quarters;
  if (half === 0) {
    // diagonal (0,0)-(1,1); candidates top-right (quarter 1) then bottom-left (quarter 3)
    const corner = q[1] ? [0, 1] : [1, 0];
    return [0, 0, 1, 1, corner[0], corner[1]];
  }
  // diagonal (0,1)-(1,0); candidates top-left (quarter 0) then bottom-right (quarter 2)
  const corner = q[0] ? [1, 1] : [0, 0];
  return [0, 1, 1, 0, corner[0], corner[1]];
}

/** The pieces of a cell's part stitches, halves first. Print documents draw from the same pieces. */
export function fractionalPieces(cell: FractionalCell): FractionalPiece[] {
  const pieces: FractionalPiece[] = [];
  for (const half of [0, 1] as const) {
    const key = cell.halves[half];
    if (!key) continue;
    const points = halfTriangle(half, cell);
    const cx = (points[0] + points[2] + points[4]) / 3;
    const cy = (points[1] + points[3] + points[5]) / 3;
    const s = 0.55;
    pieces.push({
      key,
      kind: "half",
      slot: half,
      points,
      line: half === 0 ? [0, 0, 1, 1] : [0, 1, 1, 0],
      symbolBox: [cx - s / 2, cy - s / 2, s, s],
    });
  }
  for (let i = 0; i < 4; i++) {
    const key = cell.quarters[i];
    if (!key) continue;
    const [x, y] = QUARTER_ORIGIN[i];
    const [ox, oy] = OUTER_CORNER[i];
    const s = 0.45;
    pieces.push({
      key,
      kind: "quarter",
      slot: i,
      points: [x, y, x + 0.5, y, x + 0.5, y + 0.5, x, y + 0.5],
      line: [ox, oy, 0.5, 0.5],
      symbolBox: [x + 0.25 - s / 2, y + 0.25 - s / 2, s, s],
    });
  }
  return pieces;
}
