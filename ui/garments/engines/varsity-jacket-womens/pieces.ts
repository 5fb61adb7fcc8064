// The women's jacket's pieces: the men's jacket's back, fronts, sleeve and
// bands cut from the women's block with halves rounded up, the women's
// stripe order and lettering zones, and the bust short rows on both fronts.
import type { DraftPiece, GarmentDraft, GarmentInput, DraftIssue } from "../../framework";
import { roundHalfUp } from "../../maths";
import { UPPER_BODY_LETTERS, type MeasurementLetter } from "../../sizes";
import type { GarmentWording } from "../../wording";
import {
  jacketDraftOf,
  mensJacketPieces,
  mensJacketProfiles,
  type JacketPieceRules,
  type MensJacketProfiles,
} from "../varsity-jacket-mens";
import { mirroredBust, type JacketBustShaping } from "./bust";
import type { WomensJacketBlock } from "./geometry";
import type { WomensJacketInputs } from "./inputs";
import { WOMENS_JACKET_ID, WOMENS_JACKET_TABLE } from "./table";

/** The letters of the jacket's size table: the pocket's K and L, and the circumference is of the bust. */
export const WOMENS_JACKET_LETTERS: Readonly<Record<string, MeasurementLetter>> = Object.freeze({
  ...UPPER_BODY_LETTERS,
  K: "weltWidth",
  L: "pocketLength",
  chestCircumference: { meaning: "bustCircumference", label: "Bust circumference", bodyFields: ["bust"] },
});

/**
 * The stripes of a band `stitches` high from an order: when the order and the band differ by an odd count
 * its middle entry is doubled, then it loses an entry at both ends while longer and gains a main colour at
 * both ends while shorter.
 */
export function fittedStripeOrder(order: readonly string[], stitches: number): string[] {
  let fitted = [...order];
  if ((fitted.length - stitches) % 2 !== 0 && fitted.length > 0) {
    const middle = Math.floor(fitted.length / 2);
    fitted.splice(middle, 0, fitted[middle]);
  }
  while (fitted.length > stitches) fitted = fitted.slice(1, -1);
  while (fitted.length < stitches) fitted = ["MC", ...fitted, "MC"];
  return fitted;
}

export const WOMENS_JACKET_RULES: JacketPieceRules = {
  garmentId: WOMENS_JACKET_ID,
  shape: "womens",
  round: roundHalfUp,
  constants: WOMENS_JACKET_TABLE.constants,
  stripesFor: fittedStripeOrder,
  stripeOrder: WOMENS_JACKET_TABLE.stripeOrder,
  stripePad: WOMENS_JACKET_TABLE.stripePad,
  nameZone: { below: 6, widest: 14, maxH: 8 },
  letterZone: { below: 6, maxH: 5 },
  letters: WOMENS_JACKET_LETTERS,
  noteCodes: ["note.womensDraft", "note.chTurn", "note.rowSides", "note.counts"],
  sections: WOMENS_JACKET_TABLE.sections,
};

/** A collapsed row names the gauge, the bust and the cross back. */
const COLLAPSE_FIELDS = ["gauge", "bust", "crossBack"];

/** The row profiles of the shaped pieces, counted with halves up. */
export function womensJacketProfiles(inputs: WomensJacketInputs, block: WomensJacketBlock): MensJacketProfiles {
  return mensJacketProfiles(inputs, block.geometry, roundHalfUp);
}

/** A front with its bust short rows: the record, the landmark at the full row they are worked in, the note. */
function withBust(front: DraftPiece, bust: JacketBustShaping): DraftPiece {
  return {
    ...front,
    bustShaping: bust,
    landmarks: [...front.landmarks, { id: "bustShortRows", row: bust.rowsAfter + 1 }],
    noteCodes: [...front.noteCodes, "note.bustShortRows"],
  };
}

/** The jacket's drafted pieces, in construction order; `bust` is the left front's short rows, when the cup has any. */
export function womensJacketPieces(
  input: GarmentInput,
  inputs: WomensJacketInputs,
  block: WomensJacketBlock,
  bust: JacketBustShaping | undefined,
  wording: GarmentWording,
): DraftPiece[] {
  const { geometry: g, finished, bustPoint } = block;
  const profiles = womensJacketProfiles(inputs, block);
  const pieces = mensJacketPieces(input, inputs, finished, g, profiles, wording, WOMENS_JACKET_RULES, COLLAPSE_FIELDS);
  return pieces.map((piece) => {
    if (piece.id === "front_left") {
      const left = { ...piece, matchPoints: { ...piece.matchPoints, bust_apex: bustPoint } };
      return bust ? withBust(left, bust) : left;
    }
    if (piece.id === "front_right" && bust) return withBust(piece, mirroredBust(bust, piece.cols));
    return piece;
  });
}

/** The drafted jacket of an input that passed validation. */
export function womensJacketDraft(
  input: GarmentInput,
  inputs: WomensJacketInputs,
  block: WomensJacketBlock,
  bust: JacketBustShaping | undefined,
  warnings: readonly DraftIssue[],
  wording: GarmentWording,
): GarmentDraft {
  const pieces = womensJacketPieces(input, inputs, block, bust, wording);
  return jacketDraftOf(input, inputs, block.finished, pieces, warnings, WOMENS_JACKET_RULES);
}
