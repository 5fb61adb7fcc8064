import type { MirrorMode } from "./mirror-mode";
import { StrokeRasterizer } from "./stroke-rasterizer";

/** Row-major cells with their mirror copies, each cell once and each followed by its copies on first sight. */
export function mirrorIndices(indices: ArrayLike<number>, cols: number, rows: number, mirror: MirrorMode): Uint32Array {
  if (mirror === "off") return Uint32Array.from(indices);
  const stroke = new StrokeRasterizer({ cols, rows, brushSize: 1, mirror });
  for (let i = 0; i < indices.length; i++) {
    const index = indices[i];
    const col = index % cols;
    const row = Math.floor(index / cols);
    stroke.addLine(col, row, col, row);
  }
  return stroke.cells();
}

/**
 * The point first (inside the grid or not), then its left-right, top-bottom
 * and centre copies as the mode asks, each only when inside the grid and not
 * already listed.
 */
export function mirrorPoints(
  col: number,
  row: number,
  cols: number,
  rows: number,
  mirror: MirrorMode,
): { col: number; row: number }[] {
  const points = [{ col, row }];
  const copies: [boolean, number, number][] = [
    [mirror === "leftRight" || mirror === "both", cols - 1 - col, row],
    [mirror === "topBottom" || mirror === "both", col, rows - 1 - row],
    [mirror === "both", cols - 1 - col, rows - 1 - row],
  ];
  for (const [wanted, c, r] of copies) {
    if (!wanted || c < 0 || c >= cols || r < 0 || r >= rows) continue;
    if (points.some((p) => p.col === c && p.row === r)) continue;
    points.push({ col: c, row: r });
  }
  return points;
}
