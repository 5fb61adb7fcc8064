// Which charts can have the complete packages (written rows with or
// without the chart pages), and why not.
import type { Craft } from "../../../base/vocabulary";
import { noStitchOf, type Pattern } from "../../../document";
import type { WrittenInstructions } from "./types";

/** Crafts worked from the chart itself: no written rows exist for them. */
const WORKED_FROM_CHART: ReadonlySet<Craft> = new Set<Craft>([
  "crossStitch",
  "diamondPainting",
  "mosaicOverlay",
  "mosaicInset",
]);

export const hasWrittenInstructions = (craft: Craft): boolean => !WORKED_FROM_CHART.has(craft);

export type ExportChoiceProblem =
  | "print.exportChoice.missingC2cShapingMethod"
  | "print.exportChoice.missingC2cRecipe"
  | "print.exportChoice.missingIntarsiaMethod"
  | "print.exportChoice.missingRoundShapingMethod";

const marksCells = (pattern: Pattern): boolean => {
  const marks = noStitchOf(pattern);
  return !!marks && marks.count > 0 && marks.cols === pattern.grid.cols && marks.rows === pattern.grid.rows;
};

/** A making method the written rows would need but the chart does not record, as the message key that says so. */
export function exportChoiceProblem(pattern: Pattern): ExportChoiceProblem | null {
  const { craft, instructions } = pattern;
  if (craft === "c2c" && marksCells(pattern)) return "print.exportChoice.missingC2cShapingMethod";
  if (craft === "c2c" && instructions.c2cTile === "sc") return "print.exportChoice.missingC2cRecipe";
  const round = instructions.knitConstruction === "inTheRound";
  if (craft === "knitIntarsia" && round) return "print.exportChoice.missingIntarsiaMethod";
  if (craft === "knitStranded" && round && marksCells(pattern)) return "print.exportChoice.missingRoundShapingMethod";
  return null;
}

export type WrittenPackageReason =
  | ExportChoiceProblem
  | "print.exportChoice.noInstructions"
  | "print.exportChoice.instructionsUnavailable";

/**
 * Why the packages with written rows cannot be chosen for the chart, as a
 * message key, or null when they can: the craft has no written rows, a
 * making method is missing, or the chart's rows (`written`, made with the
 * section on) cannot be written.
 */
export function writtenPackageReason(
  pattern: Pattern,
  written: Pick<WrittenInstructions, "state">,
): WrittenPackageReason | null {
  if (!hasWrittenInstructions(pattern.craft)) return "print.exportChoice.noInstructions";
  const problem = exportChoiceProblem(pattern);
  if (problem) return problem;
  return written.state === "included" ? null : "print.exportChoice.instructionsUnavailable";
}
