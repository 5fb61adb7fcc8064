// The pieces of a garment laid out flat on the table, side by side on
// shelves, before they rise into their places.

export interface TablePiece {
  readonly id: string;
  /** Width and height of the piece's frame, garment units. */
  readonly w: number;
  readonly h: number;
}

/** Where a piece lies on the table: its centre, garment units, y up; pieces lie flat (angle 0). */
export interface TableSlot {
  readonly id: string;
  readonly x: number;
  readonly y: number;
}

/** A size that is not a finite positive number counts as 0. */
const size = (v: number) => (Number.isFinite(v) && v > 0 ? v : 0);

/**
 * The table position of each piece, in the order given. The tallest (then
 * widest) go first, left to right on shelves growing downwards; a shelf is
 * about sqrt(area × aspect) wide; the layout's box is centred on the origin.
 */
export function packPiecesOnTable(pieces: readonly TablePiece[], gap = 0.9, aspect = 1.5): TableSlot[] {
  const order = pieces
    .map((_, k) => k)
    .sort((a, b) => {
      const [p, q] = [pieces[a], pieces[b]];
      return size(q.h) - size(p.h) || size(q.w) - size(p.w);
    });
  const area = pieces.reduce((sum, p) => sum + (size(p.w) + gap) * (size(p.h) + gap), 0);
  const widest = pieces.reduce((most, p) => Math.max(most, size(p.w)), 0);
  const rowWidth = Math.max(widest + gap, Math.sqrt(area * (Number.isFinite(aspect) && aspect > 0 ? aspect : 1.5)));
  const centres: { x: number; y: number }[] = new Array(pieces.length);
  let [x, top, shelf] = [0, 0, 0];
  let [minX, minY, maxX, maxY] = [Infinity, Infinity, -Infinity, -Infinity];
  for (const k of order) {
    const [w, h] = [size(pieces[k].w), size(pieces[k].h)];
    if (x > 0 && x + w > rowWidth) {
      top -= shelf + gap;
      [x, shelf] = [0, 0];
    }
    centres[k] = { x: x + w / 2, y: top - h / 2 };
    [minX, maxX, minY, maxY] = [Math.min(minX, x), Math.max(maxX, x + w), Math.min(minY, top - h), Math.max(maxY, top)];
    x += w + gap;
    shelf = Math.max(shelf, h);
  }
  const [dx, dy] = pieces.length > 0 ? [(minX + maxX) / 2, (minY + maxY) / 2] : [0, 0];
  return pieces.map((p, k) => ({ id: p.id, x: centres[k].x - dx, y: centres[k].y - dy }));
}
