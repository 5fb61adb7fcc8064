// Which charts are garment pieces: those whose extensions hold a record
// under the garment piece key.
import type { Craft } from "../../../base/vocabulary";
import type { Extensions, Pattern } from "../../pattern/types";
import { isPlainRecord, ownField } from "./own";

/** The extension key of the garment piece record (and, in a garment's own extensions, of its garment and size). */
export const GARMENT_PIECE_KEY = "marrowlace.patternMaker";

/** The record stored under the garment piece key, unchecked; undefined when the key holds no record. */
export function garmentPieceRecordOf(
  extensions: Extensions | undefined,
): Readonly<Record<string, unknown>> | undefined {
  const record = ownField(extensions, GARMENT_PIECE_KEY);
  return isPlainRecord(record) ? record : undefined;
}

export const isGarmentPiece = (pattern: Pick<Pattern, "extensions">): boolean =>
  garmentPieceRecordOf(pattern.extensions) !== undefined;

/** What a chart is listed as: "garment" for a garment piece, else its craft. */
export const chartKind = (pattern: Pick<Pattern, "craft" | "extensions">): Craft | "garment" =>
  isGarmentPiece(pattern) ? "garment" : pattern.craft;
