// Combining a garment saved as separate piece charts into one new, unsaved
// garment tab. The separate files are only ever read.
import { makePieceKey, type GarmentDocument } from "../../document/garment/index";
import { GARMENT_PIECE_KEY, newId, type Pattern } from "../../document/index";
import { englishGarmentWording, pieceNameKey, pieceRecordOf } from "../../garments/index";
import { draftedPieces } from "./find";
import type { CandidatePiece, CombineCandidate, CombineCore } from "./types";

/** How long the toast that tells of a combination stays. */
export const COMBINED_TOAST_MS = 9000;

/** A piece's name in the garment wording: its drafted name, else its own record's, else its id. */
function pieceNames(candidate: CombineCandidate) {
  const drafted = new Map(draftedPieces(candidate.ref).map((p) => [p.id, p.name]));
  return (pieceId: string, pattern?: Pattern) => {
    const own = drafted.get(pieceId);
    if (own) return own;
    const record = pattern && pieceRecordOf(pattern);
    const side = record?.sleeveSide === "left" || record?.sleeveSide === "right" ? record.sleeveSide : undefined;
    const key = pieceNameKey(candidate.ref.garmentId, pieceId, side);
    const worded = englishGarmentWording.text(key);
    if (worded !== key) return worded;
    return typeof record?.pieceName === "string" && record.pieceName !== "" ? record.pieceName : pieceId;
  };
}

/** The names of a candidate's pieces, in its order. */
export function candidatePieceNames(candidate: CombineCandidate): string[] {
  const nameOf = pieceNames(candidate);
  return candidate.pieces.map((p) => nameOf(p.pieceId, p.pattern));
}

/** The garment document of a candidate: a new id, every piece a copy keyed by its piece id, "back" in front. */
export function combinedGarment(candidate: CombineCandidate): GarmentDocument {
  const nameOf = pieceNames(candidate);
  const keys: string[] = [];
  const pieces = candidate.pieces.map((piece: CandidatePiece) => {
    const key = makePieceKey(piece.pieceId, keys);
    keys.push(key);
    return {
      key,
      name: nameOf(piece.pieceId, piece.pattern),
      pattern: structuredClone(piece.pattern),
      assets: new Map(piece.assets),
      extraEntries: new Map(piece.extraEntries),
    };
  });
  const back = candidate.pieces.findIndex((p) => p.pieceId === "back");
  const { garmentId, size, setId } = candidate.ref;
  return {
    id: newId(),
    readOnly: false,
    activePiece: pieces[Math.max(0, back)].key,
    extensions: {
      [GARMENT_PIECE_KEY]: {
        garmentId,
        size,
        ...(setId !== undefined && { setId }),
        combinedFrom: pieces.length,
      },
    },
    pieces,
  };
}

/** The toast of a combination: what was made, then what was left out and that the old files stay. */
export function combinedMessage(core: Pick<CombineCore, "t">, candidate: CombineCandidate): string {
  const { t } = core;
  const nameOf = pieceNames(candidate);
  const sentences = [t("pm.combine.toast.done", { title: candidate.title, count: candidate.pieces.length })];
  if (candidate.olderCopies > 0) sentences.push(t("pm.combine.toast.older", { count: candidate.olderCopies }));
  if (candidate.missing.length > 0)
    sentences.push(
      t("pm.combine.toast.missing", {
        count: candidate.missing.length,
        names: candidate.missing.map((id) => nameOf(id)).join(", "),
      }),
    );
  const files = candidate.pieces.length + candidate.olderCopies;
  if (files > 0) sentences.push(t("pm.combine.toast.files", { count: files }));
  return sentences.join(" ");
}

/** Whether a piece is read-only or of a newer format, which combining refuses. */
export const hasNewerPiece = (candidate: CombineCandidate) =>
  candidate.pieces.some((p) => p.readOnly || p.pattern.formatVersion > 1);

/**
 * Makes one new, unsaved garment tab of the candidate's pieces, shown on
 * its back (else its first piece). Answers the tab's id, or null when a
 * piece is of a newer format (told as a toast) or no tab was made.
 */
export async function combineGarment(core: CombineCore, candidate: CombineCandidate): Promise<string | null> {
  if (hasNewerPiece(candidate)) {
    core.overlays.showToast({ message: core.t("pm.combine.newerFormat") });
    return null;
  }
  const garment = combinedGarment(candidate);
  const front = garment.pieces.find((p) => p.key === garment.activePiece)!;
  const id = await core.documents.createChart({
    pattern: front.pattern!,
    baseName: candidate.title,
    numbered: false,
    newPattern: false,
    garment,
  });
  if (id === null) return null;
  core.log.info("pm.combine.done", {
    pieces: candidate.pieces.length,
    older: candidate.olderCopies,
    missing: candidate.missing.length,
    opened: candidate.pieces.filter((p) => p.open).length,
  });
  core.overlays.showToast({ message: combinedMessage(core, candidate), durationMs: COMBINED_TOAST_MS });
  return id;
}
