// The adult and children's lounge pants: their size tables, inputs, leg block, validation, pieces and engines.
export { interpolatedRows, LOUNGE_PANTS_ADULT_ID, LOUNGE_PANTS_KIDS_ID, PANTS_BODY_FIELDS, PANTS_TABLE } from "./table";
export type { DerivedRows, PantsRange, PantsRangeTable, PantsReference } from "./table";
export { checkedPantsInputs, pantsInputs, pantsPrefill } from "./inputs";
export type { CheckedPantsInputs, PantsInputs } from "./inputs";
export { buildLegBlock, isLegBlockKept, legBlock, pantsTargets } from "./block";
export type { LegBlock, LegBlockResult, LegPanel, PantsTargets } from "./block";
export { casingRounds, checkPants, validatePants } from "./validate";
export { PANTS_LETTERS, pantsDraft, pantsFinished, pantsPieces } from "./pieces";
export type { PantsFinished } from "./pieces";
export { loungePantsAdultEngine, loungePantsKidsEngine } from "./engine";
