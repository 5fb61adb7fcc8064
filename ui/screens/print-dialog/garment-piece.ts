// A garment piece in the print dialog: whether the saved pieces still match
// a verified draft, the piece's bust companion, and the chart and notes it
// prints with when it carries making essentials.
import type { RgbaPicture } from "../../base/services/types";
import {
  buildGarmentDocuments,
  garmentSheetText,
  pieceMaterials,
  translatePrintEnglish,
  type GarmentBuilderInput,
  type GarmentChecks,
  type MaterialsChart,
  type PrintDocument,
  type PrintSettings,
  type SavedGarmentCheck,
} from "../../print";
import { garmentPieceRecordOf, isGarmentPiece, ownField, type ChartDocument, type Pattern } from "../../document";

export interface GarmentPiece {
  /** The saved pieces checked against the garment drafted again; null when they no longer match a verified draft. */
  readonly check: SavedGarmentCheck | null;
  /** The piece of the same garment and size whose rows stand in for this one's bust rows. */
  readonly companion: Pattern | null;
}

const pieceField = (chart: Pattern, key: string): unknown => ownField(garmentPieceRecordOf(chart.extensions), key);

/**
 * The garment piece the dialog prints, or null for a chart that is none.
 * `pieces` are every readable piece of the tab's garment (the chart alone
 * for a piece outside a garment tab); the check allows quantity edits and
 * removed pieces.
 */
export function garmentPieceOf(
  chart: Pattern,
  pieces: readonly ChartDocument[],
  checks: GarmentChecks,
): GarmentPiece | null {
  if (!isGarmentPiece(chart)) return null;
  const check = checks.savedGarment(
    pieces.map((doc) => ({ chart: doc.pattern, revision: doc.revision })),
    { allowQuantityEdits: true, allowRemovedPieces: true },
  );
  const id = `${String(pieceField(chart, "pieceId"))}_bust`;
  const companion =
    pieces
      .map((doc) => doc.pattern)
      .find(
        (other) =>
          pieceField(other, "pieceId") === id &&
          pieceField(other, "garmentId") === pieceField(chart, "garmentId") &&
          pieceField(other, "size") === pieceField(chart, "size"),
      ) ?? null;
  return { check, companion };
}

export interface PiecePrint {
  /** The piece with its materials totalled (and its bust companion joined). */
  readonly pattern: MaterialsChart;
  /** The notes the document prints: the piece's own, then its measurement sheet. */
  readonly notes: string;
  /** The piece's notes changed (its quantity note): rows written for the saved chart no longer apply. */
  readonly notesChanged: boolean;
}

/**
 * What a verified piece printed alone in its size with making essentials
 * prints: its own materials, and its measurement sheet after its notes.
 * Throws the materials' range errors.
 */
export function piecePrint(
  chart: Pattern,
  piece: GarmentPiece & { readonly check: SavedGarmentCheck },
  locale: string,
): PiecePrint {
  const pattern = pieceMaterials(chart, {
    draft: piece.check.made,
    ...(piece.companion ? { bustCompanion: piece.companion } : {}),
  });
  const own = pattern.meta.notes;
  const sheet = garmentSheetText(piece.check, chart, translatePrintEnglish, locale);
  return {
    pattern,
    notes: own.trim() === "" ? sheet : `${own}\n${sheet}`,
    notesChanged: own !== chart.meta.notes,
  };
}

export interface CompanionRequest {
  readonly settings: PrintSettings;
  readonly locale: string;
  /** The title of the piece's first document. */
  readonly title: string;
  /** The builder input of either chart. */
  readonly inputFor: (chart: Pattern) => GarmentBuilderInput;
  readonly coverPicture: RgbaPicture | null;
}

/**
 * The documents of a verified piece printed with its bust companion: the
 * cover, materials and notes of both (the measurement sheet among the
 * notes), the piece's chart and rows, the companion's, then the terms,
 * their pages numbered as one file. Throws what the garment's documents
 * throw.
 */
export function companionDocuments(
  chart: Pattern,
  piece: { readonly check: SavedGarmentCheck; readonly companion: Pattern },
  request: CompanionRequest,
): PrintDocument[] {
  const inputs = new Map<Pattern, GarmentBuilderInput>();
  return buildGarmentDocuments({
    pieces: [chart, piece.companion],
    title: request.title,
    settings: request.settings,
    inputFor: (pattern) => {
      let input = inputs.get(pattern);
      if (!input) inputs.set(pattern, (input = request.inputFor(pattern)));
      return input;
    },
    makingNotes: garmentSheetText(piece.check, chart, translatePrintEnglish, request.locale),
    coverPicture: request.coverPicture,
  });
}
