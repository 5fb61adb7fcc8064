// The men's varsity jacket: its size table, drafting inputs, finished measurements, validation,
// geometry, pieces and engine.
export { MENS_JACKET_BODY_FIELDS, MENS_JACKET_ID, MENS_JACKET_TABLE } from "./table";
export type { MensJacketBodyField, MensJacketTable, VarsityJacketConstants } from "./table";
export {
  bodyDefaults,
  mensJacketInputs,
  mensJacketPrefill,
  rangeMidpoint,
  rangeTop,
  unknownSizeMessage,
} from "./inputs";
export type { MensJacketInputs, MensJacketMeasurements } from "./inputs";
export { MENS_JACKET_LETTERS, mensJacketFinished, mensJacketFinishedMeasurements } from "./finished";
export type { MensJacketFinished, VarsityJacketFinished } from "./finished";
export { validateMensJacket } from "./validate";
export {
  backNeckHalfWidth,
  bodyHalfWidth,
  bodyRowHeight,
  frontNeckHalfWidth,
  HALF_BAND,
  mensJacketGeometry,
  mensJacketGeometryProblems,
  necksAndFronts,
  POCKET_COS,
  POCKET_SIN,
  sleeveHalfWidth,
} from "./geometry";
export type { GeometryProblem, MensJacketGeometry } from "./geometry";
export {
  columnsOf,
  jacketDraftOf,
  leftmost,
  MENS_JACKET_RULES,
  mensJacketBandSizes,
  mensJacketChartSizeIssue,
  mensJacketDraft,
  mensJacketPieces,
  mensJacketProfiles,
} from "./pieces";
export type {
  CountRounding,
  JacketDraftInputs,
  JacketFinished,
  JacketGauges,
  JacketPieceRules,
  MensJacketProfiles,
} from "./pieces";
export { mensJacketEngine, mensJacketSchematic } from "./engine";
export type { MensJacketSchematic } from "./engine";
