// The zip-up hood hoodie: its size table, drafting inputs, geometry, hood and mask, block letters, pieces,
// finished measurements, validation and engine.
export { HOODIE_BODY_FIELDS, HOODIE_ID, HOODIE_TABLE, LETTER_AREAS } from "./table";
export type { AreaSize, HoodieBodyField, HoodieTable, LetterArea } from "./table";
export { hoodieInputs, hoodiePrefill } from "./inputs";
export type { HoodieInputs, HoodieMeasurements } from "./inputs";
export { hoodieGeometry } from "./geometry";
export type { HoodieGeometry } from "./geometry";
export { buildHoodAndMask, isHoodFailure } from "./hood";
export type { HoodFailure, HoodMeasures, HoodPieces } from "./hood";
export { GLYPHS, isLetteringFailure, layoutLettering, letterCells, letterPiece } from "./lettering";
export type { AreaLayout, LetteringFailure, LetteringLayout, LetterPlacement } from "./lettering";
export { chestScale, hoodieLetterAreas, hoodieLettering, hoodiePieces, hoodOf } from "./pieces";
export { HOODIE_LETTERS, hoodieFinished } from "./finished";
export { validateHoodie } from "./validate";
export { hoodieDraft, hoodieEngine } from "./engine";
