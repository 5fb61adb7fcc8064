// The construction markers of a garment piece drawn as worn: its edges'
// labels (where the work starts and ends, the attached and free edges) set
// on the chart's edges on screen, and a folded band's fold as a line
// across the chart.
import { cellViewRect, quarterTurns, type Viewport } from "../../render";
import { asWornDirection, constructionEdgeLabels, type ConstructionEdgeLabel, type Pattern } from "../../document";

export interface ConstructionMarker {
  /** The text's catalogue key. */
  readonly key: string;
  readonly edge: ConstructionEdgeLabel["edge"];
  /** On the chart's edge, or the fold line's start, on the canvas. */
  readonly x: number;
  readonly y: number;
  /** The fold line's end. */
  readonly endX?: number;
  readonly endY?: number;
}

/**
 * The markers of a piece drawn as worn whose direction reads; none for any
 * other chart, a turned view or a zoom of 0. A label stands on its edge at
 * its share of the edge's length; a fold along the columns is a line down
 * the chart at its share of the columns, one along the rows a line across.
 */
export function constructionMarkerPositions(vp: Viewport, pattern: Pattern): ConstructionMarker[] {
  const labels = constructionEdgeLabels(asWornDirection(pattern));
  if (labels.length === 0 || quarterTurns(vp.rotation) !== 0 || !(vp.zoom > 0)) return [];
  const { grid } = pattern;
  const first = cellViewRect(vp, grid, 0, 0);
  const last = cellViewRect(vp, grid, grid.cols - 1, grid.rows - 1);
  const [left, top, right, bottom] = [first.x, first.y, last.x + last.width, last.y + last.height];
  const across = (share: number): number => left + share * (right - left);
  const down = (share: number): number => top + share * (bottom - top);
  return labels.map(({ edge, position, label, axis }): ConstructionMarker => {
    switch (edge) {
      case "left":
        return { key: label, edge, x: left, y: down(position) };
      case "right":
        return { key: label, edge, x: right, y: down(position) };
      case "top":
        return { key: label, edge, x: across(position), y: top };
      case "bottom":
        return { key: label, edge, x: across(position), y: bottom };
      case "fold":
        return axis === "columns"
          ? { key: label, edge, x: across(position), y: top, endX: across(position), endY: bottom }
          : { key: label, edge, x: left, y: down(position), endX: right, endY: down(position) };
    }
  });
}
