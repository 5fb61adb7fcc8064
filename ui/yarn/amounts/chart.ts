// The yarn a whole chart needs, from its own figures.
import { readBackstitch, readFractional, type Pattern } from "../../document";
import { countCells } from "./cells";
import { crossStitchYardage, type CrossStitchYardage } from "./cross-stitch";
import { estimateYardage, type YardageEstimate } from "./estimate";
import { chartWastePercent, isAboveZero } from "./numbers";

/**
 * Cross stitch: the thread estimate (with the gauge's swatch figure when it
 * has one). Filet: none, its open spaces cannot be counted from a swatch of
 * filled cells. Other crafts: the estimate of the chart's cell counts at the
 * gauge's yards per cell, none without one, skeins and grams from each
 * colour's yarn.
 */
export function chartYardage(pattern: Pattern): YardageEstimate | CrossStitchYardage | undefined {
  const swatch = pattern.gauge?.yardsPerCell;
  if (pattern.craft === "crossStitch") {
    return crossStitchYardage(
      pattern,
      { fractional: readFractional(pattern), backstitch: readBackstitch(pattern) },
      swatch,
    );
  }
  if (pattern.craft === "filet" || !isAboveZero(swatch)) return undefined;
  const cells = countCells(pattern.cells);
  const counts = new Map<number, number>();
  for (let key = 1; key < cells.length; key++) if (cells[key] > 0) counts.set(key, cells[key]);
  const yarnOf = new Map(pattern.palette.map((entry) => [entry.key as number, entry.yarn]));
  return estimateYardage(counts, {
    yardsPerCell: swatch,
    wastePercent: chartWastePercent(pattern.gauge),
    yardsPerSkein: (key) => yarnOf.get(key)?.yardsPerSkein,
    gramsPerSkein: (key) => yarnOf.get(key)?.gramsPerSkein,
  });
}
