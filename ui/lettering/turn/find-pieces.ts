import type { Mask } from "../cells/mask";

/** A connected group of filled cells: its label and bounding box. */
export interface Piece {
  readonly label: number;
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

/**
 * The groups of filled cells connected through edges and corners, labelled
 * from 1 in order of discovery (row by row, left to right) and sorted by the
 * sum of their box's left and right columns, then of its top and bottom
 * rows, then by discovery.
 */
export function findPieces(mask: Mask): { readonly labels: Int32Array; readonly pieces: Piece[] } {
  const { cols, rows, cells } = mask;
  const labels = new Int32Array(cells.length);
  const stack = new Int32Array(cells.length);
  const pieces: Piece[] = [];
  for (let start = 0; start < cells.length; start++) {
    if (!cells[start] || labels[start]) continue;
    const label = pieces.length + 1;
    let [left, top, right, bottom] = [cols, rows, -1, -1];
    let size = 0;
    stack[size++] = start;
    labels[start] = label;
    while (size > 0) {
      const at = stack[--size]!;
      const r = Math.floor(at / cols);
      const c = at - r * cols;
      left = Math.min(left, c);
      right = Math.max(right, c);
      top = Math.min(top, r);
      bottom = Math.max(bottom, r);
      for (let dr = -1; dr <= 1; dr++)
        for (let dc = -1; dc <= 1; dc++) {
          const nr = r + dr;
          const nc = c + dc;
          if (nr < 0 || nc < 0 || nr >= rows || nc >= cols) continue;
          const n = nr * cols + nc;
          if (cells[n] && !labels[n]) {
            labels[n] = label;
            stack[size++] = n;
          }
        }
    }
    pieces.push({ label, left, top, width: right - left + 1, height: bottom - top + 1 });
  }
  pieces.sort(
    (a, b) =>
      2 * a.left + a.width - (2 * b.left + b.width) ||
      2 * a.top + a.height - (2 * b.top + b.height) ||
      a.label - b.label,
  );
  return { labels, pieces };
}
