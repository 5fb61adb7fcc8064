// Sleeves in a scene: a garment with a separate right sleeve shows it on
// the wearer's right, and a sleeve worked in one piece round the arm shows
// its front columns from the front and its back columns from the back.
import type { ColumnRange, GarmentRegion, GarmentView, PieceChart } from "./types";

/**
 * The region as its sleeve is drawn: with a separate right sleeve, the
 * wearer's right (copy 1 from the front, copy 0 from the back) becomes the
 * right sleeve, and both sides become copy 0 of their own piece.
 */
export function sleeveRegionFor(region: GarmentRegion, view: GarmentView, separateRightSleeve: boolean): GarmentRegion {
  if (!separateRightSleeve || region.pieceId !== "sleeve") return region;
  const right = view === "front" ? region.copy === 1 : region.copy === 0;
  return { ...region, pieceId: right ? "sleeve_right" : "sleeve", copy: 0 };
}

const validRange = (range: unknown, cols: number): range is ColumnRange =>
  Array.isArray(range) &&
  range.length === 2 &&
  Number.isSafeInteger(range[0]) &&
  Number.isSafeInteger(range[1]) &&
  0 <= range[0] &&
  range[0] < range[1] &&
  range[1] <= cols;

/**
 * The columns of a sleeve that one view sees, as a chart of their own; the
 * chart itself when its faces are not two valid column ranges or its cells
 * do not fill its grid.
 */
export function sleeveFaceChart(chart: PieceChart, view: GarmentView): PieceChart {
  const faces = chart.sleeveFaces;
  const { cols, rows } = chart;
  if (!faces || !validRange(faces.front, cols) || !validRange(faces.back, cols)) return chart;
  if (view !== "front" && view !== "back") return chart;
  if (chart.cells.length !== cols * rows || chart.place.length !== cols * rows) return chart;
  if (chart.patch && chart.patch.length !== cols * rows) return chart;
  const [start, end] = faces[view];
  const width = end - start;
  const cut = <T extends Uint8Array | Uint16Array>(from: ArrayLike<number>, into: T): T => {
    for (let row = 0; row < rows; row++) {
      for (let col = 0; col < width; col++) into[row * width + col] = from[row * cols + start + col];
    }
    return into;
  };
  const { sleeveFaces: _faces, patch, ...rest } = chart;
  return {
    ...rest,
    cols: width,
    cells: cut(chart.cells, new Uint16Array(width * rows)),
    place: cut(chart.place, new Uint8Array(width * rows)),
    ...(patch ? { patch: cut(patch, new Uint8Array(width * rows)) } : {}),
  };
}
