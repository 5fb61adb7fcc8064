// The men's cardigan and the hooded cardigan: their size table, drafting inputs, geometry, pieces,
// finished measurements, validation and engines.
export { CARDIGAN_BODY_FIELDS, HOODED_CARDIGAN_ID, MENS_CARDIGAN_ID, MENS_CARDIGAN_TABLE } from "./table";
export type { CardiganBodyField, CardiganTable } from "./table";
export { cardiganInputs, cardiganPrefill } from "./inputs";
export type { CardiganInputs, CardiganMeasurements } from "./inputs";
export { cardiganGeometry } from "./geometry";
export type { CardiganGeometry } from "./geometry";
export { cardiganBandPlan, cardiganPieces, cardiganProfiles, cardiganRibRows, hoodRows } from "./pieces";
export type { CardiganProfiles } from "./pieces";
export { CARDIGAN_LETTERS, cardiganFinished } from "./finished";
export { validateCardigan } from "./validate";
export { hoodedCardiganEngine, mensCardiganEngine } from "./engine";
