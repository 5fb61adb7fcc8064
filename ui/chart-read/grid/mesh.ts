import { median } from "../geometry/select";
import { lineAt, type PlacedLines } from "./placement";

/**
 * The crossings of the placed lines, (rows + 1) x (cols + 1) points row by
 * row, x before y: each starts on the uniform grid and twice takes its x from
 * its vertical line at its y and its y from its horizontal line at its x.
 */
export function buildMesh(
  vertical: PlacedLines,
  horizontal: PlacedLines,
  x: { first: number; last: number },
  y: { first: number; last: number },
): Float32Array {
  const cols = vertical.n;
  const rows = horizontal.n;
  const px = (x.last - x.first) / cols;
  const py = (y.last - y.first) / rows;
  const mesh = new Float32Array((rows + 1) * (cols + 1) * 2);
  for (let r = 0; r <= rows; r++)
    for (let c = 0; c <= cols; c++) {
      let mx = x.first + c * px;
      let my = y.first + r * py;
      for (let pass = 0; pass < 2; pass++) {
        mx = lineAt(vertical, c, my);
        my = lineAt(horizontal, r, mx);
      }
      const i = (r * (cols + 1) + c) * 2;
      mesh[i] = mx + 0.5;
      mesh[i + 1] = my + 0.5;
    }
  return mesh;
}

/** The median of the square roots of top x left edge lengths over every k-th cell (about 400 cells); 1 when none. */
export function medianCellSize(mesh: Float32Array, cols: number, rows: number): number {
  const step = Math.max(1, Math.floor((rows * cols) / 400));
  const sizes: number[] = [];
  const at = (r: number, c: number) => (r * (cols + 1) + c) * 2;
  for (let cell = 0; cell < rows * cols; cell += step) {
    const r = Math.floor(cell / cols);
    const c = cell % cols;
    const a = at(r, c);
    const top = Math.hypot(mesh[at(r, c + 1)] - mesh[a], mesh[at(r, c + 1) + 1] - mesh[a + 1]);
    const left = Math.hypot(mesh[at(r + 1, c)] - mesh[a], mesh[at(r + 1, c) + 1] - mesh[a + 1]);
    sizes.push(Math.sqrt(top * left));
  }
  return median(sizes, 1);
}
