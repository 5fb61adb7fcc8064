// The women's varsity jacket: its size table, drafting inputs, block, bust short rows, validation, pieces
// and engine.
export { WOMENS_JACKET_BODY_FIELDS, WOMENS_JACKET_ID, WOMENS_JACKET_TABLE } from "./table";
export type { WomensJacketBody, WomensJacketBodyField, WomensJacketTable } from "./table";
export { womensJacketInputs, womensJacketPrefill } from "./inputs";
export type { WomensJacketInputs, WomensJacketMeasurements } from "./inputs";
export { womensJacketBlock } from "./geometry";
export type { BlockProblem, WomensJacketBlock, WomensJacketFinished } from "./geometry";
export { bustPasses, cupShortRows, jacketBustShaping, mirroredBust } from "./bust";
export type { JacketBustShaping } from "./bust";
export { validateWomensJacket, womensJacketPlan } from "./validate";
export type { WomensJacketPlan } from "./validate";
export {
  fittedStripeOrder,
  WOMENS_JACKET_LETTERS,
  WOMENS_JACKET_RULES,
  womensJacketDraft,
  womensJacketPieces,
  womensJacketProfiles,
} from "./pieces";
export { womensJacketEngine, womensJacketFinishedMeasurements } from "./engine";
