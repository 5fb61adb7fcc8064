// The scarf, infinity scarf and wrap: their design sizes, inputs and grid, validation, piece and engines.
export { INFINITY_ID, SCARF_ID, SCARF_SIZES, SCARF_TABLE, WRAP_ID } from "./table";
export type { ScarfDesign, ScarfId, ScarfSize } from "./table";
export { odd, SCARF_FIELDS, scarfGeometry, scarfInputs } from "./geometry";
export type { ScarfGeometry, ScarfInputs, ScarfZone } from "./geometry";
export { validateScarf } from "./validate";
export { SCARF_LETTERS, scarfDraft, scarfFinished, scarfPiece } from "./pieces";
export { infinityScarfEngine, plainScarfEngine, validatedScarf, wrapEngine } from "./engine";
