// The beanie, slouchy beanie and earflap hat: their size table, inputs, geometry, validation, finished
// measurements, pieces and engines.
export { BEANIE_ID, EARFLAP_ID, HAT_TABLE, HEAD_SIZES, SLOUCHY_ID } from "./table";
export type { HatId, HeadSize } from "./table";
export { checkedHatInputs, hatInputs, hatPrefill } from "./inputs";
export type { CheckedHatInputs, HatInputs } from "./inputs";
export { evenSpread, hatGeometry } from "./geometry";
export type { HatBrim, HatEarflaps, HatGeometry } from "./geometry";
export { hatFitsForSize, validateHat } from "./validate";
export { HAT_LETTERS, hatFinished } from "./finished";
export type { HatFinished } from "./finished";
export { hatDraft, hatPieces } from "./pieces";
export { beanieEngine, earflapEngine, hatDrawingGeometry, slouchyEngine } from "./engine";
export type { HatDrawing, HatEngine, HatStyle } from "./engine";
