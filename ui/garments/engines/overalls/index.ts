// The adult and children's overalls: their size tables, quantised lengths, panel outline and rows, validation,
// pieces and engines.
export { OVERALLS_ADULT_ID, OVERALLS_FIELDS, OVERALLS_KIDS_ID, OVERALLS_TABLE } from "./table";
export type { OverallsBody, OverallsConstants, OverallsRange, OverallsRangeTable } from "./table";
export { openEntry, overallsLengths, overallsView, panelOutline, panelRows, quantise, viewEllipse } from "./geometry";
export type { OverallsLengths, OverallsView } from "./geometry";
export { checkOveralls, overallsInputs, overallsPrefill, validateOveralls } from "./validate";
export type { CheckedOverallsInputs, OverallsInputs } from "./validate";
export { OVERALLS_LETTERS, overallsDraft, overallsFinished, overallsPieces, overallsPieceSizes } from "./pieces";
export type { OverallsFinished } from "./pieces";
export { overallsAdultEngine, overallsKidsEngine } from "./engine";
export type { OverallsEngine } from "./engine";
