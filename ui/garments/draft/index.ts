export { draftGarment, draftGarmentAsWorn } from "./draft-garment";
export type { DraftGarmentOptions, GarmentChartSet } from "./draft-garment";
