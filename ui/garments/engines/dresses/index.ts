// The fit-and-flare dresses: their size tables, block and rasteriser, validation, pieces and engines.
export { DRESS_BODY_FIELDS, GIRLS_DRESS_TABLE, WOMENS_DRESS_TABLE } from "./table";
export type { DressBodyField, DressStyle, DressTable } from "./table";
export { bellWidth, dressBlock, neckLength, rasterise } from "./block";
export type { DressBlock, DressMeasurements } from "./block";
export { dressInputs, dressPrefill } from "./inputs";
export type { DressInputs } from "./inputs";
export {
  DRESS_LETTERS,
  dressBands,
  dressBlockOf,
  dressBust,
  dressDraft,
  dressFinished,
  dressGridFails,
  dressPieces,
  dressRows,
} from "./pieces";
export type { DressBands, DressPlan, DressRows } from "./pieces";
export { dressPlan, validateDress } from "./validate";
export { dressEngine, girlsDressEngine, womensDressEngine } from "./engine";
