// Corner-to-corner geometry for a chart printed without written rows: where
// Row 1 sits, where Row 2 starts, and the rows at which corners are reached
// and the edges turn from increasing to decreasing.
import type { Pattern } from "../../../document";
import { c2cCornerMarkers, enWording, generateInstructions, type InstructionWording } from "../../../instructions";

/**
 * The geometry lines of a corner-to-corner chart, without those the notes
 * already hold; none for other crafts, for a chart the writers refuse, or
 * when its making method is not recorded.
 */
export function c2cGeometryNotes(
  pattern: Pattern,
  printedNotes: string,
  wording: InstructionWording = enWording(),
): string[] {
  if (pattern.craft !== "c2c") return [];
  let c2c;
  try {
    c2c = generateInstructions(pattern, { wording }).header.c2c;
  } catch {
    return [];
  }
  if (!c2c || c2c.shapingMethodMissing) return [];
  const { cols, rows } = pattern.grid;
  const corner = pattern.instructions.startCorner;
  const lines = [
    wording.c2cStart(corner),
    ...(cols + rows - 1 > 1 ? [wording.graphC2cAlternate(c2c.rowTwoStartEdge)] : []),
    ...c2cCornerMarkers(rows, cols, corner).map(
      ({ row, marker }) =>
        `${wording.graphRowNote(row, false)} ${wording.cornerNote(marker.corners, marker.increaseEdges, marker.decreaseEdges)}`,
    ),
  ];
  return lines.filter((line) => !printedNotes.includes(line));
}
