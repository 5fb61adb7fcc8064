export type {
  AssemblyStep,
  BodyWorksheet,
  DraftIssue,
  DraftPiece,
  DraftValidation,
  GarmentDraft,
  GarmentEngine,
  GarmentFit,
  GarmentInput,
  GarmentSection,
  GarmentShape,
  GarmentStitch,
  MatchPoint,
} from "./types";
export { DraftError, draftErrorOf, draftIssue, fieldLabels, throwFirstError } from "./issues";
export {
  assertGarmentInput,
  checkBackNeckBand,
  isInputIssue,
  measurementsUsed,
  ownValue,
  validateGarmentInput,
} from "./input";
export { buildDraftPiece, withUnexportedDirection } from "./piece";
export type { DraftPieceOptions, PieceRules } from "./piece";
export { applyGarmentOptions, splitRightSleeve } from "./options";
export { CARDIGANS, isHat, isLoungePants, isPoncho, SCARVES } from "./families";
