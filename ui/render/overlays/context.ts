import type { PaletteLut } from "../source/palette-lut";
import type { DisplaySettings } from "../source/settings";
import type { RenderTheme, ThemePaints } from "../source/theme";
import type { RenderSource } from "../source/types";
import type { AnyContext2d, CanvasFactory } from "../tiles/canvas";
import { cellLeft, cellTop, type CellRange, type DeviceGeometry } from "../viewport/geometry";
import type { AccentOutlines } from "./accent-outline";
import type { OverlayLayers } from "./mask-layers";
import type { SpotlightJoins } from "./spotlight-joins";
import type { CellIndexList, OverlayState } from "./types";

/** Everything an overlay step of one frame reads. Drawing is in device pixels under the canvas transform. */
export interface OverlayFrame {
  readonly ctx: AnyContext2d;
  readonly g: DeviceGeometry;
  /** The visible cells. */
  readonly range: CellRange;
  readonly source: RenderSource;
  /** The palette table in use (the spotlight table while a spotlight is on). */
  readonly lut: PaletteLut;
  readonly theme: RenderTheme;
  readonly paints: ThemePaints;
  readonly display: DisplaySettings;
  /** Clock time of the frame, in milliseconds. */
  readonly now: number;
  readonly factory: CanvasFactory;
  readonly overlays: OverlayState;
  readonly layers: OverlayLayers;
  readonly outlines: AccentOutlines;
  /** Raised on every cell or palette change; keys the accent-outline answers. */
  readonly cellsVersion: number;
  readonly joins: SpotlightJoins | null;
  /** Asks for the frame to be drawn again after this many milliseconds. */
  readonly wake: (ms: number) => void;
}

/** A cell's device box, from the shared edges (with its stagger). */
export function cellBox(
  g: DeviceGeometry,
  col: number,
  row: number,
): { x0: number; y0: number; x1: number; y1: number } {
  return {
    x0: cellLeft(g, col, row),
    x1: cellLeft(g, col + 1, row),
    y0: cellTop(g, row, col),
    y1: cellTop(g, row + 1, col),
  };
}

/** Whether a cell lies in a range widened by `pad` cells. */
export const inRange = (r: CellRange, col: number, row: number, pad = 0): boolean =>
  col >= r.col0 - pad && col < r.col1 + pad && row >= r.row0 - pad && row < r.row1 + pad;

/** Fills the visible cells among the given indices (one path). */
export function fillCellIndices(f: OverlayFrame, indices: CellIndexList, css: string, alpha: number): void {
  const { ctx, g, range } = f;
  const cols = g.cols;
  ctx.beginPath();
  let any = false;
  // An indexed loop: the list is a typed array at every move of a stroke's preview.
  for (let n = 0; n < indices.length; n++) {
    const i = indices[n];
    const col = i % cols;
    const row = (i - col) / cols;
    if (row >= g.rows || !inRange(range, col, row)) continue;
    const b = cellBox(g, col, row);
    ctx.rect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    any = true;
  }
  if (!any) return;
  ctx.globalAlpha = alpha;
  ctx.fillStyle = css;
  ctx.fill();
  ctx.globalAlpha = 1;
}
