// The finished garment: the dock beside a garment piece, its toggle in the piece bar, the larger dialog, and the
// scene hook the garment video builds on.
export { FinishedDialog, FinishedPreview, FinishedPreviewToggle } from "./FinishedPreview";
export { useGarmentScene } from "./use-garment-scene";
export { asGarmentRef, type FinishedCore, type GarmentRef, type GarmentSceneState } from "./source";
export { FINISHED_TEXT_EN } from "./text.en";
