export * from "./types";
export { labelAreas, NEIGHBOURS4, NEIGHBOURS8 } from "./areas";
export { enclosedGapCells, findOutlineColour, luma, type FoundOutline } from "./outline";
export { planCloseLines, type CloseLinesPlan, type CloseLinesPlanInput, type DiagonalRule } from "./planner";
