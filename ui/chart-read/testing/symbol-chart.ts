import type { RgbaPicture } from "../types";
import { drawSynthetic, syntheticColumnLine, syntheticRowLine, type SyntheticChart } from "./synthetic";

/** Shapes drawn in black, each inside a square of side 16 about its centre. */
export type Shape = "plus" | "ring" | "block" | "slash";

const inShape = (shape: Shape, dx: number, dy: number): boolean => {
  const r = Math.hypot(dx, dy);
  switch (shape) {
    case "plus":
      return (Math.abs(dx) < 1.6 && Math.abs(dy) < 7) || (Math.abs(dy) < 1.6 && Math.abs(dx) < 7);
    case "ring":
      return r > 4.5 && r < 7;
    case "block":
      return Math.abs(dx) < 5 && Math.abs(dy) < 5;
    case "slash":
      return Math.abs(dx + dy) < 2.2 && Math.abs(dx) < 6.5;
  }
};

export interface SymbolChart {
  readonly cols: number;
  readonly rows: number;
  /** The shape of a cell, or null for a blank one. */
  readonly cell: (row: number, col: number) => Shape | null;
  /** The key below the chart in one row: shapes (null: an empty box) with label strokes to their right. */
  readonly key?: readonly (Shape | null)[];
  /** Whether the key's squares are outlined. */
  readonly boxes?: boolean;
  /** How far right and down of its square's centre each key symbol is printed, in pixels. */
  readonly keyShift?: number;
  /** The paper colour of a cell (white when not given). */
  readonly tint?: (row: number, col: number) => readonly [number, number, number];
}

const CELL = 24;

/** A symbol chart on white paper with thin lines, heavy lines every 5 cells and an optional key below. */
export function drawSymbolChart(chart: SymbolChart): RgbaPicture {
  const grid: SyntheticChart = { cols: chart.cols, rows: chart.rows, cell: CELL, margin: 7 * CELL, heavyEvery: 5 };
  const picture = drawSynthetic(grid);
  const { width, data } = picture;
  const paint = (x: number, y: number, v: number) => data.set([v, v, v, 255], (y * width + x) * 4);
  const stamp = (shape: Shape, cx: number, cy: number) => {
    for (let y = Math.floor(cy - 8); y < cy + 8; y++)
      for (let x = Math.floor(cx - 8); x < cx + 8; x++) if (inShape(shape, x + 0.5 - cx, y + 0.5 - cy)) paint(x, y, 0);
  };
  for (let r = 0; r < chart.rows; r++)
    for (let c = 0; c < chart.cols; c++) {
      const shape = chart.cell(r, c);
      const x0 = syntheticColumnLine(grid, c);
      const y0 = syntheticRowLine(grid, r, 0);
      if (shape) stamp(shape, x0 + CELL / 2, y0 + CELL / 2);
      const tint = chart.tint?.(r, c);
      if (tint)
        for (let y = y0; y < y0 + CELL; y++)
          for (let x = x0; x < x0 + CELL; x++)
            if (data[(y * width + x) * 4] === 255) data.set(tint, (y * width + x) * 4);
    }
  const y = syntheticRowLine(grid, chart.rows, 0) + 4 * CELL;
  (chart.key ?? []).forEach((shape, k) => {
    const x = syntheticColumnLine(grid, 0) + CELL + k * 5 * CELL;
    if (shape) stamp(shape, x + (chart.keyShift ?? 0), y + (chart.keyShift ?? 0));
    if (chart.boxes)
      for (let py = y - 13; py < y + 13; py++)
        for (let px = x - 13; px < x + 13; px++)
          if (Math.abs(px + 0.5 - x) > 11 || Math.abs(py + 0.5 - y) > 11) paint(px, py, 0);
    for (let s = x + 22; s < x + 70; s += 6)
      for (let py = y - 6; py < y + 6; py++) for (let px = s; px < s + 3; px++) paint(px, py, 40);
  });
  return picture;
}
