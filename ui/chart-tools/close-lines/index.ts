export * from "./types";
export { answerCloseLinesRequest, CLOSE_LINES_AMBIGUOUS } from "./answer";
export { planCloseLines, type CloseLinesPlan, type CloseLinesPlanInput, type DiagonalRule } from "./planner";
export { backstitchColour, traceOutline } from "./backstitch";
export { findOutlineColour } from "./outline";
