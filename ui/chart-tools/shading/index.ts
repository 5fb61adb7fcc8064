export * from "./types";
export { planShading, guessOutlineColour, MIN_SHADED_REGION } from "./planner";
export { nameShadingEntries, type ShadingTranslate } from "./names";
export { shadingCommand } from "./command";
