// Drafts made by hand, for tests and benches: a garment record around the
// pieces given, and rectangular pieces.
import { rectangleProfile } from "../maths";
import { buildDraftPiece, type DraftPiece, type DraftPieceOptions, type GarmentDraft } from "../framework";

/** A drafted garment of the given pieces: size M, classic fit, single crochet, 14 × 16, one navy body section. */
export function handMadeDraft(
  garmentId: string,
  pieces: DraftPiece[],
  extra: Partial<GarmentDraft> = {},
): GarmentDraft {
  return {
    garmentId,
    shape: "mens",
    size: "M",
    fit: "classic",
    stitch: "sc",
    status: "draft",
    gauge: { stitchesPer4in: 14, rowsPer4in: 16 },
    finished: {},
    pieces,
    pieceCount: pieces.reduce((sum, piece) => sum + piece.qty, 0),
    sections: [{ id: "body", fallback: null, default: { name: "Navy", hex: "#20334a" } }],
    warnings: [],
    noteCodes: [],
    measurements: {},
    ...extra,
  };
}

/** Engine metadata a test piece may carry beside its grid. */
type PieceExtras = Partial<Pick<DraftPiece, "bustShaping" | "assemblySteps" | "stitch">>;

/** A piece of `cols` stitches and `rows` rows, worked bottom up in the body section unless said. */
export function rectanglePiece(
  cols: number,
  rows: number,
  options: Partial<Omit<DraftPieceOptions, "raw">> & PieceExtras = {},
): DraftPiece {
  const { bustShaping, assemblySteps, stitch, ...pieceOptions } = options;
  const piece = buildDraftPiece({
    id: "back",
    qty: 1,
    section: "body",
    construction: "shaped",
    worked: "bottomUp",
    gauge: { stitchesPer4in: 14, rowsPer4in: 16 },
    raw: rectangleProfile(cols, rows),
    ...pieceOptions,
  });
  return {
    ...piece,
    ...(bustShaping && { bustShaping }),
    ...(assemblySteps && { assemblySteps }),
    ...(stitch && { stitch }),
  };
}
