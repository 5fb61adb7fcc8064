import type { CellRect } from "../../base/vocabulary";
import { rulerGutter } from "../grid/rulers";
import {
  contentCells,
  fitViewportToRect,
  zoomLimitsFor,
  type FitOptions,
  type Insets,
  type Viewport,
} from "../viewport/viewport";
import type { ZoomLimits } from "../source/settings";
import { FinishedLookRenderer } from "../finished/renderer";
import { finishedInUse, finishedOptionsOf } from "./finished-step";
import type { RendererState } from "./state";

/** The renderer's zoom limits for its chart. */
export function zoomLimitsOf(s: RendererState): ZoomLimits {
  return zoomLimitsFor(s.viewport, s.source.grid, s.display.zoomLimits);
}

/** View insets of a fit: the ruler gutters when rulers show, plus the configured top and bottom insets. */
export function fitInsets(s: RendererState): Insets {
  const d = s.display;
  const gutter = d.rulers.show ? rulerGutter(s.source.grid, { size: d.rulers.size }) : { top: 0, left: 0 };
  return {
    top: gutter.top + d.fitInsetTop,
    left: gutter.left,
    ...(d.fitInsetBottom > 0 ? { bottom: d.fitInsetBottom } : {}),
  };
}

/**
 * The viewport that shows the whole chart (in the finished look with the
 * piece's edge around it), or the chart with the rows and columns a margin
 * preview would add (zoom limits then follow the enlarged grid).
 */
export function fittedViewport(s: RendererState): Viewport {
  const grid = s.source.grid;
  const options: FitOptions = { padding: s.display.fitPadding, insets: fitInsets(s) };
  const m = s.marginFit;
  if (m) {
    const rect: CellRect = {
      col: -m.left,
      row: -m.top,
      cols: grid.cols + m.left + m.right,
      rows: grid.rows + m.top + m.bottom,
    };
    const bigger = { ...grid, cols: rect.cols, rows: rect.rows };
    return fitViewportToRect(s.viewport, grid, rect, {
      ...options,
      limits: zoomLimitsFor(s.viewport, bigger, s.display.zoomLimits),
    });
  }
  const c = contentCells(grid);
  const [left, top, right, bottom] = finishedInUse(s) ? finishedMargins(s) : [0, 0, 0, 0];
  return fitViewportToRect(
    s.viewport,
    grid,
    { col: -left, row: -top, cols: c.cols + left + right, rows: c.rows + top + bottom },
    { ...options, limits: zoomLimitsOf(s) },
  );
}

/** Cells the finished piece reaches past the grid (border, fringe, hoop), from the current finished look or a new one. */
function finishedMargins(s: RendererState): readonly [number, number, number, number] {
  const piece =
    s.finished?.renderer ??
    new FinishedLookRenderer(s.source, finishedOptionsOf(s.display, s.paints.backdrop, s.display.finishedMinCellPx));
  return piece.pieceMarginCells();
}

/** The viewport that shows a rectangle of cells with the selection padding. */
export function selectionViewport(s: RendererState, rect: CellRect): Viewport {
  return fitViewportToRect(s.viewport, s.source.grid, rect, {
    padding: 48,
    insets: fitInsets(s),
    limits: zoomLimitsOf(s),
  });
}
