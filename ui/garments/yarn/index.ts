export { yarnAssumptionsFor } from "./assumptions";
export type { PonchoYarnAssumptions, Skein, StitchYarnAssumptions, YarnAssumptions } from "./assumptions";
export { countSectionStitches, estimateGarmentYarn } from "./estimate";
export type { ColorYarn, GarmentYarnEstimate, YarnOverrides } from "./estimate";
