// The children's jacket, pullover and newborn pullover: their size table, drafting inputs, geometry,
// pieces, finished measurements, validation and engines.
export {
  DERIVED_SIZES,
  KIDS_BODY_FIELDS,
  KIDS_JACKET_ID,
  KIDS_NEWBORN_ID,
  KIDS_PULLOVER_ID,
  KIDS_TABLE,
} from "./table";
export type { KidsBodyField, KidsGarment, KidsGroup, KidsTable } from "./table";
export { kidsInputs, kidsPrefill } from "./inputs";
export type { ChildClosure, ChildPocket, KidsInputs } from "./inputs";
export { kidsGeometry } from "./geometry";
export type { KidsGeometry, KidsNeck, NeckKind } from "./geometry";
export { kidsPieces, kidsProfiles, stripeOrderFor } from "./pieces";
export { KIDS_LETTERS, kidsFinished } from "./finished";
export { validateKids } from "./validate";
export { kidsJacketEngine, kidsNewbornEngine, kidsPulloverEngine } from "./engine";
