// A photo's scale from two ruler points or from a card's corners, and the
// gauge that counts over a measured span give; the screen does this
// arithmetic too, as the user moves the markers.
import type { Point } from "../../base/page-geometry";
import { yardsPerCellFromSwatch, type Swatch } from "../../yarn";
import type { RulerUnit } from "../protocol";
import { CARD_LONG_MM, CARD_SHORT_MM, MM_PER_INCH } from "./settings";

const above0 = (n: number): boolean => Number.isFinite(n) && n > 0;
const gap = (a: Point, b: Point): number => Math.hypot(b.x - a.x, b.y - a.y);

/** Pixels per mm from two ruler points `distance` units apart; null when either length is not above 0. */
export function scaleFromPoints(a: Point, b: Point, distance: number, unit: RulerUnit): number | null {
  const pixels = gap(a, b);
  if (!above0(pixels) || !above0(distance)) return null;
  return pixels / (distance * (unit === "cm" ? 10 : MM_PER_INCH));
}

/** A card's scale and how far its sides' ratio is from an ID-1 card's (0 for a straight photo). */
export interface CardScale {
  readonly pxPerMm: number;
  readonly aspectError: number;
}

/**
 * The scale of a card from its four corners in order: the mean lengths of
 * the two pairs of opposite sides, the longer taken for the 85.6 mm side.
 * Null when a side pair has no length.
 */
export function scaleFromCard(corners: readonly [Point, Point, Point, Point]): CardScale | null {
  const [p0, p1, p2, p3] = corners;
  const first = (gap(p0, p1) + gap(p2, p3)) / 2;
  const second = (gap(p1, p2) + gap(p3, p0)) / 2;
  const longer = Math.max(first, second);
  const shorter = Math.min(first, second);
  if (!above0(shorter)) return null;
  return {
    pxPerMm: (longer / CARD_LONG_MM + shorter / CARD_SHORT_MM) / 2,
    aspectError: Math.abs(longer / shorter / (CARD_LONG_MM / CARD_SHORT_MM) - 1),
  };
}

export interface GaugeResult {
  readonly stitchesPer10cm: number;
  readonly rowsPer10cm: number;
  readonly stitchesPer4in: number;
  readonly rowsPer4in: number;
  readonly pxPerMm: number;
}

/** What was counted: `stitches` over a span of `stitchSpan` pixels, `rows` over `rowSpan`. */
export interface GaugeCounts {
  readonly pxPerMm: number;
  readonly stitches: number;
  readonly stitchSpan: number;
  readonly rows: number;
  readonly rowSpan: number;
}

/** Stitches and rows per 10 cm and per 4 inches; null when any input is not above 0. */
export function gaugeFromCounts(counts: GaugeCounts): GaugeResult | null {
  const { pxPerMm, stitches, stitchSpan, rows, rowSpan } = counts;
  if (![pxPerMm, stitches, stitchSpan, rows, rowSpan].every(above0)) return null;
  const stitchesPer10cm = (stitches / (stitchSpan / pxPerMm)) * 100;
  const rowsPer10cm = (rows / (rowSpan / pxPerMm)) * 100;
  const per4in = (MM_PER_INCH * 4) / 100;
  return {
    stitchesPer10cm,
    rowsPer10cm,
    stitchesPer4in: stitchesPer10cm * per4in,
    rowsPer4in: rowsPer10cm * per4in,
    pxPerMm,
  };
}

/** A swatch as chart cells: its size in inches, its gauge, and the stitches and rows one cell takes. */
export interface SwatchCells {
  readonly widthIn: number;
  readonly heightIn: number;
  readonly stitchesPer4in: number;
  readonly rowsPer4in: number;
  readonly cellStitches: number;
  readonly cellRows: number;
}

/** How many chart cells the swatch holds. */
export function cellsInSwatch(s: SwatchCells): number {
  return ((s.widthIn * s.stitchesPer4in) / 4 / s.cellStitches) * ((s.heightIn * s.rowsPer4in) / 4 / s.cellRows);
}

/** The chart's yards per cell from the yarn the swatch used; null when the swatch holds no whole cell's worth. */
export function swatchYardsPerCell(s: SwatchCells, yarn: Omit<Swatch, "cells">): number | null {
  const cells = cellsInSwatch(s);
  if (!above0(cells) || !above0(yarn.yarnUsed)) return null;
  return yardsPerCellFromSwatch({ ...yarn, cells });
}
