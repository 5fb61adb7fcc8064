/**
 * What the region shading panel draws besides its controls: the small
 * Before and After pictures of the selection rectangle, and the angle a
 * point on the light dial gives.
 */
import type { CellMask, PaletteEntry } from "../../document";
import type { ShadingResult } from "../../chart-tools";

/** The picture's size when its box has none yet. */
export const PICTURE_FALLBACK = { width: 120, height: 72 } as const;

export interface PictureLayout {
  /** A cell's width and height in device pixels. */
  readonly cellWidth: number;
  readonly cellHeight: number;
  /** Where the rectangle's top left cell starts, centred in the picture. */
  readonly left: number;
  readonly top: number;
  /** Every step-th cell is drawn, as a block covering step × step cells. */
  readonly step: number;
}

/**
 * Cells as large as fit a picture of `width` × `height` device pixels, a
 * cell `cellAspect` times as wide as tall, centred; with more than one cell
 * to a pixel, every step-th cell stands for its block.
 */
export function pictureLayout(
  cols: number,
  rows: number,
  cellAspect: number,
  width: number,
  height: number,
): PictureLayout {
  const aspect = cellAspect > 0 ? cellAspect : 1;
  const cellHeight = Math.min(width / (cols * aspect), height / rows);
  const cellWidth = cellHeight * aspect;
  const step = Math.max(1, Math.ceil(1 / Math.min(cellWidth, cellHeight)));
  return { cellWidth, cellHeight, left: (width - cols * cellWidth) / 2, top: (height - rows * cellHeight) / 2, step };
}

/** The blocks to fill: each with its colour; empty cells are left out. */
export function pictureBlocks(
  cells: Uint16Array,
  gridCols: number,
  rect: Pick<CellMask, "col" | "row" | "cols" | "rows">,
  layout: PictureLayout,
): { readonly key: number; readonly x: number; readonly y: number; readonly width: number; readonly height: number }[] {
  const blocks = [];
  const { step, cellWidth, cellHeight, left, top } = layout;
  for (let r = 0; r < rect.rows; r += step) {
    for (let c = 0; c < rect.cols; c += step) {
      const key = cells[(rect.row + r) * gridCols + rect.col + c]!;
      if (key !== 0)
        blocks.push({
          key,
          x: left + c * cellWidth,
          y: top + r * cellHeight,
          width: step * cellWidth,
          height: step * cellHeight,
        });
    }
  }
  return blocks;
}

/** The planned cells as they are, or with the plan's changes ("after"); with the palette that draws them. */
export function pictureCells(
  result: ShadingResult,
  which: "before" | "after",
): { cells: Uint16Array; palette: readonly PaletteEntry[] } {
  const { source } = result;
  if (which === "before") return { cells: source.cells, palette: source.palette };
  const cells = source.cells.slice();
  for (const c of result.changes) cells[c.index] = c.to;
  return { cells, palette: [...source.palette, ...result.newPaletteEntries] };
}

/** The light's direction for a point on the dial (x right, y down from its centre): whole degrees 0..359 counter-clockwise from the right. */
export function dialAngle(dx: number, dy: number): number {
  const degrees = Math.round((Math.atan2(-dy, dx) * 180) / Math.PI);
  return ((degrees % 360) + 360) % 360;
}
