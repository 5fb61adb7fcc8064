// The men's pullover: its size table, drafting inputs, geometry, pieces, finished measurements,
// validation and engine.
export { classicFits, MENS_PULLOVER_BODY_FIELDS, MENS_PULLOVER_ID, MENS_PULLOVER_TABLE } from "./table";
export type { MensPulloverBodyField, MensPulloverTable, MensUpperBodyTable } from "./table";
export { mensPulloverInputs, mensPulloverPrefill } from "./inputs";
// The input readers it shares, also where the cardigans and the children's garments import them.
export { bodyDefaults } from "../varsity-jacket-mens";
export { gaugesOf, measurementsOver } from "../shared";
export type { MensPulloverInputs, MensPulloverMeasurements } from "./inputs";
export { mensPulloverGeometry, SLOPE_TAN } from "./geometry";
export type { MensPulloverGeometry, SetInBlock } from "./geometry";
export { mensPulloverBandRows, mensPulloverPieces, mensPulloverProfiles } from "./pieces";
export type { MensPulloverProfiles } from "./pieces";
export { MENS_PULLOVER_LETTERS, mensPulloverFinished, toThousandths } from "./finished";
export type { MensPulloverFinished } from "./finished";
export { absoluteWarnings, chestShareWarnings, mensPulloverGeometryErrors, validateMensPullover } from "./validate";
export { mensPulloverDraft, mensPulloverEngine, upperBodyDraft } from "./engine";
export type { UpperBodyDraftParts } from "./engine";
