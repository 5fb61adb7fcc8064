export * from "./types";
export { answerCloseLinesRequest, CLOSE_LINES_AMBIGUOUS } from "./answer";
export { planCloseLines, type CloseLinesPlan, type CloseLinesPlanInput, type DiagonalRule } from "../../close-lines";
export { backstitchColour, traceOutline } from "./backstitch";
export { findOutlineColour } from "../../close-lines";
