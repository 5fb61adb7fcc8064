import type { OutlineFont } from "../../fonts";
import { turnPieces, type TurnedMask } from "../turn/pieces";
import { coverageCounts, type CellBox, type Polygon } from "./coverage";
import { emptyMask } from "../cells/mask";
import { SQUARE_GEOMETRY, type Mask, type OffsetGeometry } from "./geometry";
import { StampTooBig } from "../cells/limits";
import { keptCoverage } from "./groups";
import type { LetteringKeep } from "./keep";
import { layoutOutlineText, outlineSize, type OutlineLayout, type OutlineOptions } from "./outline-layout";
import {
  AUTO_THRESHOLDS,
  AUTO_THRESHOLD_MAX_ROWS,
  autoThreshold,
  edgesThreshold,
  referenceShapes,
  thresholdMask,
} from "./threshold";
import type { TextEdges } from "./types";

export interface OutlineCells {
  readonly mask: Mask;
  readonly missing: readonly string[];
  readonly threshold: number;
  readonly exact: boolean;
  readonly layout: OutlineLayout;
  /** A pixel font turned piece by piece: the turn, for mapping carets onto its cells. */
  readonly turned?: TurnedMask;
}

/** Samples per side of a cell: 8, or 4 above 150,000 cells in the working box, or 2 above 600,000. */
export const samplesPerSide = (cells: number): number => (cells > 600_000 ? 2 : cells > 150_000 ? 4 : 8);

/** The box one cell before the laid-out text to two cells past it. */
export function workingBox(layout: OutlineLayout, g: OffsetGeometry): CellBox {
  const box = { col: -1, row: -1, cols: Math.ceil(layout.maxX / g.cellW) + 3, rows: Math.ceil(layout.maxY) + 3 };
  StampTooBig.check(box.cols, box.rows);
  return box;
}

/** Whether the letters can be the pixel font's own squares: a grid, no stagger, square cells and a size on the grid. */
export const exactPixels = (font: OutlineFont, size: number, g: OffsetGeometry): boolean =>
  font.grid !== null && g.offset === "none" && g.cellW === 1 && size % font.grid.capCells === 0;

/** The threshold a drawing takes, or null where the automatic choice searches for it (below 40 rows). */
function fixedThreshold(exact: boolean, edges: TextEdges, size: number): number | null {
  if (exact) return 0.5;
  if (edges !== "auto") return edgesThreshold(typeof edges === "number" ? edges : Number.NaN);
  return size < AUTO_THRESHOLD_MAX_ROWS ? null : 0.5;
}

/**
 * At least how many columns (or rows) the drawing of the text spans, told
 * without drawing it: the row of cells across the letters' middle is
 * counted, and its cells that reach the strictest threshold the drawing
 * could take are filled whatever threshold it takes. Down the rows, the
 * outline is read with x and y swapped, which square, unstaggered counting
 * allows.
 * Null where this cannot be told (a pixel font turned piece by piece,
 * staggered cells down the rows). Throws `StampTooBig` as the drawing does.
 */
export function outlineSpanAtLeast(
  font: OutlineFont,
  text: string,
  options: OutlineOptions,
  edges: TextEdges,
  g: OffsetGeometry,
  axis: "cols" | "rows",
): number | null {
  const size = outlineSize(options.sizeRows);
  const exact = exactPixels(font, size, g);
  if ((exact && options.degrees !== 0) || (axis === "rows" && g.offset !== "none")) return null;
  const layout = layoutOutlineText(font, text, options, g.cellW);
  if (layout.polygons.length === 0) return 0;
  const box = workingBox(layout, g);
  const n = samplesPerSide(box.cols * box.rows);
  const strictest = fixedThreshold(exact, edges, size) ?? Math.max(...AUTO_THRESHOLDS);
  const need = Math.max(1, Math.ceil(strictest * n * n - 1e-9));
  // (x, y) read as (y, x / cell width): the cell at column c, row r becomes the cell at column r, row c
  const across = axis === "cols";
  const polygons = across ? layout.polygons : layout.polygons.map(swapAxes(g.cellW));
  const geometry = across ? g : SQUARE_GEOMETRY;
  const [first, length] = across ? [box.col, box.cols] : [box.row, box.rows];
  let minY = Infinity;
  let maxY = -Infinity;
  for (const p of polygons)
    for (let k = 1; k < p.length; k += 2) {
      minY = Math.min(minY, p[k]!);
      maxY = Math.max(maxY, p[k]!);
    }
  const row = Math.floor((minY + maxY) / 2);
  const counts = coverageCounts(polygons, { col: first, row, cols: length, rows: 1 }, geometry, n);
  const low = counts.findIndex((count) => count >= need);
  return low < 0 ? 0 : counts.findLastIndex((count) => count >= need) - low + 1;
}

const swapAxes = (cellW: number) => (p: Polygon) => {
  const out = new Float64Array(p.length);
  for (let k = 0; k < p.length; k += 2) {
    out[k] = p[k + 1]!;
    out[k + 1] = p[k]! / cellW;
  }
  return out;
};

/**
 * Draws outline text into cells by coverage: n × n samples per cell, a cell
 * filled when its coverage reaches the threshold (exact pixel fonts 0.5;
 * "auto" the shape-keeping choice below 40 rows; else from `edges`).
 * Free angles turn the outline itself, except for exact pixel fonts, which
 * are drawn upright and turned piece by piece in units of one font square.
 * A keep carries the work of earlier drawings over: the same cells, found
 * again only where the letters changed.
 */
export function outlineToCells(
  font: OutlineFont,
  text: string,
  options: OutlineOptions,
  edges: TextEdges,
  g: OffsetGeometry,
  keep?: LetteringKeep,
): OutlineCells {
  const size = outlineSize(options.sizeRows);
  const exact = exactPixels(font, size, g);
  const pieceTurn = exact && options.degrees !== 0;
  const laid = pieceTurn ? { ...options, quarterTurns: 0, degrees: 0 } : options;
  const layout = keep
    ? keep.layout(font, text, laid, g.cellW, () => layoutOutlineText(font, text, laid, g.cellW))
    : layoutOutlineText(font, text, laid, g.cellW);
  if (layout.polygons.length === 0)
    return { mask: emptyMask(), missing: layout.missing, threshold: 0.5, exact, layout };
  const box = workingBox(layout, g);
  const n = samplesPerSide(box.cols * box.rows);
  const counts = keep ? keptCoverage(layout.polygons, box, g, n, keep) : coverageCounts(layout.polygons, box, g, n);
  const threshold =
    fixedThreshold(exact, edges, size) ??
    autoThreshold(counts, box, n * n, g, referenceShapes(layout.polygons, size, g, keep), keep).threshold;
  const mask = thresholdMask(counts, box, n * n, threshold);
  if (!pieceTurn) return { mask, missing: layout.missing, threshold, exact, layout };
  const total = options.quarterTurns * 90 + options.degrees;
  const turned = turnPieces(mask, total, Math.max(1, Math.round(size / font.grid!.capCells)));
  return { mask: { ...turned.mask, col: 0, row: 0 }, missing: layout.missing, threshold, exact: false, layout, turned };
}
