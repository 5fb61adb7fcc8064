// A piece's display name and the notes its chart carries.
import { displayNumber, roundToHalfInch } from "../maths";
import { CARDIGANS, type DraftPiece, type GarmentDraft, type MatchPoint } from "../framework";
import type { GarmentWording, GarmentWordingParams } from "../wording";

/** The wording key of a piece's display name. */
export function pieceNameKey(garmentId: string, pieceId: string, sleeveSide?: "left" | "right"): string {
  if (garmentId.startsWith("fit-flare-dress-") && (pieceId === "skirt_front" || pieceId === "skirt_back")) {
    return `piece.dress_${pieceId}`;
  }
  if (garmentId === "zip-hood-hoodie" && pieceId.startsWith("hoodie_letter_")) return "piece.hoodieLetter";
  if (CARDIGANS.has(garmentId) && (pieceId === "hood_left" || pieceId === "hood_right")) {
    return `piece.cardigan_${pieceId}`;
  }
  if (pieceId === "sleeve" && sleeveSide === "left") return "piece.sleeve_left";
  const pants =
    (garmentId.startsWith("lounge-pants-") || garmentId.startsWith("overalls-")) && pieceId.startsWith("front_");
  return `piece.${pants ? "pants_" : ""}${pieceId}`;
}

/** The wording key of the name of a piece's bust short-row chart: each front's own, the dress's front bodice's. */
export function bustChartNameKey(draft: GarmentDraft, piece: DraftPiece): string {
  if (draft.garmentId.startsWith("fit-flare-dress-")) return "piece.dress_front_bust";
  return piece.id === "front_right" ? "piece.front_right_bust" : "piece.front_left_bust";
}

/** The display name of a piece in the wording. */
export function pieceDisplayName(draft: GarmentDraft, piece: DraftPiece, wording: GarmentWording): string {
  return wording.text(pieceNameKey(draft.garmentId, piece.id, piece.sleeveSide));
}

const numberOf = (value: MatchPoint | undefined) => (typeof value === "number" ? value : 0);

/** The values every note of a piece may name. */
function noteParams(draft: GarmentDraft, piece: DraftPiece, wording: GarmentWording): Record<string, string | number> {
  const params: Record<string, string | number> = {
    cols: piece.cols,
    rows: piece.rows,
    edge: piece.join?.edgeStitches ?? 0,
  };
  const { matchPoints, counts } = piece;
  if (draft.garmentId.endsWith("-hat")) {
    const body = draft.pieces.find((p) => p.id === "hat_body");
    const advances = matchPoints.join_advances;
    Object.assign(params, {
      edge: body?.counts.body_sts ?? 0,
      schedule: Array.isArray(advances) ? advances.join(", ") : "",
      first: numberOf(matchPoints.first),
      last: numberOf(matchPoints.last),
      mirrorFirst: numberOf(matchPoints.mirror_first),
      mirrorLast: numberOf(matchPoints.mirror_last),
      side: counts.side_sts ?? 0,
      total: piece.baseStitches,
    });
  }
  const bust = piece.bustShaping;
  if (bust) {
    const bustAfter = bust.rowsAfter ?? 0;
    Object.assign(params, {
      cup: bust.cup,
      bustAfter,
      shortRows: bust.shortRows,
      bustRow: bustAfter + 1,
      bustPasses: bust.detour.length,
      bustLead: bust.leadStitches,
      bustTail: bust.tailStitches,
      bustStart: bust.leadStitches + 1,
      bustEnd: bust.frontWidthStitches - bust.tailStitches,
      rowTotal: bust.frontWidthStitches,
      bustLevels: bust.levels.map(([a, b]) => `[${a}, ${b})`).join("; "),
      bustList: wording.text(bustChartNameKey(draft, piece)),
    });
  }
  if (piece.join) {
    const bandLength = (piece.join.ribRows * 4) / piece.gauge.rowsPer4in;
    const edgeLength = (piece.join.edgeStitches * 4) / draft.gauge.stitchesPer4in;
    params.pct = Math.max(0, Math.round((1 - bandLength / edgeLength) * 100));
  }
  if (piece.worked === "folded") {
    const positions = matchPoints.snap_positions_from_bottom;
    Object.assign(params, {
      across: displayNumber(roundToHalfInch((piece.cols * 4) / piece.gauge.stitchesPer4in)),
      depth: displayNumber(roundToHalfInch((piece.rows * 4) / piece.gauge.rowsPer4in)),
      foldedDepth: displayNumber((piece.rows * 2) / piece.gauge.rowsPer4in),
      positions: Array.isArray(positions) ? positions.map((p) => `${displayNumber(Number(p))} in`).join(", ") : "",
    });
  }
  if (piece.slitRows) Object.assign(params, { slitFirst: piece.slitRows[0], slitLast: piece.slitRows[1] });
  return params;
}

/** A piece chart's notes, in order: the garment's, how many to make, then the piece's own with its values. */
export function pieceNotes(draft: GarmentDraft, piece: DraftPiece, wording: GarmentWording): string[] {
  const notes = draft.noteCodes
    .filter((code) => !(code === "note.rowSides" && piece.worked === "round"))
    .map((code) => wording.text(code));
  if (piece.qty > 1) notes.push(wording.text("note.makeQty", { qty: piece.qty }));
  const params: GarmentWordingParams = noteParams(draft, piece, wording);
  for (const code of piece.noteCodes) {
    const key =
      code === "note.mirror" && draft.shape === "womens"
        ? "note.womensMirror"
        : code === "note.joinOn" && Number(params.pct) > 12
          ? "note.joinOnGather"
          : code;
    notes.push(wording.text(key, params));
  }
  return notes;
}
