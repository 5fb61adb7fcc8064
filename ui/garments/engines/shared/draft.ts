// The record a drafted garment is handed back in, the same for every engine
// that drafts its pieces its own way.
import { withUnexportedDirection, type DraftPiece, type GarmentDraft, type GarmentInput } from "../../framework";
import { measurementFieldsFor, type MeasurementLetter } from "../../sizes";

/** What a draft says beyond its pieces and finished measurements. */
export type DraftRecordFields = Omit<
  GarmentDraft,
  "status" | "pieces" | "pieceCount" | "finished" | "measurementFields"
>;

/**
 * A drafted garment: its pieces as drafted for charts drawn as worn (for legacy charts each keeps its
 * direction out of export), their count, and with export metadata the finished measurements' letter table.
 */
export function draftRecord(
  input: GarmentInput,
  drafted: readonly DraftPiece[],
  finished: Readonly<Record<string, number>>,
  letters: Readonly<Record<string, MeasurementLetter>>,
  fields: DraftRecordFields,
): GarmentDraft {
  const pieces = input.chartOrientation === "asWorn" ? [...drafted] : drafted.map(withUnexportedDirection);
  return {
    ...fields,
    status: "draft",
    finished,
    ...(input.exportMetadata && { measurementFields: measurementFieldsFor(finished, letters) }),
    pieces,
    pieceCount: pieces.reduce((sum, piece) => sum + piece.qty, 0),
  };
}
