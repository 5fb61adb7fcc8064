import type { OutlineFont } from "../../fonts";
import { turnPieces, type TurnedMask } from "../turn/pieces";
import { coverageCounts, type CellBox } from "./coverage";
import { emptyMask } from "../cells/mask";
import type { Mask, OffsetGeometry } from "./geometry";
import { StampTooBig } from "../cells/limits";
import { keptCoverage } from "./groups";
import type { LetteringKeep } from "./keep";
import { layoutOutlineText, outlineSize, type OutlineLayout, type OutlineOptions } from "./outline-layout";
import { AUTO_THRESHOLD_MAX_ROWS, autoThreshold, edgesThreshold, referenceShapes, thresholdMask } from "./threshold";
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
  let threshold = 0.5;
  if (!exact && edges === "auto") {
    if (size < AUTO_THRESHOLD_MAX_ROWS)
      threshold = autoThreshold(counts, box, n * n, g, referenceShapes(layout.polygons, size, g, keep), keep).threshold;
  } else if (!exact) threshold = edgesThreshold(typeof edges === "number" ? edges : Number.NaN);
  const mask = thresholdMask(counts, box, n * n, threshold);
  if (!pieceTurn) return { mask, missing: layout.missing, threshold, exact, layout };
  const total = options.quarterTurns * 90 + options.degrees;
  const turned = turnPieces(mask, total, Math.max(1, Math.round(size / font.grid!.capCells)));
  return { mask: { ...turned.mask, col: 0, row: 0 }, missing: layout.missing, threshold, exact: false, layout, turned };
}
